// quolivar-def get, set and diff.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "quolivar_def.h"
#include "text/cp437.h"

namespace quolivar::testing {
namespace {

namespace fs = std::filesystem;

using FieldCommandsTest = QuolivarDefTest;

TEST_F(FieldCommandsTest, GetGivesTheEditorsTextOrTheExactOne) {
    DefinitionsRecord record = presets();
    setParameterDefault(record, 6, 2, *real48FromDouble(0.1));
    setAxisSetting(record, 7, AxisSetting::yOrigin, 65531);  // typed as -5
    save("a.def", record);
    const ProgramRun editor =
        run({"get", "--file", "a.def", "f6.term", "f6.B", "f7.yorigin", "f10.step.D", "f1.slot5"});
    EXPECT_EQ(editor.status, 0) << editor.err;
    EXPECT_EQ(editor.out, "A*SIN(B*SQR(SIN(C*X)))\n0.100\n65531\n0.075\n0.000\n");
    const ProgramRun exact = run({"get", "--exact", "--file", "-", "f6.B", "f10.D"},
                                 std::string(record.bytes.begin(), record.bytes.end()));
    EXPECT_EQ(exact.out, "0.1\n-0.4\n");

    const ProgramRun unknown = run({"get", "--file", "a.def", "f6.term", "f11.A"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err.rfind("quolivar-def: unbekanntes Feld \"f11.A\"", 0), 0u);
    EXPECT_EQ(run({"get", "f1.term"}).status, 2) << "functions 1 to 5 have no term";
}

TEST_F(FieldCommandsTest, SetTakesWhatTheEditorTakesAndSavesOnce) {
    save(kDefinitionsFileName, presets());
    const ProgramRun outcome = run({"set", "f6.term=  a*sin(b*x)  ", "f6.A=2", "f6.step.B=0.1",
                                    "f6.xscale=40", "f6.yorigin=-5", "f3.slot5=1 000"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    DefinitionsRecord record;
    ASSERT_TRUE(loadDefinitions(directory / kDefinitionsFileName, record).recordRead());
    EXPECT_EQ(term(record, 6), "  A*SIN(B*X)"_cp437)
        << "in capitals, trailing blanks gone, as typed";
    EXPECT_EQ(parameterDefault(record, 6, 1), parseReal("2").value);
    EXPECT_EQ(stepWidth(record, 6, 2), parseReal("0.1").value);
    EXPECT_EQ(axisSetting(record, 6, AxisSetting::xScale), 40);
    EXPECT_EQ(axisSetting(record, 6, AxisSetting::yOrigin), 65531);
    EXPECT_EQ(parameterDefault(record, 3, 5), parseReal("1000").value) << "blanks removed";
    // Everything else stays.
    DefinitionsRecord expected = presets();
    setTerm(expected, 6, "  A*SIN(B*X)"_cp437);
    setParameterDefault(expected, 6, 1, parseReal("2").value);
    setStepWidth(expected, 6, 2, parseReal("0.1").value);
    setAxisSetting(expected, 6, AxisSetting::xScale, 40);
    setAxisSetting(expected, 6, AxisSetting::yOrigin, 65531);
    setParameterDefault(expected, 3, 5, parseReal("1000").value);
    EXPECT_EQ(record, expected);
}

TEST_F(FieldCommandsTest, OneBadValueChangesNothing) {
    save(kDefinitionsFileName, presets());
    const auto before = bytesOf(kDefinitionsFileName);
    struct Case {
        std::string assignment;
        std::string message;
        int status = 1;  // 2: a name that is none, a wrong call
    };
    const Case kCases[] = {
        {"f6.term=A*SIN(B*X",
         "f6.term: schließende Klammer fehlt (Stelle 10)\n"
         "  A*SIN(B*X\n           ^\n"},
        {"f6.term=" + std::string(41, 'X'), "f6.term: länger als 40 Zeichen\n"},
        // What the editor's keyboard cannot type, and what is no UTF-8: an overlong "A".
        {"f6.term=A*€", "f6.term: \"A*€\": ein Zeichen, das der Editor nicht annimmt (Stelle 3)\n"},
        {"f6.term=X+\xc1\x81", "f6.term: \"X+??\": kein gültiges UTF-8 (Stelle 3)\n"},
        // Numbers in the words of the editor's message row.
        {"f6.A=1.5.2", "f6.A: \"1.5.2\": ungültige Zahl (Stelle 4)\n"},
        {"f6.A=0,5", "f6.A: \"0,5\": Dezimalpunkt statt Komma (Stelle 2)\n"},
        {"f6.A=1e", "f6.A: \"1e\": Zahl unvollständig (Stelle 3)\n"},
        {"f6.A=", "f6.A: \"\": Zahl unvollständig (Stelle 1)\n"},
        {"f6.A=1E39", "f6.A: \"1E39\": Zahl außerhalb des Wertebereichs\n"},
        {"f6.xscale=7E4", "f6.xscale: \"7E4\": Zahl außerhalb von -32768 bis 65535\n"},
        {"f6.xscale=x", "f6.xscale: \"x\": ungültige Zahl (Stelle 1)\n"},
        {"f6.Q=1", "unbekanntes Feld \"f6.Q\"", 2},
        // What the user gave reaches the terminal without its controls, and cut.
        {"f6.A=\x1b[2J", "f6.A: \"?[2J\": ein Zeichen, das der Editor nicht annimmt (Stelle 1)\n"},
        {"f6.\x07=1", "unbekanntes Feld \"f6.?\"", 2},
        {"f6.A=" + std::string(5000, '7'),
         "f6.A: \"" + std::string(60, '7') + "…\": Zahl außerhalb des Wertebereichs\n"},
        {"f6.A", "\"f6.A\": NAME=WERT erwartet\n", 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.assignment);
        const ProgramRun outcome = run({"set", "f6.B=3", c.assignment});
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_NE(outcome.err.find("quolivar-def: " + c.message), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find("mirelvax.def: nichts geändert\n"), std::string::npos);
        EXPECT_EQ(bytesOf(kDefinitionsFileName), before);
    }
}

// A file that does not exist counts as the presets, whereas one that exists but holds less than a
// record is an error. Treating the short file like an absent one would overwrite whatever the user
// still had in it.
TEST_F(FieldCommandsTest, SetMakesAMissingFileFromThePresetsAndRefusesADamagedOne) {
    EXPECT_EQ(run({"set", "--file", "new.def", "f7.C=1"}).status, 0);
    DefinitionsRecord expected = presets();
    setParameterDefault(expected, 7, 3, parseReal("1").value);
    DefinitionsRecord made;
    ASSERT_TRUE(loadDefinitions(directory / "new.def", made).recordRead());
    EXPECT_EQ(made, expected);

    // Three bytes against the 885 of a record; the message must give both numbers.
    writeFileBytes(directory / "short.def", {1, 2, 3});
    const ProgramRun outcome = run({"set", "--file", "short.def", "f7.C=1"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "quolivar-def: short.def: zu kurz (3 Bytes, ein Datensatz hat 885)\n");
    EXPECT_EQ(bytesOf("short.def"), (std::vector<std::uint8_t>{1, 2, 3}));

    // Standard input to standard output, as a filter.
    const DefinitionsRecord input = presets();
    // Without a file to create, the record goes to standard output alone, with no newline or note
    // after it. The expected record from above serves again, as both runs start from the presets
    // and set f7.C to 1.
    const ProgramRun filtered =
        run({"set", "--file", "-", "f7.C=1"}, std::string(input.bytes.begin(), input.bytes.end()));
    EXPECT_EQ(filtered.status, 0);
    EXPECT_EQ(filtered.out, std::string(expected.bytes.begin(), expected.bytes.end()));
}

// set changes the fields it is told to and no other byte: neither a term's length byte above 40
// (which the editor would save as 40) nor the bytes behind the record of a longer file.
TEST_F(FieldCommandsTest, SetKeepsEveryByteItWasNotAskedToChange) {
    DefinitionsRecord record = presets();
    record.bytes[0] = 55;  // f6's length byte
    std::vector<std::uint8_t> file(record.bytes.begin(), record.bytes.end());
    for (int i = 0; i < 220; ++i) {
        file.push_back(static_cast<std::uint8_t>(i));
    }
    writeFileBytes(directory / "long.def", file);

    const ProgramRun outcome = run({"set", "--file", "long.def", "f7.A=2", "f8.term=x"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    DefinitionsRecord expected = record;
    setParameterDefault(expected, 7, 1, parseReal("2").value);
    setTerm(expected, 8, "X"_cp437);
    std::vector<std::uint8_t> changed(expected.bytes.begin(), expected.bytes.end());
    changed.insert(changed.end(), file.begin() + kRecordSize, file.end());
    EXPECT_EQ(bytesOf("long.def"), changed);

    // As a filter the same.
    const ProgramRun filtered =
        run({"set", "--file", "-", "f7.A=2", "f8.term=x"}, std::string(file.begin(), file.end()));
    EXPECT_EQ(filtered.status, 0) << filtered.err;
    EXPECT_EQ(filtered.out, std::string(changed.begin(), changed.end()));
}

// What is more than the loader keeps of a file cannot be written back whole: refused, not cut.
TEST_F(FieldCommandsTest, SetRefusesAFileLongerThanItCanKeepWhole) {
    const DefinitionsRecord record = presets();
    constexpr std::size_t kKept = FileContent::kSnapshotBytes;
    for (const std::size_t size : {kKept, kKept + 1, std::size_t{1} << 20}) {
        SCOPED_TRACE(size);
        std::vector<std::uint8_t> file(record.bytes.begin(), record.bytes.end());
        file.resize(size, 0x5a);
        writeFileBytes(directory / "long.def", file);
        const std::string input(file.begin(), file.end());
        for (const char* name : {"long.def", "-"}) {
            SCOPED_TRACE(name);
            const ProgramRun outcome = run({"set", "--file", name, "f7.A=2"}, input);
            if (size == kKept) {
                EXPECT_EQ(outcome.status, 0) << outcome.err;
                continue;
            }
            EXPECT_EQ(outcome.status, 1);
            EXPECT_EQ(outcome.out, "");
            EXPECT_EQ(outcome.err,
                      "quolivar-def: " + std::string(name[0] == '-' ? "Standardeingabe" : name) +
                          ": länger als 65536 Bytes: so viel hinter dem "
                          "Datensatz erhält quolivar-def nicht - nichts "
                          "geändert\n");
            EXPECT_EQ(bytesOf("long.def"), file);
        }
    }
}

TEST_F(FieldCommandsTest, DiffShowsTheFieldsThatDifferSideBySide) {
    DefinitionsRecord old = presets();
    save("old.def", old);
    save("same.def", old);
    DefinitionsRecord now = old;
    setParameterDefault(now, 8, 4, parseReal("1.5").value);
    setAxisSetting(now, 10, AxisSetting::yOrigin, 400);
    // The shorter term leaves " MOD B" behind it, which says nothing more than the term.
    setTerm(now, 9, "A*X"_cp437);
    // A byte behind f8's term of 9 characters: all that differs of f8's term.
    const std::size_t hidden = 11;
    now.bytes[(8 - kFirstUserFunction) * (1 + kTermCapacity) + 1 + 9 + hidden] = 0x41;
    save("new.def", now);

    const ProgramRun same = run({"diff", "old.def", "same.def"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "");
    const std::string zeros(62, '0');
    std::string changed = zeros;
    changed.replace(2 * hidden, 2, "41");
    const ProgramRun outcome = run({"diff", "old.def", "new.def"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "f8.term.rest  " + zeros + "  " + changed + "\n" + "f8.D          1" +
                               std::string(61, ' ') + "  1.5\n" + "f9.term       A*X MOD B" +
                               std::string(53, ' ') + "  A*X\n" + "f10.yorigin   155" +
                               std::string(59, ' ') + "  400\n");
    EXPECT_EQ(run({"diff", "old.def", "missing.def"}).status, 2);
}

// Saved by its owner who is no longer in the file's group: the file is saved, and set says that
// the group could not be kept.
// Where a new file could not keep the file's group, set writes into the file itself and says
// so: owner and group stay.
TEST_F(FieldCommandsTest, SetSaysWhenItSavedIntoTheFileItself) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs a file of another user's";
    }
    constexpr uid_t kNobody = 65534;
    save("a.def", presets());
    const fs::path file = directory / "a.def";
    ASSERT_EQ(::chown(directory.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(file.c_str(), kNobody, 0), 0);  // root's group, which nobody is not in
    const ProgramRun outcome = runQuolivarDef({"set", "--file", "a.def", "f6.A=2"}, {},
                                              {.directory = directory, .unprivileged = true});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err,
              "quolivar-def: a.def: in die Datei selbst gespeichert: Besitzer, Gruppe und Links "
              "bleiben\n");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, 0u);
    EXPECT_EQ(run({"get", "--file", "a.def", "f6.A"}).out, "2.000\n");
}

}  // namespace
}  // namespace quolivar::testing
