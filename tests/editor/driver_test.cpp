#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "editor/driver.h"
#include "editor/input_line.h"
#include "editor_harness.h"
#include "file_kinds.h"
#include "form_colours.h"
#include "numbers/real48.h"
#include "record/definitions_file.h"
#include "system/system_error_text.h"
#include "test_files.h"
#include "text/blanks.h"
#include "text/cp437.h"
#include "text/printable_text.h"

namespace quolivar::testing {
namespace {

namespace fs = std::filesystem;

class DriverTest : public ::testing::Test {
  protected:
    // A whole record unlike the presets, with every byte the editor never reads set.
    std::vector<std::uint8_t> someRecordBytes() {
        std::vector<std::uint8_t> bytes(kRecordSize);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Neighbouring bytes differ, and the pattern repeats only after 256 bytes: byte 36 is
            // 255, byte 37 is 262 - 256 = 6. A byte moved or cleared by a save therefore shows.
            bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
        }
        DefinitionsRecord record;
        std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
        // The bytes returned are those after the filling, not the bare pattern, as the tests
        // compare files and loaded records with them exactly.
        fillDefaults(record);
        return {record.bytes.begin(), record.bytes.end()};
    }
    int run() {
        const int status = runEditor(editor.console, file);
        // A key left over would mean that the editor ended before the point the test was written
        // for.
        EXPECT_TRUE(editor.keyboard.finished());
        return status;
    }
    // Throws when the editor waited less often than the test expects, instead of reading past the
    // end.
    const TextScreen& atWait(std::size_t n) const { return editor.keyboard.screensAtWaits.at(n); }

    Cp437Text messageAt(std::size_t wait) const { return textAt(atWait(wait), 14, 24, 65); }
    static Cp437Text padded(Cp437Text text) {
        text.resize(65, ' ');
        return text;
    }

