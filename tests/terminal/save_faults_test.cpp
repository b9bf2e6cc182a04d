// Every system call of a save failing as disks and kernels make them fail: the rename route and
// the route in place of the atomic replace, and the hang-up's emergency save. Each leaves the
// file as it was or whole with the new bytes, nothing stray beside it, and says why in German;
// a call that a signal cut short is made again.
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "failing_calls.h"
#include "file_kinds.h"
#include "record/definitions_record.h"
#include "system/atomic_replace.h"
#include "system/system_error_text.h"
#include "terminal/emergency_save.h"
#include "test_files.h"

namespace quolivar::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

enum class Saver {
    byRename,    // the atomic replace, as it saves the owner's file
    copyOfOld,   // the route in place, at the copy of the old bytes (FILE.vorher)
    fileItself,  // the route in place, at the file it rewrites
    emergency,   // the hang-up's copy of the edits (FILE.save)
};

struct SaverCase {
    const char* name;
    Saver saver;
    std::string onPath;           // which file's calls fail
    std::vector<Call> calls;      // the calls it makes on that file
    std::vector<Call> goInPlace;  // those whose EACCES sends the save into the file itself
};

const SaverCase kSavers[] = {
    {"rename route",
     Saver::byRename,
     "",
     {Call::open, Call::write, Call::fsetxattr, Call::fchmod, Call::fsync, Call::close,
      Call::rename},
     {Call::fsetxattr, Call::fchmod, Call::rename}},
    {"in place, the copy",
     Saver::copyOfOld,
     ".vorher",
     {Call::open, Call::fchmod, Call::write, Call::fsync, Call::close},
     {}},
    {"in place, the file",
     Saver::fileItself,
     "/data.bin",
     {Call::open, Call::write, Call::fsync, Call::close},
     {}},
    {"emergency save",
     Saver::emergency,
     ".save",
     {Call::open, Call::fchmod, Call::write, Call::fsync, Call::close},
     {}},
};

constexpr std::array kCalls = {Call::open,   Call::write,  Call::fsync,    Call::close,
                               Call::rename, Call::fchmod, Call::fsetxattr};
constexpr std::array kErrors = {EIO, ENOSPC, EDQUOT, EINTR, EACCES};

const char* nameOf(Call call) {
    constexpr std::array kNames = {"open",   "write",  "fsync",    "close",
                                   "rename", "fchmod", "fsetxattr"};
    return kNames[static_cast<std::size_t>(call)];
}

