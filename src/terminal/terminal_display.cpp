#include "terminal/terminal_display.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "text/cp437.h"

namespace quolivar {

namespace {

constexpr int kRowBytes = 2 * kScreenColumns;
// A pass over unchanged cells longer than this is never shorter than a move.
constexpr std::size_t kLongestPassOver = 16;
constexpr std::size_t kCannot = std::numeric_limits<std::size_t>::max();
constexpr std::array<std::uint8_t, 4> kVideoBits{kVideoBold, kVideoUnderline, kVideoBlink,
                                                 kVideoReverse};

// A look packed into one number, for finding the looks that are alike.
std::uint64_t lookKey(const CellLook& look) {
    const auto colour = [](int number) { return static_cast<std::uint64_t>(number + 1); };
    return colour(look.foreground) << 30 | colour(look.background) << 4 | look.video;
}

// For each look the first one whose key is the same, in the order of the last look (the
// default one) and then 0, 1, ...: the default look first, so that a plain look without colours
// is the one sgr0 leaves. Found in a small table of open addressing.
template <std::size_t Looks, typename KeyOf>
void indexAlike(std::array<std::uint16_t, Looks>& index, KeyOf keyOf) {
    constexpr std::size_t kSlots = 1024;  // four times the looks: short probes
    constexpr std::uint16_t kFree = 0xFFFF;
    std::array<std::uint64_t, kSlots> keys;
    std::array<std::uint16_t, kSlots> firsts;
    firsts.fill(kFree);
    for (std::size_t step = 0; step < Looks; ++step) {
        const std::size_t look = step == 0 ? Looks - 1 : step - 1;
        const std::uint64_t key = keyOf(look);
        std::size_t slot = (key * 0x9E3779B97F4A7C15u) >> 54;  // Fibonacci hashing, 10 bits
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
    return {reversed ? look.foreground : -1, look.background, shown};
}

std::size_t glyphLength(char32_t shown, GlyphEncoding encoding) {
    return encoding == GlyphEncoding::utf8 ? utf8Length(shown) : 1;
}

// The notice in lines of at most `width` characters, broken at blanks where it can be.
std::vector<std::string_view> noticeLines(std::string_view text, int width) {
    std::vector<std::string_view> lines;
    const auto room = static_cast<std::size_t>(std::max(width, 1));
    while (!text.empty()) {
        std::size_t length = std::min(room, text.size());
        if (length < text.size()) {
            const std::size_t blank = text.rfind(' ', length);
            length = blank != std::string_view::npos && blank > 0 ? blank : length;
        }
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
        while (!text.empty() && text.front() == ' ') {
            text.remove_prefix(1);
        }
    }
    return lines;
}

}  // namespace

ColourMode colourModeFor(const TerminalDescription& terminal, bool coloursWanted,
                         bool terminalPalette) {
    constexpr int kDirectColours = 1 << 24;
    if (!coloursWanted || terminal.colours < 8 || terminal.setForeground.empty() ||
        terminal.setBackground.empty()) {
        return ColourMode::none;
    }
    if (terminal.directColour || terminal.colours >= kDirectColours) {
        // Below 8 such a terminal takes its own colours, above 7 the numbers as 0xRRGGBB.
        return terminalPalette ? ColourMode::eight : ColourMode::direct;
    }
    if (terminal.colours >= 256 && !terminalPalette) {
        return ColourMode::nearest256;
    }
    return terminal.colours >= 16 ? ColourMode::sixteen : ColourMode::eight;
}

MadeStrings::MadeStrings(std::string format, std::size_t count, bool byPattern)
    : format_(std::move(format)),
      count_(count),
      pattern_(byPattern && !format_.empty() ? numberPattern(format_) : std::nullopt) {}

const std::string& MadeStrings::at(std::size_t index, int first, int second) {
    if (pattern_) {
        pattern_->makeInto(madeNow_, first, second);
        return madeNow_;
    }
    if (made_.empty()) {
        made_.resize(count_);
    }
    std::optional<std::string>& slot = made_[index];
    if (!slot) {
        slot = madeString(format_, first, second);
    }
    return *slot;
}

TerminalDisplay::TerminalDisplay(TerminalDescription terminal, ColourMode colours,
                                 GlyphEncoding glyphs, WindowSize window, Writer write)
    : terminal_(std::move(terminal)),
      colourMode_(colours),
      glyphs_(glyphs),
      window_(window),
      write_(std::move(write)),
      cursorMoves_(terminal_.moveCursor, kScreenCells, true),
      columnMoves_(terminal_.moveToColumn, kScreenColumns),
      rightMoves_(terminal_.moveRight, kScreenColumns),
      erasures_(terminal_.eraseCharacters, kScreenColumns + 1),
      foregrounds_(colours == ColourMode::none ? "" : terminal_.setForeground, 16),
      backgrounds_(colours == ColourMode::none ? "" : terminal_.setBackground, 8) {
    std::uint8_t shownVideo = 0;
    for (std::size_t bit = 0; bit < kVideoBits.size(); ++bit) {
        shownVideo |= terminal_.videoOn[bit].empty() ? 0 : kVideoBits[bit];
    }
    for (int attribute = 0; attribute < 256; ++attribute) {
        looks_[attribute] = cellLook(static_cast<TextAttribute>(attribute), colourMode_);
        looks_[attribute].video &= shownVideo;
        byteGlyphs_[attribute] =
            shownGlyph(cp437Glyph(static_cast<std::uint8_t>(attribute)), glyphs_);
    }
    looks_[kDefaultLook] = {};
    static_assert(kDefaultLook == kLooks - 1);
    indexAlike(lookIndex_, [this](std::size_t look) { return lookKey(looks_[look]); });
    indexAlike(blankLookIndex_,
               [this](std::size_t look) { return lookKey(blankPart(looks_[look])); });
    shortestAddress_ = cursorMoves_.at(0, 0, 0).size();
    frame_.reserve(4 * kScreenCells);
}

bool TerminalDisplay::showsUnicode() const {
    return glyphs_ == GlyphEncoding::utf8;
}

bool TerminalDisplay::showsForm() const {
    return fitsTextScreen(window_);
}

void TerminalDisplay::show(const TextScreen& screen) {
    cursorShape_ = screen.cursorShape;
    cursorColumn1_ = screen.cursorColumn;
    cursorRow1_ = screen.cursorRow;
    pageUp_ = false;
    present(screen.cells.data());
}

void TerminalDisplay::showPage(const Page& page) {
    if (!page_) {
        page_ = std::make_unique<Page>();  // most runs show none
    }
    *page_ = page;
    pageUp_ = true;
    present();
}

void TerminalDisplay::ringBells(int count) {
    std::string bells;
    for (int bell = 0; bell < count; ++bell) {
        bells += terminal_.ringBell;
    }
    if (!bells.empty()) {
        write_(bells);
    }
}

void TerminalDisplay::enter() {
    frame_ = terminal_.enterFullScreen;
    if (terminal_.autoMargins && !terminal_.deferredWrap) {
        frame_ += terminal_.autoMarginsOff;  // the last cell of the window must not scroll it
    }
    write();
    stale_ = true;
    pen_ = -1;
    cursorKnown_ = false;
    cursorShown_ = -1;
}

std::string TerminalDisplay::leaveSequence() const {
    std::string bytes = terminal_.resetVideo + terminal_.showCursor;
    if (terminal_.autoMargins && !terminal_.deferredWrap) {
        bytes += terminal_.autoMarginsOn;
    }
    return bytes + terminal_.leaveFullScreen;
}

void TerminalDisplay::leave() {
    frame_ = leaveSequence();
    write();
    stale_ = true;
    pen_ = -1;
    cursorKnown_ = false;
    cursorShown_ = -1;
}

void TerminalDisplay::resize(WindowSize window) {
    window_ = window;
    stale_ = true;
    noticeUp_ = false;
    present();
}

TerminalDisplay::ShownCell TerminalDisplay::wantedCell(char32_t shown,
                                                       TextAttribute attribute) const {
    if (colourMode_ == ColourMode::none && hiddenByColours(attribute)) {
        shown = U' ';  // what the form hides in its own colour stays hidden
    }
    return {shown, shown == U' ' ? blankLookIndex_[attribute] : lookIndex_[attribute], attribute};
}

void TerminalDisplay::present(const std::uint8_t* screen) {
    if (!showsForm()) {
        if (screen != nullptr) {
            std::copy_n(screen, screen_.size(), screen_.begin());  // for when it fits again
            screenUp_ = false;
        }
        if (!noticeUp_) {
            drawNotice();
        }
        write();
        return;
    }
    if (stale_) {
        clearEverything();
    }
    runs_.clear();
    if (pageUp_) {
        wantPageRows();
    } else {
        wantScreenRows(screen != nullptr ? screen : screen_.data());
    }
    drawRuns();
    placeCursor();
    write();
}

void TerminalDisplay::drawNotice() {
    clearEverything();
    const WindowNotice notice = windowNotice(window_);
    for (std::size_t line = 0;
         const std::string_view text : noticeLines(notice.text, notice.room.width)) {
        if (static_cast<int>(line) >= std::min(notice.room.height, kScreenRows)) {
            break;
        }
        frame_ += cursorMoves_.at(line * kScreenColumns, static_cast<int>(line), 0);
        frame_ += text;
        ++line;
    }
    if (cursorShown_ != cursorHidden) {
        frame_ += terminal_.hideCursor;
        cursorShown_ = cursorHidden;
    }
    cursorKnown_ = false;
    noticeUp_ = true;
    stale_ = true;  // the notice stands where the form was
}

void TerminalDisplay::clearEverything() {
    resetPen();
    frame_ += terminal_.clearScreen;
    shown_.fill({U' ', blankLookIndex_[kDefaultLook], 0});
    cursorRow_ = 0;
    cursorColumn_ = 0;
    cursorKnown_ = true;
    screenUp_ = false;
    stale_ = false;
    noticeUp_ = false;
}

void TerminalDisplay::wantScreenRows(const std::uint8_t* screen) {
    constexpr int kChunk = 8;  // the bytes of four cells, compared at once
    for (int row = 0; row < kScreenRows; ++row) {
        const std::uint8_t* cells = screen + row * kRowBytes;
        std::uint8_t* drawn = screen_.data() + row * kRowBytes;
        if (screenUp_ && std::memcmp(cells, drawn, kRowBytes) == 0) {
            continue;  // most rows, on most keys
        }
        RowRuns runs(*this, row);
        for (int chunk = 0; chunk < kRowBytes; chunk += kChunk) {
            // Where the bytes are as last drawn, the terminal shows them already.
            if (screenUp_ && std::memcmp(cells + chunk, drawn + chunk, kChunk) == 0) {
                continue;
            }
            for (int at = chunk; at < chunk + kChunk; at += 2) {
                if (!screenUp_ || cells[at] != drawn[at] || cells[at + 1] != drawn[at + 1]) {
                    runs.want(at / 2, wantedCell(byteGlyphs_[cells[at]], cells[at + 1]));
                }
            }
        }
        if (cells != drawn) {
            std::memcpy(drawn, cells, kRowBytes);
        }
    }
    screenUp_ = true;
}

void TerminalDisplay::wantPageRows() {
    for (int row = 0; row < kScreenRows; ++row) {
        RowRuns runs(*this, row);
        for (int column = 0; column < kScreenColumns; ++column) {
            const PageCell& cell =
                page_->cells[static_cast<std::size_t>(row * kScreenColumns + column)];
            runs.want(column, wantedCell(shownGlyph(cell.glyph, glyphs_), cell.attribute));
        }
    }
    screenUp_ = false;
}

void TerminalDisplay::drawRuns() {
    // Few runs, as a key makes them, are worth ordering: each look once, where it can be.
    constexpr std::size_t kOrderedRuns = 16;
    if (runs_.size() > kOrderedRuns) {
        for (const Run& run : runs_) {
            drawRun(run);
        }
        return;
    }
    for (std::size_t left = runs_.size(); left > 0; --left) {
        std::size_t next = 0;
        std::size_t fewest = kCannot;
        for (std::size_t k = 0; k < left; ++k) {
            if (const std::size_t bytes = bytesToBegin(runs_[k]); bytes < fewest) {
                fewest = bytes;
                next = k;
            }
        }
        drawRun(runs_[next]);
        std::rotate(runs_.begin() + static_cast<std::ptrdiff_t>(next),
                    runs_.begin() + static_cast<std::ptrdiff_t>(next) + 1,
                    runs_.begin() + static_cast<std::ptrdiff_t>(left));
    }
}

std::size_t TerminalDisplay::bytesToBegin(const Run& run) {
    // The moves as their bytes commonly are: along the row (ESC [ n G), to the next row (a line
    // feed and along), anywhere (ESC [ r ; c H). Only the order depends on it.
    constexpr std::size_t kAlong = 4;
    constexpr std::size_t kDown = 5;
    constexpr std::size_t kAnywhere = 8;
    const ShownCell& first =
        wanted_[static_cast<std::size_t>(run.row * kScreenColumns + run.begin)];
    std::size_t bytes = penFits(first) ? 0 : changePen(first.attribute, nullptr);
    if (!cursorKnown_) {
        return bytes + kAnywhere;
    }
    if (cursorRow_ == run.row) {
        return bytes + (cursorColumn_ == run.begin ? 0 : kAlong);
    }
    return bytes + (cursorRow_ + 1 == run.row ? kDown : kAnywhere);
}

void TerminalDisplay::drawRun(const Run& run) {
    // Where writing the window's last cell would wrap at once and scroll the window.
    const bool lastCellScrolls = terminal_.autoMargins && !terminal_.deferredWrap &&
                                 terminal_.autoMarginsOff.empty() && run.row == window_.height - 1;
    moveTo(run.row, run.begin);
    const ShownCell* wanted = wanted_.data() + run.row * kScreenColumns;
    if (wanted[run.begin].glyph == U' ' && eraseBlanks(run.row, run.begin, run.end)) {
        return;
    }
    for (int column = run.begin; column < run.end; ++column) {
        if (lastCellScrolls && column == window_.width - 1) {
            shown_[static_cast<std::size_t>(run.row * kScreenColumns + column)] = wanted[column];
            break;
        }
        writeCell(run.row, column, wanted[column]);
    }
}

bool TerminalDisplay::eraseBlanks(int row, int column, int end) {
    const ShownCell* wanted = wanted_.data() + row * kScreenColumns;
    const ShownCell& first = wanted[column];
    const CellLook& look = looks_[first.attribute];
    const bool erasesRight = (look.video & (kVideoUnderline | kVideoReverse)) == 0 &&
                             (colourMode_ == ColourMode::none || terminal_.erasesInColour);
    if (!erasesRight || std::any_of(wanted + column, wanted + end,
                                    [](const ShownCell& cell) { return cell.glyph != U' '; })) {
        return false;
    }
    const int count = end - column;
    std::string_view erase;
    std::size_t cost = 0;
    if (end == kScreenColumns && window_.width == kScreenColumns &&
        !terminal_.eraseToLineEnd.empty()) {
        erase = terminal_.eraseToLineEnd;
        cost = erase.size();
    } else if (erasures_.available()) {
        erase = erasures_.at(static_cast<std::size_t>(count), count);
        // The cursor stays: what follows in the row may need a move.
        cost = erase.size() + (end < kScreenColumns ? cheapestMove(row, end).size() : 0);
    }
    if (erase.empty() || cost >= static_cast<std::size_t>(count)) {
        return false;
    }
    if (!penFits(first)) {
        changePen(first.attribute, &frame_);
    }
    frame_ += erase;
    std::copy(wanted + column, wanted + end, shown_.begin() + row * kScreenColumns + column);
    return true;
}

void TerminalDisplay::writeCell(int row, int column, const ShownCell& cell) {
    if (!penFits(cell)) {
        changePen(cell.attribute, &frame_);
    }
    appendShownGlyph(frame_, cell.glyph, glyphs_);
    shown_[static_cast<std::size_t>(row * kScreenColumns + column)] = cell;
    cursorColumn_ = column + 1;
    // At the window's edge terminals differ in where the cursor then is.
    cursorKnown_ = cursorColumn_ < window_.width;
}

void TerminalDisplay::placeCursor() {
    const int shape = pageUp_ ? static_cast<int>(cursorHidden) : cursorShape_;
    if (shape != cursorHidden) {
        moveTo(cursorRow1_ - 1, cursorColumn1_ - 1);
    }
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

const std::string& TerminalDisplay::videoReset(std::uint8_t video) {
    std::optional<std::string>& slot = videoResets_[video];
    if (!slot) {
        std::string separate = terminal_.resetVideo;
        for (std::size_t bit = 0; bit < kVideoBits.size(); ++bit) {
            if ((video & kVideoBits[bit]) != 0) {
                separate += terminal_.videoOn[bit];
            }
        }
        const std::string combined = madeVideoString(terminal_.setVideo, video);
        slot = !combined.empty() && combined.size() < separate.size() ? combined : separate;
    }
    return *slot;
}

std::size_t TerminalDisplay::changePen(int look, std::string* bytes) {
    const auto at = static_cast<std::size_t>(look);
    const CellLook& want = looks_[at];
    std::size_t count = 0;
    const auto add = [&](const std::string& part) {
        count += part.size();
        if (bytes != nullptr) {
            *bytes += part;
        }
    };
    // Video attributes go off, and colours back to the default, only all at once.
    const CellLook* have = pen_ >= 0 ? &looks_[static_cast<std::size_t>(pen_)] : nullptr;
    const bool adds = have != nullptr && (have->video & ~want.video) == 0 &&
                      (want.foreground >= 0 || have->foreground < 0) &&
                      (want.background >= 0 || have->background < 0);
    if (adds) {
        for (std::size_t bit = 0; bit < kVideoBits.size(); ++bit) {
            if ((want.video & ~have->video & kVideoBits[bit]) != 0) {
                add(terminal_.videoOn[bit]);
            }
        }
    } else {
        add(videoReset(want.video));
    }
    if (want.foreground >= 0 && (!adds || want.foreground != have->foreground)) {
        add(foregrounds_.at(at & 0x0F, want.foreground));
    }
    if (want.background >= 0 && (!adds || want.background != have->background)) {
        add(backgrounds_.at((at >> 4) & 0x07, want.background));
    }
    if (bytes != nullptr) {
        pen_ = look;
    }
    return count;
}

void TerminalDisplay::resetPen() {
    frame_ += videoReset(0);
    pen_ = kDefaultLook;
}

bool TerminalDisplay::penFits(const ShownCell& cell) const {
    if (pen_ < 0) {
        return false;
    }
    const auto pen = static_cast<std::size_t>(pen_);
    return (cell.glyph == U' ' ? blankLookIndex_[pen] : lookIndex_[pen]) == cell.look;
}

void TerminalDisplay::moveTo(int row, int column) {
    if (cursorKnown_ && cursorRow_ == row && cursorColumn_ == column) {
        return;
    }
    const std::string_view move = cheapestMove(row, column);
    if (bytesToPassOver(row, column) <= move.size()) {
        const ShownCell* shown = shown_.data() + row * kScreenColumns;
        for (int at = cursorColumn_; at < column; ++at) {
            appendShownGlyph(frame_, shown[at].glyph, glyphs_);
        }
    } else {
        if (!terminal_.movesInVideo && pen_ >= 0 &&
            looks_[static_cast<std::size_t>(pen_)].video != 0) {
            resetPen();  // the terminal cannot move with attributes on
        }
        frame_ += move;
    }
    cursorRow_ = row;
    cursorColumn_ = column;
    cursorKnown_ = true;
}

std::size_t TerminalDisplay::bytesToPassOver(int row, int column) const {
    if (!cursorKnown_ || cursorRow_ != row || column <= cursorColumn_ || pen_ < 0) {
        return kCannot;
    }
    const ShownCell* shown = shown_.data() + row * kScreenColumns;
    std::size_t bytes = 0;
    for (int at = cursorColumn_; at < column; ++at) {
        bytes += glyphLength(shown[at].glyph, glyphs_);
        if (!penFits(shown[at]) || bytes > kLongestPassOver) {
            return kCannot;
        }
    }
    return bytes;
}

std::string_view TerminalDisplay::cheapestMove(int row, int column) {
    const std::string_view relative = relativeMove(row, column);
    // No cursor address is shorter than the one of the top-left corner: where a relative move
    // is no longer, the address need not be made.
    if (!relative.empty() && relative.size() <= shortestAddress_) {
        return relative;
    }
    const std::string& address =
        cursorMoves_.at(static_cast<std::size_t>(row * kScreenColumns + column), row, column);
    return relative.empty() || address.size() < relative.size() ? std::string_view(address)
                                                                : relative;
}

std::string_view TerminalDisplay::relativeMove(int row, int column) {
    if (!cursorKnown_) {
        return {};
    }
    if (cursorRow_ == row) {
        return moveAlong(column);
    }
    if (cursorRow_ + 1 != row || terminal_.cursorDown.empty()) {
        return {};
    }
    // A line feed: it starts above the window's last row, so it never scrolls.
    downMove_ = terminal_.cursorDown;
    if (column != cursorColumn_) {
        const std::string_view along = moveAlong(column);
        if (along.empty()) {
            return {};
        }
        downMove_ += along;
    }
    return downMove_;
}

std::string_view TerminalDisplay::moveAlong(int column) {
    std::string_view shortest;
    const auto consider = [&shortest](std::string_view move) {
        if (!move.empty() && (shortest.empty() || move.size() < shortest.size())) {
            shortest = move;
        }
    };
    if (columnMoves_.available()) {
        consider(columnMoves_.at(static_cast<std::size_t>(column), column));
    }
    if (rightMoves_.available() && column > cursorColumn_) {
        const int distance = column - cursorColumn_;
        consider(rightMoves_.at(static_cast<std::size_t>(distance), distance));
    }
    if (column == cursorColumn_ - 1) {
        consider(terminal_.cursorLeft);
    }
    if (column == cursorColumn_ + 1) {
        consider(terminal_.cursorRight);
    }
    if (column == 0) {
        consider(terminal_.carriageReturn);
    }
    return shortest;
}

void TerminalDisplay::write() {
    if (!frame_.empty()) {
        write_(frame_);
        frame_.clear();
    }
}

}  // namespace quolivar
