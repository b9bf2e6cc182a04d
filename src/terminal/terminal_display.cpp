/*
 * Turns a wanted text screen or page into terminal bytes, sending what differs from the cells the
 * terminal already shows. A show call puts the wanted cells in wanted_ and groups the differing
 * ones into runs; drawRuns then moves, sets the pen and writes or erases, placeCursor comes last,
 * and the gathered frame_ goes out through write_. shown_, pen_ and the cursor fields model the
 * terminal, so code that adds bytes to frame_ has to keep them in step or mark them unknown.
 * stale_ says the model can't be relied on: the next drawing then clears the window and compares
 * with blanks. The constructor makes the pen strings ahead, so a frame mostly joins ready pieces.
 */
#include "terminal/terminal_display.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace quolivar {

namespace {

// A row's bytes in ScreenCells: each cell is its character byte followed by its attribute byte.
constexpr int kRowBytes = 2 * kScreenColumns;
// A pass over unchanged cells longer than this is never shorter than a move.
constexpr std::size_t kLongestPassOver = 16;
// The cost of what cannot be done. As the largest size it loses every comparison, but it has to be
// tested for before anything is added, since the sum would wrap round to a small cost.
constexpr std::size_t kCannot = std::numeric_limits<std::size_t>::max();
// In the order of TerminalDescription::videoOn: bit k here goes with string k there, and the loops
// below rely on it.
constexpr std::array<std::uint8_t, 4> kVideoBits{kVideoBold, kVideoUnderline, kVideoBlink,
                                                 kVideoReverse};

constexpr std::size_t cellAt(int row, int column) {
    return static_cast<std::size_t>(row * kScreenColumns + column);
}

// A look packed into one number, for finding the looks that are alike.
std::uint64_t lookKey(const CellLook& look) {
    // A look without a colour has -1, which becomes 0 here and so stays apart from colour 0, which
    // becomes 1.
    const auto colour = [](int number) { return static_cast<std::uint64_t>(number + 1); };
    // Video takes the low 4 bits and the background the 26 above them, enough for 0xFFFFFF + 1. No
    // foreground, background 4 and video 1 give 5 * 16 + 1 = 81.
    return colour(look.foreground) << 30 | colour(look.background) << 4 | look.video;
}

// For each look the first one whose key is the same, in the order of the last look (the
// default one) and then 0, 1, ...: the default look first, so that a plain look without colours
// is the one sgr0 leaves. Found in a small table of open addressing.
template <std::size_t Looks, typename KeyOf>
void indexAlike(std::array<std::uint16_t, Looks>& index, KeyOf keyOf) {
    // Tied to the shift by 54 below, which leaves 10 bits, so 0 to 1023. There must be more slots
    // than looks, or the probe for a new key could go round for ever.
    constexpr std::size_t kSlots = 1024;  // four times the looks: short probes
    constexpr std::uint16_t kFree = 0xFFFF;
    // Left unset: a key is read only where firsts says the slot is taken.
    std::array<std::uint64_t, kSlots> keys;
    std::array<std::uint16_t, kSlots> firsts;
    firsts.fill(kFree);
    for (std::size_t step = 0; step < Looks; ++step) {
        const std::size_t look = step == 0 ? Looks - 1 : step - 1;
        const std::uint64_t key = keyOf(look);
        std::size_t slot = (key * 0x9E3779B97F4A7C15u) >> 54;  // Fibonacci hashing, 10 bits
        // Linear probing: stops at the slot that holds this key or at the first free one, wrapping
        // round at the end of the table.
        while (firsts[slot] != kFree && keys[slot] != key) {
            slot = (slot + 1) % kSlots;
        }
        if (firsts[slot] == kFree) {
            keys[slot] = key;
            firsts[slot] = static_cast<std::uint16_t>(look);
        }
        index[look] = firsts[slot];
    }
}

// What a blank shows of a look: its background and whether it is underlined or reversed (then
// with the foreground, which reverse video makes the background).
CellLook blankPart(const CellLook& look) {
    const std::uint8_t shown = look.video & (kVideoUnderline | kVideoReverse);
    const bool reversed = (shown & kVideoReverse) != 0;
    // Bold and blink are dropped, and the foreground too unless reversed: a blank in yellow on
    // blue is then the same as one in white on blue, and either pen can write it.
    return {reversed ? look.foreground : -1, look.background, shown};
}

std::size_t glyphLength(char32_t shown, GlyphEncoding encoding) {
    return encoding == GlyphEncoding::utf8 ? utf8Length(shown) : 1;
}

// The notice in lines of at most `width` characters, broken at blanks where it can be.
std::vector<std::string_view> noticeLines(std::string_view text, int width) {
    std::vector<std::string_view> lines;
    // At least 1, so that each round takes a character and the loop ends even for a width of 0.
    const auto room = static_cast<std::size_t>(std::max(width, 1));
    while (!text.empty()) {
        std::size_t length = std::min(room, text.size());
        if (length < text.size()) {
            // The search starts one past the line, so a blank just after a full line counts:
            // "hello world" at width 5 breaks at 5 and keeps "hello" whole, and at width 8 it
            // breaks at 5 too. A blank at 0 is no break, as the line would be empty.
            const std::size_t blank = text.rfind(' ', length);
            length = blank != std::string_view::npos && blank > 0 ? blank : length;
        }
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
        // The blanks at the break belong to neither line; without this the next one would start
        // with them.
        while (!text.empty() && text.front() == ' ') {
            text.remove_prefix(1);
        }
    }
    return lines;
}

// A colour format's strings: by its known pattern where it has one for the number, else with
// tiparm.
class ColourFormat {
  public:
    explicit ColourFormat(const std::string& format)
        : format_(format),
          fromFirst_(knownNumberPattern(format)),
          fromSeventeenth_(fromFirst_ ? fromFirst_ : knownNumberPattern(format, kSeventeenth)) {}

    std::string made(int number) const {
        // From 16 on the pattern need only hold there. With the usual 256-colour setaf, 200 is
        // made by the pattern as ESC [ 38;5;200 m, while 4, written in the short form ESC [ 34 m,
        // goes to tiparm.
        const std::optional<NumberPattern>& pattern =
            number >= kSeventeenth ? fromSeventeenth_ : fromFirst_;
        return pattern ? pattern->make(number) : madeString(format_, number);
    }

