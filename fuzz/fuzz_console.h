// The editor's console in memory for the fuzz targets that run it: a display that shows
// nothing, a speaker that plays nothing, and a keyboard that hands out the fuzzer's keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <utility>

#include "console/devices.h"

namespace quolivar::fuzzing {

// A finding: the fuzzer reports the input that aborts.
inline void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

class QuietDisplay : public Display {
  public:
    void show(const TextScreen&) override {}
    void ringBells(int) override {}
    void showPage(const Page&) override {}
    bool showsUnicode() const override { return true; }
};

class SilentSpeaker : public Speaker {
  public:
    void soundOn(std::uint16_t) override {}
    void soundOff() override {}
    void delayMs(std::uint16_t) override {}
    bool audible() override { return false; }
};

// The keys given, then Esc for good, which revokes a line, leaves a page and ends the form;
// at each wait the check runs first.
class FuzzKeyboard : public Keyboard {
  public:
    explicit FuzzKeyboard(
        std::string_view keys = {}, std::function<void()> check = [] {})
        : keys_(keys), check_(std::move(check)) {}
    KeyCode waitForKey() override {
        check_();
        if (next_ == keys_.size()) {
            return kKeyEsc;
        }
        return static_cast<KeyCode>(keys_[next_++]);
    }
    void discardTypeAhead() override {}
    // Keys to hand out from now on.
    void give(std::string_view keys) {
        keys_ = keys;
        next_ = 0;
    }
    bool done() const { return next_ == keys_.size(); }

  private:
    std::string_view keys_;
    std::size_t next_ = 0;
    std::function<void()> check_;
};

}  // namespace quolivar::fuzzing
