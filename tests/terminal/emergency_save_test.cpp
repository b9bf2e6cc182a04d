// What the SIGHUP and SIGTERM handler does with the edits, called here directly.
#include "terminal/emergency_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>

#include <filesystem>
#include <functional>
#include <string>

#include "test_files.h"
#include "text/cp437.h"

namespace quolivar::testing {
namespace {

namespace fs = std::filesystem;

// Runs the handler's two steps as plain calls inside the test process and checks the files they
// leave and the text they print. The fixture gives each test its own directory and a live record
// that differs from the loaded one in a single term, so there are edits to keep. Arming comes
// first, then keeping, then reporting; the report goes to a file in the same directory, which the
// file count has to leave out. Being armed is state outside the fixture, so it is ended after each
// test.
class EmergencySaveTest : public ::testing::Test {
  protected:
    EmergencySaveTest() {
        fillDefaults(loaded);
        live = loaded;
        setTerm(live, 7, "A*X+B"_cp437);
    }
    // The destructor's body runs before the members are destroyed, so disarming happens while both
    // records still exist.
    ~EmergencySaveTest() override { disarmEmergencySave(); }

    // Arms for file, lets the handler's work run and returns its message.
    std::string keepEdits(const fs::path& file) {
        armEmergencySave(file, live, loaded);
        return handlerMessage();
    }
    // Does not arm by itself, so a test can disarm or change the state before the handler's work
    // runs.
    std::string handlerMessage() {
        return standardErrorOf(
            [] {
                keepEditsFromHandler();
                reportKeptEditsFromHandler();
            },
            directory / "stderr.txt");
    }
    std::vector<std::uint8_t> liveBytes() const { return {live.bytes.begin(), live.bytes.end()}; }
    std::ptrdiff_t filesInDirectory() const {
        // Takes off one for stderr.txt, so the count is right only after handlerMessage() has run.
        return std::distance(fs::directory_iterator(directory), fs::directory_iterator()) - 1;
    }

