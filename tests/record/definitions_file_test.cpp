/*
 * Checks loading, change detection and saving of a definitions file against real files, links,
 * FIFOs and sockets. A load fills a record and returns an outcome together with a snapshot of the
 * file; a second snapshot compared with the first tells whether the content or the link has
 * changed since. File contents are computed from byte positions, so the record expected after a
 * load is known without asking the loader. The loads that depend on permissions run in a child
 * process under the test user, and their results come back as a report that the test itself
 * checks.
 */
#include "record/definitions_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "file_kinds.h"
#include "system/system_error_text.h"
#include "test_files.h"
#include "test_user.h"

namespace quolivar::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Bytes that differ from position to position, so a moved or lost byte shows.
Bytes distinctiveBytes(std::size_t count) {
    // A byte depends on its position alone, so a shorter result is a prefix of a longer one: the
    // first 885 of 1000 bytes are those of distinctiveBytes(885). The load cases rely on this when
    // a longer file fills the record.
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        // 151 is odd, so the values within a block of 256 positions all differ; i / 256 shifts the
        // next block, giving 7 at position 0 but 8 at position 256.
        bytes[i] = static_cast<std::uint8_t>((i * 151 + i / 256 + 7) & 0xFF);
    }
    // Term lengths a file from this editor can hold (0 to 40), all different.
    const std::uint8_t lengths[] = {40, 0, 1, 39, 23};
    // The length bytes lie 41 apart, at 0, 41, 82, 123 and 164. The bound on count keeps short and
    // empty contents from being written past their end.
    for (std::size_t t = 0; t < 5 && 41 * t < count; ++t) {
        bytes[41 * t] = lengths[t];
    }
    return bytes;
}

DefinitionsRecord recordOf(const Bytes& bytes) {
    DefinitionsRecord record;
    // Bytes behind the record are dropped; with fewer bytes the rest stays as a new record has it.
    std::copy_n(bytes.begin(), std::min(bytes.size(), kRecordSize), record.bytes.begin());
    return record;
}

class DefinitionsFileTest : public TestUserDirectoryTest {
  protected:
    // Initialised right after the base class is constructed and before any SetUp runs, so
    // directory_ must already be set by the base's constructor.
    const fs::path file_ = directory_ / kDefinitionsFileName;
};

// ---- Loading ---------------------------------------------------------------------

