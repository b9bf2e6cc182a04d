// The real editor in a pseudo-terminal under libvterm, in a temporary directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "numbers/real48.h"
#include "plot/cell_canvas.h"
#include "pty_session.h"
#include "record/definitions_file.h"
#include "record/definitions_record.h"
#include "test_files.h"
#include "text/utf8.h"

namespace quolivar::e2e {
namespace {

using namespace quolivar::testing;
namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// The entries of the 256-colour palette that show the PC colours of the form (the sessions'
// terminal is an xterm-256color).
constexpr int kBlack = 16;
constexpr int kBlue = 19;
constexpr int kBrown = 130;
constexpr int kCyan = 37;
constexpr int kLightGrey = 248;
constexpr int kMagenta = 127;
constexpr int kRed = 124;
constexpr int kYellow = 227;
constexpr int kBrightWhite = 231;

constexpr std::string_view kQuestion = "Alles  in Ordnung  zum  Speichern?";

Bytes bytesOf(const DefinitionsRecord& record) {
    return {record.bytes.begin(), record.bytes.end()};
}

DefinitionsRecord presets() {
    DefinitionsRecord record;
    fillDefaults(record);
    return record;
}

// Whether the function's term field is highlighted: yellow on brown, or without colours its
// yellow bold (in its first letter: a blank shows no bold).
bool termSelected(const PtySession& session, int function) {
    const ScreenCell cell = session.cell(6 + 3 * (function - 6), 2);
    return cell.background == kBrown || cell.bold;
}

// Waits for the terminal's cursor to stand visible on the cell (row and column from 1).
void expectCursor(PtySession& session, int row, int column) {
    const std::pair<int, int> cursor{row - 1, column - 1};
    EXPECT_TRUE(session.waitFor([&] {
        return session.cursorVisible() && session.cursorPosition() == cursor;
    })) << "the cursor at row "
        << session.cursorPosition().first + 1 << ", column " << session.cursorPosition().second + 1
        << (session.cursorVisible() ? "" : ", hidden") << ", not at " << row << ", " << column;
}

void answerQuestion(PtySession& session, std::string_view key) {
    ASSERT_TRUE(session.waitForText(kQuestion)) << session.screenText();
    session.sendKey(key);
}

class EditorE2eTest : public ::testing::Test {
  protected:
    // The editor in the temporary directory, running as `prefix` says (e.g. another user), with
    // the environment and the arguments given.
    std::unique_ptr<PtySession> start(
        std::vector<std::string> prefix = {},
        std::vector<std::pair<std::string, std::string>> environment = {},
        const std::vector<std::string>& arguments = {}) {
        SessionOptions options;
        options.command = std::move(prefix);
        options.environment = std::move(environment);
        options.command.push_back(QUOLIVAR_EDITOR);
        options.command.insert(options.command.end(), arguments.begin(), arguments.end());
        options.workingDirectory = directory.string();
        auto session = std::make_unique<PtySession>(options);
        // The status line is drawn last, and f6's term field is highlighted when the field loop
        // waits for the first key.
        EXPECT_TRUE(session->waitFor([&] {
            return session->rowText(24).find("Cursortasten:Auswahl") != std::string::npos &&
                   termSelected(*session, 6);
        })) << session->screenText();
        return session;
    }
    // A whole record whose bytes outside the presets are all set.
    static Bytes someRecord() {
        DefinitionsRecord record;
        for (std::size_t i = 0; i < record.bytes.size(); ++i) {
            record.bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
        }
        fillDefaults(record);
        setTerm(record, 8, "X*X"_cp437);
        return bytesOf(record);
    }
    static void expectEnd(PtySession& session, int code) {
        const std::optional<ExitStatus> status = session.waitForExit();
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, code);
        EXPECT_FALSE(session.alternateScreen());
    }

    TemporaryDirectory temporary{"quolivar-e2e"};
    const fs::path directory = temporary.path();
    const fs::path file = directory / kDefinitionsFileName;
};

struct Shown {
    int row;  // from 1, as on the form
    int column;
    std::string_view text;
    int foreground;
    int background;
};

std::string textAt(const PtySession& session, int row, int column, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string cell = session.cell(row - 1, column - 1 + static_cast<int>(i)).text;
        text += cell.empty() ? " " : cell;
    }
    return text;
}

bool isShown(const PtySession& session, const Shown& shown) {
    const ScreenCell cell = session.cell(shown.row - 1, shown.column - 1);
    return textAt(session, shown.row, shown.column, utf8CharacterCount(shown.text)) == shown.text &&
           cell.foreground == shown.foreground && cell.background == shown.background;
}

// Waits until the screen shows it, as output may still be on its way.
void expectShown(PtySession& session, const Shown& shown) {
    if (session.waitFor([&] { return isShown(session, shown); })) {
        return;
    }
    const ScreenCell cell = session.cell(shown.row - 1, shown.column - 1);
    ADD_FAILURE() << "\"" << shown.text << "\" in " << shown.foreground << " on "
                  << shown.background << " at row " << shown.row << ", column " << shown.column
                  << "; the row shows \"" << session.rowText(shown.row - 1) << "\", the column "
                  << cell.foreground << " on " << cell.background;
}

// Waits for the screen to read as expected, then compares, so that a screen that never does
// shows where it differs.
void expectScreen(PtySession& session, const std::string& expected) {
    session.waitFor([&] { return session.screenText() == expected; });
    EXPECT_EQ(session.screenText(), expected);
}

// Types 7 into f6's term, answers the save question with J, and expects the report of a
// failed save with the reason over the question.
void typeSevenAndSave(PtySession& session, std::string_view reason) {
    session.sendText("7");
    session.sendKey("Enter");
    session.sendKey("Esc");
    answerQuestion(session, "J");
    expectShown(session, {23, 24, "Speichern fehlgeschlagen:", kYellow, kCyan});
    expectShown(session, {24, 24, reason, kYellow, kCyan});
}