  private:
    static constexpr int kSeventeenth = 16;
    // A reference: the description's string must outlive this object.
    const std::string& format_;
    // Declared before fromSeventeenth_, which is initialised from it; members are initialised in
    // this order.
    std::optional<NumberPattern> fromFirst_;
    std::optional<NumberPattern> fromSeventeenth_;
};

// The index of the string made for a colour number, made at its first look.
template <typename Part, typename Make>
std::uint8_t colourString(std::vector<int>& numbers, std::vector<Part>& strings, Make make,
                          int number) {
    // numbers and strings grow together, so a number's position is its string's index. The index
    // is returned as a byte, which leaves room for 256 different colours.
    const auto known = std::ranges::find(numbers, number);
    if (known != numbers.end()) {
        return static_cast<std::uint8_t>(known - numbers.begin());
    }
    numbers.push_back(number);
    strings.push_back(make(number));
    return static_cast<std::uint8_t>(strings.size() - 1);
}

// Video attributes and colours off, then these on: by sgr where that is shorter than sgr0 and
// each attribute's own string.
std::string videoResetOf(const TerminalDescription& terminal, std::uint8_t video) {
    // The attributes' own strings only add, so they have to follow sgr0, which clears what was on
    // before.
    std::string separate = terminal.resetVideo;
    for (std::size_t bit = 0; bit < kVideoBits.size(); ++bit) {
        if ((video & kVideoBits[bit]) != 0) {
            separate += terminal.videoOn[bit];
        }
    }
    std::string combined = madeVideoString(terminal.setVideo, video);
    // An empty string means no usable sgr, and on equal length the separate strings win. With an
    // sgr0 of 6 bytes and a bold of 4, a combined string of 9 is taken and one of 10 is not.
    return !combined.empty() && combined.size() < separate.size() ? combined : separate;
}

// Shown as it is in every encoding: most of a page.
bool isPrintableAscii(char32_t glyph) {
    return glyph >= 0x20 && glyph < 0x7F;
}

bool isGraphicsParameter(char c) {
    return (c >= '0' && c <= '9') || c == ';';
}

// ESC [, parameters (digits and semicolons), m: ECMA-48's select graphic rendition. Asked of
// every pen change a frame weighs, so by hand rather than by a search for a set.
bool isSelectGraphics(std::string_view part) {
    // The length is tested first, for the two places read after it. ESC [ m, with no parameters,
    // counts as well.
    return part.size() >= 3 && part[0] == '\x1b' && part[1] == '[' && part.back() == 'm' &&
           std::all_of(part.begin() + 2, part.end() - 1, isGraphicsParameter);
}

// Asks only about the tail, so a string that starts with something else can still be joined to
// what follows: ESC ( B ESC [ m ends in a graphics sequence, though isSelectGraphics refuses it as
// a whole.
bool endsInSelectGraphics(std::string_view part) {
    if (part.empty() || part.back() != 'm') {
        return false;
    }
    std::size_t at = part.size() - 1;
    while (at > 0 && isGraphicsParameter(part[at - 1])) {
        --at;
    }
    return at >= 2 && part[at - 1] == '[' && part[at - 2] == '\x1b';
}

}  // namespace

// Picks how attributes become colours from what the terminal offers and the caller wants. With 256
// colours the result is nearest256, or sixteen when terminalPalette asks for the terminal's own
// colours; 88 colours give sixteen either way, and fewer than 8, or a missing colour format, give
// none.
ColourMode colourModeFor(const TerminalDescription& terminal, bool coloursWanted,
                         bool terminalPalette) {
    constexpr int kDirectColours = 1 << 24;
    if (!coloursWanted || terminal.colours < 8 || terminal.setForeground.empty() ||
        terminal.setBackground.empty()) {
        return ColourMode::none;
    }
    // Tested before the smaller counts: such a terminal also has more than 256 colours, but reads
    // the numbers differently.
    if (terminal.directColour || terminal.colours >= kDirectColours) {
        // Below 8 such a terminal takes its own colours, above 7 the numbers as 0xRRGGBB.
        return terminalPalette ? ColourMode::eight : ColourMode::direct;
    }
    if (terminal.colours >= 256 && !terminalPalette) {
        return ColourMode::nearest256;
    }
    return terminal.colours >= 16 ? ColourMode::sixteen : ColourMode::eight;
}

