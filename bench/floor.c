/* The floor of the editor's work on the screen: the same 80 x 25 frames, cell for cell, drawn
 * as simply and as cheaply as a program can for xterm-256color, with raw escape sequences and
 * nothing but libc. It does no editing: SCREENS holds the editor's screens as its model shows
 * them before each key of a script (bench/model_screens.h), and each key read draws the next
 * one, writing only the cells that changed. A lone Esc ends it.
 * Usage: floor SCREENS */
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

enum { kColumns = 80, kRows = 25, kCells = kColumns * kRows, kCellBytes = 4, kShortGap = 3 };

/* A screen of the file: the cursor's column and row from 1 (a row of 0: hidden), then each
 * cell's attribute and its glyph in UTF-8, padded with zeros to three bytes. */
struct Screen {
    unsigned char cursorColumn;
    unsigned char cursorRow;
    unsigned char cells[kCells][kCellBytes];
};

/* The PC's sixteen colours as their nearest entries of the 256-colour palette. */
static const int kColours[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                 240, 63, 83, 87, 203, 207, 227, 231};

static char output[1 << 16];
static size_t outputLength;
static int pen = -1; /* the attribute the terminal draws in */
static int cursorRow = -1, cursorColumn = -1;
static int cursorShown = 1;

static void put(const char* bytes, size_t length) {
    memcpy(output + outputLength, bytes, length);
    outputLength += length;
}

static void putText(const char* text) {
    put(text, strlen(text));
}

static void putNumber(int number) {
    char digits[12];
    int at = (int)sizeof digits;
    do {
        digits[--at] = (char)('0' + number % 10);
        number /= 10;
    } while (number > 0);
    put(digits + at, sizeof digits - (size_t)at);
}

static void flushOutput(void) {
    for (size_t done = 0; done < outputLength;) {
        const ssize_t written = write(STDOUT_FILENO, output + done, outputLength - done);
        if (written <= 0) {
            break;
        }
        done += (size_t)written;
    }
    outputLength = 0;
}

/* Only the colour that changes, in one sequence where both do. */
static void setPen(int attribute) {
    const int changed = pen < 0 ? 0xFF : pen ^ attribute;
    if (changed == 0) {
        return;
    }
    putText((changed & 0x80) != 0 ? "\x1b[0;" : "\x1b[");
    if ((changed & 0x80) != 0 && (attribute & 0x80) != 0) {
        putText("5;");
    }
    if ((changed & 0x8F) != 0) {
        putText("38;5;");
        putNumber(kColours[attribute & 0x0F]);
        putText((changed & 0xF0) != 0 ? ";" : "");
    }
    if ((changed & 0xF0) != 0) {
        putText("48;5;");
        putNumber(kColours[(attribute >> 4) & 0x07]);
    }
    put("m", 1);
    pen = attribute;
}

/* Along the row by its column, else to the cell. */
static void moveTo(int row, int column) {
    if (row == cursorRow && column == cursorColumn) {
        return;
    }
    putText("\x1b[");
    if (row != cursorRow) {
        putNumber(row + 1);
        put(";", 1);
    }
    putNumber(column + 1);
    put(row == cursorRow ? "G" : "H", 1);
    cursorRow = row;
    cursorColumn = column;
}

static int blank(const unsigned char* cell) {
    return cell[1] == ' ' && cell[2] == 0;
}

/* Two cells look alike where their glyphs are the same and, for blanks, their backgrounds, else
 * their attributes. */
static int alike(const unsigned char* a, const unsigned char* b) {
    if (blank(a) && blank(b)) {
        return ((a[0] ^ b[0]) & 0xF0) == 0;
    }
    return memcmp(a, b, kCellBytes) == 0;
}

static void writeCell(const unsigned char* cell) {
    setPen(cell[0]);
    put((const char*)cell + 1, cell[2] == 0 ? 1 : cell[3] == 0 ? 2 : 3);
    ++cursorColumn;
}

/* Writes the cells of next that differ from shown; shown becomes next. A row that did not
 * change costs a memcmp; a short gap of cells alike in the pen's attribute is written again
 * instead of moved over. */
static void drawScreen(struct Screen* shown, const struct Screen* next) {
    for (int row = 0; row < kRows; ++row) {
        if (memcmp(shown->cells[row * kColumns], next->cells[row * kColumns],
                   kColumns * kCellBytes) == 0) {
            continue;
        }
        for (int column = 0; column < kColumns; ++column) {
            const int at = row * kColumns + column;
            if (alike(shown->cells[at], next->cells[at])) {
                continue;
            }
            const int gap = column - cursorColumn;
            int rewrite = row == cursorRow && gap > 0 && gap <= kShortGap;
            for (int k = at - gap; rewrite && k < at; ++k) {
                rewrite = next->cells[k][0] == pen;
            }
            if (rewrite) {
                for (int k = at - gap; k < at; ++k) {
                    writeCell(next->cells[k]);
                }
            }
            moveTo(row, column);
            writeCell(next->cells[at]);
            memcpy(shown->cells[at], next->cells[at], kCellBytes);
        }
    }
    if (next->cursorRow > 0) {
        moveTo(next->cursorRow - 1, next->cursorColumn - 1);
        if (!cursorShown) {
            putText("\x1b[?25h");
        }
        cursorShown = 1;
    } else if (cursorShown) {
        putText("\x1b[?25l");
        cursorShown = 0;
    }
    flushOutput();
}

static int readScreen(int fd, struct Screen* screen) {
    return read(fd, screen, sizeof *screen) == (ssize_t)sizeof *screen;
}

/* The first frame: cleared once in the colours of the top-left cell, which a terminal that
 * erases in the background colour (bce) fills; the cells that differ from that blank follow. */
static void drawFirstScreen(struct Screen* shown, const struct Screen* first) {
    putText("\x1b[?1049h");
    setPen(first->cells[0][0]);
    putText("\x1b[H\x1b[2J");
    cursorRow = 0;
    cursorColumn = 0;
    for (int at = 0; at < kCells; ++at) {
        memcpy(shown->cells[at], first->cells[0], kCellBytes);
    }
    drawScreen(shown, first);
}

/* Blocks until the terminal sends something; the count of bytes read, 0 at the end. Never
 * inlined: the measurement counts a step from one call to the next. */
__attribute__((noinline)) static ssize_t waitForKey(char* key, size_t room) {
    const ssize_t got = read(STDIN_FILENO, key, room);
    return got > 0 ? got : 0;
}

int main(int argc, char** argv) {
    const int screens = argc == 2 ? open(argv[1], O_RDONLY) : -1;
    static struct Screen shown, next;
    if (screens < 0 || !readScreen(screens, &next)) {
        putText("usage: floor SCREENS\n");
        flushOutput();
        return 2;
    }
    struct termios original, raw;
    tcgetattr(STDIN_FILENO, &original);
    raw = original;
    raw.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    drawFirstScreen(&shown, &next);
    char key[64];
    for (ssize_t got; (got = waitForKey(key, sizeof key)) > 0 && !(got == 1 && key[0] == 27);) {
        if (readScreen(screens, &next)) {
            drawScreen(&shown, &next);
        }
    }
    putText("\x1b[0m\x1b[?25h\x1b[?1049l");
    flushOutput();
    tcsetattr(STDIN_FILENO, TCSANOW, &original);
    return 0;
}