    // The order of these members matters: the directory's path comes from the temporary directory,
    // and the file's path from the directory. The file's path is not const because some tests
    // point it elsewhere.
    TemporaryDirectory temporary{"quolivar-driver"};
    const fs::path directory = temporary.path();
    fs::path file = directory / kDefinitionsFileName;
    InMemoryEditor editor;
};

TEST_F(DriverTest, WithoutAFileTheDefaultsAreShownAndJCreatesTheRecord) {
    editor.keyboard.press({kKeyEsc, 'J'});
    EXPECT_EQ(run(), 0);

    EXPECT_EQ(editor.display.bells, 20);
    const TextScreen& form = atWait(0);
    EXPECT_EQ(textAt(form, 14, 3, 54),
              "Q U O L I V A R  - Editor für die Download- Funktionen"_cp437);
    EXPECT_TRUE(paintedAs(form, 14, 3, 54, kBlueOnCyan));
    EXPECT_EQ(textAt(form, 26, 25, 32), "Cursortasten:Auswahl, <ESC>:Ende"_cp437);
    EXPECT_EQ(textAt(form, 3, 7, 22), "A*SIN(B*SQR(SIN(C*X)))"_cp437);
    EXPECT_EQ(textAt(form, 3, 19, 27), "A*SIN(B*(X+C))*EXP(D*(X+C))"_cp437);
    EXPECT_EQ(textAt(form, 62, 19, 6), "-0.400"_cp437);
    EXPECT_EQ(textAt(form, 26, 22, 22), "Funktionsterm eingeben"_cp437);
    EXPECT_TRUE(paintedAs(form, 2, 7, 37, kYellowOnBrown));  // f6 field 1 selected
    EXPECT_EQ(form.cursorShape, cursorHidden);
    EXPECT_EQ(attributeAt(form, 1, 1), kYellowOnCyan);  // cleared in cyan

    const TextScreen& question = atWait(1);
    EXPECT_EQ(textAt(question, 24, 23, 34), "Alles  in Ordnung  zum  Speichern?"_cp437);
    EXPECT_EQ(textAt(question, 24, 24, 34), "<J>   Speichern,  <N> Weitermachen"_cp437);
    EXPECT_EQ(textAt(question, 24, 25, 34), "<ESC> Verwerfen, ohne zu Speichern"_cp437);
    EXPECT_TRUE(paintedAs(question, 24, 23, 34, kYellowOnCyan));
    // No field highlighted behind it.
    EXPECT_TRUE(paintedAs(question, 2, 7, 37, kBlackOnLightGrey));
    EXPECT_EQ(tonesOf(editor.speaker), tonesOfEffects({1, 1, 1}));

    const DefinitionsRecord presets = presetRecord();
    EXPECT_EQ(fileBytes(file),
              std::vector<std::uint8_t>(presets.bytes.begin(), presets.bytes.end()));
    // The screen is left blank, light grey on black, with the underline cursor.
    EXPECT_TRUE(paintedAs(editor.display.shown, 1, 1, 80, kLightGreyOnBlack));
    EXPECT_TRUE(paintedAs(editor.display.shown, 1, 25, 80, kLightGreyOnBlack));
    EXPECT_EQ(textAt(editor.display.shown, 1, 7, 80), Cp437Text(80, ' '));
    EXPECT_EQ(editor.display.shown.cursorShape, cursorUnderline);
}

TEST_F(DriverTest, EditsAreSavedWithSmallJAndEveryOtherByteStays) {
    const std::vector<std::uint8_t> original = someRecordBytes();
    writeFileBytes(file, original);
    // Down goes from f6 to f7, and seven times Right from field 1 to field 8, the first step
    // width.
    editor.keyboard.press(
        {kKeyDown, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight});
    editor.keyboard.type("0.5");
    editor.keyboard.press({kKeyEnter, kKeyEsc, 'j'});
    EXPECT_EQ(run(), 0);

    // The bells belong to a start without a usable file; here a record was loaded.
    EXPECT_EQ(editor.display.bells, 0);
    // The expected record is the original with one value set, so the comparison covers every other
    // byte of the file too. parseReal gives the same six bytes for "0.5" as the typed entry has
    // to.
    DefinitionsRecord expected;
    std::copy(original.begin(), original.end(), expected.bytes.begin());
    setStepWidth(expected, 7, 1, parseReal("0.5").value);
    EXPECT_EQ(fileBytes(file),
              std::vector<std::uint8_t>(expected.bytes.begin(), expected.bytes.end()));
}

TEST_F(DriverTest, EscAtTheQuestionLeavesTheFileByteForByte) {
    const std::vector<std::uint8_t> original = someRecordBytes();
    writeFileBytes(file, original);
    // A committed change comes first, since without one even a save would leave the same bytes.
    // The first Esc brings the question, the second answers it.
    editor.keyboard.type("X");
    editor.keyboard.press({kKeyEnter, kKeyEsc, kKeyEsc});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(fileBytes(file), original);
}

TEST_F(DriverTest, AnyOtherAnswerRedrawsTheFormWithTheEditsKept) {
    for (KeyCode answer : {KeyCode{'N'}, kKeyEnter, KeyCode{' '}, kKeyRight, KeyCode{201}}) {
        InMemoryEditor fresh;
        fresh.keyboard.press({kKeyRight});
        fresh.keyboard.type("2.5");
        fresh.keyboard.press({kKeyDown, kKeyEsc, answer, kKeyEsc, kKeyEsc});
        EXPECT_EQ(runEditor(fresh.console, file), 0);

        // Waits: Right, "2.5", Down, Esc and the answer; then the new cycle's first key.
        const TextScreen& again = fresh.keyboard.screensAtWaits.at(7);
        EXPECT_EQ(textAt(again, 41, 7, 6), " 2.500"_cp437) << int(answer);
        // Back on f6 field 1.
        EXPECT_TRUE(paintedAs(again, 2, 7, 37, kYellowOnBrown)) << int(answer);
        EXPECT_EQ(textAt(again, 24, 23, 34).find("Alles"_cp437), Cp437Text::npos) << int(answer);
        EXPECT_EQ(tonesOf(fresh.speaker), tonesOfEffects({1, 1, 1, 1, 1, 1})) << int(answer);
        EXPECT_FALSE(fs::exists(file));
    }
}

// The commits stay to be taken back across the save question, and J saves the record as it
// then stands.
TEST_F(DriverTest, F3TakesBackACommitOfAnEarlierScreenCycle) {
    editor.keyboard.press({kKeyRight});
    editor.keyboard.type("2.5");
    editor.keyboard.press({kKeyDown});
    editor.keyboard.type("7");
    editor.keyboard.press({kKeyEnter, kKeyEsc, 'N', 203, kKeyEsc, 'J'});
    EXPECT_EQ(run(), 0);

    DefinitionsRecord expected = presetRecord();
    setParameterDefault(expected, 6, 1, parseReal("2.5").value);
    EXPECT_EQ(fileBytes(file),
              std::vector<std::uint8_t>(expected.bytes.begin(), expected.bytes.end()));
    EXPECT_EQ(messageAt(10), padded(Cp437Text("Rückgängig: f7 A wieder 2.500"_cp437)));
}

TEST_F(DriverTest, AFailedSaveIsReportedAndLosesNothing) {
    file = directory / "missing" / kDefinitionsFileName;
    editor.keyboard.press({kKeyRight});
    editor.keyboard.type("2.5");
    editor.keyboard.press({kKeyEnter, kKeyEsc, 'J', 'x', kKeyEsc, kKeyEsc});
    EXPECT_EQ(run(), 0);

    const TextScreen& report = atWait(7);
    EXPECT_EQ(textAt(report, 24, 23, 34), "Speichern fehlgeschlagen:         "_cp437);
    EXPECT_EQ(textAt(report, 24, 24, 34),
              systemErrorText(ENOENT, Access::write) + Cp437Text(8, ' '));
    EXPECT_TRUE(paintedAs(report, 24, 23, 34, kYellowOnCyan));
    EXPECT_TRUE(paintedAs(report, 24, 25, 34, kYellowOnCyan));
    std::vector<Tone> expected = tonesOfEffects({1, 1, 1, 5, 6, 6, 6, 5, 6, 6, 6, 1, 1, 1});
    EXPECT_EQ(tonesOf(editor.speaker), expected);
    // The next cycle shows the edit, and nothing was written.
    EXPECT_EQ(textAt(atWait(8), 41, 7, 6), " 2.500"_cp437);
    EXPECT_FALSE(fs::exists(directory / "missing"));
}

// What keeps the edits on a hang-up sees the record the form changes beside the record as
// loaded, until the question is answered for good.
TEST_F(DriverTest, TheRecordWatchSeesTheEditsUntilTheEnd) {
    writeFileBytes(file, someRecordBytes());
    editor.keyboard.press({kKeyRight});
    editor.keyboard.type("2.5");
    // The 'x' leads back to the form, so the watch has to last through a whole cycle and not end
    // at the first question.
    editor.keyboard.press({kKeyEnter, kKeyEsc, 'x', kKeyEsc, kKeyEsc});
    // Points to the record the running editor changes, whereas the loaded one is copied. The
    // pointer is used only inside the watch's second callback, while the run is still going on.
    const DefinitionsRecord* live = nullptr;
    DefinitionsRecord loadedAtBegin;
    bool differedAtEnd = false;
    const RecordWatch watch{[&](const DefinitionsRecord& changed, const DefinitionsRecord& loaded) {
                                live = &changed;
                                loadedAtBegin = loaded;
                                // Nothing has been typed when the watch begins, so both records
                                // are still equal.
                                EXPECT_EQ(changed, loaded);
                            },
                            [&] {
                                // In a lambda a failed ASSERT only leaves the lambda; here that
                                // keeps the null pointer from being read below.
                                ASSERT_NE(live, nullptr);
                                // The last Esc discards the edits for the file, yet the live
                                // record still holds 2.5 at this point.
                                differedAtEnd = !(*live == loadedAtBegin);
                            }};
    EXPECT_EQ(runEditor(editor.console, file, watch), 0);
    EXPECT_TRUE(differedAtEnd);
    const std::vector<std::uint8_t> original = someRecordBytes();
    EXPECT_TRUE(std::equal(original.begin(), original.end(), loadedAtBegin.bytes.begin()));
}

// A term's length byte above 40 cannot come from this editor: the form shows 40 characters,
// and the record as loaded (which a hang-up keeps) and a save hold the length 40.
// A length byte above 40 is read as 40, and a save keeps it where nothing of that term
// changed, as quolivar-def set does: moving through the field, Enter on it, F4 and Enter.
TEST_F(DriverTest, ATermLengthAboveFortyIsReadAsFortyAndKeptUntilTheTermChanges) {
    struct LengthCase {
        std::vector<KeyCode> keys;  // before Esc and J
        std::uint8_t saved;         // f7's length byte in the file
    };
    const LengthCase cases[] = {
        {{}, 200},
        {{kKeyDown, kKeyEnter, kKeyRight, kKeyLeft}, 200},
        {{kKeyDown, kKeyF4, kKeyEnter}, 200},
        {{kKeyDown, 'x', kKeyEnter}, 1},
    };
    std::vector<std::uint8_t> bytes = someRecordBytes();
    bytes[41] = 200;  // f7's
    for (const LengthCase& c : cases) {
        InMemoryEditor fresh;
        writeFileBytes(file, bytes);
        for (KeyCode key : c.keys) {
            fresh.keyboard.press({key});
        }
        fresh.keyboard.press({kKeyEsc, 'J'});
        DefinitionsRecord loadedAtBegin;
        const RecordWatch watch{[&](const DefinitionsRecord&, const DefinitionsRecord& loaded) {
                                    loadedAtBegin = loaded;
                                },
                                {}};
        EXPECT_EQ(runEditor(fresh.console, file, watch), 0);

        // Its 39th and 40th characters lie under field 2.
        EXPECT_EQ(textAt(fresh.keyboard.screensAtWaits.at(0), 3, 10, 38),
                  cp437FromBytes(std::span(bytes).subspan(42, 38)));
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), loadedAtBegin.bytes.begin()));
        const std::vector<std::uint8_t> saved = fileBytes(file);
        EXPECT_EQ(saved[41], c.saved) << c.keys.size();
        EXPECT_TRUE(std::equal(saved.begin() + 82, saved.end(), bytes.begin() + 82));
    }
}