TEST_F(EditorE2eTest, WithoutAFileShowsThePresetsAndSavesTheEdits) {
    auto session = start();
    const Shown expected[] = {
        {3, 14, "Q U O L I V A R  - Editor für die Download- Funktionen", kBlue, kCyan},
        {6, 3, "Funktion f6(x)", kBlue, kCyan},
        {7, 2, " A*SIN(B*SQR(SIN(C*X)))", kYellow, kBrown},  // selected
        {7, 41, " 1.000", kBlack, kLightGrey},
        {7, 70, "  50", kBlack, kLightGrey},
        {8, 41, " 0.100", kBlack, kLightGrey},
        {8, 75, " 155", kBlack, kLightGrey},
        {18, 3, "Funktion f10(x)", kBlue, kCyan},
        {19, 3, "A*SIN(B*(X+C))*EXP(D*(X+C))", kBlack, kLightGrey},
        {19, 62, "-0.400", kBlack, kLightGrey},
        {22, 14, "Für f6(x):", kYellow, kCyan},
        {22, 26, "Funktionsterm eingeben", kYellow, kCyan},
        {25, 26, "Cursortasten:Auswahl, <ESC>:Ende", kBlue, kCyan},
    };
    for (const Shown& shown : expected) {
        expectShown(*session, shown);
    }
    expectCursor(*session, 7, 2);  // on the selected field

    session->sendText("x*x");
    ASSERT_TRUE(session->waitForText("<ENTER>: Bestätigen"));
    session->sendKey("Right");
    session->sendText("2.5");
    session->sendKey("Down");  // to field 2 of f7
    expectShown(*session, {7, 2, " X*X  ", kBlack, kLightGrey});
    expectShown(*session, {10, 41, " 2.500", kYellow, kBrown});
    session->sendKey("Esc");
    answerQuestion(*session, "J");
    expectEnd(*session, 0);

    DefinitionsRecord expectedRecord = presets();
    setTerm(expectedRecord, 6, "X*X"_cp437);
    setParameterDefault(expectedRecord, 6, 1, parseReal("2.5").value);
    EXPECT_EQ(fileBytes(file), bytesOf(expectedRecord));
}

// The terminal's cursor stands where the user is, for the eye and for a screen reader that
// follows it: on the selected field's first cell, where the next character goes in the input
// line (behind the field once it is full), at the F4 line's cursor, where the help page
// begins, on the chosen parameter's value in the preview, behind the save question; back on
// the form after each line, page and question.
TEST_F(EditorE2eTest, TheCursorStandsAtTheFocusKeyByKey) {
    auto session = start();
    expectCursor(*session, 7, 2);
    struct Step {
        const char* key;  // a key's name, or a letter
        int row;          // 0: hidden
        int column;
    };
    const Step steps[] = {
        {"Right", 7, 41}, {"1", 7, 43},     {"2", 7, 44},     {"Backspace", 7, 43},
        {"3", 7, 44},     {"4", 7, 45},     {"5", 7, 46},     {"6", 7, 47},
        {"7", 7, 47},     {"Enter", 7, 41}, {"F4", 7, 47},    {"Home", 7, 42},
        {"Right", 7, 43}, {"Esc", 7, 41},   {"Down", 10, 41}, {"Left", 10, 2},
        {"F1", 1, 1},     {"Enter", 10, 2}, {"F2", 1, 1},     {"b", 1, 0},
        {"Up", 1, 0},     {"Enter", 10, 2}, {"Esc", 23, 58},  {"N", 7, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        if (std::string_view(step.key).size() == 1) {
            session->sendText(step.key);
        } else {
            session->sendKey(step.key);
        }
        if (step.column == 0) {
            // On B's value in the preview's top row, behind "B=".
            ASSERT_TRUE(session->waitForText("Parameter B:")) << session->screenText();
            const int value = static_cast<int>(session->rowText(0).find(" B=")) + 4;
            expectCursor(*session, step.row, value);
        } else {
            expectCursor(*session, step.row, step.column);
        }
    }
    session->sendKey("Esc");
    answerQuestion(*session, "Esc");
    expectEnd(*session, 0);
}

// NO_COLOR: the form in reverse video, the fields at rest plain in it, the selected field
// underlined and bold, bright text bold, and what the form hides in its own colour blank.
TEST_F(EditorE2eTest, WithNoColorTheFormKeepsItsHiddenTextsHidden) {
    auto session = start({}, {{"NO_COLOR", "1"}});
    // A longer help, then back: its end stays hidden behind. Before Right, the cells checked
    // below look as they should after Left already, so Left waits for Right's help.
    session->sendKey("Right");
    ASSERT_TRUE(session->waitForText("Voreinstellung des Parameters A eingeben"))
        << session->screenText();
    session->sendKey("Left");
    struct Seen {
        int row;
        int column;
        std::string_view text;
        bool bold;
        bool reverse;
        bool underline;
    };
    const Seen expected[] = {
        {7, 3, "A*SIN(B*SQR(SIN(C*X)))", true, false, true},  // selected
        {7, 42, "1.000", false, false, false},
        {22, 26, "Funktionsterm eingeben", true, true, false},
        {22, 48, "          ", false, true, false},  // the end of field 2's help, cyan on cyan
    };
    // A blank shows no bold, and the terminal need not be sent one.
    const auto boldSeen = [](const Seen& seen, const ScreenCell& cell) {
        return seen.text.front() == ' ' || cell.bold == seen.bold;
    };
    const auto isSeen = [&](const Seen& seen) {
        const ScreenCell cell = session->cell(seen.row - 1, seen.column - 1);
        return textAt(*session, seen.row, seen.column, utf8CharacterCount(seen.text)) ==
                   seen.text &&
               cell.reverse == seen.reverse && cell.underline == seen.underline &&
               boldSeen(seen, cell) && cell.background == -1;
    };
    session->waitFor([&] { return std::ranges::all_of(expected, isSeen); });
    for (const Seen& seen : expected) {
        EXPECT_EQ(textAt(*session, seen.row, seen.column, utf8CharacterCount(seen.text)), seen.text)
            << session->rowText(seen.row - 1);
        const ScreenCell cell = session->cell(seen.row - 1, seen.column - 1);
        EXPECT_EQ(cell.reverse, seen.reverse) << seen.text;
        EXPECT_EQ(cell.underline, seen.underline) << seen.text;
        EXPECT_TRUE(boldSeen(seen, cell)) << seen.text;
        EXPECT_EQ(cell.background, -1) << seen.text;
    }
}

// A save that cannot be made is reported over the question with its reason and loses
// nothing: Enter goes back to the form with the edit kept, and the file stays as it was, alone
// in its directory.
TEST_F(EditorE2eTest, AFailedSaveIsReportedAndTheFileKept) {
    // Root writes anything: it runs the editor as an ordinary user who may not.
    std::vector<std::string> asUser;
    if (geteuid() == 0) {
        asUser = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    }
    const fs::perms readable =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms writable =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const fs::perms enterable = fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec;
    // The file's term of f8: the file was read, also where it is read-only.
    const Shown fileTermOfF8{13, 3, "X*X", kBlack, kLightGrey};
    struct Case {
        const char* name;
        std::vector<std::string> prefix;
        fs::perms filePermissions;
        fs::perms directoryPermissions;
        std::vector<Shown> atStart;
        std::string_view reason;
    };
    const Case cases[] = {
        {"read-only file",
         asUser,
         readable,
         enterable,
         {fileTermOfF8},
         "keine Schreibberechtigung"},
        {"file size limit",
         {"prlimit", "--fsize=512", "--"},
         fs::perms::owner_read | fs::perms::owner_write,
         fs::perms::owner_all,
         {fileTermOfF8},
         "Datei zu groß"},
        // Anyone may write the file and the folder, so only the refusal keeps the file.
        {"unreadable file",
         asUser,
         writable,
         fs::perms::all,
         {{24, 14, "Datei nicht lesbar: keine Leseberechtigung - Vorgaben gezeigt", kBrightWhite,
           kRed},
          {7, 3, "A*SIN(B*SQR(SIN(C*X)))", kYellow, kBrown}},  // the presets
         "keine Leseberechtigung"},
    };
    const Bytes original = someRecord();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(directory);
        fs::create_directory(directory);
        writeFileBytes(file, original);
        fs::permissions(file, c.filePermissions);
        fs::permissions(directory, c.directoryPermissions);
        auto session = start(c.prefix);
        for (const Shown& shown : c.atStart) {
            expectShown(*session, shown);
        }

        typeSevenAndSave(*session, c.reason);
        session->sendKey("Enter");
        // The edit, kept: selected again on the new form; under the report it is not.
        expectShown(*session, {7, 2, " 7 ", kYellow, kBrown});
        EXPECT_TRUE(session->waitFor([&] {
            return session->rowText(22).find("Speichern") == std::string::npos;
        })) << session->rowText(22);
        session->sendKey("Esc");
        answerQuestion(*session, "Esc");
        expectEnd(*session, 0);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(fileBytes(file), original);
        EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 1);
    }
}

