/* The floor of the editor's work on the screen: the same 80 x 25 frames, cell for cell, drawn
 * as cheaply in bytes as a plain program can for xterm-256color, with raw escape sequences and
 * nothing but libc. It does no editing: SCREENS holds the editor's screens as its model shows
 * them before each key of a script (bench/model_screens.h), and each key read draws the next
 * one: only the cells that changed, in runs ordered by the fewest bytes to begin each, each
 * reached by its shortest move, a blank in whatever colour it needs of the pen, blanks erased
 * where that is shorter, and then the cursor put where the editor puts it (at the focus, for
 * screen readers), as the editor does. A lone Esc ends it.
 * Usage: floor SCREENS */
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

enum {
    kColumns = 80,
    kRows = 25,
    kCells = kColumns * kRows,
    kCellBytes = 4,
    kOrderedRuns = 16,  /* more (a first frame) are drawn in their order */
    kLongestPass = 8,   /* cells written again rather than moved over, at most */
    kBackground = 0x70, /* what a blank shows of its attribute */
};

/* A screen of the file: the cursor's column and row from 1 (a row of 0: hidden), then each
 * cell's attribute and its glyph in UTF-8, padded with zeros to three bytes. */
struct Screen {
    unsigned char cursorColumn;
    unsigned char cursorRow;
    unsigned char cells[kCells][kCellBytes];
};

/* Changed cells of a row, next to each other, that one pen draws: a blank needs only its
 * background of it. */
struct Run {
    int row, begin, end;
    int attribute;
    int blanksOnly;
};

/* The PC's sixteen colours as their nearest entries of the 256-colour palette. */
static const int kColours[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                 240, 63, 83, 87, 203, 207, 227, 231};

static char output[1 << 16];
static size_t outputLength;
static struct Screen shown;
static struct Run runs[kCells];
static int runCount;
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

static int digits(int number) {
    return number >= 100 ? 3 : number >= 10 ? 2 : 1;
}

static void putNumber(int number) {
    char text[3];
    const int length = digits(number);
    for (int at = length - 1; at >= 0; --at, number /= 10) {
        text[at] = (char)('0' + number % 10);
    }
    put(text, (size_t)length);
}

/* ESC [ n final, n left out where it is the default, 1. */
static int csiBytes(int number) {
    return 3 + (number == 1 ? 0 : digits(number));
}