// A signal handler may write an object of this type; volatile makes the test read it anew after
// each raise.
volatile std::sig_atomic_t terminationsSeen = 0;
void countTermination(int) {
    // Written out because ++ on a volatile object is deprecated in C++20.
    terminationsSeen = terminationsSeen + 1;
}

// A display that lets the test act when a screen is shown.
struct WatchedDisplay : RecordingDisplay {
    // Records first and then calls onShow, which has to be set before the run, since an empty
    // std::function throws when called.
    void show(const TextScreen& screen) override {
        RecordingDisplay::show(screen);
        onShow(screen);
    }
    std::function<void(const TextScreen&)> onShow;
};

// Once the file is saved, a signal that would end the program is dropped, so that the status
// 0 tells the truth; after a failed save the signals act as before.
TEST_F(DriverTest, OnlyASuccessfulSaveOutlastsASignal) {
    struct sigaction counting {};
    counting.sa_handler = countTermination;
    sigemptyset(&counting.sa_mask);
    sigaction(SIGTERM, &counting, nullptr);
    file = directory / "created later" / kDefinitionsFileName;
    WatchedDisplay display;
    Console console{{}, true, display, editor.keyboard, editor.speaker};
    int seenAfterFailure = -1;
    display.onShow = [&](const TextScreen& screen) {
        if (seenAfterFailure < 0 &&
            textAt(screen, 24, 23, 25) == "Speichern fehlgeschlagen:"_cp437) {
            raise(SIGTERM);
            seenAfterFailure = terminationsSeen;
            fs::create_directory(file.parent_path());
        }
    };
    int seenAfterSave = -1;
    const RecordWatch watch{[](const DefinitionsRecord&, const DefinitionsRecord&) {},
                            [&] {
                                raise(SIGTERM);
                                seenAfterSave = terminationsSeen;
                            }};
    editor.keyboard.press({kKeyEsc, 'J', 'x', kKeyEsc, 'J'});
    EXPECT_EQ(runEditor(console, file, watch), 0);
    EXPECT_EQ(seenAfterFailure, 1);
    EXPECT_EQ(seenAfterSave, 1);
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(DriverTest, TheFirstFormTellsWhatBecameOfTheFile) {
    struct StartCase {
        const char* name;
        std::function<void()> prepare;
        Cp437View message;  // empty: none
        int bells;
        TextAttribute colours;  // of the message: a failure's or a notice's
    };
    const StartCase cases[] = {
        {"missing", [] {}, "Datei nicht gefunden - Vorgaben gezeigt"_cp437, 20, kBrightWhiteOnBlue},
        {"short", [&] { writeFileBytes(file, std::vector<std::uint8_t>(100, 1)); },
         "Datei zu kurz (100 von 885 Bytes) - Vorgaben gezeigt"_cp437, 20, kBrightWhiteOnRed},
        {"empty", [&] { writeFileBytes(file, {}); },
         "Datei zu kurz (0 von 885 Bytes) - Vorgaben gezeigt"_cp437, 20, kBrightWhiteOnRed},
        {"a directory", [&] { fs::create_directory(file); },
         "Datei nicht lesbar: Name gehört einem Verzeichnis - Vorgaben"_cp437, 20,
         kBrightWhiteOnRed},
        {"a FIFO", [&] { ::mkfifo(file.c_str(), 0600); },
         "Datei nicht lesbar: keine gewöhnliche Datei (FIFO) - Vorgaben"_cp437, 20,
         kBrightWhiteOnRed},
        {"loaded", [&] { writeFileBytes(file, someRecordBytes()); }, ""_cp437, 0, kYellowOnCyan},
        {"longer",
         [&] {
             std::vector<std::uint8_t> bytes = someRecordBytes();
             bytes.push_back(7);
             writeFileBytes(file, bytes);
         },
         "Datei länger als 885 Bytes - J speichert nur die ersten 885"_cp437, 0,
         kBrightWhiteOnBlue},
    };
    for (const StartCase& c : cases) {
        fs::remove(file);
        c.prepare();
        InMemoryEditor fresh;
        fresh.keyboard.press({kKeyEsc, kKeyEsc});
        EXPECT_EQ(runEditor(fresh.console, file), 0);

        EXPECT_EQ(fresh.display.bells, c.bells) << c.name;
        const std::vector<TextScreen>& waits = fresh.keyboard.screensAtWaits;
        EXPECT_EQ(textAt(waits.at(0), 14, 24, 65), padded(Cp437Text(c.message))) << c.name;
        EXPECT_TRUE(paintedAs(waits.at(0), 14, 24, 65, c.colours)) << c.name;
        // Gone with the first key: beside the save question's middle line the row is blank.
        EXPECT_EQ(textAt(waits.at(1), 14, 24, 10) + textAt(waits.at(1), 58, 24, 21),
                  Cp437Text(31, ' '))
            << c.name;
    }
}

// Runs the editor on a file named relative to the test's directory, as a user names it in
// a shell there.
class StartNoticesTest : public DriverTest {
  protected:
    // The working directory belongs to the whole process, so it is remembered here and put back in
    // TearDown, before the fixture's temporary directory goes away.
    void SetUp() override {
        before_ = fs::current_path();
        fs::current_path(directory);
    }
    void TearDown() override { fs::current_path(before_); }

    // The message row at each of the first waits, blanks at the end taken off.
    std::vector<std::string> messagesOnStart(const fs::path& named, std::size_t waits,
                                             FileGiven given = FileGiven::no) {
        InMemoryEditor fresh;
        for (std::size_t key = 0; key < waits; ++key) {
            fresh.keyboard.press({kKeyRight});
        }
        fresh.keyboard.press({kKeyEsc, kKeyEsc});
        EXPECT_EQ(runEditor(fresh.console, named, {}, given), 0);
        // The names are ASCII: the same bytes in code page 437 and in UTF-8.
        std::vector<std::string> messages;
        for (std::size_t wait = 0; wait < waits; ++wait) {
            const Cp437Text row = textAt(fresh.keyboard.screensAtWaits.at(wait), 14, 24, 65);
            messages.push_back(utf8FromCp437(withoutTrailingBlanks(row)));
        }
        return messages;
    }
    // Makes the file's last change the given number of hours ago.
    static void aged(const fs::path& path, int hours) {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hours));
    }

  private:
    fs::path before_;
};

