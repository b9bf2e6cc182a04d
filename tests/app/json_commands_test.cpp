// quolivar-def export and import: the JSON form of a definitions file.
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>

#include "quolivar_def.h"
#include "text/cp437.h"

namespace quolivar::testing {
namespace {

namespace fs = std::filesystem;

using JsonCommandsTest = QuolivarDefTest;

// The string is built from the byte range, not from a C string, so zero bytes inside the record
// survive and the result can serve as standard input or be compared with the program's output.
std::string textOf(const DefinitionsRecord& record) {
    return {record.bytes.begin(), record.bytes.end()};
}

TEST_F(JsonCommandsTest, ExportThenImportGivesTheSameBytesForAnyFile) {
    // The seed is fixed, so a failing round comes back when the test is run again.
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        DefinitionsRecord record;
        // Wholly random bytes: long length bytes, reals without text, hidden bytes. Every
        // other file starts from the presets with a few random bytes, so that terms and reals
        // that a text gives are common too.
        if (round % 2 == 0) {
            for (auto& b : record.bytes) {
                b = static_cast<std::uint8_t>(byte(random));
            }
        } else {
            record = presets();
            // Up to eight bytes change. The product is divided by 256 last, so a draw of 0 gives
            // index 0 and a draw of 255 still gives an index below kRecordSize. The same place may
            // be drawn twice.
            for (int i = 0; i < 8; ++i) {
                record.bytes[static_cast<std::size_t>(byte(random)) * kRecordSize / 256] =
                    static_cast<std::uint8_t>(byte(random));
            }
        }
        const ProgramRun exported = run({"export", "-"}, textOf(record));
        ASSERT_EQ(exported.status, 0) << exported.err;
        // A named file gives the same bytes as standard input, a length byte above 40 too.
        save("random.def", record);
        ASSERT_EQ(run({"export", "random.def"}).out, exported.out);
        // The export goes straight back in. With "--to -" the record comes out on standard output,
        // where its bytes can be compared without a file between.
        const ProgramRun imported = run({"import", "--to", "-", "-"}, exported.out);
        ASSERT_EQ(imported.status, 0) << imported.err;
        ASSERT_EQ(imported.out, textOf(record)) << exported.out;
    }
}

TEST_F(JsonCommandsTest, OneValueALineKeysInRecordOrderExtraKeysOnlyWhereNeeded) {
    DefinitionsRecord record = presets();
    save(kDefinitionsFileName, record);
    const ProgramRun exported = run({"export"});
    ASSERT_EQ(exported.status, 0);
    // rfind with position 0 tries only the start of the output: it gives 0 when the output begins
    // with this text and npos otherwise, so this is a test for a prefix.
    EXPECT_EQ(exported.out.rfind("{\n  \"f1.A\": \"0\",\n  \"f1.B\": \"0\",\n", 0), 0u)
        << exported.out;
    // The pieces span the joints between functions, where a stray or misplaced key would show:
    // f1.yorigin must be followed directly by f2.A, and f6's term must come between f5.yorigin and
    // f6.A. The last piece also checks that no comma stands before the closing brace. Reals are
    // quoted texts, whole numbers are bare.
    const char* kLines[] = {
        "  \"f1.yorigin\": 0,\n  \"f2.A\": \"0\",\n",
        "  \"f5.yorigin\": 0,\n  \"f6.term\": \"A*SIN(B*SQR(SIN(C*X)))\",\n  \"f6.A\": \"1\",\n",
        "  \"f10.D\": \"-0.4\",\n",
        "  \"f10.step.D\": \"0.075\",\n",
        "  \"f10.yorigin\": 155\n}\n",
    };
    for (const char* lines : kLines) {
        EXPECT_NE(exported.out.find(lines), std::string::npos) << lines << "\nin\n" << exported.out;
    }
    // The presets need no extra keys, so neither kind may appear before the record is changed
    // below.
    EXPECT_EQ(exported.out.find(".rest"), std::string::npos);
    EXPECT_EQ(exported.out.find(".hex"), std::string::npos);
    EXPECT_EQ(run({"show", "--json"}).out, exported.out);

    // Bytes that no field shows get keys of their own (behind f7's new term, what is left of the
    // old one); a term in code page 437 is UTF-8.
    setTerm(record, 7, "ü\0"_cp437);
    // f7's area starts at byte 41, behind f6's length byte and 40 characters; 1 skips f7's own
    // length byte and 5 is the sixth character. The term covers characters 0 and 1, the old S, I,
    // N stay at 2 to 4, and 0xab at 5 follows them: 53 49 4e ab.
    record.bytes[41 + 1 + 5] = 0xab;
    // A Real48 with a zero exponent byte, its first, has the value 0 whatever the other bytes
    // hold. The text "0" would lose the 1 in the second byte, so this real has to be exported in
    // hex. Parameters count from 1 here: 3 is C.
    setParameterDefault(record, 2, 3, Real48{{0, 1, 0, 0, 0, 0}});
    const std::string json = run({"export", "-"}, textOf(record)).out;
    EXPECT_NE(json.find("  \"f7.term\": \"ü\\u0000\",\n  \"f7.term.rest\": \"53494eab"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("  \"f2.C.hex\": \"000100000000\",\n"), std::string::npos) << json;
}

TEST_F(JsonCommandsTest, ABadDocumentIsNamedByKeyAndLineAndNothingIsWritten) {
    save(kDefinitionsFileName, presets());
    const std::string good = run({"export"}).out;
    // Each call changes the first match in a fresh copy of the valid export, so a case has just
    // the fault it puts in. A text that is not found is reported, since the case would then test
    // nothing.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        std::string json;
        std::string message;
    };
    const auto kNested = [](int line) {
        return "Zeile " + std::to_string(line) +
               ": kein gültiges JSON: ein verschachtelter Wert, erwartet ist ein flaches "
               "Objekt";
    };
    const Case kCases[] = {
        {"{", "Zeile 1: kein gültiges JSON"},
        {replaced("\"f1.B\": \"0\",", "\"f1.B\": \"0\""), "Zeile 4: kein gültiges JSON"},
        {"[]", "ein JSON-Objekt erwartet"},
        {replaced("\"f6.xscale\": 50", "\"f6.xscale\": 5E656"),
         "kein gültiges JSON: eine Zahl außerhalb jedes Bereichs"},
        {replaced("\"f1.A\"", "\"f1.Q\""), "Zeile 2: f1.Q: unbekannter Schlüssel"},
        {replaced("  \"f1.B\": \"0\",\n", ""), "f1.B: fehlt"},
        {replaced("\"f1.B\": \"0\"", "\"f1.B\": 0"),
         "Zeile 3: f1.B: eine Zahl als Text erwartet, z. B. \"0.5\""},
        {replaced("\"f1.B\": \"0\"", "\"f1.B\": \"1,5\""),
         "Zeile 3: f1.B: \"1,5\": Dezimalpunkt statt Komma (Stelle 2)"},
        {replaced("\"f1.B\": \"0\"", "\"f1.B\": \"0\", \"f1.B.hex\": \"000000000000\""),
         "Zeile 3: f1.B.hex: nur eines von f1.B und f1.B.hex"},
        {replaced("\"f1.B\": \"0\"", "\"f1.B.hex\": \"00\""),
         "Zeile 3: f1.B.hex: 12 Hexadezimalziffern erwartet"},
        {replaced("\"f6.xscale\": 50", "\"f6.xscale\": 65536"),
         "f6.xscale: eine ganze Zahl von -32768 bis 65535 erwartet"},
        {replaced("\"f6.xscale\": 50", "\"f6.xscale\": 1.5"),
         "f6.xscale: eine ganze Zahl von -32768 bis 65535 erwartet"},
        {replaced("\"f6.term\": \"", "\"f6.term\": \"€"),
         "f6.term: ein Zeichen, das Codepage 437 nicht hat (Stelle 1)"},
        {replaced("\"f6.term\": \"", "\"f6.term\": \"" + std::string(30, 'X')),
         "f6.term: länger als 40 Zeichen"},
        {replaced("\"f6.A\": \"1\"", "\"f6.term.length\": 200, \"f6.A\": \"1\""),
         "f6.term.length: nur zu einem Term von 40 Zeichen"},
        {replaced("\"f6.A\": \"1\"",
                  "\"f6.term.rest\": \"" + std::string(82, '1') + "\", \"f6.A\": \"1\""),
         "f6.term.rest: höchstens 80 Hexadezimalziffern (40 Bytes)"},
        {replaced("\"f6.A\": \"1\"", "\"f6.term.rest\": \"123\", \"f6.A\": \"1\""),
         "f6.term.rest: Hexadezimalziffern erwartet, zwei je Byte"},
        // The format is one flat object: a nested value is refused where it begins.
        {replaced("\"f1.B\": \"0\"", "\"f1.B\": [\"0\"]"), kNested(3)},
        {replaced("\"f1.B\": \"0\"", "\"f1.B\": {}"), kNested(3)},
        {"[[\"[\"", kNested(1)},
        {"\n\n5", "ein JSON-Objekt erwartet"},
        // A key from outside is told without its controls, and cut; written with an escape,
        // it is not found in the text for its line.
        {replaced("\"f1.A\"", "\"f1.\\u001b[2J" + std::string(100, 'Q') + "\""),
         "f1.?[2J" + std::string(53, 'Q') + "…: unbekannter Schlüssel"},
        {replaced("\"f1.A\": \"0\",", "\"f1.A\": \"0\", \"f1.A\": \"0\","),
         "Zeile 2: f1.A: steht mehr als einmal da"},
    };
    // No case names a target with --to, so the definitions file saved above is watched: its bytes
    // must be the same after every refusal.
    const auto before = bytesOf(kDefinitionsFileName);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.message);
        const ProgramRun outcome = run({"import", "-"}, c.json);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find("nichts geschrieben"), std::string::npos) << outcome.err;
        EXPECT_EQ(bytesOf(kDefinitionsFileName), before);
    }
}

