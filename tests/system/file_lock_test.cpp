#include "system/file_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "system/atomic_replace.h"
#include "system/system_error_text.h"
#include "test_files.h"

namespace quolivar::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FileLockTest : public ::testing::Test {
  protected:
    // Whether someone else could take the lock on what the path names now.
    bool free() { return lockForChange(file_, 0ms).ok(); }

    TemporaryDirectory temporary_{"quolivar-lock"};
    const fs::path file_ = temporary_.path() / "data.bin";
};

// While one writer holds the lock, another waits for it and gives up after its wait; the lock
// is taken on the file that the name stands for once the first writer is done: a save by
// rename gives the name to a new file, and a missing file's folder stands for it until the
// first writer has made it.
TEST_F(FileLockTest, ASecondWriterWaitsForTheFileTheFirstLeaves) {
    struct Case {
        const char* name;
        bool existsBefore;
        bool renamedBySave;
    };
    const Case kCases[] = {
        {"saved in place", true, false},
        {"saved by rename", true, true},
        {"made by the first writer", false, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove(file_);
        if (c.existsBefore) {
            writeFileBytes(file_, {1});
        }
        std::optional<Result<FileLock>> first(lockForChange(file_, 0ms));
        ASSERT_TRUE(first->ok());
        const Result<FileLock> refused = lockForChange(file_, 20ms);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.reason(), kRefusedLocked);

        std::thread firstWriter([&] {
            std::this_thread::sleep_for(50ms);
            if (c.renamedBySave) {
                ASSERT_TRUE(replaceFileContents(file_, std::vector<std::uint8_t>{2}).ok());
            } else {
                writeFileBytes(file_, {2});
            }
            first.reset();
        });
        const Result<FileLock> second = lockForChange(file_, 5s);
        firstWriter.join();
        ASSERT_TRUE(second.ok());
        EXPECT_EQ(fileBytes(file_), std::vector<std::uint8_t>{2});
        EXPECT_FALSE(free()) << "the lock stands for the file the name holds now";
    }
}

// What the save refuses anyway gets a lock that holds nothing, so the save says why.
TEST_F(FileLockTest, WhatNoSaveReplacesHoldsNoLock) {
    fs::create_directory(file_);
    const Result<FileLock> lock = lockForChange(file_, 0ms);
    EXPECT_TRUE(lock.ok());
    EXPECT_TRUE(free());
}

}  // namespace
}  // namespace quolivar::testing