TEST_F(StartNoticesTest, TheFirstFormsNoticesComeOneAKey) {
    const std::string compare = "Ansehen: quolivar-def diff ";
    const std::string take = "Übernehmen: cp ";
    const std::string newer = "Neuer als die Datei und nicht geladen: ";
    struct NoticeCase {
        const char* name;
        fs::path file;
        std::function<void()> prepare;
        std::vector<std::string> messages;  // at the first waits; blank at the rest
    };
    const NoticeCase cases[] = {
        {"a left-over save beside no file",
         "mirelvax.def",
         [] { writeFileBytes("mirelvax.def.save", {1}); },
         {"Datei nicht gefunden - Vorgaben gezeigt", newer + "mirelvax.def.save",
          compare + "mirelvax.def mirelvax.def.save", take + "mirelvax.def.save mirelvax.def", ""}},
        {"the file newer than its saves",
         "mirelvax.def",
         [&] {
             writeFileBytes("mirelvax.def.save", {1});
             writeFileBytes("mirelvax.def.save.1", {1});
             aged("mirelvax.def.save", 2);
             aged("mirelvax.def.save.1", 2);
             writeFileBytes("mirelvax.def", someRecordBytes());
         },
         {""}},
        {"the newest of the newer saves",
         "mirelvax.def",
         [&] {
             writeFileBytes("mirelvax.def", someRecordBytes());
             aged("mirelvax.def", 5);
             for (int number : {2, 7, 99}) {
                 const std::string name = "mirelvax.def.save." + std::to_string(number);
                 writeFileBytes(name, {1});
                 aged(name, number == 7 ? 1 : 3);
             }
             writeFileBytes("mirelvax.def.save", {1});
             aged("mirelvax.def.save", 9);
         },
         {newer + "mirelvax.def.save.7", compare + "mirelvax.def mirelvax.def.save.7",
          take + "mirelvax.def.save.7 mirelvax.def", ""}},
        {"a file of two names with a save",
         "mirelvax.def",
         [&] {
             writeFileBytes("mirelvax.def", someRecordBytes());
             fs::create_hard_link("mirelvax.def", "zweiter Name.def");
             aged("mirelvax.def", 1);
             writeFileBytes("mirelvax.def.save", {1});
         },
         {"Datei hat 2 harte Links: J ersetzt sie nur unter diesem Namen",
          newer + "mirelvax.def.save", compare + "mirelvax.def mirelvax.def.save",
          take + "mirelvax.def.save mirelvax.def", ""}},
        // A save into the file itself that was cut short left the file's old bytes.
        {"the old bytes of a save cut short",
         "mirelvax.def",
         [&] {
             writeFileBytes("mirelvax.def", someRecordBytes());
             writeFileBytes("mirelvax.def.vorher", someRecordBytes());
         },
         {"Vom abgebrochenen Speichern übrig: mirelvax.def.vorher",
          compare + "mirelvax.def mirelvax.def.vorher", ""}},
        // The names as the user gave them: with their path, quoted for a shell, and one that
        // begins with "-" behind "./".
        {"a file in a folder",
         "plot/second.def",
         [&] {
             fs::create_directory("plot");
             writeFileBytes("plot/second.def", someRecordBytes());
             aged("plot/second.def", 1);
             writeFileBytes("plot/second.def.save", {1});
         },
         {newer + "plot/second.def.save", compare + "plot/second.def plot/second.def.save",
          take + "plot/second.def.save plot/second.def", ""}},
        {"a name with a quote",
         "it's.def",
         [&] {
             writeFileBytes("it's.def", someRecordBytes());
             aged("it's.def", 1);
             writeFileBytes("it's.def.save", {1});
         },
         {newer + "it's.def.save", compare + "'it'\\''s.def' 'it'\\''s.def.save'",
          take + "'it'\\''s.def.save' 'it'\\''s.def'", ""}},
        {"a name like an option",
         "-m.def",
         [&] {
             writeFileBytes("-m.def", someRecordBytes());
             aged("-m.def", 1);
             writeFileBytes("-m.def.save", {1});
         },
         {newer + "-m.def.save", compare + "./-m.def ./-m.def.save",
          take + "./-m.def.save ./-m.def", ""}},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
            fs::remove_all(entry.path());
        }
        c.prepare();
        EXPECT_EQ(messagesOnStart(c.file, c.messages.size()), c.messages);
    }
}