// The move tables take their formats from terminal_ and not from the parameter, which has been
// moved from by then, so terminal_ has to be initialised first. erasures_ gets one entry more than
// the column tables, because an erase may count a whole row while a column or a distance stays
// below that.
TerminalDisplay::TerminalDisplay(TerminalDescription terminal, ColourMode colours,
                                 GlyphEncoding glyphs, WindowSize window, Writer write)
    : terminal_(std::move(terminal)),
      colourMode_(colours),
      glyphs_(glyphs),
      window_(window),
      write_(std::move(write)),
      addresses_(terminal_.moveCursor, kScreenRows, kScreenColumns),
      columns_(terminal_.moveToColumn, kScreenColumns),
      rights_(terminal_.moveRight, kScreenColumns),
      lefts_(terminal_.moveLeft, kScreenColumns),
      ups_(terminal_.moveUp, kScreenRows),
      downs_(terminal_.moveDown, kScreenRows),
      rows_(terminal_.moveToRow, kScreenRows),
      erasures_(terminal_.eraseCharacters, kScreenColumns + 1) {
    // The attributes the terminal has a string for. The others are taken out of the looks below,
    // so that looks differing only in one of them count as alike and cause no pen change.
    std::uint8_t shownVideo = 0;
    for (std::size_t bit = 0; bit < kVideoBits.size(); ++bit) {
        shownVideo |= terminal_.videoOn[bit].empty() ? 0 : kVideoBits[bit];
    }
    std::vector<int> foregroundNumbers;
    std::vector<int> backgroundNumbers;
    const ColourFormat foregroundFormat(terminal_.setForeground);
    const ColourFormat backgroundFormat(terminal_.setBackground);
    const auto foregroundOf = [&](int number) { return penPart(foregroundFormat.made(number)); };
    const auto backgroundOf = [&](int number) { return penPart(backgroundFormat.made(number)); };
    // One flag for each combination of the four video bits, so that reset strings are made just
    // for the combinations some look uses.
    std::array<bool, 16> videoUsed{};
    videoUsed[0] = true;  // the pen's reset
    for (int look = 0; look < kLooks; ++look) {
        Pen& pen = pens_[static_cast<std::size_t>(look)];
        // The default look keeps the look a Pen starts with. For the rest the same number serves
        // twice: as an attribute, for the pen, and as a character byte, for the glyph it shows.
        if (look != kDefaultLook) {
            pen.look = cellLook(static_cast<TextAttribute>(look), colourMode_);
            pen.look.video &= shownVideo;
            byteGlyphs_[static_cast<std::size_t>(look)] =
                shownGlyphOfByte(static_cast<std::uint8_t>(look), glyphs_);
        }
        // A negative number is no colour: the index is then left alone, and forEachPenPart tests
        // the number before using the index.
        if (pen.look.foreground >= 0) {
            pen.foreground =
                colourString(foregroundNumbers, foregrounds_, foregroundOf, pen.look.foreground);
        }
        if (pen.look.background >= 0) {
            pen.background =
                colourString(backgroundNumbers, backgrounds_, backgroundOf, pen.look.background);
        }
        videoUsed[pen.look.video] = true;
    }
    for (std::size_t video = 0; video < videoResets_.size(); ++video) {
        if (videoUsed[video]) {
            videoResets_[video] =
                penPart(videoResetOf(terminal_, static_cast<std::uint8_t>(video)));
        }
    }
    for (std::size_t bit = 0; bit < kVideoBits.size(); ++bit) {
        videoOn_[bit] = penPart(terminal_.videoOn[bit]);
    }
    // indexAlike visits the last index first, which is right only while the default look is the
    // last.
    static_assert(kDefaultLook == kLooks - 1);
    // Looks that come out the same share one number from here on, so whether the pen suits a cell
    // is a single comparison. Blanks get a table of their own because more looks are alike for
    // them.
    indexAlike(lookIndex_, [this](std::size_t look) { return lookKey(pens_[look].look); });
    indexAlike(blankLookIndex_,
               [this](std::size_t look) { return lookKey(blankPart(pens_[look].look)); });
    frame_.reserve(4 * kScreenCells);
}

bool TerminalDisplay::showsUnicode() const {
    return glyphs_ == GlyphEncoding::utf8;
}

bool TerminalDisplay::showsForm() const {
    return fitsTextScreen(window_);
}

// A page over the screen, or the screen back, changes nearly every cell: drawn whole, the
// frame clears once and writes fewer bytes than the cells that differ.
void TerminalDisplay::show(const TextScreen& screen) {
    // Kept apart from the cells because placeCursor needs it again when a resize redraws the
    // screen without a TextScreen at hand.
    screenCursor_ = cursorOf(screen);
    stale_ = stale_ || pageUp_;
    pageUp_ = false;
    drawScreen(screen.cells);
}

// With both full-screen strings, leaving brings back what stood there before, so a last screen
// drawn now would vanish at once. It is drawn where one of them is missing and the screen stays.
void TerminalDisplay::showAtEnd(const TextScreen& screen) {
    if (terminal_.enterFullScreen.empty() || terminal_.leaveFullScreen.empty()) {
        show(screen);
    }
}

void TerminalDisplay::showPage(const Page& page) {
    // pageUp_ is set only after this, so resize and placeCursor can use page_ whenever pageUp_ is
    // true.
    if (!page_) {
        page_ = std::make_unique<Page>();  // most runs show none
    }
    stale_ = stale_ || !pageUp_;
    pageUp_ = true;
    drawPage(page);
}

// Goes straight to write_, outside frame_, and in one write for all the bells. A count of 0 or
// less, or a terminal without bel, writes nothing.
void TerminalDisplay::ringBells(int count) {
    std::string bells;
    for (int bell = 0; bell < count; ++bell) {
        bells += terminal_.ringBell;
    }
    if (!bells.empty()) {
        write_(bells);
    }
}

// Sends the terminal into full screen and forgets what was known of it: -1 for the pen and for the
// cursor's shape matches no real value, so the next drawing sets both afresh.
void TerminalDisplay::enter() {
    frame_ = terminal_.enterFullScreen;
    if (terminal_.autoMargins && !terminal_.deferredWrap) {
        frame_ += terminal_.autoMarginsOff;  // the last cell of the window must not scroll it
    }
    writeFrame();
    stale_ = true;
    pen_ = -1;
    cursorKnown_ = false;
    cursorShown_ = -1;
}

// Undoes what enter and the drawing set: attributes, the cursor, the margins under the same
// condition as in enter, then the screen. It changes no state itself; leave does that.
std::string TerminalDisplay::leaveSequence() const {
    std::string bytes = terminal_.resetVideo + terminal_.showCursor;
    if (terminal_.autoMargins && !terminal_.deferredWrap) {
        bytes += terminal_.autoMarginsOn;
    }
    return bytes + terminal_.leaveFullScreen;
}

void TerminalDisplay::leave() {
    frame_ = leaveSequence();
    writeFrame();
    stale_ = true;
    pen_ = -1;
    cursorKnown_ = false;
    cursorShown_ = -1;
}

// The terminal may have moved or cut its cells, so the whole is drawn again from the stored copy.
// noticeUp_ has to go first: drawNotice returns at once while it is set, and the old line breaks
// would stay.
void TerminalDisplay::resize(WindowSize window) {
    window_ = window;
    stale_ = true;
    noticeUp_ = false;
    if (pageUp_) {
        drawPage(*page_);
    } else {
        drawScreen(screen_);
    }
}

// ---- The frame of an update

