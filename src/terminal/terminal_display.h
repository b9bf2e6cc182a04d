// Shows the text screen, or a page, in the terminal as its terminfo description says. The
// display keeps what the terminal shows; an update compares it with what should show and writes
// only the cells that differ, in one write, with the terminal's own strings, all made at the
// start.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/colour_mapping.h"
#include "console/devices.h"
#include "terminal/parameter_string.h"
#include "terminal/terminal_description.h"
#include "terminal/terminal_glyphs.h"
#include "terminal/window_size.h"

namespace quolivar {

// How the terminal shows colours: none where the user wants none (NO_COLOR) or the terminal
// has none; the terminal's own eight or sixteen where it has no more or the user keeps its own
// palette (terminalPalette); else the PC's colours, as near as the terminal can show them.
ColourMode colourModeFor(const TerminalDescription& terminal, bool coloursWanted,
                         bool terminalPalette);

class TerminalDisplay : public Display {
  public:
    using Writer = std::function<void(std::string_view bytes)>;

    TerminalDisplay(TerminalDescription terminal, ColourMode colours, GlyphEncoding glyphs,
                    WindowSize window, Writer write);

    void show(const TextScreen& screen) override;
    // Nothing where leave() takes the program's screen away.
    void showAtEnd(const TextScreen& screen) override;
    void ringBells(int count) override;
    void showPage(const Page& page) override;
    bool showsUnicode() const override;

    // Puts the terminal into the program's screen: what it showed before is unknown now, so the
    // next update draws everything.
    void enter();
    // The terminal as it was before enter(): video attributes off, the cursor shown, the main
    // screen back. leaveSequence() gives the same bytes, for a signal handler.
    void leave();
    std::string leaveSequence() const;
    // The window now has this size: everything again, or the notice while it is too small.
    void resize(WindowSize window);
    // False while the window is too small for the form and a notice stands instead, which
    // says that Ctrl-C ends the program (the keys get nowhere else meanwhile).
    bool showsForm() const;

  private:
    static constexpr std::uint16_t kDefaultLook = 256;  // what sgr0 leaves: no attributes
    static constexpr int kLooks = 257;
    using ScreenCells = decltype(TextScreen::cells);

    // A cell as the terminal shows it: the glyph it was sent, and the index of the look (an
    // attribute, or kDefaultLook) that stands for all that look alike there. A blank's look
    // leaves out what a blank does not show. Without initialisers: see shown_ and wanted_.
    struct ShownCell {
        char32_t glyph;
        std::uint16_t look;
        TextAttribute attribute;  // to draw it with; kDefaultLook has none

        bool operator==(const ShownCell& other) const {
            return glyph == other.glyph && look == other.look;
        }
    };
    // Cells of a row that differ from what the terminal shows, all drawn in the attribute's
    // look: its blanks need only what a blank shows of it.
    struct Run {
        int row;
        int begin;
        int end;
        TextAttribute attribute;
        bool blanksOnly;
    };
    // A string of the pen, and whether it is, or ends in, one select graphic rendition (ESC [
    // ... m) that the next such part can join, worked out once: every pen change a frame weighs
    // asks.
    struct PenPart {
        std::string bytes;
        bool selectsGraphics = false;
        bool endsInGraphics = false;
    };
    static PenPart penPart(std::string bytes);
    // A look as the terminal draws it, with the indexes of its colours' strings.
    struct Pen {
        CellLook look;
        std::uint8_t foreground = 0;  // into foregrounds_, where look.foreground >= 0
        std::uint8_t background = 0;
    };
    // One way from where the cursor stands to a cell, and its bytes.
    enum class Step : std::uint8_t {
        stay,         // in its column
        address,      // cup: to any cell
        toColumn,     // hpa
        right,        // cuf: some columns to the right
        left,         // cub: some columns to the left
        oneLeft,      // cub1
        oneRight,     // cuf1
        toLineStart,  // cr
    };
    // First, to another row in the same column.
    enum class Vertical : std::uint8_t {
        none,
        lineFeed,  // cud1: one row down
        down,      // cud: some rows down
        up,        // cuu: some rows up
        toRow,     // vpa
    };
    struct Move {
        Step step = Step::stay;
        Vertical vertical = Vertical::none;
        std::size_t bytes = 0;
    };
    // Where the cursor is to stand after an update, in its shape; hidden without a place.
    struct CursorWanted {
        std::optional<ScreenPlace> place;
        std::uint8_t shape = cursorHidden;
    };
    static CursorWanted cursorOf(const TextScreen& screen);
    static CursorWanted cursorOf(const Page& page);