// Whether it is a message as long as the row that begins and ends so, cut in the middle.
void expectCutInTheMiddle(const std::string& message, const std::string& start,
                          const std::string& end) {
    EXPECT_EQ(utf8CharacterCount(message), 65u) << message;
    EXPECT_TRUE(message.starts_with(start)) << message;
    EXPECT_TRUE(message.ends_with(end)) << message;
    EXPECT_NE(message.find("..."), std::string::npos) << message;
}

// Too long for the row: the command alone, cut in the middle where even that does not fit (F1
// has it in a wider row).
TEST_F(StartNoticesTest, NamesTooLongForTheRowAreCutInTheMiddle) {
    const std::string longName(60, 'n');
    writeFileBytes(longName, someRecordBytes());
    aged(longName, 1);
    writeFileBytes(longName + ".save.3", {1});
    const std::vector<std::string> messages = messagesOnStart(longName, 4);
    expectCutInTheMiddle(messages[0], "Neuer als die Datei und nicht geladen: nnn", "n.save.3");
    expectCutInTheMiddle(messages[1], "quolivar-def diff n", "n.save.3");
    expectCutInTheMiddle(messages[2], "cp nnn", "nnnn");
    EXPECT_EQ(messages[3], "");
}

// A file named on the command line is named at the start, with what became of it.
TEST_F(StartNoticesTest, AFileNamedOnTheCommandLineIsNamedAtTheStart) {
    fs::create_directory("plot");
    EXPECT_EQ(
        messagesOnStart("plot/second.def", 2, FileGiven::yes),
        (std::vector<std::string>{"Datei plot/second.def nicht gefunden - Vorgaben gezeigt", ""}));
    writeFileBytes("plot/second.def", someRecordBytes());
    EXPECT_EQ(messagesOnStart("plot/second.def", 2, FileGiven::yes),
              (std::vector<std::string>{"Datei plot/second.def geladen", ""}));
    aged("plot/second.def", 1);
    writeFileBytes("plot/second.def.save", {1});
    EXPECT_EQ(messagesOnStart("plot/second.def", 3, FileGiven::yes),
              (std::vector<std::string>{"Datei plot/second.def geladen",
                                        "Neuer als die Datei und nicht geladen: "
                                        "plot/second.def.save",
                                        "Ansehen: quolivar-def diff plot/second.def "
                                        "plot/second.def.save"}));
    const std::string deep = std::string(70, 'd') + "/second.def";
    fs::create_directory(std::string(70, 'd'));
    expectCutInTheMiddle(messagesOnStart(deep, 1, FileGiven::yes).at(0), "Datei ddd",
                         "d/second.def nicht gefunden - Vorgaben gezeigt");
}