void TerminalDisplay::drawScreen(const ScreenCells& cells) {
    if (!showsForm()) {
        if (&cells != &screen_) {
            screen_ = cells;  // for when it fits again
        }
        // screen_ may now hold cells that were not drawn, so it must not be taken for what the
        // terminal shows.
        screenUp_ = false;
        drawNotice();
        return;
    }
    runs_.clear();
    // When stale, the window is cleared and all cells are weighed against blanks; otherwise the
    // new bytes are compared with screen_, the ones last drawn.
    if (stale_) {
        wantEverything([&](std::size_t at) {
            return std::pair{byteGlyphs_[cells[2 * at]], cells[2 * at + 1]};
        });
    } else {
        wantScreenRows(cells);
    }
    // Only after the comparison above, which needs the old cells. On a resize the cells are
    // screen_ itself and need no copy.
    if (&cells != &screen_) {
        screen_ = cells;
    }
    // Set after the drawing is planned, because clearEverything puts both flags to false on the
    // way.
    screenUp_ = true;
    pageDrawn_ = false;
    finishFrame();
}

void TerminalDisplay::drawPage(const Page& page) {
    if (!showsForm()) {
        if (&page != page_.get()) {
            *page_ = page;
        }
        pageDrawn_ = false;
        drawNotice();
        return;
    }
    runs_.clear();
    if (stale_) {
        wantEverything([&](std::size_t at) {
            const PageCell& cell = page.cells[at];
            return std::pair{shownGlyph(cell.glyph, glyphs_), cell.attribute};
        });
        // The whole page is copied here, while wantPageRows in the other branch copies just the
        // rows that changed.
        if (&page != page_.get()) {
            *page_ = page;
        }
    } else {
        wantPageRows(page);
    }
    pageDrawn_ = true;
    screenUp_ = false;
    finishFrame();
}

// The cursor goes last, since drawing the runs leaves it at the end of the last one. The bytes
// then leave in one write.
void TerminalDisplay::finishFrame() {
    drawRuns();
    placeCursor();
    writeFrame();
}

void TerminalDisplay::drawNotice() {
    // While the window stays too small each update ends here, so the notice is not written again.
    // resize and clearEverything put the flag back.
    if (noticeUp_) {
        return;
    }
    clearEverything(kDefaultLook);
    const WindowNotice notice = windowNotice(window_);
    for (std::size_t line = 0;
         const std::string_view text : noticeLines(notice.text, notice.room.width)) {
        // Stops at the window's last row, and at the form's, since addresses_ was made for
        // kScreenRows rows.
        if (static_cast<int>(line) >= std::min(notice.room.height, kScreenRows)) {
            break;
        }
        addresses_.appendTo(frame_, static_cast<int>(line), 0);
        frame_ += text;
        ++line;
    }
    if (cursorShown_ != cursorHidden) {
        frame_ += terminal_.hideCursor;
        cursorShown_ = cursorHidden;
    }
    // The text went out without the cursor or shown_ following it; stale_ below makes the next
    // drawing clear it away.
    cursorKnown_ = false;
    noticeUp_ = true;
    stale_ = true;  // the notice stands where the form was
    writeFrame();
}

// Leaves every cell blank in blankLook where the terminal can clear in it, else in the default
// look. A clear paints a background at most, so it needs a terminal that erases in colour and a
// look without underline or reverse. After a fallback the coloured blanks differ from shown_ and
// are written like other cells.
void TerminalDisplay::clearEverything(int blankLook) {
    const CellLook& look = pens_[static_cast<std::size_t>(blankLook)].look;
    const bool inColour = blankLook != kDefaultLook && colourMode_ != ColourMode::none &&
                          terminal_.erasesInColour &&
                          (look.video & (kVideoUnderline | kVideoReverse)) == 0;
    if (inColour) {
        // Before the clear, which takes its background from the pen in force.
        changePen(blankLook);
    } else {
        resetPen();
        blankLook = blankLookIndex_[kDefaultLook];
    }
    frame_ += terminal_.clearScreen;
    // The default look is no attribute, so 0 is stored beside it; the look is what the pen is
    // compared with.
    const auto attribute = static_cast<TextAttribute>(inColour ? blankLook : 0);
    shown_.fill({U' ', static_cast<std::uint16_t>(blankLook), attribute});
    // The clear string also brings the cursor home, so its place is known again.
    cursorRow_ = 0;
    cursorColumn_ = 0;
    cursorKnown_ = true;
    screenUp_ = false;
    pageDrawn_ = false;
    stale_ = false;
    noticeUp_ = false;
}

void TerminalDisplay::writeFrame() {
    // An update that changed nothing makes no write at all.
    if (!frame_.empty()) {
        write_(frame_);
        frame_.clear();
    }
}

// ---- What differs

TerminalDisplay::ShownCell TerminalDisplay::wantedCell(char32_t shown,
                                                       TextAttribute attribute) const {
    if (colourMode_ == ColourMode::none && hiddenByColours(attribute)) {
        shown = U' ';  // what the form hides in its own colour stays hidden
    }
    // A blank is stored with the number of its blank look, so penFits can accept it from other
    // pens. The attribute is kept beside it because changePen needs one.
    return {shown, shown == U' ' ? blankLookIndex_[attribute] : lookIndex_[attribute], attribute};
}

// Inlined: every cell that differs comes here, from loops that keep their registers.
[[gnu::always_inline]] inline void TerminalDisplay::addToRuns(int row, int column) {
    // The cell must already be in wanted_, and cells must come row by row from left to right,
    // since only the last run can grow.
    const ShownCell& cell = wanted_[cellAt(row, column)];
    const bool blank = cell.glyph == U' ';
    if (!runs_.empty()) {
        Run& last = runs_.back();
        // A run holds cells that one pen can write. Blanks join when the run's attribute shows the
        // same blank; a run of blanks alone takes its first glyph's attribute if that shows the
        // same blanks. So blanks in white on blue, then a yellow x on blue, then another blank
        // make one yellow run, while a white y after them starts a new one.
        const bool fits = last.row == row && last.end == column &&
                          (blank ? blankLookIndex_[last.attribute] == cell.look
                                 : (last.blanksOnly ? blankLookIndex_[cell.attribute] ==
                                                          blankLookIndex_[last.attribute]
                                                    : lookIndex_[last.attribute] == cell.look));
        if (fits) {
            ++last.end;
            if (!blank && last.blanksOnly) {
                last.attribute = cell.attribute;
                last.blanksOnly = false;
            }
            return;
        }
    }
    runs_.push_back({row, column, column + 1, cell.attribute, blank});
}