bool contains(const std::vector<Call>& calls, Call call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

std::string attribute(const fs::path& file) {
    std::array<char, 16> value{};
    const ssize_t size = ::getxattr(file.c_str(), "user.note", value.data(), value.size());
    return size < 0 ? "none" : std::string(value.data(), static_cast<std::size_t>(size));
}

class SaveFaultsTest : public ::testing::Test {
  protected:
    SaveFaultsTest() {
        fillDefaults(loaded_);
        live_ = loaded_;
        setTerm(live_, 7, "A*X+B"_cp437);
    }

    // The words a failure reports, as the editor's message row shows them.
    struct Outcome {
        bool saved = false;
        std::string reason;  // in UTF-8, as the emergency save's message gives it
        std::optional<SaveRoute> route;
    };

    Outcome save(const SaverCase& saver, const InjectedFault& fault) {
        std::vector<InjectedFault> faults;
        if (saver.saver == Saver::copyOfOld || saver.saver == Saver::fileItself) {
            // A folder that refuses the rename sends every save into the file itself.
            faults.push_back({Call::rename, EPERM, "", -1});
        }
        faults.push_back(fault);
        const FailingCalls failing(faults);
        if (saver.saver != Saver::emergency) {
            const Result<SaveRoute> result = replaceFileContents(file_, kNew);
            if (!result) {
                return {false, utf8FromCp437(systemErrorText(result.reason(), Access::write)),
                        std::nullopt};
            }
            return {true, "", *result};
        }
        armEmergencySave(file_, live_, loaded_);
        const std::string message = standardErrorOf(
            [] {
                keepEditsFromHandler();
                reportKeptEditsFromHandler();
            },
            capture_.path() / "stderr.txt");
        disarmEmergencySave();
        const std::string notKept = "sichern: ";
        const std::size_t at = message.find(notKept);
        if (at == std::string::npos) {
            return {true, "", std::nullopt};
        }
        return {false,
                message.substr(at + notKept.size(), message.size() - at - notKept.size() - 2),
                std::nullopt};
    }

    TemporaryDirectory temporary_{"quolivar-faults"};
    TemporaryDirectory capture_{"quolivar-faults-stderr"};
    const fs::path directory_ = temporary_.path();
    const fs::path file_ = directory_ / "data.bin";
    const Bytes kOld = Bytes(885, 7);
    const Bytes kNew = Bytes(885, 9);
    DefinitionsRecord loaded_;
    DefinitionsRecord live_;
};

TEST_F(SaveFaultsTest, EveryFailingCallLeavesTheFileWholeAndNothingBeside) {
    for (const SaverCase& saver : kSavers) {
        for (const Call call : kCalls) {
            for (const int error : kErrors) {
                SCOPED_TRACE(std::string(saver.name) + ", " + nameOf(call) + " fails with " +
                             std::to_string(error));
                fs::remove_all(directory_);
                fs::create_directory(directory_);
                writeFileBytes(file_, kOld);
                ASSERT_EQ(::setxattr(file_.c_str(), "user.note", "kept", 4, 0), 0);

                const Outcome outcome = save(saver, {call, error, saver.onPath, 1});

                const bool made = contains(saver.calls, call);
                const bool inPlace = error == EACCES && contains(saver.goInPlace, call);
                const bool fails = made && error != EINTR && !inPlace;
                EXPECT_EQ(outcome.saved, !fails);
                std::set<std::string> entries{"data.bin"};
                if (saver.saver == Saver::emergency) {
                    EXPECT_EQ(fileBytes(file_), kOld) << "the emergency save never touches FILE";
                    if (!fails) {
                        entries.insert("data.bin.save");
                        EXPECT_EQ(fileBytes(directory_ / "data.bin.save"),
                                  Bytes(live_.bytes.begin(), live_.bytes.end()));
                    }
                } else {
                    EXPECT_EQ(fileBytes(file_), fails ? kOld : kNew);
                    EXPECT_EQ(attribute(file_), "kept");
                    if (!fails) {
                        const bool expectInPlace = saver.saver != Saver::byRename || inPlace;
                        EXPECT_EQ(outcome.route,
                                  expectInPlace ? SaveRoute::inPlace : SaveRoute::renamed);
                    }
                }
                EXPECT_EQ(entriesOf(directory_), entries);
                if (fails) {
                    EXPECT_EQ(outcome.reason, utf8FromCp437(systemErrorText(error, Access::write)));
                }
            }
        }
    }
}

// Where even the old bytes cannot be put back, the copy beside the file holds them, for the
// next start to name.
TEST_F(SaveFaultsTest, ARewriteThatCannotBeUndoneLeavesTheCopy) {
    writeFileBytes(file_, kOld);
    const FailingCalls failing(
        {{Call::rename, EPERM, "", -1}, {Call::write, EIO, "/data.bin", -1}});
    const Result<SaveRoute> result = replaceFileContents(file_, kNew);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.reason(), EIO);
    EXPECT_EQ(entriesOf(directory_), (std::set<std::string>{"data.bin", "data.bin.vorher"}));
    EXPECT_EQ(fileBytes(directory_ / "data.bin.vorher"), kOld);
}

// A file far beyond any definitions file is not copied into memory and beside itself: the save
// in place refuses it as too large, and leaves it as it was.
TEST_F(SaveFaultsTest, AHugeFileIsNotSavedInPlace) {
    const Bytes huge(17 * 1024 * 1024, 3);
    writeFileBytes(file_, huge);
    const FailingCalls failing({{Call::rename, EPERM, "", -1}});
    const Result<SaveRoute> result = replaceFileContents(file_, kNew);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.reason(), EFBIG);
    EXPECT_EQ(fileBytes(file_), huge);
    EXPECT_EQ(entriesOf(directory_), std::set<std::string>{"data.bin"});
}

}  // namespace
}  // namespace quolivar::testing