TEST_F(DriverTest, AFileChangedMeanwhileIsReplacedOnlyWhenTheUserSaysSo) {
    const std::vector<std::uint8_t> theirs(kRecordSize, 0x42);
    for (KeyCode answer : {KeyCode{'N'}, kKeyEsc, KeyCode{'j'}}) {
        writeFileBytes(file, someRecordBytes());
        InMemoryEditor fresh;
        fresh.keyboard.type("7");
        fresh.keyboard.press({kKeyEnter, kKeyEsc, 'J', answer});
        // Waits: "7", Enter, Esc, J; someone writes the file while the question stands.
        fresh.keyboard.actionsAtWaits[3] = [&] { writeFileBytes(file, theirs); };
        const bool saves = answer == 'j';
        if (!saves) {
            fresh.keyboard.press({kKeyEsc, kKeyEsc});
        }
        EXPECT_EQ(runEditor(fresh.console, file), 0);
        EXPECT_TRUE(fresh.keyboard.finished());

        const TextScreen& question = fresh.keyboard.screensAtWaits.at(4);
        EXPECT_EQ(textAt(question, 24, 23, 34), "Dateiinhalt inzwischen geändert - "_cp437);
        EXPECT_EQ(textAt(question, 24, 24, 34),
                  "trotzdem speichern? (J/N)"_cp437 + Cp437Text(9, ' '));
        EXPECT_EQ(textAt(question, 24, 25, 34), Cp437Text(34, ' '));
        EXPECT_TRUE(paintedAs(question, 24, 23, 34, kYellowOnCyan));
        if (saves) {
            DefinitionsRecord expected;
            const std::vector<std::uint8_t> original = someRecordBytes();
            std::copy(original.begin(), original.end(), expected.bytes.begin());
            setTerm(expected, 6, "7"_cp437);
            EXPECT_EQ(fileBytes(file),
                      std::vector<std::uint8_t>(expected.bytes.begin(), expected.bytes.end()));
        } else {
            // Back on the form with the edit; theirs is kept.
            EXPECT_EQ(textAt(fresh.keyboard.screensAtWaits.at(5), 2, 7, 3), " 7 "_cp437)
                << int(answer);
            EXPECT_EQ(fileBytes(file), theirs) << int(answer);
        }
    }
}

