// A definitions file longer than its record: the commands that read it say so, as the editor
// does at its start, and import keeps the bytes behind the record unless told otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quolivar_def.h"

namespace quolivar::testing {
namespace {

// Sets up a definitions file whose first 885 bytes are a valid preset record and whose last 220
// bytes are a counting pattern, then runs the command line program on it. Each test starts from
// freshly written files: a.def holds the record alone and long.def the record with the tail.
// Reading commands are judged by comparing the two, diff and import by the offsets or bytes that
// result. The tests build their own variants from the shared byte vector, so its layout fixes the
// offsets and sizes in the expected messages.
class LongFileTest : public QuolivarDefTest {
  protected:
    void SetUp() override {
        const DefinitionsRecord record = presets();
        save("a.def", record);
        save("presets.def", record);
        long_.assign(record.bytes.begin(), record.bytes.end());
        // 220 bytes bring the file to 885 + 220 = 1105, the size the warnings quote; changing the
        // count means changing those texts.
        for (int i = 0; i < 220; ++i) {
            long_.push_back(static_cast<std::uint8_t>(i));
        }
        writeFileBytes(directory / "long.def", long_);
    }

    // The bytes of long.def: the record at offsets 0 to 884, then the tail, where offset 885 + i
    // holds the value i.
    std::vector<std::uint8_t> long_;
};

TEST_F(LongFileTest, EveryReadingCommandWarnsAndReadsTheRecord) {
    const std::string kWarning =
        "quolivar-def: long.def: Warnung: länger als 885 Bytes (1105 Bytes) - der Editor "
        "speichert nur die ersten 885\n";
    // show --exact shows those bytes instead (ShowCommandTest).
    for (const char* command : {"show FILE", "export FILE", "get --file FILE f6.term f10.D",
                                "eval --file FILE f6 --x 1", "plot --file FILE f6 --svg -"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> arguments = words(command);
        // Only whole words are replaced, so the second replacement below finds exactly the word
        // put in here.
        std::ranges::replace(arguments, std::string("FILE"), std::string("a.def"));
        const ProgramRun record = run(arguments);
        std::ranges::replace(arguments, std::string("a.def"), std::string("long.def"));
        const ProgramRun outcome = run(arguments);
        EXPECT_EQ(outcome.status, record.status);
        EXPECT_EQ(outcome.out, record.out);
        // The warning comes first; whatever the command reports for the bare record must follow
        // unchanged.
        EXPECT_EQ(outcome.err, kWarning + record.err);
    }
    // Of a stream, one byte past the record tells; its length is not known.
    const ProgramRun piped = run({"show", "-"}, std::string(long_.begin(), long_.end()));
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err,
              "quolivar-def: Standardeingabe: Warnung: länger als 885 Bytes - der Editor "
              "speichert nur die ersten 885\n");
}

// The same record with other bytes behind it is another file: diff says where they part.
TEST_F(LongFileTest, DiffComparesTheBytesBehindTheRecord) {
    std::vector<std::uint8_t> otherTail = long_;
    // Offset 890 counts from the start of the file and lies five bytes into the tail: the value 5
    // becomes 4, while record and length stay equal.
    otherTail[890] ^= 1;
    writeFileBytes(directory / "other.def", otherTail);
    writeFileBytes(directory / "copy.def", long_);
    struct Case {
        const char* command;
        std::string input;  // standard input
        int status;
        std::string out;
    };
    // Status 1 means a difference, 0 none. When one file ends with the record, they part at 885,
    // and the sizes follow the order of the arguments.
    const Case kCases[] = {
        {"diff long.def other.def", "", 1, "hinter dem Datensatz: verschieden ab Offset 890\n"},
        {"diff a.def long.def", "", 1,
         "hinter dem Datensatz: verschieden ab Offset 885 (885 und 1105 Bytes)\n"},
        {"diff long.def a.def", "", 1,
         "hinter dem Datensatz: verschieden ab Offset 885 (1105 und 885 Bytes)\n"},
        {"diff long.def copy.def", "", 0, ""},
        {"diff long.def -", std::string(otherTail.begin(), otherTail.end()), 1,
         "hinter dem Datensatz: verschieden ab Offset 890\n"},
        {"diff - copy.def", std::string(long_.begin(), long_.end()), 0, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.command);
        const ProgramRun outcome = run(words(c.command), c.input);
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_EQ(outcome.out, c.out);
    }
    // A field that differs comes first, the bytes behind after it.
    DefinitionsRecord changed = presets();
    setParameterDefault(changed, 6, 1, parseReal("2").value);
    std::vector<std::uint8_t> changedLong(changed.bytes.begin(), changed.bytes.end());
    // Takes the 220 changed tail bytes, so this file differs from long.def both in f6.A and at
    // offset 890.
    changedLong.insert(changedLong.end(), otherTail.begin() + kRecordSize, otherTail.end());
    writeFileBytes(directory / "changed.def", changedLong);
    EXPECT_EQ(run({"diff", "long.def", "changed.def"}).out,
              "f6.A  1  2\nhinter dem Datensatz: verschieden ab Offset 890\n");
}

TEST_F(LongFileTest, CheckWarnsAsTheEditorDoes) {
    const ProgramRun outcome = run({"check", "long.def", "a.def"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    // Here the warning is a result of the check: it goes to standard output, without the program's
    // name, and the status stays 0.
    EXPECT_EQ(outcome.out,
              "long.def: Warnung: länger als 885 Bytes (1105 Bytes) - der Editor speichert "
              "nur die ersten 885\n"
              "a.def: in Ordnung\n");
}

TEST_F(LongFileTest, ImportReplacesTheRecordAndKeepsWhatFollows) {
    DefinitionsRecord changed = presets();
    setParameterDefault(changed, 6, 1, parseReal("2").value);
    save("changed.def", changed);
    const std::string json = run({"export", "changed.def"}).out;
    std::vector<std::uint8_t> expected(changed.bytes.begin(), changed.bytes.end());
    // The new record followed by the old tail of long.def, 1105 bytes again.
    expected.insert(expected.end(), long_.begin() + kRecordSize, long_.end());

    EXPECT_EQ(run({"import", "--to", "long.def", "-"}, json).status, 0);
    EXPECT_EQ(bytesOf("long.def"), expected);
    // Told otherwise, the record alone.
    EXPECT_EQ(run({"import", "--to", "long.def", "--record-only", "-"}, json).status, 0);
    EXPECT_EQ(bytesOf("long.def"),
              std::vector<std::uint8_t>(changed.bytes.begin(), changed.bytes.end()));

    // More than can be kept whole: refused, but the record alone may be written.
    std::vector<std::uint8_t> huge = long_;
    // One byte over the limit, 65537 in all; the record and the first tail stay in front of the
    // filler.
    huge.resize(FileContent::kSnapshotBytes + 1, 0x5a);
    writeFileBytes(directory / "huge.def", huge);
    const ProgramRun refused = run({"import", "--to", "huge.def", "-"}, json);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "quolivar-def: huge.def: nicht gespeichert: länger als 65536 Bytes: so viel "
              "hinter dem Datensatz erhält quolivar-def nicht; --record-only schreibt nur "
              "den Datensatz\n");
    // A refused import leaves the target byte for byte as it was.
    EXPECT_EQ(bytesOf("huge.def"), huge);
    EXPECT_EQ(run({"import", "--to", "huge.def", "--record-only", "-"}, json).status, 0);
    EXPECT_EQ(bytesOf("huge.def").size(), kRecordSize);
}

}  // namespace
}  // namespace quolivar::testing