// What the load of each kind of file tells, as an ordinary user (root reads anything).
TEST_F(DefinitionsFileTest, EachKindOfFileHasItsLoadOutcome) {
    struct Case {
        const char* name;
        // Creates the node under test at the given path; for a missing file it does nothing.
        std::function<void(const fs::path&)> make;
        LoadOutcome outcome;
        int error;
        std::size_t bytesRead;
    };
    const auto regular = [](std::size_t size, mode_t mode) {
        return [size, mode](const fs::path& file) {
            // The mode is set after writing, so that 0444 or 0000 cannot get in the way of the
            // write itself.
            writeFileBytes(file, distinctiveBytes(size));
            ::chmod(file.c_str(), mode);
        };
    };
    const auto linkTo = [](const fs::path& target) {
        // The target is captured by value because the returned function runs later, in the loop
        // over the cases.
        return [target](const fs::path& file) { fs::create_symlink(target, file); };
    };
    const fs::path open = ownedDirectory("open", 0755);
    // What the links to a FIFO and to a record lead to; it lies beside the file and is cleared in
    // each round.
    const fs::path other = open / "other.def";
    // The record has 885 bytes, so 884 are too short while 1000 load with only 885 counted as
    // read. Links are followed: the outcome is that of the target, and a link to nothing counts as
    // a missing file.
    const Case kCases[] = {
        {"missing", [](const fs::path&) {}, LoadOutcome::missing, ENOENT, 0},
        {"dangling link", linkTo("nowhere.def"), LoadOutcome::missing, ENOENT, 0},
        {"empty", regular(0, 0644), LoadOutcome::tooShort, 0, 0},
        {"500 bytes", regular(500, 0644), LoadOutcome::tooShort, 0, 500},
        {"one byte short", regular(kRecordSize - 1, 0644), LoadOutcome::tooShort, 0, 884},
        {"a record", regular(kRecordSize, 0644), LoadOutcome::loaded, 0, kRecordSize},
        {"1000 bytes", regular(1000, 0644), LoadOutcome::loaded, 0, kRecordSize},
        {"read-only", regular(kRecordSize, 0444), LoadOutcome::loaded, 0, kRecordSize},
        {"write-only", regular(kRecordSize, 0200), LoadOutcome::unreadable, EACCES, 0},
        {"no permissions", regular(kRecordSize, 0000), LoadOutcome::unreadable, EACCES, 0},
        {"directory", [](const fs::path& file) { fs::create_directory(file); },
         LoadOutcome::unreadable, EISDIR, 0},
        {"FIFO", makeFifo, LoadOutcome::unreadable, kRefusedFifo, 0},
        {"socket", makeSocket, LoadOutcome::unreadable, kRefusedSocket, 0},
        {"link to /dev/null", linkTo("/dev/null"), LoadOutcome::unreadable, kRefusedDevice, 0},
        {"link to a FIFO",
         [&](const fs::path& file) {
             makeFifo(other);
             fs::create_symlink(other, file);
         },
         LoadOutcome::unreadable, kRefusedFifo, 0},
        {"link to a record",
         [&](const fs::path& file) {
             writeFileBytes(other, distinctiveBytes(kRecordSize));
             fs::create_symlink(other, file);
         },
         LoadOutcome::loaded, 0, kRecordSize},
    };
    // Plain values without pointers, since the report is made in the child and checked in the
    // parent.
    struct LoadReport {
        LoadOutcome outcome;
        int error;
        std::size_t bytesRead;
        bool mayReplace;
        bool snapshotIsFresh;
        bool recordAsExpected;
    };
    const fs::path file = open / kDefinitionsFileName;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // remove_all also takes the directory of an earlier case, and removes a link without
        // touching its target, which matters for the link to /dev/null.
        fs::remove_all(file);
        fs::remove(other);
        c.make(file);
        const NodeState before = nodeState(file);
        const LoadReport report = inChild<LoadReport>(becomeTestUserUnderAlarm, [&] {
            DefinitionsRecord record;
            const LoadResult result = loadDefinitions(file, record);
            // What was read stays where the presets do not write.
            DefinitionsRecord expected =
                recordOf(distinctiveBytes(c.outcome == LoadOutcome::unreadable ? 0 : c.bytesRead));
            // Whatever is not loaded ends up with the presets, on top of the bytes read so far:
            // after 500 bytes, the part of them that the presets leave alone is still expected.
            if (c.outcome != LoadOutcome::loaded) {
                fillDefaults(expected);
            }
            // The error counts only where the snapshot holds no content; a short file that was
            // read therefore reports 0.
            return LoadReport{result.outcome,
                              result.snapshot.content ? 0 : result.failure(),
                              result.bytesRead,
                              mayReplace(result),
                              changeSince(result.snapshot, takeSnapshot(file)) == FileChange::none,
                              record == expected};
        });
        EXPECT_EQ(report.outcome, c.outcome);
        EXPECT_EQ(report.error, c.error);
        EXPECT_EQ(report.bytesRead, c.bytesRead);
        // A missing or short file may be replaced by a save, but one that could not be read may
        // not, as its content is unknown.
        EXPECT_EQ(report.mayReplace, c.outcome != LoadOutcome::unreadable);
        // Nothing tells whether a file that cannot be read has changed.
        EXPECT_EQ(report.snapshotIsFresh, c.outcome != LoadOutcome::unreadable);
        EXPECT_TRUE(report.recordAsExpected);
        EXPECT_EQ(nodeState(file), before) << "a load changes nothing";
    }
}

// What a program makes of a length byte that no editor writes is its own business.
TEST_F(DefinitionsFileTest, TermLengthAboveFortyIsLoadedAsItIs) {
    Bytes content = distinctiveBytes(kRecordSize);
    // Bytes 41 and 164 are the length bytes of functions 7 and 10; 41 is the first value above the
    // limit and 255 the largest a byte holds.
    content[41] = 41;
    content[164] = 255;
    writeFileBytes(file_, content);
    DefinitionsRecord record;
    ASSERT_TRUE(loadDefinitions(file_, record).recordRead());
    EXPECT_EQ(record, recordOf(content));
}

// ---- Telling whether the file changed since it was loaded ------------------------