void TerminalDisplay::wantScreenRows(const ScreenCells& cells) {
    // A row must be a whole number of chunks, or the last comparison would read past its end.
    constexpr int kChunk = 8;  // the bytes of four cells, compared at once
    for (int row = 0; row < kScreenRows; ++row) {
        const std::uint8_t* next = cells.data() + row * kRowBytes;
        const std::uint8_t* drawn = screen_.data() + row * kRowBytes;
        if (screenUp_ && std::memcmp(next, drawn, kRowBytes) == 0) {
            continue;  // most rows, on most keys
        }
        for (int chunk = 0; chunk < kRowBytes; chunk += kChunk) {
            // Where the bytes are as last drawn, the terminal shows them already.
            if (screenUp_ && std::memcmp(next + chunk, drawn + chunk, kChunk) == 0) {
                continue;
            }
            for (int at = chunk; at < chunk + kChunk; at += 2) {
                if (!screenUp_ || next[at] != drawn[at] || next[at + 1] != drawn[at + 1]) {
                    // Two bytes make a cell, so byte 10 of the row belongs to column 5.
                    wantCell(row, at / 2, wantedCell(byteGlyphs_[next[at]], next[at + 1]));
                }
            }
        }
    }
}

// Page_ takes the rows that differ.
void TerminalDisplay::wantPageRows(const Page& page) {
    constexpr std::size_t kRowCells = kScreenColumns;
    for (int row = 0; row < kScreenRows; ++row) {
        const PageCell* next = page.cells.data() + cellAt(row, 0);
        const PageCell* drawn = page_->cells.data() + cellAt(row, 0);
        // Equal bytes mean equal cells; where they differ, the comparison with == further down
        // decides for each cell.
        if (pageDrawn_ && std::memcmp(next, drawn, kRowCells * sizeof(PageCell)) == 0) {
            continue;  // a row the page did not change, as in most of F2's updates
        }
        constexpr int kChunk = 8;  // cells compared at once
        for (int chunk = 0; chunk < kScreenColumns; chunk += kChunk) {
            if (pageDrawn_ &&
                std::memcmp(next + chunk, drawn + chunk, kChunk * sizeof(PageCell)) == 0) {
                continue;
            }
            for (int column = chunk; column < chunk + kChunk; ++column) {
                if (!pageDrawn_ || !(next[column] == drawn[column])) {
                    const char32_t glyph = next[column].glyph;
                    wantCell(
                        row, column,
                        wantedCell(isPrintableAscii(glyph) ? glyph : shownGlyph(glyph, glyphs_),
                                   next[column].attribute));
                }
            }
        }
        // Only changed rows come this far, and each is copied after its comparison. The test keeps
        // a row from being copied onto itself when the page is page_.
        if (next != drawn) {
            std::copy_n(next, kRowCells,
                        page_->cells.begin() + static_cast<std::ptrdiff_t>(cellAt(row, 0)));
        }
    }
    // Outside the loop because the focus can move without a cell changing, and placeCursor reads
    // it from page_.
    page_->focus = page.focus;
}

template <typename CellOf>
void TerminalDisplay::wantEverything(CellOf cellOf) {
    // Blanks counted by look. All wanted cells have to be worked out before the clear, as the
    // count chooses its colour.
    std::array<std::uint16_t, kLooks> blanks{};
    for (std::size_t at = 0; at < kScreenCells; ++at) {
        const auto [glyph, attribute] = cellOf(at);
        wanted_[at] = wantedCell(glyph, attribute);
        blanks[wanted_[at].look] += wanted_[at].glyph == U' ' ? 1 : 0;
    }
    // Cleared in the look most blanks have, these need no more.
    clearEverything(static_cast<int>(std::ranges::max_element(blanks) - blanks.begin()));
    // Compared with the cells as the clear left them, so blanks already right are skipped.
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            if (!(wanted_[cellAt(row, column)] == shown_[cellAt(row, column)])) {
                addToRuns(row, column);
            }
        }
    }
}

// Takes cells the callers found changed and drops those the terminal shows already. wanted_ is
// filled only for the cells that go into runs, so outside them it may hold older ones.
void TerminalDisplay::wantCell(int row, int column, const ShownCell& cell) {
    const std::size_t at = cellAt(row, column);
    if (cell == shown_[at]) {
        return;
    }
    wanted_[at] = cell;
    addToRuns(row, column);
}

// ---- Drawing the runs

void TerminalDisplay::drawRuns() {
    // Few runs, as a key makes them, are worth ordering: each look once, where it can be.
    constexpr std::size_t kOrderedRuns = 16;
    // Many runs are drawn as they were found, from top to bottom, since weighing each against all
    // others would cost more with every run.
    if (runs_.size() > kOrderedRuns) {
        for (const Run& run : runs_) {
            drawRun(run);
        }
        return;
    }
    for (std::size_t left = runs_.size(); left > 0; --left) {
        // What the pen costs for an attribute stays so until a run is drawn.
        PenCosts penCosts;
        // Takes the run that is cheapest to begin from where the cursor and the pen are now. Only
        // a smaller cost replaces the choice, so ties go to the earlier run, and a cost of 0 ends
        // the search. Sixteen runs need at most 16 + 15 + ... + 1 = 136 estimates.
        std::size_t next = 0;
        std::size_t fewest = kCannot;
        for (std::size_t k = 0; k < left && fewest > 0; ++k) {
            if (const std::size_t bytes = bytesToBegin(runs_[k], penCosts); bytes < fewest) {
                fewest = bytes;
                next = k;
            }
        }
        drawRun(runs_[next]);
        // Moves the drawn run to the end of those left, where the next round no longer looks, and
        // keeps the others in order.
        std::rotate(runs_.begin() + static_cast<std::ptrdiff_t>(next),
                    runs_.begin() + static_cast<std::ptrdiff_t>(next) + 1,
                    runs_.begin() + static_cast<std::ptrdiff_t>(left));
    }
}

// The cost for one attribute, remembered because runs often share it. It holds only while the pen
// stays as it is; once the table is full, further attributes are worked out each time.
std::size_t TerminalDisplay::PenCosts::of(const TerminalDisplay& display, TextAttribute attribute) {
    for (std::size_t k = 0; k < known; ++k) {
        if (attributes[k] == attribute) {
            return bytes[k];
        }
    }
    const std::size_t cost = display.penChangeBytes(attribute);
    if (known < attributes.size()) {
        attributes[known] = attribute;
        bytes[known++] = cost;
    }
    return cost;
}