TEST_F(DriverTest, AFileMissingAtTheStartThatExistsNowCountsAsChanged) {
    editor.keyboard.press({kKeyEsc, 'J', 'J'});
    editor.keyboard.actionsAtWaits[1] = [&] { writeFileBytes(file, {1, 2, 3}); };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(textAt(atWait(2), 24, 23, 31), "Dateiinhalt inzwischen geändert"_cp437);
    EXPECT_EQ(fileBytes(file).size(), kRecordSize);
}

// J looks at the file again: one that cannot be read now is refused with today's reason, one
// that can be read now, whatever it was at the start, counts as changed.
TEST_F(DriverTest, AtJTheFileIsLookedAtAgain) {
    struct AgainCase {
        const char* name;
        std::function<void()> atStart;
        std::function<void()> meanwhile;
        Cp437View reported;  // the report's reason, or else the changed-file question
    };
    const AgainCase cases[] = {
        {"a FIFO still", [&] { makeFifo(file); }, [] {}, "keine gewöhnliche Datei (FIFO)"_cp437},
        {"a FIFO, then a directory", [&] { makeFifo(file); },
         [&] {
             fs::remove(file);
             fs::create_directory(file);
         },
         "Name gehört einem Verzeichnis"_cp437},
        {"a FIFO, then a record", [&] { makeFifo(file); },
         [&] {
             fs::remove(file);
             writeFileBytes(file, someRecordBytes());
         },
         "Dateiinhalt inzwischen geändert"_cp437},
        {"a record, then a FIFO", [&] { writeFileBytes(file, someRecordBytes()); },
         [&] {
             fs::remove(file);
             makeFifo(file);
         },
         "keine gewöhnliche Datei (FIFO)"_cp437},
    };
    for (const AgainCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        c.atStart();
        InMemoryEditor fresh;
        // Waits: Esc, the question; the file changes while it stands; J, and then a key
        // after the report or N at the changed-file question; Esc, Esc.
        fresh.keyboard.press({kKeyEsc, 'J', 'N', kKeyEsc, kKeyEsc});
        fresh.keyboard.actionsAtWaits[1] = c.meanwhile;
        EXPECT_EQ(runEditor(fresh.console, file), 0);
        EXPECT_TRUE(fresh.keyboard.finished());

        const TextScreen& afterJ = fresh.keyboard.screensAtWaits.at(2);
        const bool question = c.reported.starts_with("Datei"_cp437);
        EXPECT_EQ(textAt(afterJ, 24, question ? 23 : 24, int(c.reported.size())), c.reported);
        EXPECT_EQ(fs::status(file).type() == fs::file_type::regular, question);
    }
}