TEST_F(DefinitionsFileTest, SnapshotsTellWhatChanged) {
    // Puts the last byte well behind the part of the content that a snapshot keeps.
    constexpr std::size_t kLarge = FileContent::kSnapshotBytes + 1000;
    const auto rewrite = [this](const Bytes& bytes) {
        // Another editor's atomic save: a new file renamed over the old one.
        writeFileBytes(directory_ / "next", bytes);
        // The rename gives the path a different file even when the bytes are the same, so that
        // alone must not count as a change.
        fs::rename(directory_ / "next", file_);
    };
    struct Case {
        const char* name;
        std::optional<Bytes> before;  // none: no file
        std::function<void()> change;
        FileChange changed;
        bool linkedBefore = false;  // the load finds a link to "other" that holds the bytes
    };
    const Bytes record = distinctiveBytes(kRecordSize);
    Bytes oneByteOther = record;
    oneByteOther[700] ^= 1;
    Bytes large = distinctiveBytes(kLarge);
    Bytes largeChangedAtTheEnd = large;
    // Length and leading bytes stay equal, so comparing only these would miss the change.
    largeChangedAtTheEnd.back() ^= 1;
    const fs::path victim = directory_ / "victim";
    const fs::path other = directory_ / "other";
    // Replaced by a link to a file that holds the same bytes: only the link tells.
    const auto linkTo = [&](const fs::path& target) {
        return [&, target] {
            writeFileBytes(target, record);
            fs::remove(file_);
            // The link is relative and resolves within the directory that holds it.
            fs::create_symlink(target.filename(), file_);
        };
    };
    // A link is reported ahead of the content: where there was no file before, both have changed
    // and the answer is still link.
    const Case kCases[] = {
        {"untouched", record, [] {}, FileChange::none},
        {"the same bytes again", record, [&] { rewrite(record); }, FileChange::none},
        {"one byte other", record, [&] { rewrite(oneByteOther); }, FileChange::content},
        {"one byte longer", record, [&] { rewrite(distinctiveBytes(kRecordSize + 1)); },
         FileChange::content},
        {"emptied", record, [&] { rewrite({}); }, FileChange::content},
        {"removed", record, [&] { fs::remove(file_); }, FileChange::content},
        {"still missing", std::nullopt, [] {}, FileChange::none},
        {"created since", std::nullopt, [&] { rewrite(record); }, FileChange::content},
        {"made unreadable", record,
         [&] {
             fs::remove(file_);
             makeFifo(file_);
         },
         FileChange::content},
        {"large, untouched", large, [] {}, FileChange::none},
        {"large, changed behind the bytes kept", large, [&] { rewrite(largeChangedAtTheEnd); },
         FileChange::content},
        {"now a link to another file", record, linkTo(victim), FileChange::link},
        {"now a link, where there was no file", std::nullopt, linkTo(victim), FileChange::link},
        {"a link that leads elsewhere now", record, linkTo(victim), FileChange::link, true},
        {"a link, untouched", record, [] {}, FileChange::none, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Must come before the write, which would otherwise go through a link left by the previous
        // case or into its FIFO.
        fs::remove(file_);
        if (c.before) {
            writeFileBytes(c.linkedBefore ? other : file_, *c.before);
        }
        if (c.linkedBefore) {
            fs::create_symlink(other.filename(), file_);
        }
        DefinitionsRecord loaded;
        const FileSnapshot atLoad = loadDefinitions(file_, loaded).snapshot;
        c.change();
        EXPECT_EQ(changeSince(atLoad, takeSnapshot(file_)), c.changed);
    }
}

// ---- Saving ----------------------------------------------------------------------

TEST_F(DefinitionsFileTest, LoadAndSaveGiveTheSameBytes) {
    const Bytes content = distinctiveBytes(kRecordSize);
    writeFileBytes(file_, content);
    DefinitionsRecord record;
    ASSERT_TRUE(loadDefinitions(file_, record).recordRead());
    const Result<SaveRoute> result = saveDefinitions(file_, record);
    ASSERT_TRUE(result.ok()) << result.reason();
    EXPECT_EQ(*result, SaveRoute::renamed);
    EXPECT_EQ(fileBytes(file_), content);
    // The save leaves no temporary file beside the definitions file.
    EXPECT_EQ(entriesOf(directory_), std::set<std::string>{kDefinitionsFileName});
}

// The editor saves the record alone; the companion gives the bytes behind it, which stay.
TEST_F(DefinitionsFileTest, ALongerFileKeepsTheBytesBehindOnlyWhereGiven) {
    const Bytes content = distinctiveBytes(1000);
    for (const bool keepBehind : {false, true}) {
        SCOPED_TRACE(keepBehind ? "bytes behind given" : "record alone");
        // Written anew in each round, because saving the record alone has cut the file to 885
        // bytes.
        writeFileBytes(file_, content);
        DefinitionsRecord record;
        const LoadResult load = loadDefinitions(file_, record);
        ASSERT_TRUE(load.recordRead() && load.wholeRead());
        setTerm(record, 6, "X"_cp437);
        ASSERT_TRUE(saveDefinitions(file_, record,
                                    keepBehind ? load.behind() : std::span<const std::uint8_t>())
                        .ok());
        Bytes expected(record.bytes.begin(), record.bytes.end());
        if (keepBehind) {
            // The 115 bytes from 885 to 999 must follow the changed record unaltered.
            expected.insert(expected.end(), content.begin() + kRecordSize, content.end());
        }
        EXPECT_EQ(fileBytes(file_), expected);
    }
}

TEST_F(DefinitionsFileTest, DefaultsSavedToANewFile) {
    DefinitionsRecord record;
    // The file is missing, so this load leaves the presets in the record, and those are what gets
    // saved.
    loadDefinitions(file_, record);
    ASSERT_TRUE(saveDefinitions(file_, record).ok());
    EXPECT_EQ(fileBytes(file_), Bytes(record.bytes.begin(), record.bytes.end()));
    DefinitionsRecord reloaded;
    EXPECT_TRUE(loadDefinitions(file_, reloaded).recordRead());
    EXPECT_EQ(term(reloaded, 6), "A*SIN(B*SQR(SIN(C*X)))"_cp437);
}

}  // namespace
}  // namespace quolivar::testing