static void putCsi(int number, char final) {
    putText("\x1b[");
    if (number != 1) {
        putNumber(number);
    }
    put(&final, 1);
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

static int isBlank(const unsigned char* cell) {
    return cell[1] == ' ' && cell[2] == 0;
}

/* Two cells look alike where their glyphs are the same and, for blanks, their backgrounds, else
 * their attributes. */
static int alike(const unsigned char* a, const unsigned char* b) {
    if (isBlank(a) && isBlank(b)) {
        return ((a[0] ^ b[0]) & kBackground) == 0;
    }
    return memcmp(a, b, kCellBytes) == 0;
}

/* The pen draws the cell as it is shown. */
static int penDraws(const unsigned char* cell) {
    return pen >= 0 && (isBlank(cell) ? ((pen ^ cell[0]) & kBackground) == 0 : pen == cell[0]);
}

/* Only the colour that changes (and blink), in one sequence; a blank's foreground stays. The
 * bytes, written where asked. */
static int changePen(int attribute, int blanksOnly, int write) {
    const int changed = pen < 0 ? 0xFF : (pen ^ attribute) & (blanksOnly ? kBackground : 0xFF);
    if (changed == 0) {
        return 0;
    }
    const int blink = (changed & 0x80) != 0;
    const int foreground = (changed & 0x0F) != 0;
    const int background = (changed & kBackground) != 0;
    /* Blink goes on with 5 and off with 25; an unknown pen is reset first. */
    const char* blinkText = pen < 0                   ? ((attribute & 0x80) != 0 ? "0;5" : "0")
                            : (attribute & 0x80) != 0 ? "5"
                                                      : "25";
    const int bytes = 3 + (blink ? (int)strlen(blinkText) + (foreground || background) : 0) +
                      (foreground ? 5 + digits(kColours[attribute & 0x0F]) : 0) +
                      (foreground && background) +
                      (background ? 5 + digits(kColours[(attribute >> 4) & 0x07]) : 0);
    if (write) {
        putText("\x1b[");
        if (blink) {
            putText(blinkText);
            putText(foreground || background ? ";" : "");
        }
        if (foreground) {
            putText("38;5;");
            putNumber(kColours[attribute & 0x0F]);
            putText(background ? ";" : "");
        }
        if (background) {
            putText("48;5;");
            putNumber(kColours[(attribute >> 4) & 0x07]);
        }
        put("m", 1);
        pen = blanksOnly && pen >= 0 ? (pen & ~kBackground) | (attribute & kBackground) : attribute;
    }
    return bytes;
}

/* The cells from the cursor to column, written again in the pen, where it draws them all: the
 * bytes, or -1. */
static int passOverBytes(int row, int column) {
    if (row != cursorRow || column <= cursorColumn || column - cursorColumn > kLongestPass) {
        return -1;
    }
    int bytes = 0;
    for (int at = cursorColumn; at < column; ++at) {
        const unsigned char* cell = shown.cells[row * kColumns + at];
        if (!penDraws(cell)) {
            return -1;
        }
        bytes += cell[2] == 0 ? 1 : cell[3] == 0 ? 2 : 3;
    }
    return bytes;
}

/* The shortest way there: the whole address (cup), or a way to the row (line feed, up, down,
 * vpa) and one along it (carriage return, backspace, left, right, hpa, the cells written
 * again). The bytes, written where asked. */
static int moveTo(int row, int column, int write) {
    if (row == cursorRow && column == cursorColumn) {
        return 0;
    }
    const int address = row == 0 && column == 0 ? 3
                        : column == 0           ? 3 + digits(row + 1)
                        : row == 0              ? 4 + digits(column + 1)
                                                : 4 + digits(row + 1) + digits(column + 1);
    int best = address, down = 0, along = 0; /* along: 0 cup, else which way */
    if (cursorRow >= 0) {
        const int rows = row - cursorRow;
        const int vertical[] = {rows == 0 ? 0 : 99, rows == 1 ? 1 : 99,
                                rows > 0 ? csiBytes(rows) : 99, rows < 0 ? csiBytes(-rows) : 99,
                                csiBytes(row + 1)};
        const int columns = column - cursorColumn;
        const int pass = rows == 0 ? passOverBytes(row, column) : -1;
        const int horizontal[] = {columns == 0 ? 0 : 99,
                                  column == 0 ? 1 : 99,
                                  columns == -1 ? 1 : 99,
                                  columns < 0 ? csiBytes(-columns) : 99,
                                  columns > 0 ? csiBytes(columns) : 99,
                                  csiBytes(column + 1),
                                  pass >= 0 ? pass : 99};
        for (int v = 0; v < 5; ++v) {
            for (int h = 0; h < 7; ++h) {
                if (vertical[v] + horizontal[h] < best) {
                    best = vertical[v] + horizontal[h];
                    down = v;
                    along = h + 1;
                }
            }
        }
    }
    if (!write) {
        return best;
    }
    if (along == 0) {
        putText("\x1b[");
        if (row > 0 || column > 0) {
            putNumber(row + 1);
        }
        if (column > 0) {
            put(";", 1);
            putNumber(column + 1);
        }
        put("H", 1);
    } else {
        switch (down) {
            case 1:
                put("\n", 1);
                break;
            case 2:
                putCsi(row - cursorRow, 'B');
                break;
            case 3:
                putCsi(cursorRow - row, 'A');
                break;
            case 4:
                putCsi(row + 1, 'd');
                break;
            default:
                break;
        }
        switch (along - 1) {
            case 1:
                put("\r", 1);
                break;
            case 2:
                put("\b", 1);
                break;
            case 3:
                putCsi(cursorColumn - column, 'D');
                break;
            case 4:
                putCsi(column - cursorColumn, 'C');
                break;
            case 5:
                putCsi(column + 1, 'G');
                break;
            case 6:
                for (int at = cursorColumn; at < column; ++at) {
                    const unsigned char* cell = shown.cells[row * kColumns + at];
                    put((const char*)cell + 1, cell[2] == 0 ? 1 : cell[3] == 0 ? 2 : 3);
                }
                break;
            default:
                break;
        }
    }
    cursorRow = row;
    cursorColumn = column;
    return best;
}

/* The changed cells of next as runs. */
static void findRuns(const struct Screen* next) {
    runCount = 0;
    for (int row = 0; row < kRows; ++row) {
        if (memcmp(shown.cells[row * kColumns], next->cells[row * kColumns],
                   kColumns * kCellBytes) == 0) {
            continue; /* a row that did not change costs a memcmp */
        }
        for (int column = 0; column < kColumns; ++column) {
            const unsigned char* cell = next->cells[row * kColumns + column];
            if (alike(shown.cells[row * kColumns + column], cell)) {
                continue;
            }
            struct Run* last = runCount > 0 ? &runs[runCount - 1] : NULL;
            const int blank = isBlank(cell);
            const int fits = last != NULL && last->row == row && last->end == column &&
                             ((last->attribute ^ cell[0]) & kBackground) == 0 &&
                             (blank || last->blanksOnly || last->attribute == cell[0]);
            if (fits) {
                ++last->end;
                if (!blank && last->blanksOnly) {
                    last->attribute = cell[0];
                    last->blanksOnly = 0;
                }
            } else {
                runs[runCount++] = (struct Run){row, column, column + 1, cell[0], blank};
            }
        }
    }
}

static int beginBytes(const struct Run* run) {
    return moveTo(run->row, run->begin, 0) + changePen(run->attribute, run->blanksOnly, 0);
}

/* Blanks to the row's end erased (el), or some of them (ech) where that is shorter. */
static void drawRun(const struct Run* run, const struct Screen* next) {
    moveTo(run->row, run->begin, 1);
    changePen(run->attribute, run->blanksOnly, 1);
    const int count = run->end - run->begin;
    const unsigned char(*cells)[kCellBytes] = next->cells + run->row * kColumns;
    memcpy(shown.cells[run->row * kColumns + run->begin], cells[run->begin],
           (size_t)count * kCellBytes);
    if (run->blanksOnly && (run->end == kColumns ? 3 : csiBytes(count)) < count) {
        if (run->end == kColumns) {
            putText("\x1b[K");
        } else {
            putCsi(count, 'X');
        }
        return; /* the cursor stays */
    }
    /* Blanks at its end: erased where that and a move on are shorter. */
    int text = run->end;
    while (text > run->begin && isBlank(cells[text - 1])) {
        --text;
    }
    const int tail = run->end - text;
    if ((run->end == kColumns ? 3 : csiBytes(tail) + 3) >= tail) {
        text = run->end;
    }
    for (int column = run->begin; column < text; ++column) {
        put((const char*)cells[column] + 1, cells[column][2] == 0   ? 1
                                            : cells[column][3] == 0 ? 2
                                                                    : 3);
    }
    if (text < run->end && run->end == kColumns) {
        putText("\x1b[K");
    } else if (text < run->end) {
        putCsi(tail, 'X');
    }
    cursorColumn = text < kColumns ? text : -1;
    cursorRow = text < kColumns ? cursorRow : -1;
}

static void drawScreen(const struct Screen* next) {
    findRuns(next);
    for (int left = runCount; left > 0; --left) {
        int pick = 0;
        if (runCount <= kOrderedRuns) {
            for (int k = 1, fewest = beginBytes(&runs[0]); k < left && fewest > 0; ++k) {
                const int bytes = beginBytes(&runs[k]);
                if (bytes < fewest) {
                    fewest = bytes;
                    pick = k;
                }
            }
        }
        drawRun(&runs[pick], next);
        memmove(&runs[pick], &runs[pick + 1], (size_t)(runCount - pick - 1) * sizeof runs[0]);
        --runCount;
    }
    if (next->cursorRow > 0) {
        moveTo(next->cursorRow - 1, next->cursorColumn - 1, 1);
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
static void drawFirstScreen(const struct Screen* first) {
    putText("\x1b[?1049h");
    changePen(first->cells[0][0], 0, 1);
    putText("\x1b[H\x1b[2J");
    cursorRow = 0;
    cursorColumn = 0;
    for (int at = 0; at < kCells; ++at) {
        memcpy(shown.cells[at], first->cells[0], kCellBytes);
    }
    drawScreen(first);
}

/* Blocks until the terminal sends something; the count of bytes read, 0 at the end. Never
 * inlined: the measurement counts a step from one call to the next. */
__attribute__((noinline)) static ssize_t waitForKey(char* key, size_t room) {
    const ssize_t got = read(STDIN_FILENO, key, room);
    return got > 0 ? got : 0;
}

int main(int argc, char** argv) {
    const int screens = argc == 2 ? open(argv[1], O_RDONLY) : -1;
    static struct Screen next;
    if (screens < 0 || !readScreen(screens, &next)) {
        putText("usage: floor SCREENS\n");
        flushOutput();
        return 2;
    }
    struct termios original, raw;
    tcgetattr(STDIN_FILENO, &original);
    raw = original;
    raw.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
    raw.c_oflag &= ~(tcflag_t)OPOST; /* a line feed only moves down */
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    drawFirstScreen(&next);
    char key[64];
    for (ssize_t got; (got = waitForKey(key, sizeof key)) > 0 && !(got == 1 && key[0] == 27);) {
        if (readScreen(screens, &next)) {
            drawScreen(&next);
        }
    }
    putText("\x1b[0m\x1b[?25h\x1b[?1049l");
    flushOutput();
    tcsetattr(STDIN_FILENO, TCSANOW, &original);
    return 0;
}