    TemporaryDirectory temporary{"quolivar-emergency"};
    // Initialised from the member above, as the file is from the directory; the order of these
    // declarations must stay.
    const fs::path directory = temporary.path();
    const fs::path file = directory / "mirelvax.def";
    DefinitionsRecord loaded;
    DefinitionsRecord live;
};

TEST_F(EmergencySaveTest, EditsGoToANewFileOfTheUsersAloneWhateverTheUmask) {
    // This mask would turn a mode of 0600 given at creation into 0400, so the mode checked below
    // cannot come from the creation call alone.
    const mode_t previous = umask(0277);
    const std::string message = keepEdits(file);
    // The mask belongs to the whole process, so it is put back before any check that could leave
    // the test early.
    umask(previous);
    const fs::path kept = directory / "mirelvax.def.save";
    EXPECT_EQ(fileBytes(kept), liveBytes());
    struct stat status {};
    ASSERT_EQ(stat(kept.c_str(), &status), 0);
    // 07777 drops the file type but keeps the set-user, set-group and sticky bits, so these must
    // be clear as well.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(message,
              "quolivar: Die ungespeicherten Änderungen stehen in \"" + kept.string() + "\".\n");
    // The edits go beside the definitions file; the file itself must not be created.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(EmergencySaveTest, NothingIsWrittenWithoutEditsOrOnceDisarmed) {
    // Takes back the fixture's edit, so the two records are equal although the save is armed.
    live = loaded;
    EXPECT_EQ(keepEdits(file), "");
    setTerm(live, 7, "X"_cp437);
    armEmergencySave(file, live, loaded);
    disarmEmergencySave();
    EXPECT_EQ(handlerMessage(), "");
    EXPECT_EQ(filesInDirectory(), 0);
}

TEST_F(EmergencySaveTest, TakenNamesAndPlantedLinksAreLeftAlone) {
    const fs::path victim = directory / "victim";
    writeFileBytes(victim, {1, 2, 3});
    fs::create_symlink(victim, directory / "mirelvax.def.save");
    // A link to nothing looks free to a test that follows links, and creating a file through it
    // would make "nowhere". The name must count as taken, so the copy lands on number 3.
    fs::create_symlink(directory / "nowhere", directory / "mirelvax.def.save.1");
    writeFileBytes(directory / "mirelvax.def.save.2", {4});
    const std::string message = keepEdits(file);
    EXPECT_EQ(fileBytes(directory / "mirelvax.def.save.3"), liveBytes());
    EXPECT_EQ(fileBytes(victim), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(fileBytes(directory / "mirelvax.def.save.2"), std::vector<std::uint8_t>{4});
    EXPECT_FALSE(fs::exists(directory / "nowhere"));
    EXPECT_NE(message.find("mirelvax.def.save.3\""), std::string::npos) << message;
}

TEST_F(EmergencySaveTest, WhenNothingCanBeWrittenTheMessageSaysWhy) {
    // Takes "full.save" and "full.save.1" to "full.save.99", 100 names in all, so no number is
    // left for the third case.
    for (int number = 0; number <= 99; ++number) {
        const std::string suffix = number == 0 ? "" : "." + std::to_string(number);
        writeFileBytes(directory / ("full.save" + suffix), {});
    }
    struct Case {
        fs::path file;
        std::string reason;
    };
    const Case cases[] = {
        {directory / "missing" / "mirelvax.def", "Verzeichnis nicht gefunden"},
        {directory /
             [] {
                 std::string deep;
                 // Each part has 200 bytes, below the usual limit of 255 for one name, so only the
                 // whole path is too long. With a PATH_MAX of 4096, 21 rounds give 4221 bytes.
                 while (deep.size() < PATH_MAX) {
                     deep += std::string(200, 'd') + "/";
                 }
                 return deep + "mirelvax.def";
             }(),
         "Dateiname zu lang"},
        {directory / "full", "\"" + (directory / "full.save").string() + "\" bis \"" +
                                 (directory / "full.save.99").string() + "\" gibt es schon"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keepEdits(c.file),
                  "quolivar: Die ungespeicherten Änderungen ließen sich nicht sichern: " +
                      c.reason + ".\n");
    }
    // Just the 100 files made above: the failed attempts leave nothing behind.
    EXPECT_EQ(filesInDirectory(), 100);
}

// Any file name the directory holds gets a kept copy beside it: FILE's name is cut where
// ".save" and the number would pass the limit on a name, never inside a character.
TEST_F(EmergencySaveTest, LongNamesAreCutToFitWithTheNumber) {
    // One byte and 127 characters of two bytes make 255 bytes. Characters end at odd lengths, so a
    // cut at 250 would split one and 249 is the longest whole piece.
    const std::string umlauts = [] {
        std::string text = "n";
        for (int i = 0; i < 127; ++i) {
            text += "ä";
        }
        return text;
    }();
    struct Case {
        const char* name;
        std::string fileName;
        bool saveTaken;  // FILE.save exists
        std::string kept;
    };
    // With a limit of 255 bytes, ".save" leaves 250 for the name and ".save.1" leaves 248. The
    // shorter cut applies only once the number is needed.
    const Case kCases[] = {
        {"250 bytes", std::string(250, 'n'), false, std::string(250, 'n') + ".save"},
        {"251 bytes", std::string(251, 'n'), false, std::string(250, 'n') + ".save"},
        {"255 bytes", std::string(255, 'n'), false, std::string(250, 'n') + ".save"},
        {"250 bytes, FILE.save taken", std::string(250, 'n'), true,
         std::string(248, 'n') + ".save.1"},
        {"255 bytes of two-byte characters", umlauts, false, umlauts.substr(0, 249) + ".save"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The first three cases expect the same kept name, so a copy from an earlier case would
        // push the next one to a number.
        fs::remove_all(directory);
        fs::create_directory(directory);
        if (c.saveTaken) {
            writeFileBytes(directory / (c.fileName + ".save"), {1});
        }
        const std::string message = keepEdits(directory / c.fileName);
        EXPECT_EQ(fileBytes(directory / c.kept), liveBytes());
        EXPECT_EQ(message, "quolivar: Die ungespeicherten Änderungen stehen in \"" +
                               (directory / c.kept).string() + "\".\n");
    }
}

TEST_F(EmergencySaveTest, TheMessageShowsNoControlsOfTheFileName) {
    // The name holds the terminal sequence that clears the screen. The file keeps the escape byte
    // in its name, while the message shows "?" in its place.
    const std::string message = keepEdits(directory / "a\x1b[2Jb");
    EXPECT_TRUE(fs::exists(directory / "a\x1b[2Jb.save"));
    EXPECT_NE(message.find("a?[2Jb.save\""), std::string::npos) << message;
}

}  // namespace
}  // namespace quolivar::testing