// Saved by its owner, who is no longer in the file's group: a new file could not keep the
// group, so the save writes into the file itself, and says so before the end.
TEST_F(EditorE2eTest, ASaveIntoTheFileItselfSaysSo) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs a file of another user's";
    }
    constexpr uid_t kNobody = 65534;
    writeFileBytes(file, someRecord());
    ASSERT_EQ(::chown(directory.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(file.c_str(), kNobody, 0), 0);  // root's group, which nobody is not in
    auto session = start({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    session->sendText("7");
    session->sendKey("Enter");
    session->sendKey("Esc");
    answerQuestion(*session, "J");
    expectShown(*session, {23, 24, "In die Datei selbst gespeichert:", kYellow, kCyan});
    expectShown(*session, {24, 24, "Besitzer, Gruppe, Links bleiben", kYellow, kCyan});
    expectShown(*session, {25, 24, "Weiter mit beliebiger Taste", kYellow, kCyan});
    session->sendKey("Enter");
    expectEnd(*session, 0);
    EXPECT_NE(fileBytes(file), someRecord());
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, 0u);
}

TEST_F(EditorE2eTest, F1ShowsTheHelpOverTheFormAndAnyKeyBringsItBack) {
    auto session = start();
    session->sendKey("Right");
    // The form is taken once Right is handled: field 2 selected, its help, and the message of
    // the start cleared.
    const std::string blankRow(80, ' ');
    ASSERT_TRUE(session->waitFor([&] {
        return isShown(*session, {7, 41, " 1.000", kYellow, kBrown}) &&
               isShown(*session,
                       {22, 26, "Voreinstellung des Parameters A eingeben", kYellow, kCyan}) &&
               session->rowText(23) == blankRow;
    })) << session->screenText();
    const std::string form = session->screenText();

    session->sendKey("F1");
    ASSERT_TRUE(session->waitForText("Q U O L I V A R  - Hilfe")) << session->screenText();
    expectShown(*session, {2, 14, "Q U O L I V A R  - Hilfe", kBlue, kCyan});
    expectShown(*session,
                {9, 4, "Rück löscht das letzte, Enter oder Cursortaste übernimmt, Esc widerruft.",
                 kYellow, kCyan});
    expectShown(*session, {25, 26, "Weiter mit beliebiger Taste", kBlue, kCyan});
    EXPECT_TRUE(session->waitFor([&] {
        return session->screenText().find("Funktion f6(x)") == std::string::npos;
    })) << session->screenText();
    expectCursor(*session, 1, 1);  // where the page begins

    // A 7 that went on to the form would open the input line there after the form came back;
    // the Esc below would only close that line, so that no question would follow.
    session->sendText("7");
    ASSERT_TRUE(session->waitForText("Cursortasten:Auswahl")) << session->screenText();
    expectScreen(*session, form);
    expectShown(*session, {7, 41, " 1.000", kYellow, kBrown});  // still field 2 selected
    session->sendKey("Esc");
    answerQuestion(*session, "Esc");
    expectEnd(*session, 0);
}

// The preview's canvas on the terminal, the 23 rows between its header and bottom row.
struct ShownCanvas {
    std::vector<std::string> rows;  // UTF-8
    std::vector<std::vector<bool>> curve;
};

// The plot of the function at its defaults, as the preview computes it, in braille.
std::vector<std::string> plottedRows(const DefinitionsRecord& record, int function) {
    const CellCanvas cells =
        renderCells(plotTerm(term(record, function), parameterDefaults(record, function),
                             plotFrame(record, function)),
                    CellGlyphs::braille);
    std::vector<std::string> rows(kCellRows);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        rows[i / kCellColumns] += utf8(cells[i].glyph);
    }
    return rows;
}