std::size_t TerminalDisplay::bytesToBegin(const Run& run, PenCosts& penCosts) const {
    // The moves as their bytes commonly are: along the row (ESC [ n G), to the next row (a line
    // feed and along), anywhere (ESC [ r ; c H). Only the order depends on it.
    constexpr std::size_t kAlong = 4;
    constexpr std::size_t kDown = 5;
    constexpr std::size_t kAnywhere = 8;
    // With a pen change of 5 bytes, a run further along the row costs 5 + 4 = 9, so one in a
    // distant row that suits the pen, at 0 + 8, is drawn before it.
    const std::size_t pen = runPenFits(run) ? 0 : penCosts.of(*this, run.attribute);
    if (!cursorKnown_) {
        return pen + kAnywhere;
    }
    if (cursorRow_ == run.row) {
        return pen + (cursorColumn_ == run.begin ? 0 : kAlong);
    }
    return pen + (cursorRow_ + 1 == run.row ? kDown : kAnywhere);
}

bool TerminalDisplay::runPenFits(const Run& run) const {
    const auto attribute = static_cast<std::size_t>(run.attribute);
    // The x stands for a glyph that is not blank: a run with text needs the pen's full look, which
    // then suits its blanks too, while a run of blanks needs only the blank part.
    return penFits({run.blanksOnly ? U' ' : U'x',
                    run.blanksOnly ? blankLookIndex_[attribute] : lookIndex_[attribute],
                    run.attribute});
}

void TerminalDisplay::drawRun(const Run& run) {
    // Where writing the window's last cell would wrap at once and scroll the window.
    const bool lastCellScrolls = terminal_.autoMargins && !terminal_.deferredWrap &&
                                 terminal_.autoMarginsOff.empty() && run.row == window_.height - 1;
    // Before the pen is changed: moveTo may have to reset the pen, and passing over cells needs
    // the pen they were written with.
    moveTo(run.row, run.begin);
    if (!runPenFits(run)) {
        changePen(run.attribute);
    }
    const ShownCell* wanted = wanted_.data() + cellAt(run.row, 0);
    // Its blanks at the end are erased where that is shorter.
    int text = run.end;
    // Ends one past the last glyph. In a run from 10 to 20 whose last glyph is in column 14, text
    // is 15 and columns 15 to 19 are left for erasing.
    while (text > run.begin && wanted[text - 1].glyph == U' ') {
        --text;
    }
    // The first column that must not be written. In a window 80 wide that would scroll this is 79,
    // so cells up to column 78 are written.
    const int scrollsAt = lastCellScrolls ? window_.width - 1 : kScreenColumns;
    const int beforeBlanks = std::min({text, scrollsAt, run.end});
    writeCells(run.row, run.begin, beforeBlanks);
    // Erasing is tried only when all the text has been written, since the cursor must stand where
    // the blanks begin. If it is refused, they are written as spaces below.
    if (beforeBlanks == run.end || (beforeBlanks == text && eraseBlanks(run.row, text, run.end))) {
        return;
    }
    const int written = std::min(scrollsAt, run.end);
    writeCells(run.row, beforeBlanks, written);
    if (written < run.end) {
        shown_[cellAt(run.row, written)] = wanted[written];  // left unwritten: it would scroll
    }
}

// Expects the cursor at `column`, and blanks from there to `end` that share one look, as a run's
// do. Returns false with nothing sent when erasing cannot show them or is not shorter than writing
// them.
bool TerminalDisplay::eraseBlanks(int row, int column, int end) {
    const ShownCell* wanted = wanted_.data() + cellAt(row, 0);
    const ShownCell& first = wanted[column];
    const CellLook& look = pens_[first.attribute].look;
    // Erased cells have no underline or reverse, and without bce they get the default background,
    // which is right only when no colours are used.
    const bool erasesRight = (look.video & (kVideoUnderline | kVideoReverse)) == 0 &&
                             (colourMode_ == ColourMode::none || terminal_.erasesInColour);
    if (!erasesRight || std::any_of(wanted + column, wanted + end,
                                    [](const ShownCell& cell) { return cell.glyph != U' '; })) {
        return false;
    }
    const int count = end - column;
    // el erases to the window's edge, so it is used only where the run ends at the form's last
    // column and that is the window's last as well.
    const bool toLineEnd = end == kScreenColumns && window_.width == kScreenColumns &&
                           !terminal_.eraseToLineEnd.empty();
    std::size_t cost = 0;
    if (toLineEnd) {
        cost = terminal_.eraseToLineEnd.size();
    } else if (const std::size_t erase = erasures_.length(count); erase > 0) {
        // The cursor stays: what follows in the row may need a move.
        const std::size_t onward = end < kScreenColumns ? cheapestMove(row, end).bytes : 0;
        // With an erase of 4 bytes and a move onward of 4, eight blanks cost as much as eight
        // spaces and are written; nine are erased.
        cost = onward == kCannot ? kCannot : erase + onward;
    } else {
        return false;
    }
    if (cost >= static_cast<std::size_t>(count)) {
        return false;
    }
    if (!penFits(first)) {
        changePen(first.attribute);
    }
    if (toLineEnd) {
        frame_ += terminal_.eraseToLineEnd;
    } else {
        erasures_.appendTo(frame_, count);
    }
    // The cursor fields are left as they are, because an erase does not move the cursor.
    std::copy(wanted + column, wanted + end,
              shown_.begin() + static_cast<std::ptrdiff_t>(cellAt(row, column)));
    return true;
}

void TerminalDisplay::writeCells(int row, int begin, int end) {
    if (begin >= end) {
        return;
    }
    const ShownCell* wanted = wanted_.data() + cellAt(row, 0);
    for (int column = begin; column < end; ++column) {
        const ShownCell& cell = wanted[column];
        // drawRun has chosen a pen for the whole run, so within it this normally holds; the test
        // keeps the pen right for whatever range is passed.
        if (!penFits(cell)) {
            changePen(cell.attribute);
        }
        if (cell.glyph < 0x80) {
            frame_ += static_cast<char>(cell.glyph);  // most of a frame: one byte in any encoding
        } else {
            appendShownGlyph(frame_, cell.glyph, glyphs_);
        }
    }
    std::copy(wanted + begin, wanted + end,
              shown_.begin() + static_cast<std::ptrdiff_t>(cellAt(row, begin)));
    cursorColumn_ = end;
    // At the window's edge terminals differ in where the cursor then is.
    cursorKnown_ = cursorColumn_ < window_.width;
}

