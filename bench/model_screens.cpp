/*
 * Drives the editor with scripted keys on a console held in memory, then packs the captured
 * screens into bytes. The display holds just the latest screen, and the keyboard copies it
 * whenever the editor asks for a scripted key, so screen n pairs with key n. Packing is a separate
 * step that needs only those copies.
 */
#include "model_screens.h"

#include <cstdint>

#include "editor/driver.h"
#include "terminal/terminal_glyphs.h"
#include "text/cp437.h"

namespace quolivar::bench {

namespace {

class LastScreen : public Display {
  public:
    // Overwrites the previous screen, so one drawn and replaced between two key waits is not
    // captured.
    void show(const TextScreen& screen) override { shown = screen; }
    void ringBells(int) override {}
    void showPage(const Page&) override {}
    bool showsUnicode() const override { return true; }

    TextScreen shown;
};

// The script's keys, then Esc until the editor ends; the screen shown at each wait.
class ScriptKeyboard : public Keyboard {
  public:
    ScriptKeyboard(const LastScreen& display, const std::vector<KeyCode>& keys)
        : display_(display), keys_(keys) {}

    KeyCode waitForKey() override {
        // Past the script nothing is recorded, so there is at most one screen per key, and fewer
        // if the editor ends early.
        if (next_ >= keys_.size()) {
            return kKeyEsc;
        }
        screens.push_back(display_.shown);
        return keys_[next_++];
    }
    void discardTypeAhead() override {}

    std::vector<TextScreen> screens;

  private:
    // Both references must outlive the keyboard.
    const LastScreen& display_;
    const std::vector<KeyCode>& keys_;
    std::size_t next_ = 0;
};

class Silence : public Speaker {
  public:
    void soundOn(std::uint16_t) override {}
    void soundOff() override {}
    // Returns at once, so delays requested here add no time to a run.
    void delayMs(std::uint16_t) override {}
    bool audible() override { return false; }
};

}  // namespace

std::vector<TextScreen> modelScreens(const std::filesystem::path& definitions,
                                     const std::vector<KeyCode>& keys) {
    LastScreen display;
    ScriptKeyboard keyboard(display, keys);
    Silence speaker;
    Console console{{}, false, display, keyboard, speaker};
    runEditor(console, definitions);
    return keyboard.screens;
}

std::string floorScreens(const std::vector<TextScreen>& screens) {
    constexpr std::size_t kCellBytes = 4;
    std::string bytes;
    for (const TextScreen& screen : screens) {
        const std::optional<ScreenPlace> cursor = shownCursorPlace(screen);
        bytes += static_cast<char>(cursor ? cursor->column : 0);
        bytes += static_cast<char>(cursor ? cursor->row : 0);
        for (std::uint16_t cell = 0; cell < kScreenCells; ++cell) {
            std::string glyph;
            appendShownGlyph(
                glyph, shownGlyph(cp437Glyph(cellCharacter(screen, cell)), GlyphEncoding::utf8),
                GlyphEncoding::utf8);
            // Fixed-size cells put cell n at byte 2 + 4n of its screen; a two-byte glyph gets one
            // zero.
            glyph.resize(kCellBytes - 1, '\0');
            bytes += static_cast<char>(cellAttribute(screen, cell));
            bytes += glyph;
        }
    }
    return bytes;
}

}  // namespace quolivar::bench