// Reads the canvas of the preview that is up; isCurve tells a curve cell by its looks (the
// blanks share the curve's colours).
ShownCanvas shownCanvas(const PtySession& session,
                        const std::function<bool(const ScreenCell&)>& isCurve) {
    ShownCanvas canvas;
    for (int row = 1; row <= kCellRows; ++row) {
        canvas.rows.push_back(session.rowText(row));
        canvas.curve.emplace_back();
        for (int column = 0; column < kCellColumns; ++column) {
            const ScreenCell cell = session.cell(row, column);
            canvas.curve.back().push_back(cell.text != " " && !cell.text.empty() && isCurve(cell));
        }
    }
    return canvas;
}

// Whether a curve cell lies within the canvas's columns and rows given (from 0, inclusive).
bool curveWithin(const ShownCanvas& canvas, int firstColumn, int lastColumn, int firstRow,
                 int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (canvas.curve[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]) {
                return true;
            }
        }
    }
    return false;
}

// What a test looks at while a function's preview is up.
struct PreviewShown {
    int function;
    const ShownCanvas& canvas;
    ScreenCell yAxisTop;  // the y axis's cell in the canvas's first row
};

// From f6's term field, the previews of f6 and the count - 1 functions below in turn: each
// opened with F2, its canvas compared with the plot that the record's values give, inspected,
// left with Esc to the form exactly as it was, and Down to the next function.
void previewInTurn(PtySession& session, const DefinitionsRecord& record, int count,
                   const std::function<bool(const ScreenCell&)>& isCurve,
                   const std::function<void(const PreviewShown&)>& inspect) {
    for (int function = 6; function < 6 + count; ++function) {
        // The form is taken once it shows the function selected: its term highlighted, and its
        // help's label, the last row that a Down redraws, naming it.
        const std::string label = "Für f" + std::to_string(function) + "(x):";
        ASSERT_TRUE(session.waitFor([&] {
            return termSelected(session, function) &&
                   textAt(session, 22, 14, utf8CharacterCount(label)) == label;
        })) << session.screenText();
        const std::string form = session.screenText();
        const std::string title =
            "f" + std::to_string(function) + "(x)=" + utf8FromCp437(term(record, function)) + " ";
        session.sendKey("F2");
        ASSERT_TRUE(session.waitFor([&] { return session.rowText(0).starts_with(title); }))
            << session.screenText();
        // The title is the page's first row: the canvas below may still be on its way.
        const std::vector<std::string> plotted = plottedRows(record, function);
        session.waitFor([&] { return shownCanvas(session, isCurve).rows == plotted; });
        const ShownCanvas canvas = shownCanvas(session, isCurve);
        EXPECT_EQ(canvas.rows, plotted) << session.screenText();
        // Eight pixels of the x origin a cell.
        const int yAxisColumn = axisSetting(record, function, AxisSetting::xOrigin) / 8;
        inspect({function, canvas, session.cell(1, yAxisColumn)});

        session.sendKey("Esc");
        ASSERT_TRUE(session.waitForText("Cursortasten:Auswahl")) << session.screenText();
        expectScreen(session, form);
        session.sendKey("Down");
    }
}

TEST_F(EditorE2eTest, F2PreviewsEachPresetAndAParameterStepRedrawsWithFewBytes) {
    const DefinitionsRecord record = presets();
    writeFileBytes(file, bytesOf(record));  // no message at the start, which a key would clear
    auto session = start();
    const auto yellow = [](const ScreenCell& cell) { return cell.foreground == kYellow; };
    previewInTurn(*session, record, 5, yellow, [&](const PreviewShown& shown) {
        EXPECT_TRUE(curveWithin(shown.canvas, 0, kCellColumns - 1, 0, kCellRows - 1));
        EXPECT_NE(shown.yAxisTop.text, " ");
        EXPECT_EQ(shown.yAxisTop.foreground, kLightGrey);
        EXPECT_EQ(shown.yAxisTop.background, kBlack);
        expectShown(*session, {1, 1, "f" + std::to_string(shown.function) + "(x)=", kBlue, kCyan});
        expectShown(*session, {25, 2, "A B C D: Parameter wählen", kBlue, kCyan});
        expectCursor(*session, 1, 1);  // where the page begins

        // Choosing A, then one step: only the changed cells go out.
        session->sendText("a");
        ASSERT_TRUE(session->waitForText("Parameter A:")) << session->screenText();
        // A measurement: the count starts when the choice's output has all come, and only a
        // quiet spell tells that, as it ends in bytes that show nothing.
        ASSERT_TRUE(session->waitUntilStable());
        const std::string before = session->rowText(0);
        const std::size_t bytesBefore = session->bytesWritten();
        session->sendKey("Up");
        ASSERT_TRUE(session->waitFor([&] { return session->rowText(0) != before; }));
        ASSERT_TRUE(session->waitUntilStable());  // likewise, the step's output all counted
        const std::size_t stepBytes = session->bytesWritten() - bytesBefore;
        EXPECT_LT(stepBytes, 4096u) << "f" << shown.function;
        EXPECT_GT(stepBytes, 0u);
    });
    session->sendKey("Esc");
    answerQuestion(*session, "Esc");
    expectEnd(*session, 0);
}

