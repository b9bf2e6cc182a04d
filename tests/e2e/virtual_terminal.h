// A real terminal emulator (libvterm) in memory: what a program writes goes in, and tests read
// back the cells, colours and modes a user would see.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace quolivar::e2e {

struct ScreenCell {
    std::string text;  // UTF-8; empty for a cell never written
    int foreground;    // palette index, -1 for the terminal's default
    int background;
    bool bold;
    bool blink;
    bool reverse;
    bool underline;
};

class VirtualTerminal {
  public:
    // answer gets what the terminal sends back (to queries a program makes).
    VirtualTerminal(int rows, int columns, std::function<void(std::string_view)> answer = {});
    ~VirtualTerminal();
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    // What the program writes; with latin1 its bytes are ISO 8859-1, which libvterm lacks, and
    // become UTF-8 as such a terminal would read them.
    void write(std::string_view bytes, bool latin1 = false);
    void resize(int rows, int columns);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    ScreenCell cell(int row, int column) const;  // both from 0
    std::string rowText(int row) const;          // blanks for unwritten cells
    std::string screenText() const;              // the rows, each ended by '\n'
    bool alternateScreen() const { return alternateScreen_; }
    bool cursorVisible() const { return cursorVisible_; }
    int cursorRow() const;  // from 0
    int cursorColumn() const;
    int bells() const { return bells_; }

  private:
    static int onProperty(int property, const void* value, void* self);

    VTerm* vterm_;
    VTermScreen* screen_;
    int rows_;
    int columns_;
    std::function<void(std::string_view)> answer_;
    bool alternateScreen_ = false;
    bool cursorVisible_ = true;
    int bells_ = 0;
};

// A character in UTF-8, as the screen's cells give it.
std::string utf8(char32_t character);

}  // namespace quolivar::e2e
