/*
 * Feeds a program's output to a libvterm instance and gives its screen back as plain values. Bytes
 * go in through write; cells and the cursor position are asked from libvterm at each call, and the
 * row and screen texts are built from those cells. The modes and the bell count come the other
 * way, through callbacks that store them in the object. These callbacks hold the object's address,
 * so it has to stay where it was constructed.
 */
#include "virtual_terminal.h"

#include <vterm.h>

namespace quolivar::e2e {

namespace {

// A cell holds a base character and the marks combined with it, ended by a zero unless the array
// is full. A zero in front gives an empty text.
std::string utf8Of(const uint32_t* chars) {
    std::string text;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && chars[i] != 0; ++i) {
        text += utf8(chars[i]);
    }
    return text;
}

// The default is tested first because libvterm marks it with a flag beside the colour's type. -2
// stands for a direct RGB colour, which has no palette index.
int paletteIndex(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        return -1;
    }
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
}

}  // namespace

// Writes the lead byte and then six bits a byte: 0xE4 gives 0xC0 | 3 and 0x80 | 0x24, that is 0xC3
// 0xA4.
std::string utf8(char32_t c) {
    std::string text;
    auto byte = [&text](unsigned value) { text += static_cast<char>(value); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
    return text;
}

VirtualTerminal::VirtualTerminal(int rows, int columns,
                                 std::function<void(std::string_view)> answer)
    : vterm_(vterm_new(rows, columns)), rows_(rows), columns_(columns), answer_(std::move(answer)) {
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(
        vterm_,
        [](const char* bytes, size_t length, void* self) {
            auto* terminal = static_cast<VirtualTerminal*>(self);
            // Calling an empty std::function would throw, and answer is empty by default.
            if (terminal->answer_) {
                terminal->answer_({bytes, length});
            }
        },
        this);
    screen_ = vterm_obtain_screen(vterm_);
    // Without this libvterm keeps no alternate buffer to switch to.
    vterm_screen_enable_altscreen(screen_, 1);
    // Static because libvterm keeps the pointer and copies nothing. One table serves every
    // terminal, since the object comes in as self.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = [](VTermProp property, VTermValue* value, void* self) {
            return onProperty(property, value, self);
        };
        c.bell = [](void* self) {
            ++static_cast<VirtualTerminal*>(self)->bells_;
            return 1;
        };
        return c;
    }();
    // Set before the reset, so that properties the reset announces already reach onProperty.
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);
}

VirtualTerminal::~VirtualTerminal() {
    // Frees the screen too, which belongs to vterm_.
    vterm_free(vterm_);
}

int VirtualTerminal::onProperty(int property, const void* value, void* self) {
    auto* terminal = static_cast<VirtualTerminal*>(self);
    const auto* v = static_cast<const VTermValue*>(value);
    if (property == VTERM_PROP_ALTSCREEN) {
        terminal->alternateScreen_ = v->boolean != 0;
    } else if (property == VTERM_PROP_CURSORVISIBLE) {
        terminal->cursorVisible_ = v->boolean != 0;
    }
    return 1;
}

void VirtualTerminal::write(std::string_view bytes, bool latin1) {
    if (!latin1) {
        vterm_input_write(vterm_, bytes.data(), bytes.size());
        return;
    }
    std::string letters;
    for (char byte : bytes) {
        // Where char is signed, 0xE4 would be negative and fail the comparison below.
        const auto value = static_cast<unsigned char>(byte);
        letters += value >= 0xA0 ? utf8(value) : std::string(1, byte);
    }
    vterm_input_write(vterm_, letters.data(), letters.size());
}

void VirtualTerminal::resize(int rows, int columns) {
    // rowText and screenText loop up to these sizes, so they change together with libvterm's.
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vterm_, rows, columns);
}

ScreenCell VirtualTerminal::cell(int row, int column) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
    return {utf8Of(c.chars),       paletteIndex(c.fg, true), paletteIndex(c.bg, false),
            c.attrs.bold != 0,     c.attrs.blink != 0,       c.attrs.reverse != 0,
            c.attrs.underline != 0};
}

std::string VirtualTerminal::rowText(int row) const {
    std::string text;
    for (int column = 0; column < columns_; ++column) {
        // A character outside ASCII takes several bytes, so an offset into the row's text is not
        // always a column.
        std::string glyph = cell(row, column).text;
        text += glyph.empty() ? " " : glyph;
    }
    return text;
}

std::string VirtualTerminal::screenText() const {
    std::string text;
    for (int row = 0; row < rows_; ++row) {
        text += rowText(row) + "\n";
    }
    return text;
}

int VirtualTerminal::cursorRow() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position.row;
}

int VirtualTerminal::cursorColumn() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position.col;
}

}  // namespace quolivar::e2e