// Without colours the curve is bold and the axes are not.
TEST_F(EditorE2eTest, F2ShowsPolesAndUndefinedStretchesAsGapsAlsoWithoutColours) {
    DefinitionsRecord record = presets();
    setTerm(record, 6, "TAN(X)"_cp437);   // x: 50 pixels a unit, y axis in cell column 38
    setTerm(record, 7, "1/X"_cp437);      // the same axes
    setTerm(record, 8, "SQRT(X)"_cp437);  // y axis in cell column 11, x axis in canvas row 15
    setTerm(record, 9, "LN(X)"_cp437);    // the same axes
    writeFileBytes(file, bytesOf(record));
    auto session = start({}, {{"NO_COLOR", "1"}});
    const auto bold = [](const ScreenCell& cell) { return cell.bold; };

    using Facts = std::function<void(const ShownCanvas&)>;
    const Facts facts[] = {
        [](const ShownCanvas& canvas) {
            // No line across a pole: the cell column of each pole (x = pi/2 + k pi, pixel
            // 310 + 50 x, eight pixels a cell) holds nothing of the curve.
            for (int column : {9, 28, 48, 68}) {
                EXPECT_FALSE(curveWithin(canvas, column, column, 0, kCellRows - 1)) << column;
            }
            EXPECT_TRUE(curveWithin(canvas, 0, 37, 0, 9));
            EXPECT_TRUE(curveWithin(canvas, 39, 79, 11, 22));
        },
        [](const ShownCanvas& canvas) {
            EXPECT_FALSE(curveWithin(canvas, 0, 37, 0, 9));     // nothing left above
            EXPECT_FALSE(curveWithin(canvas, 39, 79, 11, 22));  // nor right below
            EXPECT_TRUE(curveWithin(canvas, 39, 79, 0, 9));
            EXPECT_TRUE(curveWithin(canvas, 0, 37, 11, 22));
        },
        [](const ShownCanvas& canvas) {
            EXPECT_FALSE(curveWithin(canvas, 0, 10, 0, kCellRows - 1));  // x < 0
            EXPECT_FALSE(curveWithin(canvas, 0, 79, 16, 22));            // below the x axis
            EXPECT_TRUE(curveWithin(canvas, 12, 79, 0, 14));
        },
        [](const ShownCanvas& canvas) {
            EXPECT_FALSE(curveWithin(canvas, 0, 10, 0, kCellRows - 1));
            EXPECT_TRUE(curveWithin(canvas, 12, 79, 0, 14));
            EXPECT_TRUE(curveWithin(canvas, 11, 13, 16, 22));  // towards minus infinity
        },
    };
    previewInTurn(*session, record, 4, bold, [&](const PreviewShown& shown) {
        facts[shown.function - 6](shown.canvas);
        EXPECT_NE(shown.yAxisTop.text, " ");
        EXPECT_FALSE(shown.yAxisTop.bold);
        EXPECT_TRUE(session->cell(0, 0).reverse);  // the header in the form's cyan
    });
    session->sendKey("Esc");
    answerQuestion(*session, "Esc");
    expectEnd(*session, 0);
}

TEST_F(EditorE2eTest, ARefusedTermIsToldOnTheMessageRowWithTheErrorSetApart) {
    auto session = start();
    session->sendText("(x");
    session->sendKey("Enter");
    const std::string message = "schließende Klammer fehlt, Stelle 3: (X";
    ASSERT_TRUE(session->waitForText(message)) << session->screenText();
    const Shown told{24, 14, message, kBrightWhite, kRed};
    const int markColumn = 13 + 39;  // from 0: the blank where ")" is missing
    // The mark comes after the message's text.
    session->waitFor([&] {
        return isShown(*session, told) && session->cell(23, markColumn).background == kLightGrey &&
               session->cell(23, markColumn + 1).background == kRed;
    });
    expectShown(*session, told);
    EXPECT_EQ(session->cell(23, markColumn).background, kLightGrey);
    EXPECT_EQ(session->cell(23, markColumn + 1).background, kRed);
    expectShown(*session, {7, 2, " A*SIN(B*SQR(SIN(C*X)))", kYellow, kBrown});

    session->sendKey("Right");  // any key clears the message
    EXPECT_TRUE(session->waitFor([&] { return session->rowText(23) == std::string(80, ' '); }))
        << session->rowText(23);
    session->sendKey("Esc");
    answerQuestion(*session, "Esc");
    expectEnd(*session, 0);
}

// Waits for the F4 line in a field: its text from the field's second cell in the input line's
// colours, the terminal's cursor visible on the cell given (row and column from 1).
void expectCorrectionLine(PtySession& session, int row, int column, std::string_view text,
                          int cursorColumn) {
    expectShown(session, {row, column, text, kYellow, kMagenta});
    expectCursor(session, row, cursorColumn);
}

// F4 corrects a refused entry and a stored term in place, stores nothing for a real's
// unchanged text, and Esc leaves the field as it was.
TEST_F(EditorE2eTest, F4CorrectsAFieldsTextInPlace) {
    DefinitionsRecord record = presets();
    setTerm(record, 7, "A*SIN(2*X)"_cp437);
    setParameterDefault(record, 6, 1, parseReal("0.0625").value);
    writeFileBytes(file, bytesOf(record));
    auto session = start();

    // A refused "A*SIN(B*X" in f6, then F4: the line holds it, End, ")" and Enter store it.
    session->sendText("a*sin(b*x");
    session->sendKey("Enter");
    ASSERT_TRUE(session->waitForText("Stelle 10: A*SIN(B*X - F4: korrigieren"))
        << session->screenText();
    session->sendKey("F4");
    expectCorrectionLine(*session, 7, 2, " A*SIN(B*X ", 12);
    expectShown(*session, {25, 6, "<ESC>: Widerrufen, <ENTER>: Bestätigen", kBlue, kCyan});
    session->sendKey("End");
    session->sendText(")");
    session->sendKey("Enter");
    expectShown(*session, {7, 2, " A*SIN(B*X) ", kYellow, kBrown});
    expectCursor(*session, 7, 2);  // back on the selected field
    expectShown(*session, {25, 26, "Cursortasten:Auswahl, <ESC>:Ende", kBlue, kCyan});

    // 0.0625 in f6's A, shown as " 0.063": F4 holds its exact text, Enter stores nothing.
    session->sendKey("Right");
    expectShown(*session, {7, 41, " 0.063", kYellow, kBrown});
    session->sendKey("F4");
    expectCorrectionLine(*session, 7, 41, " .0625 ", 47);  // "0.0625" scrolled to its end
    session->sendKey("Enter");
    expectShown(*session, {7, 41, " 0.063", kYellow, kBrown});

    // f7's stored term: Left three times, Backspace and "3" change one character of it.
    session->sendKey("Left");
    session->sendKey("Down");
    expectShown(*session, {10, 2, " A*SIN(2*X) ", kYellow, kBrown});
    session->sendKey("F4");
    expectCorrectionLine(*session, 10, 2, " A*SIN(2*X) ", 13);
    for (int i = 0; i < 3; ++i) {
        session->sendKey("Left");
    }
    session->sendKey("Backspace");
    session->sendText("3");
    expectCorrectionLine(*session, 10, 2, " A*SIN(3*X) ", 10);
    session->sendKey("Enter");
    expectShown(*session, {10, 2, " A*SIN(3*X) ", kYellow, kBrown});

    // Esc in the F4 line: the field as it was.
    session->sendKey("F4");
    expectCorrectionLine(*session, 10, 2, " A*SIN(3*X) ", 13);
    session->sendKey("Backspace");
    session->sendKey("Backspace");
    session->sendText("9");
    expectCorrectionLine(*session, 10, 2, " A*SIN(3*9 ", 12);
    session->sendKey("Esc");
    expectShown(*session, {10, 2, " A*SIN(3*X) ", kYellow, kBrown});

    session->sendKey("Esc");
    answerQuestion(*session, "J");
    expectEnd(*session, 0);
    setTerm(record, 6, "A*SIN(B*X)"_cp437);
    setTerm(record, 7, "A*SIN(3*X)"_cp437);
    EXPECT_EQ(fileBytes(file), bytesOf(record));
}