// A number text is read as set reads it: import stores what set stores and refuses, with the
// same words, what set refuses.
TEST_F(JsonCommandsTest, ImportTakesTheNumberTextsThatSetTakesAndRefusesTheSameWithItsWords) {
    const std::string exported = run({"export", "-"}, textOf(presets())).out;
    save("presets.def", presets());
    const std::string kPreset = "\"f6.A\": \"1\"";
    // The replacement in the loop relies on this text being in the export.
    ASSERT_NE(exported.find(kPreset), std::string::npos);
    struct Case {
        std::string text;
        std::string refusal;  // empty: stored
    };
    // A position counts characters from 1. Where the text ends too early it is the place behind
    // the end: 3 for "1E", 1 for the empty text; blanks alone give 1 as well. 1E39 lies just above
    // the largest Real48, about 1.7E38.
    const Case kCases[] = {
        {" 1 .5", ""},
        {"1e3", ""},
        {"-0.0625", ""},
        {"1E$A", ""},
        {"0,5", "\"0,5\": Dezimalpunkt statt Komma (Stelle 2)"},
        {"1..2", "\"1..2\": ungültige Zahl (Stelle 3)"},
        {"1E", "\"1E\": Zahl unvollständig (Stelle 3)"},
        {"", "\"\": Zahl unvollständig (Stelle 1)"},
        {"   ", "\"   \": Zahl unvollständig (Stelle 1)"},
        {"1E39", "\"1E39\": Zahl außerhalb des Wertebereichs"},
        {"1€", "\"1€\": ein Zeichen, das der Editor nicht annimmt (Stelle 2)"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        // set changes its file in place, so every round needs the presets afresh.
        save("set.def", presets());
        std::string json = exported;
        json.replace(json.find(kPreset), kPreset.size(), "\"f6.A\": \"" + c.text + "\"");
        const ProgramRun set = run({"set", "--file", "set.def", "f6.A=" + c.text});
        const ProgramRun imported = run({"import", "--to", "imported.def", "-"}, json);
        if (c.refusal.empty()) {
            EXPECT_EQ(set.status, 0) << set.err;
            EXPECT_EQ(imported.status, 0) << imported.err;
            EXPECT_EQ(bytesOf("imported.def"), bytesOf("set.def"));
            // Equal files alone would also fit two commands that both left the preset value. This
            // shows that the value did change, so a text added to the stored cases must not mean
            // 1.
            EXPECT_NE(bytesOf("set.def"), bytesOf("presets.def"));
        } else {
            EXPECT_EQ(set.status, 1);
            EXPECT_EQ(imported.status, 1);
            // The refusal must end the line for set, while import goes on with its own ending; the
            // words before that are the same.
            EXPECT_NE(set.err.find("f6.A: " + c.refusal + "\n"), std::string::npos) << set.err;
            EXPECT_NE(imported.err.find("f6.A: " + c.refusal + "; nichts geschrieben"),
                      std::string::npos)
                << imported.err;
        }
        // A file left from an earlier round could pass for this round's result. Removing a file
        // that does not exist is no error, so refused rounds can come through here too.
        std::filesystem::remove(directory / "imported.def");
    }
}

TEST_F(JsonCommandsTest, AnEndlessInputIsCutShort) {
    const ProgramRun outcome =
        run({"import", "--to", "new.def", "-"}, std::string(16 * 1024 * 1024 + 1, ' '));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "quolivar-def: Standardeingabe: zu groß (mehr als 16777216 Bytes)\n");
    EXPECT_FALSE(fs::exists(directory / "new.def"));
}

