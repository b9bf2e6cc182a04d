// Shows the text screen, or a page, in the terminal as its terminfo description says. The
// display keeps what the terminal shows; an update compares it with what should show and writes
// only the cells that differ, in one write, with the terminal's own strings, each made once.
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
#include "terminal/terminal_description.h"
#include "terminal/terminal_glyphs.h"
#include "terminal/window_size.h"

namespace quolivar {

// How the terminal shows colours: none where the user wants none (NO_COLOR) or the terminal
// has none; the terminal's own eight or sixteen where it has no more or the user keeps its own
// palette (terminalPalette); else the PC's colours, as near as the terminal can show them.
ColourMode colourModeFor(const TerminalDescription& terminal, bool coloursWanted,
                         bool terminalPalette);

// A capability with parameters, made with tiparm for each index at its first use and kept;
// where the caller asks for it and the format has a number pattern, made from that at each
// use instead, with nothing kept (the string then lasts until the next use).
class MadeStrings {
  public:
    MadeStrings(std::string format, std::size_t count, bool byPattern = false);
    bool available() const { return !format_.empty(); }
    const std::string& at(std::size_t index, int first, int second = 0);

  private:
    std::string format_;
    std::size_t count_;
    std::optional<NumberPattern> pattern_;
    std::string madeNow_;                           // by the pattern
    std::vector<std::optional<std::string>> made_;  // by tiparm, sized at the first use
};

class TerminalDisplay : public Display {
  public:
    using Writer = std::function<void(std::string_view bytes)>;

    TerminalDisplay(TerminalDescription terminal, ColourMode colours, GlyphEncoding glyphs,
                    WindowSize window, Writer write);

    void show(const TextScreen& screen) override;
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
    static constexpr std::uint16_t kUnknownLook = 0xFFFF;
    static constexpr int kLooks = 257;

    // A cell as the terminal shows it: the glyph it was sent, and the index of the look (an
    // attribute, or kDefaultLook) that stands for all that look alike there. A blank's look
    // leaves out what a blank does not show.
    struct ShownCell {
        char32_t glyph = 0;
        std::uint16_t look = kUnknownLook;
        TextAttribute attribute = 0;  // to draw it with; kDefaultLook has none

        bool operator==(const ShownCell& other) const {
            return glyph == other.glyph && look == other.look;
        }
    };
    // Cells of a row that differ from what the terminal shows, all in one look.
    struct Run {
        int row;
        int begin;
        int end;
    };

    ShownCell wantedCell(char32_t shown, TextAttribute attribute) const;
    // Brings the terminal up to the screen given, or screen_ (or the page while one is up), or
    // to the notice.
    void present(const std::uint8_t* screen = nullptr);
    void drawNotice();
    void clearEverything();
    // Notes the cells that differ; screen_ takes the screen's rows.
    void wantScreenRows(const std::uint8_t* screen);
    void wantPageRows();
    // The runs of one row, as its cells come in the order of their columns.
    class RowRuns {
      public:
        RowRuns(TerminalDisplay& display, int row)
            : display_(display),
              row_(row),
              shown_(display.shown_.data() + row * kScreenColumns),
              wanted_(display.wanted_.data() + row * kScreenColumns) {}
        // What the cell should show, where that differs from what it shows: in the run before
        // when that ends there in the same look, else in a run of its own.
        void want(int column, const ShownCell& cell) {
            if (cell == shown_[column]) {
                return;
            }
            wanted_[column] = cell;
            if (openEnd_ == column && openLook_ == cell.look) {
                ++display_.runs_.back().end;
            } else {
                display_.runs_.push_back({row_, column, column + 1});
                openLook_ = cell.look;
            }
            openEnd_ = column + 1;
        }

      private:
        TerminalDisplay& display_;
        int row_;
        const ShownCell* shown_;
        ShownCell* wanted_;
        int openEnd_ = -1;  // where the last run ends
        std::uint16_t openLook_ = kUnknownLook;
    };
    // The runs, each next the one that costs the fewest bytes to begin, while there are few.
    void drawRuns();
    std::size_t bytesToBegin(const Run& run);
    void drawRun(const Run& run);
    // Draws the blanks from column to end with the terminal's erase where that is shorter;
    // false when they are better written.
    bool eraseBlanks(int row, int column, int end);
    void writeCell(int row, int column, const ShownCell& cell);
    void placeCursor();

    // Video attributes and colours, from the pen the terminal has to the look's; the bytes
    // are appended to `bytes` where it is given, and counted in any case.
    std::size_t changePen(int look, std::string* bytes);
    const std::string& videoReset(std::uint8_t video);
    void resetPen();
    bool penFits(const ShownCell& cell) const;
    // The cursor to (row, column), both from 0: the shortest of the terminal's moves, or the
    // cells it passes over written again as they are.
    void moveTo(int row, int column);
    std::size_t bytesToPassOver(int row, int column) const;
    std::string_view cheapestMove(int row, int column);
    // From where the cursor is, along its row or to the next: none where neither will do.
    std::string_view relativeMove(int row, int column);
    std::string_view moveAlong(int column);
    void write();

    TerminalDescription terminal_;
    ColourMode colourMode_;
    GlyphEncoding glyphs_;
    WindowSize window_;
    Writer write_;

    // What stands for each attribute, and for kDefaultLook.
    std::array<CellLook, kLooks> looks_{};
    std::array<std::uint16_t, kLooks> lookIndex_{};       // the first look alike
    std::array<std::uint16_t, kLooks> blankLookIndex_{};  // the first blank alike
    std::array<char32_t, 256> byteGlyphs_{};              // code page 437 byte to shown glyph

    // The terminal's strings with parameters, made at their first use.
    MadeStrings cursorMoves_;  // by cell, from the pattern, which a cursor address has
    MadeStrings columnMoves_;  // by column
    MadeStrings rightMoves_;   // by distance
    MadeStrings erasures_;     // by count
    MadeStrings foregrounds_;  // by PC colour
    MadeStrings backgrounds_;  // by PC colour
    // By kVideo... bits: video attributes and colours off, then these on.
    std::array<std::optional<std::string>, 16> videoResets_;
    std::string downMove_;             // a move to the next row, made for the moment
    std::size_t shortestAddress_ = 0;  // the length of the top-left corner's

    // What the terminal shows.
    std::array<ShownCell, kScreenCells> shown_{};
    int pen_ = -1;  // the look the terminal draws in; -1 unknown
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    bool cursorKnown_ = false;
    int cursorShown_ = -1;  // the cursor's shape; -1 unknown
    bool stale_ = true;     // the terminal shows something else: everything again
    bool noticeUp_ = false;

    // What should show.
    std::array<std::uint8_t, 2 * kScreenCells> screen_{};  // the text screen last given
    bool screenUp_ = false;                                // the terminal shows screen_ as it is
    std::uint8_t cursorShape_ = cursorUnderline;
    int cursorColumn1_ = 1;  // from 1, as the text screen counts
    int cursorRow1_ = 1;
    std::unique_ptr<Page> page_;  // made at the first page
    bool pageUp_ = false;

    // The update being made.
    std::array<ShownCell, kScreenCells> wanted_{};
    std::vector<Run> runs_;
    std::string frame_;
};

}  // namespace quolivar