TEST_F(EditorE2eTest, AFileArgumentInAnotherDirectoryIsEditedAndSavedThere) {
    const fs::path elsewhere = directory / "elsewhere" / "deeper";
    fs::create_directories(elsewhere);
    const fs::path other = elsewhere / "funktionen.def";
    writeFileBytes(other, someRecord());
    auto session = start({}, {}, {"--", "elsewhere/deeper/funktionen.def"});
    expectShown(*session, {13, 3, "X*X", kBlack, kLightGrey});  // that file's term of f8
    // Named as given, at the start and on F1.
    EXPECT_EQ(session->rowText(23).substr(13, 45), "Datei elsewhere/deeper/funktionen.def geladen");
    session->sendKey("F1");
    ASSERT_TRUE(session->waitForText("Datei: elsewhere/deeper/funktionen.def"))
        << session->screenText();
    session->sendKey("Esc");
    ASSERT_TRUE(session->waitForText("Cursortasten:Auswahl")) << session->screenText();
    session->sendText("7");
    session->sendKey("Enter");
    session->sendKey("Esc");
    answerQuestion(*session, "J");
    expectEnd(*session, 0);

    DefinitionsRecord expected;
    const Bytes original = someRecord();
    std::copy(original.begin(), original.end(), expected.bytes.begin());
    setTerm(expected, 6, "7"_cp437);
    EXPECT_EQ(fileBytes(other), bytesOf(expected));
    EXPECT_FALSE(fs::exists(file));  // nothing in the working directory
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
}

TEST_F(EditorE2eTest, CtrlCEndsWith255AndWritesNothing) {
    const Bytes original = someRecord();
    writeFileBytes(file, original);
    auto session = start();
    session->sendText("9");
    session->sendKey("Enter");
    expectShown(*session, {7, 2, " 9 ", kYellow, kBrown});  // committed, and unsaved
    session->sendKey("Ctrl+C");
    expectEnd(*session, 255);
    EXPECT_EQ(fileBytes(file), original);
}

// A hang-up or a termination keeps unsaved edits beside the file, in a new file of the user's
// alone, and leaves the file itself as it was.
TEST_F(EditorE2eTest, AHangUpOrTerminationKeepsTheEditsBesideTheFile) {
    struct Case {
        const char* what;
        int signal;
        bool edited;
        std::string_view keptIn;  // empty: nothing is kept
    };
    const Case cases[] = {
        {"SIGHUP with edits", SIGHUP, true, "mirelvax.def.save"},
        {"SIGHUP without edits", SIGHUP, false, ""},
        {"SIGTERM with edits", SIGTERM, true, "mirelvax.def.save"},
        {"SIGTERM without edits", SIGTERM, false, ""},
        {"Ctrl-C with edits", SIGINT, true, ""},
    };
    const Bytes original = someRecord();
    DefinitionsRecord edited;
    std::copy(original.begin(), original.end(), edited.bytes.begin());
    setTerm(edited, 6, "9"_cp437);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(directory);
        fs::create_directory(directory);
        writeFileBytes(file, original);
        auto session = start();
        if (c.edited) {
            session->sendText("9");
            session->sendKey("Enter");
            // Committed: in the field's colours, no longer the input line's.
            expectShown(*session, {7, 2, " 9 ", kYellow, kBrown});
        }
        session->sendSignal(c.signal);
        expectEnd(*session, c.signal == SIGINT ? 255 : 128 + c.signal);
        EXPECT_EQ(fileBytes(file), original);
        const std::size_t files = 1 + (c.keptIn.empty() ? 0 : 1);
        EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()),
                  static_cast<std::ptrdiff_t>(files));
        const std::string report =
            "Die ungespeicherten Änderungen stehen in \"" + std::string(c.keptIn) + "\".";
        if (c.keptIn.empty()) {
            EXPECT_EQ(session->screenText().find("Änderungen"), std::string::npos);
            continue;
        }
        const fs::path kept = directory / c.keptIn;
        EXPECT_EQ(fileBytes(kept), bytesOf(edited));
        EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_NE(session->screenText().find(report), std::string::npos) << session->screenText();
    }
}