    // The frame of an update: the cells wanted (all of them where the terminal shows something
    // else), the runs drawn, the cursor placed, written out.
    void drawScreen(const ScreenCells& cells);
    void drawPage(const Page& page);
    void finishFrame();
    void drawNotice();
    // Blanks everywhere, in the look given where the terminal erases in that colour, else in
    // the default one.
    void clearEverything(int blankLook);
    void writeFrame();

    // What differs from what the terminal shows, as runs; screen_ takes the cells given.
    ShownCell wantedCell(char32_t shown, TextAttribute attribute) const;
    void wantScreenRows(const ScreenCells& cells);
    void wantPageRows(const Page& page);
    // All cells anew: the screen cleared in the look of most of their blanks, then the others.
    template <typename CellOf>
    void wantEverything(CellOf cellOf);
    // The cell where it differs: in the run before when that ends there and draws it, else in a
    // run of its own.
    void wantCell(int row, int column, const ShownCell& cell);
    void addToRuns(int row, int column);

    // The runs in the order of the fewest bytes to begin each, while there are few.
    void drawRuns();
    // The bytes of a pen change to a few attributes, each worked out once.
    struct PenCosts {
        std::array<TextAttribute, 4> attributes{};
        std::array<std::size_t, 4> bytes{};
        std::size_t known = 0;

        std::size_t of(const TerminalDisplay& display, TextAttribute attribute);
    };
    std::size_t bytesToBegin(const Run& run, PenCosts& penCosts) const;
    bool runPenFits(const Run& run) const;
    void drawRun(const Run& run);
    // Draws the blanks from column to end with the terminal's erase where that is shorter;
    // false when they are better written.
    bool eraseBlanks(int row, int column, int end);
    // The wanted cells from begin to end of the row, as the terminal then shows them.
    void writeCells(int row, int begin, int end);
    void placeCursor();

    // Video attributes and colours, from the pen the terminal has to the look's.
    template <typename Take>
    void forEachPenPart(int look, Take take) const;
    std::size_t penChangeBytes(int look) const;
    void changePen(int look);
    void resetPen();
    bool penFits(const ShownCell& cell) const;

    // The cursor to (row, column), both from 0, by the move of the fewest bytes.
    void moveTo(int row, int column);
    Move cheapestMove(int row, int column) const;
    Move relativeMove(int row, int column) const;
    Move moveAlong(int column) const;
    std::size_t bytesToPassOver(int row, int column) const;
    void appendMove(const Move& move, int row, int column);

    TerminalDescription terminal_;
    ColourMode colourMode_;
    GlyphEncoding glyphs_;
    WindowSize window_;
    Writer write_;

    // What stands for each attribute, and for kDefaultLook.
    std::array<Pen, kLooks> pens_{};
    std::array<std::uint16_t, kLooks> lookIndex_{};       // the first look alike
    std::array<std::uint16_t, kLooks> blankLookIndex_{};  // the first blank alike
    std::array<char32_t, 256> byteGlyphs_{};              // code page 437 byte to shown glyph

    // The terminal's strings with parameters, made at the start.
    ParameterString addresses_;  // by row and column
    ParameterString columns_;    // by column
    ParameterString rights_;     // by distance
    ParameterString lefts_;
    ParameterString ups_;
    ParameterString downs_;
    ParameterString rows_;              // by row
    ParameterString erasures_;          // by count
    std::vector<PenPart> foregrounds_;  // each colour a look takes, once
    std::vector<PenPart> backgrounds_;
    // By kVideo... bits, for the attributes the looks have: video attributes and colours off,
    // then these on.
    std::array<PenPart, 16> videoResets_;
    std::array<PenPart, 4> videoOn_;  // each video attribute on, as the terminal's videoOn

    // What the terminal shows. Left unset at the start, as the first clear fills it (stale_
    // asks for that) and nothing reads it before.
    std::array<ShownCell, kScreenCells> shown_;
    int pen_ = -1;  // the look the terminal draws in; -1 unknown
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    bool cursorKnown_ = false;
    int cursorShown_ = -1;  // the cursor's shape; -1 unknown
    bool stale_ = true;     // the terminal shows something else: everything again
    bool noticeUp_ = false;

    // What should show.
    ScreenCells screen_{};        // the text screen last given
    bool screenUp_ = false;       // the terminal shows screen_ as it is
    CursorWanted screenCursor_;   // after the text screen's update
    std::unique_ptr<Page> page_;  // the page last given, made at the first
    bool pageUp_ = false;
    bool pageDrawn_ = false;  // the terminal shows *page_ as it is

    // The update being made; a frame reads only the cells it has set.
    std::array<ShownCell, kScreenCells> wanted_;
    std::vector<Run> runs_;
    std::string frame_;
};

}  // namespace quolivar
