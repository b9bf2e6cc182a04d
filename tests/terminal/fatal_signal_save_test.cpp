// A crash or an abort that cuts into a save: the program's fatal-signal handler leaves no
// temporary file, and an emergency save it interrupts is finished or removed and reported.
// The signal is sent at a chosen system call of the save, found by tracing the child.
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "failing_calls.h"
#include "file_kinds.h"
#include "record/definitions_record.h"
#include "system/atomic_replace.h"
#include "terminal/emergency_save.h"
#include "terminal/terminal_signals.h"
#include "test_files.h"
#include "text/cp437.h"

namespace quolivar::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

bool enteredSystemCall(pid_t child, long number) {
    __ptrace_syscall_info info{};
    return ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) > 0 &&
           info.op == PTRACE_SYSCALL_INFO_ENTRY && info.entry.nr == static_cast<__uint64_t>(number);
}

// Runs body in a child with the program's signal handlers, sends it signal as it enters the
// first call of the system call `number` (after atCall has looked at the child's files), and
// returns its wait status.
int signalAtFirstCall(
    const std::function<void()>& body, long number, int signal,
    const std::function<void()>& atCall = [] {}) {
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        installTerminalSignals();
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    long passOn = 0;  // a signal of the child's own goes through
    for (;;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, passOn);
        passOn = 0;
        waitpid(child, &status, 0);
        if (!WIFSTOPPED(status)) {
            ADD_FAILURE() << "the child ended before the system call " << number;
            return status;
        }
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            passOn = WSTOPSIG(status);
        } else if (enteredSystemCall(child, number)) {
            atCall();
            // Pending, the signal acts once the call returns.
            kill(child, signal);
            ptrace(PTRACE_DETACH, child, nullptr, nullptr);
            waitpid(child, &status, 0);
            return status;
        }
    }
}

struct Case {
    const char* name;
    long systemCall;
    int signal;
};

const Case kCases[] = {
    {"SIGSEGV during fsync", SYS_fsync, SIGSEGV},
    {"SIGABRT during fsync", SYS_fsync, SIGABRT},
    {"SIGSEGV during the write", SYS_write, SIGSEGV},
};

class FatalSignalSaveTest : public ::testing::Test {
  protected:
    TemporaryDirectory temporary_{"quolivar-fatal"};
    const fs::path directory_ = temporary_.path();
    const fs::path file_ = directory_ / "mirelvax.def";
};

// At each step of a replace: the file holds the old bytes, or the new ones once the rename
// has happened, and nothing else stays beside it.
TEST_F(FatalSignalSaveTest, ASaveCutShortLeavesOneWholeFileAndNothingElse) {
    const Bytes old(885, 1);
    const Bytes fresh(885, 2);
    const Case kSteps[] = {
        kCases[0],
        kCases[1],
        kCases[2],
        {"SIGBUS while the access is carried over", SYS_fsetxattr, SIGBUS},
        {"SIGSEGV while the mode is set", SYS_fchmod, SIGSEGV},
        {"SIGABRT during the rename", SYS_rename, SIGABRT},
    };
    for (const Case& c : kSteps) {
        SCOPED_TRACE(c.name);
        writeFileBytes(file_, old);
        const int status = signalAtFirstCall([&] { (void)replaceFileContents(file_, fresh); },
                                             c.systemCall, c.signal);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        EXPECT_EQ(fileBytes(file_), c.systemCall == SYS_rename ? fresh : old);
        EXPECT_EQ(entriesOf(directory_), std::set<std::string>{"mirelvax.def"});
    }
}

// A save into the file itself (here because the new file could not take an attribute): a crash
// while the copy of the old bytes is written leaves neither the copy nor a changed file; one
// while the file is rewritten leaves the copy, which holds the old bytes, for the next start.
TEST_F(FatalSignalSaveTest, ASaveInPlaceCutShortKeepsTheOldBytesWhereTheFileIsInFlux) {
    const Bytes old(885, 1);
    const Bytes fresh(885, 2);
    const fs::path copy = directory_ / "mirelvax.def.vorher";
    struct InPlaceCase {
        const char* name;
        long systemCall;
        bool copyStays;
    };
    const InPlaceCase kSteps[] = {
        {"SIGSEGV while the copy is made", SYS_fchmod, false},
        {"SIGBUS while the file is cut to its new length", SYS_ftruncate, true},
    };
    for (const InPlaceCase& c : kSteps) {
        SCOPED_TRACE(c.name);
        fs::remove(copy);
        writeFileBytes(file_, old);
        ASSERT_EQ(setxattr(file_.c_str(), "user.note", "kept", 4, 0), 0);
        const int signal = c.systemCall == SYS_fchmod ? SIGSEGV : SIGBUS;
        const int status = signalAtFirstCall(
            [&] {
                const FailingCalls failing({{Call::fsetxattr, EPERM, "", 1}});
                (void)replaceFileContents(file_, fresh);
            },
            c.systemCall, signal);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        if (c.copyStays) {
            EXPECT_EQ(entriesOf(directory_),
                      (std::set<std::string>{"mirelvax.def", "mirelvax.def.vorher"}));
            EXPECT_EQ(fileBytes(copy), old);
        } else {
            EXPECT_EQ(entriesOf(directory_), std::set<std::string>{"mirelvax.def"});
            EXPECT_EQ(fileBytes(file_), old);
        }
    }
}

// While the new bytes are written, no one but the saver may open the temporary file: one who
// opened it could keep reading what the old file's mode would not have let them.
TEST_F(FatalSignalSaveTest, WhileWrittenTheTemporaryFileIsTheSaversAlone) {
    writeFileBytes(file_, Bytes(885, 1));
    ASSERT_EQ(chmod(file_.c_str(), 0640), 0);
    std::set<mode_t> modes;
    signalAtFirstCall(
        [&] { (void)replaceFileContents(file_, Bytes(885, 2)); }, SYS_write, SIGSEGV,
        [&] {
            for (const fs::directory_entry& entry : fs::directory_iterator(directory_)) {
                modes.insert(modeOf(entry.path()));
            }
        });
    EXPECT_EQ(modes, (std::set<mode_t>{0640, 0600}));
}

// The hang-up's handler is writing the edits to FILE.save when the crash comes: a written
// record is flushed and its place named, a part of one removed and the reason named.
TEST_F(FatalSignalSaveTest, AnEmergencySaveCutShortIsSettledAndReported) {
    const fs::path kept = directory_ / "mirelvax.def.save";
    const fs::path errors = directory_ / "stderr.txt";
    DefinitionsRecord loaded;
    fillDefaults(loaded);
    DefinitionsRecord live = loaded;
    setTerm(live, 8, "X"_cp437);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove(kept);
        const int status = signalAtFirstCall(
            [&] {
                const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                dup2(fd, STDERR_FILENO);
                armEmergencySave(file_, live, loaded);
                raise(SIGHUP);
            },
            c.systemCall, c.signal);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        const bool recordWritten = c.systemCall == SYS_fsync;
        EXPECT_EQ(fs::exists(kept), recordWritten);
        if (recordWritten) {
            EXPECT_EQ(fileBytes(kept), Bytes(live.bytes.begin(), live.bytes.end()));
        }
        EXPECT_EQ(fileText(errors),
                  recordWritten ? "quolivar: Die ungespeicherten Änderungen stehen in \"" +
                                      kept.string() + "\".\n"
                                : "quolivar: Die ungespeicherten Änderungen ließen sich nicht "
                                  "sichern: durch ein Signal unterbrochen.\n");
    }
}

}  // namespace
}  // namespace quolivar::testing