// After a hang-up the next start names the copy with its path beside the file, how to compare
// it, and how to take it; that command, run in a shell, brings the edits back.
TEST_F(EditorE2eTest, AfterAHangUpTheNextStartTellsTheWayBack) {
    fs::create_directory(directory / "plot");
    const fs::path named = directory / "plot" / "m.def";
    const Bytes original = someRecord();
    writeFileBytes(named, original);
    // An hour old, so that the copy is newer at whatever grain the file system keeps times.
    fs::last_write_time(named, fs::file_time_type::clock::now() - std::chrono::hours(1));
    auto session = start({}, {}, {"plot/m.def"});
    session->sendText("9");
    session->sendKey("Enter");
    expectShown(*session, {7, 2, " 9 ", kYellow, kBrown});
    session->sendSignal(SIGHUP);
    expectEnd(*session, 128 + SIGHUP);

    session = start({}, {}, {"plot/m.def"});
    const std::string takeBack = "cp plot/m.def.save plot/m.def";
    for (const std::string& told : std::vector<std::string>{
             "Datei plot/m.def geladen", "Neuer als die Datei und nicht geladen: plot/m.def.save",
             "Ansehen: quolivar-def diff plot/m.def plot/m.def.save", "Übernehmen: " + takeBack}) {
        expectShown(*session, {24, 14, told, kBrightWhite, kBlue});
        session->sendKey("Enter");
    }
    session->sendKey("F1");
    ASSERT_TRUE(session->waitForText("Übernehmen: " + takeBack)) << session->screenText();
    session->sendKey("Esc");
    session->sendKey("Esc");
    answerQuestion(*session, "Esc");
    expectEnd(*session, 0);

    EXPECT_EQ(std::system(("cd '" + directory.string() + "' && " + takeBack).c_str()), 0);
    DefinitionsRecord edited;
    std::copy(original.begin(), original.end(), edited.bytes.begin());
    setTerm(edited, 6, "9"_cp437);
    EXPECT_EQ(fileBytes(named), bytesOf(edited));
}

// What is typed is what is stored, and F4 shows what it corrects, key by key as a user meets
// them: each case from the form of its file to the saved file.
TEST_F(EditorE2eTest, WhatIsTypedIsStoredAndF4ShowsWhatItCorrects) {
    constexpr Cp437View forty = "X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+1234"_cp437;
    struct TypedCase {
        const char* name;
        std::function<void(DefinitionsRecord&)> prepare;  // the file, from the presets
        std::function<void(PtySession&)> steps;
        std::function<void(DefinitionsRecord&)> stored;  // what the steps change in it
    };
    const auto nothing = [](DefinitionsRecord&) {};
    const auto fourtyWithLengthByte200 = [&](DefinitionsRecord& r) {
        setTerm(r, 7, forty);
        termArea(r, 7)[0] = 200;
    };
    const TypedCase cases[] = {
        {"every letter types", nothing,
         [](PtySession& s) {
             s.sendText("sin(x)*a");
             s.sendKey("Enter");
             expectShown(s, {7, 2, " SIN(X)*A ", kYellow, kBrown});
         },
         [](DefinitionsRecord& r) { setTerm(r, 6, "SIN(X)*A"_cp437); }},
        {"a point begins a number", nothing,
         [](PtySession& s) {
             s.sendKey("Right");
             s.sendText(".5");
             s.sendKey("Enter");
             expectShown(s, {7, 41, " 0.500", kYellow, kBrown});
         },
         [](DefinitionsRecord& r) { setParameterDefault(r, 6, 1, parseReal("0.5").value); }},
        {"Backspace deletes in the input line", nothing,
         [](PtySession& s) {
             s.sendKey("Right");
             s.sendText("12");
             s.sendKey("Backspace");
             s.sendText("5");
             expectShown(s, {7, 41, " 15   ", kYellow, kMagenta});
             s.sendKey("Enter");
             expectShown(s, {7, 41, "15.000", kYellow, kBrown});
         },
         [](DefinitionsRecord& r) { setParameterDefault(r, 6, 1, parseReal("15").value); }},
        {"a full line rings once and says so while it is open", nothing,
         [](PtySession& s) {
             s.sendKey("Right");
             expectShown(s, {7, 41, " 1.000", kYellow, kBrown});
             const int bells = s.bells();
             s.sendText("1.23456");
             const Shown told{24, 14, "höchstens 5 Zeichen - F4 auf dem Feld nimmt bis zu 21",
                              kBrightWhite, kRed};
             expectShown(s, told);
             expectShown(s, {7, 41, " 1.234", kYellow, kMagenta});
             EXPECT_TRUE(s.waitFor([&] { return s.bells() == bells + 1; })) << s.bells();
             s.sendKey("Enter");
             expectShown(s, {7, 41, " 1.234", kYellow, kBrown});
             EXPECT_TRUE(s.waitFor([&] { return !isShown(s, told); }));
             EXPECT_EQ(s.bells(), bells + 1);
         },
         [](DefinitionsRecord& r) { setParameterDefault(r, 6, 1, parseReal("1.234").value); }},
        {"F4 after a refusal that moved on corrects the refused field", nothing,
         [](PtySession& s) {
             s.sendKey("Right");
             s.sendText("0,5");
             s.sendKey("Down");
             expectShown(
                 s, {24, 14, "f6 A: Dezimalpunkt statt Komma, Stelle 2: 0,5", kBrightWhite, kRed});
             expectShown(s, {10, 41, " 2.500", kYellow, kBrown});  // f7 A selected
             s.sendKey("F4");
             expectCorrectionLine(s, 7, 41, " 0,5   ", 45);
             s.sendKey("Left");
             s.sendKey("Backspace");
             s.sendText(".");
             expectCorrectionLine(s, 7, 41, " 0.5   ", 44);
             s.sendKey("Enter");
             expectShown(s, {7, 41, " 0.500", kYellow, kBrown});
         },
         [](DefinitionsRecord& r) { setParameterDefault(r, 6, 1, parseReal("0.5").value); }},
        {"F4 shows every character of 155", nothing,
         [](PtySession& s) {
             s.sendKey("Left");  // f10's y origin
             s.sendKey("F4");
             expectCorrectionLine(s, 20, 75, " 155 ", 79);
             s.sendKey("Esc");
         },
         nothing},
        {"and of 0.075", nothing,
         [](PtySession& s) {
             for (int i = 0; i < 6; ++i) {
                 s.sendKey("Left");  // to f10's step of A
             }
             s.sendKey("F4");
             expectCorrectionLine(s, 20, 41, " 0.075 ", 47);
             s.sendKey("Esc");
         },
         nothing},
        {"F4 on an integer just typed negative shows it so", nothing,
         [](PtySession& s) {
             for (int i = 0; i < 7; ++i) {
                 s.sendKey("Left");  // to f10's y scale
             }
             s.sendText("-5");
             s.sendKey("Enter");
             expectShown(s, {19, 75, "  -5", kYellow, kBrown});
             s.sendKey("F4");
             expectCorrectionLine(s, 19, 75, " -5  ", 78);
             s.sendKey("Enter");
         },
         [](DefinitionsRecord& r) { setAxisSetting(r, 10, AxisSetting::yScale, 65531); }},
        // A term longer than its field leaves nothing beside the F4 line; its length byte
        // above 40 stays, as nothing of the term changed.
        {"F4 on a term of forty characters", fourtyWithLengthByte200,
         [](PtySession& s) {
             s.sendKey("Down");
             s.sendKey("F4");
             s.sendKey("Home");
             for (int i = 0; i < 4; ++i) {
                 s.sendKey("Del");
             }
             expectShown(s, {10, 2, " X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+1234 ", kYellow, kMagenta});
             EXPECT_TRUE(s.waitFor([&] { return textAt(s, 10, 40, 2) == "  "; })) << s.rowText(9);
             s.sendKey("Esc");
             expectShown(s, {10, 39, "12 2.500", kBlack, kLightGrey});
         },
         nothing},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        DefinitionsRecord record = presets();
        c.prepare(record);
        writeFileBytes(file, bytesOf(record));
        auto session = start();
        c.steps(*session);
        session->sendKey("Esc");
        answerQuestion(*session, "J");
        expectEnd(*session, 0);
        c.stored(record);
        EXPECT_EQ(fileBytes(file), bytesOf(record));
    }
}