// No place gives no cursor. A place whose shape is hidden still gets the underline, so that the
// user sees where the cursor is.
TerminalDisplay::CursorWanted TerminalDisplay::cursorOf(const TextScreen& screen) {
    const std::optional<ScreenPlace> place = shownCursorPlace(screen);
    if (!place) {
        return {};
    }
    const std::uint8_t shape = screen.cursorShape;
    return {place, shape == cursorHidden ? std::uint8_t{cursorUnderline} : shape};
}

TerminalDisplay::CursorWanted TerminalDisplay::cursorOf(const Page& page) {
    if (page.focus && onScreen(*page.focus)) {
        return {page.focus, cursorUnderline};
    }
    return {};
}

void TerminalDisplay::placeCursor() {
    // pageUp_ and not pageDrawn_ decides, as it says what the caller last showed. Places count
    // from 1 and the moves from 0.
    const CursorWanted cursor = pageUp_ ? cursorOf(*page_) : screenCursor_;
    if (cursor.place) {
        moveTo(cursor.place->row - 1, cursor.place->column - 1);
    }
    const int shape = cursor.shape;
    if (shape == cursorShown_) {
        return;
    }
    if (shape == cursorHidden) {
        frame_ += terminal_.hideCursor;
    } else if (shape == cursorBlock && !terminal_.showCursorStrongly.empty()) {
        frame_ += terminal_.showCursorStrongly;
    } else {
        frame_ += terminal_.showCursor;
    }
    cursorShown_ = shape;
}

// ---- The pen

template <typename Take>
void TerminalDisplay::forEachPenPart(int look, Take take) const {
    // Hands `take` the strings that lead from the present pen to `look`, in the order they must be
    // sent. penChangeBytes and changePen both go through here, so the bytes counted are those
    // sent.
    const Pen& want = pens_[static_cast<std::size_t>(look)];
    // Video attributes go off, and colours back to the default, only all at once.
    const CellLook* have = pen_ >= 0 ? &pens_[static_cast<std::size_t>(pen_)].look : nullptr;
    // True when nothing has to be taken away. From plain 7 on 4 to bold 3 on 4 it is enough to
    // send bold and foreground 3; the way back must turn bold off, so it sends the reset and both
    // colours.
    const bool adds = have != nullptr && (have->video & ~want.look.video) == 0 &&
                      (want.look.foreground >= 0 || have->foreground < 0) &&
                      (want.look.background >= 0 || have->background < 0);
    if (adds) {
        for (std::size_t bit = 0; bit < kVideoBits.size(); ++bit) {
            if ((want.look.video & ~have->video & kVideoBits[bit]) != 0) {
                take(videoOn_[bit]);
            }
        }
    } else {
        take(videoResets_[want.look.video]);
    }
    // A reset has also dropped the colours, so both are sent again after it. `have` may be null
    // only when adds is false, and then it is not read.
    if (want.look.foreground >= 0 && (!adds || want.look.foreground != have->foreground)) {
        take(foregrounds_[want.foreground]);
    }
    if (want.look.background >= 0 && (!adds || want.look.background != have->background)) {
        take(backgrounds_[want.background]);
    }
}

TerminalDisplay::PenPart TerminalDisplay::penPart(std::string bytes) {
    // Both answers are taken before the string is moved into the part.
    const bool selects = isSelectGraphics(bytes);
    const bool ends = endsInSelectGraphics(bytes);
    return {std::move(bytes), selects, ends};
}

std::size_t TerminalDisplay::penChangeBytes(int look) const {
    std::size_t bytes = 0;
    bool joins = false;
    forEachPenPart(look, [&](const PenPart& part) {
        const bool joined = joins && part.selectsGraphics;
        // Joining turns the m into a semicolon and drops ESC [, which saves 2 bytes: ESC [ 1 m and
        // ESC [ 31 m take 4 + 5 = 9 apart and 7 as ESC [ 1;31 m.
        bytes += part.bytes.size() - (joined ? 2 : 0);
        joins = part.endsInGraphics;
    });
    return bytes;
}

// Parts that set graphics (ESC [ ... m) one after the other go in one sequence, their
// parameters joined: ESC [ 38;5;16;48;5;248 m, not ESC [ 38;5;16 m ESC [ 48;5;248 m.
void TerminalDisplay::changePen(int look) {
    bool joins = false;
    forEachPenPart(look, [&](const PenPart& part) {
        if (joins && part.selectsGraphics) {
            // The last byte is the m that the part before has just added, as joins starts false
            // for each change. After ESC [ m this gives ESC [ ; 31 m, whose empty first parameter
            // counts as 0, the reset.
            frame_.back() = ';';
            frame_.append(part.bytes, 2);
        } else {
            frame_ += part.bytes;
        }
        joins = part.endsInGraphics;
    });
    pen_ = look;
}

void TerminalDisplay::resetPen() {
    frame_ += videoResets_[0].bytes;
    pen_ = kDefaultLook;
}

bool TerminalDisplay::penFits(const ShownCell& cell) const {
    // An unknown pen suits no cell, so the next one written sets it in full.
    if (pen_ < 0) {
        return false;
    }
    const auto pen = static_cast<std::size_t>(pen_);
    return (cell.glyph == U' ' ? blankLookIndex_[pen] : lookIndex_[pen]) == cell.look;
}

// ---- The cursor's moves

