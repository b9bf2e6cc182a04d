// Shows the text screen in the terminal through ncurses, which sends only what changed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "console/devices.h"

namespace quolivar {

class NcursesDisplay : public Display {
  public:
    // ncurses must have started; unicodeGlyphs is false where the locale cannot show them,
    // colours false where the terminal has none or the user wants none (NO_COLOR).
    NcursesDisplay(bool unicodeGlyphs, bool colours);

    void show(const TextScreen& screen) override;
    void ringBells(int count) override;
    void showPage(const Page& page) override;
    bool showsUnicode() const override;
    // Everything again from the last screen shown: after a resize or a resume.
    void redraw();

    // How attributes become the terminal's colours.
    struct Palette {
        bool colours = false;
        bool sixteenColours = false;
    };

  private:
    // Hands ncurses `count` cells of shown_ from (column, row), both from 0.
    void drawCells(int row, int column, int count);
    void placeCursor();
    // Brings the terminal up to what shown_ holds, or to the page while one is up: every cell
    // when stale, else the notice while the window is too small.
    void present();

    bool unicodeGlyphs_;
    Palette palette_;
    std::array<std::uint8_t, 2 * kScreenCells> shown_{};  // the screen last shown
    std::unique_ptr<Page> page_;                          // the page up instead, if any
    std::uint8_t cursorShape_ = cursorUnderline;
    int cursorColumn_ = 1;
    int cursorRow_ = 1;
    bool stale_ = true;      // the terminal shows something else: draw every cell
    bool tooSmall_ = false;  // the notice is up instead of the screen
};

}  // namespace quolivar
