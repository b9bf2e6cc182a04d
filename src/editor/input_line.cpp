#include "editor/input_line.h"

#include <algorithm>

#include "editor/form.h"

namespace quolivar {

namespace {

constexpr int kPromptRow = 25;
constexpr std::string_view kPrompt = "<ESC>: Widerrufen,    <ENTER>: Best\x84tigen";

bool isEndKey(KeyCode key) {
    return std::ranges::find(EndKeys, key) != EndKeys.end();
}

void showPrompt(TextScreen& screen) {
    paintAt(screen, 2, kPromptRow, 78, kLabelColours);
    writeAt(screen, 20, kPromptRow, kPrompt, kLabelColours);
}

// Covers columns 5 to 79, and so the whole prompt.
void restoreStatusRow(TextScreen& screen) {
    const std::string blanks(22, ' ');
    writeAt(screen, 5, kPromptRow, blanks, kLabelColours);
    writeAt(screen, 58, kPromptRow, blanks, kLabelColours);
    writeStatusLine(screen);
}

// A position that holds a blank is free; a full buffer ignores the character.
void enterCharacter(std::string& buffer, KeyCode key) {
    const std::size_t firstFree = buffer.find(' ');
    if (firstFree != std::string::npos) {
        buffer[firstFree] = static_cast<char>(key);
    }
}

std::string inCapitals(std::string text) {
    for (char& character : text) {
        if (character >= 'a' && character <= 'z') {
            character = static_cast<char>(character - 'a' + 'A');
        }
    }
    return text;
}

}  // namespace

InputResult fieldInputLine(Console& console, const Selection& selection, KeyCode firstKey) {
    TextScreen& screen = console.screen;
    const FieldEntry& entry = fieldEntry(selection.field);
    const std::uint8_t row = fieldRow(selection.function, selection.field);
    showPrompt(screen);
    std::string buffer(static_cast<std::size_t>(entry.width - 1), ' ');
    buffer[0] = static_cast<char>(firstKey);
    KeyCode key = 0;
    do {
        writeAt(screen, entry.column, row, " " + buffer, kInputColours);
        key = readKey(console);
        if (!isEndKey(key)) {
            enterCharacter(buffer, key);
        }
    } while (!isEndKey(key));
    restoreStatusRow(screen);
    if (key == kKeyEsc) {
        return {{}, key};
    }
    return {inCapitals(std::move(buffer)), key};
}

}  // namespace quolivar