void TerminalDisplay::moveTo(int row, int column) {
    if (cursorKnown_ && cursorRow_ == row && cursorColumn_ == column) {
        return;
    }
    const Move move = cheapestMove(row, column);
    const std::size_t passOver = bytesToPassOver(row, column);
    // Writing the unchanged cells again moves the cursor too, and wins a tie: from column 10 to 12
    // it takes two ASCII characters where ESC [ 13 G takes five bytes. It also serves where no
    // move exists, as kCannot is the largest cost.
    if (passOver != kCannot && passOver <= move.bytes) {
        const ShownCell* shown = shown_.data() + cellAt(row, 0);
        for (int at = cursorColumn_; at < column; ++at) {
            appendShownGlyph(frame_, shown[at].glyph, glyphs_);
        }
    } else if (move.bytes != kCannot) {
        if (!terminal_.movesInVideo && pen_ >= 0 &&
            pens_[static_cast<std::size_t>(pen_)].look.video != 0) {
            resetPen();  // the terminal cannot move with attributes on
        }
        appendMove(move, row, column);
    } else {
        cursorKnown_ = false;  // no way there: the cell's text goes wherever the cursor is
        return;
    }
    cursorRow_ = row;
    cursorColumn_ = column;
    cursorKnown_ = true;
}

TerminalDisplay::Move TerminalDisplay::cheapestMove(int row, int column) const {
    const Move relative = relativeMove(row, column);
    const std::size_t address = addresses_.length(row, column);
    // A length of 0 means the terminal has no such string. With the cursor unknown the relative
    // move is kCannot, which leaves only the address.
    if (address > 0 && address < relative.bytes) {
        return {Step::address, Vertical::none, address};
    }
    return relative;
}

TerminalDisplay::Move TerminalDisplay::relativeMove(int row, int column) const {
    if (!cursorKnown_) {
        return {Step::stay, Vertical::none, kCannot};
    }
    if (cursorRow_ == row) {
        return moveAlong(column);
    }
    // To the row in the same column: a line feed starts above the window's last row, so it never
    // scrolls, and nor do the others.
    Vertical vertical = Vertical::none;
    std::size_t shortest = kCannot;
    const auto consider = [&](Vertical way, std::size_t bytes) {
        // Zero bytes is a missing string and not a free move.
        if (bytes > 0 && bytes < shortest) {
            vertical = way;
            shortest = bytes;
        }
    };
    if (cursorRow_ + 1 == row) {
        consider(Vertical::lineFeed, terminal_.cursorDown.size());
    }
    if (row > cursorRow_) {
        consider(Vertical::down, downs_.length(row - cursorRow_));
    } else {
        consider(Vertical::up, ups_.length(cursorRow_ - row));
    }
    consider(Vertical::toRow, rows_.length(row));
    if (shortest == kCannot) {
        return {Step::stay, Vertical::none, kCannot};
    }
    // The vertical moves keep the column, so the way along the row can be weighed from the present
    // one. From row 5, column 10 to row 6, column 0 a line feed and a carriage return take 2
    // bytes, against 6 for ESC [ 7;1 H.
    Move move = column == cursorColumn_ ? Move{} : moveAlong(column);
    // Checked before the sum, which would wrap.
    if (move.bytes == kCannot) {
        return move;
    }
    move.vertical = vertical;
    move.bytes += shortest;
    return move;
}

// The shortest way along the row; on a tie the one considered first stays. From column 10 to 9 a
// one-byte backspace as cub1 beats ESC [ 10 G with its 5 bytes.
TerminalDisplay::Move TerminalDisplay::moveAlong(int column) const {
    Move shortest{Step::stay, Vertical::none, kCannot};
    const auto consider = [&shortest](Step step, std::size_t bytes) {
        if (bytes > 0 && bytes < shortest.bytes) {
            shortest = {step, Vertical::none, bytes};
        }
    };
    consider(Step::toColumn, columns_.length(column));
    if (column > cursorColumn_) {
        consider(Step::right, rights_.length(column - cursorColumn_));
    } else if (column < cursorColumn_) {
        consider(Step::left, lefts_.length(cursorColumn_ - column));
    }
    if (column == cursorColumn_ - 1) {
        consider(Step::oneLeft, terminal_.cursorLeft.size());
    }
    if (column == cursorColumn_ + 1) {
        consider(Step::oneRight, terminal_.cursorRight.size());
    }
    if (column == 0) {
        consider(Step::toLineStart, terminal_.carriageReturn.size());
    }
    return shortest;
}

std::size_t TerminalDisplay::bytesToPassOver(int row, int column) const {
    if (!cursorKnown_ || cursorRow_ != row || column <= cursorColumn_ || pen_ < 0) {
        return kCannot;
    }
    const ShownCell* shown = shown_.data() + cellAt(row, 0);
    std::size_t bytes = 0;
    // Reads shown_ and not wanted_, since what is written again must be what stands there. Each
    // cell must suit the present pen, as a pen change on the way would cost more and alter the
    // count.
    for (int at = cursorColumn_; at < column; ++at) {
        bytes += glyphLength(shown[at].glyph, glyphs_);
        if (!penFits(shown[at]) || bytes > kLongestPassOver) {
            return kCannot;
        }
    }
    return bytes;
}

void TerminalDisplay::appendMove(const Move& move, int row, int column) {
    // The row first, then the column. The distances come from cursorRow_ and cursorColumn_, so
    // moveTo updates those only afterwards. An address has no vertical part and sets both at once
    // in the second switch.
    switch (move.vertical) {
        case Vertical::none:
            break;
        case Vertical::lineFeed:
            frame_ += terminal_.cursorDown;
            break;
        case Vertical::down:
            downs_.appendTo(frame_, row - cursorRow_);
            break;
        case Vertical::up:
            ups_.appendTo(frame_, cursorRow_ - row);
            break;
        case Vertical::toRow:
            rows_.appendTo(frame_, row);
            break;
    }
    switch (move.step) {
        case Step::stay:
            break;
        case Step::address:
            addresses_.appendTo(frame_, row, column);
            break;
        case Step::toColumn:
            columns_.appendTo(frame_, column);
            break;
        case Step::right:
            rights_.appendTo(frame_, column - cursorColumn_);
            break;
        case Step::left:
            lefts_.appendTo(frame_, cursorColumn_ - column);
            break;
        case Step::oneLeft:
            frame_ += terminal_.cursorLeft;
            break;
        case Step::oneRight:
            frame_ += terminal_.cursorRight;
            break;
        case Step::toLineStart:
            frame_ += terminal_.carriageReturn;
            break;
    }
}

}  // namespace quolivar