// F3 and Shift+F3 over commits on a term, a real and an integer: each run takes back or makes
// again so many, then saves; the file holds the record as it then stood, byte for byte, and the
// message row said what came back.
TEST_F(EditorE2eTest, F3TakesBackTheCommitsAndShiftF3MakesThemAgain) {
    const Bytes original = someRecord();
    // The record after none, one, two and three of the session's commits.
    std::vector<DefinitionsRecord> records(1);
    std::copy(original.begin(), original.end(), records[0].bytes.begin());
    const std::function<void(DefinitionsRecord&)> commits[] = {
        [](DefinitionsRecord& r) { setTerm(r, 6, "X*X"_cp437); },
        [](DefinitionsRecord& r) { setParameterDefault(r, 6, 1, parseReal("2").value); },
        [](DefinitionsRecord& r) { setAxisSetting(r, 6, AxisSetting::yScale, 65531); },
    };
    for (const auto& commit : commits) {
        records.push_back(records.back());
        commit(records.back());
    }
    struct UndoCase {
        int undo;
        int redo;
        const DefinitionsRecord& saved;
        const char* told;  // after the last key
    };
    const UndoCase cases[] = {
        {0, 0, records[3], ""},
        {1, 0, records[2], "Rückgängig: f6 y-Maßstab wieder 35"},
        {2, 0, records[1], "Rückgängig: f6 A wieder 1.000"},
        {3, 0, records[0], "Rückgängig: f6 Term wieder A*SIN(B*SQR(SIN(C*X)))"},
        {4, 0, records[0], "Nichts mehr rückgängig zu machen"},
        {3, 1, records[1], "Wiederholt: f6 Term wieder X*X"},
        {3, 3, records[3], "Wiederholt: f6 y-Maßstab wieder 65531"},
        {3, 4, records[3], "Nichts zu wiederholen"},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.undo) + " back, " + std::to_string(c.redo) + " again");
        writeFileBytes(file, original);
        auto editor = start();
        editor->sendText("x*x");
        editor->sendKey("Enter");
        editor->sendKey("Right");
        editor->sendText("2");
        editor->sendKey("Enter");
        for (int i = 0; i < 5; ++i) {
            editor->sendKey("Right");
        }
        editor->sendText("-5");
        editor->sendKey("Enter");
        expectShown(*editor, {7, 75, "  -5", kYellow, kBrown});
        for (int i = 0; i < c.undo; ++i) {
            editor->sendKey("F3");
        }
        for (int i = 0; i < c.redo; ++i) {
            editor->sendKey("Shift+F3");
        }
        if (*c.told != 0) {
            expectShown(*editor, {24, 14, c.told, kBrightWhite, kBlue});
        }
        editor->sendKey("Esc");
        answerQuestion(*editor, "J");
        expectEnd(*editor, 0);
        EXPECT_EQ(fileBytes(file), bytesOf(c.saved));
    }
}

// SIGTERM sent about when J is pressed: either it came first, and the edits are kept beside the
// file with status 143, or the file is saved and the status is 0; never both, never neither.
TEST_F(EditorE2eTest, ASignalAtTheSaveEndsWithAStatusThatTellsTheTruth) {
    const Bytes original = someRecord();
    DefinitionsRecord edited;
    std::copy(original.begin(), original.end(), edited.bytes.begin());
    setTerm(edited, 6, "9"_cp437);
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        fs::remove_all(directory);
        fs::create_directory(directory);
        writeFileBytes(file, original);
        auto session = start();
        session->sendText("9");
        session->sendKey("Enter");
        session->sendKey("Esc");
        ASSERT_TRUE(session->waitForText(kQuestion));
        session->sendKey("J");
        // No wait for a state here: the runs spread the signal over the moments of the save.
        std::this_thread::sleep_for(std::chrono::microseconds(150 * run));
        session->sendSignal(SIGTERM);
        const std::optional<ExitStatus> status = session->waitForExit();
        ASSERT_TRUE(status.has_value());
        const fs::path kept = directory / "mirelvax.def.save";
        if (status->code == 0) {
            EXPECT_EQ(fileBytes(file), bytesOf(edited));
            EXPECT_FALSE(fs::exists(kept));
        } else {
            EXPECT_EQ(status->code, 128 + SIGTERM);
            EXPECT_EQ(fileBytes(file), original);
            EXPECT_EQ(fileBytes(kept), bytesOf(edited));
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()),
                  status->code == 0 ? 1 : 2);
    }
}

TEST_F(EditorE2eTest, ATerminalThatCannotPlaceTheCursorIsRefused) {
    SessionOptions options;
    options.command = {QUOLIVAR_EDITOR};
    options.term = "dumb";
    options.workingDirectory = directory.string();
    PtySession session(options);
    const std::optional<ExitStatus> status = session.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->code, 1);
    EXPECT_EQ(session.rowText(0).rfind("Terminaltyp ungeeignet: \"dumb\"", 0), 0u)
        << session.screenText();
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace quolivar::e2e