// The largest text costs about its own size: a nesting is refused where it begins, and one
// huge value is told in a few characters. The sanitizers' own memory takes any limit.
TEST_F(JsonCommandsTest, AFloodCostsNoMoreThanItsText) {
#if defined(__SANITIZE_ADDRESS__)
    const std::string kLimit;
#else
    // The limit is on address space: about 195 MiB, some twelve times the 16 MiB text. Building a
    // tree of values for the flood of brackets could go far beyond it.
    const std::string kLimit = "ulimit -v 200000; ";  // KiB
#endif
    constexpr std::size_t kLargest = 16 * 1024 * 1024;
    // The 12 characters left free are the ten of {"f1.A": " and the two that close the text and
    // the object, so the document has exactly the largest size allowed and is not refused for its
    // length.
    std::string huge(kLargest - 12, '1');
    huge = "{\"f1.A\": \"" + huge + "\"}";
    struct Case {
        std::string json;
        std::string message;
    };
    const Case kCases[] = {
        {std::string(kLargest, '['),
         "Zeile 1: kein gültiges JSON: ein verschachtelter Wert, erwartet ist ein flaches "
         "Objekt"},
        {huge,
         "Zeile 1: f1.A: \"" + std::string(60, '1') + "…\": Zahl außerhalb des Wertebereichs"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.message);
        writeFileBytes(directory / "flood.json",
                       std::vector<std::uint8_t>(c.json.begin(), c.json.end()));
        // The shell sets the limit and exec then replaces it with the program, which keeps the
        // limit and gives its own exit status.
        const ProgramRun outcome =
            runProgram({"/bin/sh", "-c",
                        kLimit + "exec '" QUOLIVAR_DEF_PATH "' import --to new.def flood.json"},
                       {}, {.directory = directory});
        EXPECT_EQ(outcome.status, 1);
        // The whole error output is compared, so a message that repeated the flood would fail.
        EXPECT_EQ(outcome.err, "quolivar-def: flood.json: " + c.message + "; nichts geschrieben\n");
        EXPECT_FALSE(fs::exists(directory / "new.def"));
    }
}