TEST_F(DriverTest, TwoEditorsOnOneFileNoLongerDropTheFirstOnesEditsUnasked) {
    writeFileBytes(file, someRecordBytes());
    // The first editor changes f6's term and waits at its save question ...
    editor.keyboard.type("7");
    editor.keyboard.press({kKeyEnter, kKeyEsc, 'J', 'N', kKeyEsc, kKeyEsc});
    // ... while a second one, started on the same file, changes f7's and saves.
    editor.keyboard.actionsAtWaits[3] = [&] {
        InMemoryEditor second;
        second.keyboard.press({kKeyDown});
        second.keyboard.type("8");
        second.keyboard.press({kKeyEnter, kKeyEsc, 'J'});
        EXPECT_EQ(runEditor(second.console, file), 0);
    };
    EXPECT_EQ(run(), 0);

    EXPECT_EQ(textAt(atWait(4), 24, 23, 31), "Dateiinhalt inzwischen geändert"_cp437);
    DefinitionsRecord onDisk;
    const std::vector<std::uint8_t> bytes = fileBytes(file);
    ASSERT_EQ(bytes.size(), kRecordSize);
    std::copy(bytes.begin(), bytes.end(), onDisk.bytes.begin());
    EXPECT_EQ(term(onDisk, 7), "8"_cp437);
    EXPECT_NE(term(onDisk, 6), "7"_cp437);
}

// A name made a link to another file since the load: the question says where it leads, and the
// save writes there only once the user has answered that question.
TEST_F(DriverTest, ALinkThatAppearedIsWrittenThroughOnlyWhenTheQuestionNamedIt) {
    const fs::path victim = directory / "victim";
    const std::vector<std::uint8_t> theirs(kRecordSize, 0x42);
    const auto becomeALink = [&] {
        writeFileBytes(victim, theirs);
        fs::remove(file);
        fs::create_symlink("victim", file);
    };
    struct LinkCase {
        const char* name;
        bool contentFirst;  // the content changes first; the link comes while its question stands
        KeyCode answer;     // to the question that names the link
    };
    const LinkCase cases[] = {
        {"answered N", false, 'N'},
        {"answered J", false, 'J'},
        {"J to the content's question, when a link came meanwhile", true, 'N'},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        fs::remove(victim);
        writeFileBytes(file, someRecordBytes());
        InMemoryEditor fresh;
        // Waits: Esc, the save question; then the question about the content, if any, then
        // the one about the link.
        fresh.keyboard.press({kKeyEsc, 'J'});
        if (c.contentFirst) {
            fresh.keyboard.actionsAtWaits[1] = [&] { writeFileBytes(file, theirs); };
            fresh.keyboard.actionsAtWaits[2] = becomeALink;
            fresh.keyboard.press({'J'});
        } else {
            fresh.keyboard.actionsAtWaits[1] = becomeALink;
        }
        fresh.keyboard.press({c.answer});
        const bool saves = c.answer == 'J';
        if (!saves) {
            fresh.keyboard.press({kKeyEsc, kKeyEsc});
        }
        EXPECT_EQ(runEditor(fresh.console, file), 0);
        EXPECT_TRUE(fresh.keyboard.finished());

        const TextScreen& question = fresh.keyboard.screensAtWaits.at(c.contentFirst ? 3 : 2);
        EXPECT_EQ(textAt(question, 24, 23, 34),
                  padded(Cp437Text("Datei ist jetzt Verweis auf"_cp437)).substr(0, 34));
        EXPECT_EQ(textAt(question, 24, 24, 34),
                  padded(printableOnScreen(victim.string())).substr(0, 34));
        EXPECT_EQ(textAt(question, 24, 25, 34),
                  padded(Cp437Text("dorthin speichern? (J/N)"_cp437)).substr(0, 34));
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_EQ(fileBytes(victim) == theirs, !saves);
    }
}

// The editor's J while another writer (quolivar-def set, say) holds the file's lock: J waits
// for that save, then finds the file changed and asks; nothing of the other's is lost unasked.
TEST_F(DriverTest, JWaitsForAnotherWritersSaveAndThenAsks) {
    writeFileBytes(file, someRecordBytes());
    const std::vector<std::uint8_t> theirs(kRecordSize, 0x42);
    std::promise<void> locked;
    std::thread other;
    editor.keyboard.type("7");
    editor.keyboard.press({kKeyEnter, kKeyEsc, 'J', 'N', kKeyEsc, kKeyEsc});
    // While the save question stands, the other writer takes the lock and saves a moment later.
    editor.keyboard.actionsAtWaits[3] = [&] {
        other = std::thread([&] {
            const Result<FileLock> lock = lockDefinitions(file);
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            DefinitionsRecord record;
            std::copy(theirs.begin(), theirs.end(), record.bytes.begin());
            EXPECT_TRUE(lock.ok() && saveDefinitions(file, record).ok());
        });
        locked.get_future().wait();
    };
    EXPECT_EQ(run(), 0);
    other.join();
    EXPECT_EQ(textAt(atWait(4), 24, 23, 31), "Dateiinhalt inzwischen geändert"_cp437);
    EXPECT_EQ(fileBytes(file), theirs);
}

}  // namespace
}  // namespace quolivar::testing