// jq changes a term's length: the term is stored as typed, the bytes behind it that export
// gave keep their places at the end of its area, and no byte outside that area changes.
TEST_F(JsonCommandsTest, ATermChangedWithJqKeepsTheBytesBehindInPlace) {
    DefinitionsRecord record = presets();
    constexpr Cp437View kOld = "A*SIN(B*SQR(SIN(C*X)))"_cp437;  // 22 characters, 18 bytes behind
    setTerm(record, 6, kOld);
    // The span points into the record itself, so writing through it fills the bytes behind the
    // term.
    const std::span<std::uint8_t> area = termArea(record, 6);
    // Places 23 to 40 get the values 0xb7 to 0xc8, each different, so a byte that moved by even
    // one place is noticed.
    for (std::size_t at = 1 + kOld.size(); at < area.size(); ++at) {
        area[at] = static_cast<std::uint8_t>(0xa0 + at);
    }
    // With f6 the first function this is byte 41 + 30 = 71, inside f7's area, and so a witness
    // that import leaves the neighbouring area alone.
    record.bytes[(7 - kFirstUserFunction) * (1 + kTermCapacity) + 30] = 0x77;  // behind f7's
    save("old.def", record);
    const std::string exported = run({"export", "old.def"}).out;

    // The three lengths are 30, 1 and 40. The first overwrites places 23 to 30 and keeps 31 to 40,
    // the second leaves a gap from 2 to 22, and the last covers the whole area.
    for (const std::string& now :
         {std::string("A*SIN(B*SQR(SIN(C*X)))+D*X*X*X"), std::string("X"), std::string(40, 'X')}) {
        SCOPED_TRACE(now);
        const ProgramRun changed =
            runProgram({JQ_PATH, ".\"f6.term\" = \"" + now + "\""}, exported);
        ASSERT_EQ(changed.status, 0) << changed.err;
        const ProgramRun imported = run({"import", "--to", "new.def", "-"}, changed.out);
        ASSERT_EQ(imported.status, 0) << imported.err;

        DefinitionsRecord expected = record;
        const std::span<std::uint8_t> expectedArea = termArea(expected, 6);
        const std::size_t restStart = 1 + kOld.size();  // where the exported bytes begin
        for (std::size_t at = 1; at < expectedArea.size(); ++at) {
            // The new term is asked for first because it wins where it reaches into the old rest.
            // Places between a shorter term and restStart become 0: for "X" these are 2 to 22.
            expectedArea[at] = at <= now.size()  ? static_cast<std::uint8_t>(now[at - 1])
                               : at >= restStart ? area[at]
                                                 : 0;
        }
        expectedArea[0] = static_cast<std::uint8_t>(now.size());
        const std::vector<std::uint8_t> written = bytesOf("new.def");
        EXPECT_EQ(written, std::vector<std::uint8_t>(expected.bytes.begin(), expected.bytes.end()));
    }
}

TEST_F(JsonCommandsTest, ARejectedTermIsWrittenWithAWarning) {
    save("old.def", presets());
    std::string json = run({"export", "old.def"}).out;
    // 22 is the length of the preset's term. What replaces it has six characters and breaks off
    // after the bracket, so the missing operand is reported at position 7.
    json.replace(json.find("A*SIN(B*SQR(SIN(C*X)))"), 22, "A*SIN(");
    fs::path target = directory / "new.def";
    const ProgramRun outcome = run({"import", "--to", "new.def", "-"}, json);
    // Unlike a bad number, a term that cannot be parsed does not stop the import: the status is 0
    // and the complaint is only a warning.
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err,
              "quolivar-def: Standardeingabe: f6.term: Warnung: Operand fehlt (Stelle 7)\n"
              "  A*SIN(\n        ^\n");
    DefinitionsRecord written;
    // The file is read back to show that the term was stored just as given, unfinished as it is.
    ASSERT_TRUE(loadDefinitions(target, written).recordRead());
    EXPECT_EQ(term(written, 6), "A*SIN("_cp437);
}

}  // namespace
}  // namespace quolivar::testing
