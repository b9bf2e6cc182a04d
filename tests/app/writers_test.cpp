// Two writers of one file at once: each holds the file's lock from its read to its save, so
// the second works on what the first saved and no change is lost, while both say they saved.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "quolivar_def.h"
#include "system/system_error_text.h"
#include "text/cp437.h"

namespace quolivar::testing {
namespace {

class WritersTest : public QuolivarDefTest {
  protected:
    std::string value(const std::string& field) {
        const ProgramRun got = run({"get", "--file", "c.def", field});
        EXPECT_EQ(got.status, 0) << got.err;
        return got.out;
    }
};

// The race of two writers: set and set, or set and import, started together fifty times.
TEST_F(WritersTest, TwoWritersAtOnceNeverLoseAChange) {
    save("c.def", presets());
    const std::string json = run({"export", "c.def"}).out;
    for (const bool withImport : {false, true}) {
        SCOPED_TRACE(withImport ? "set and import" : "set and set");
        for (int i = 1; i <= 50; ++i) {
            SCOPED_TRACE(i);
            const std::string n = std::to_string(i);
            // The import brings f6.A = n from a JSON text that has the presets otherwise.
            std::string imported = json;
            const std::string presetA = "\"f6.A\": \"1\"";
            imported.replace(imported.find(presetA), presetA.size(), "\"f6.A\": \"" + n + "\"");
            ProgramRun first;
            std::thread other([&] {
                first = withImport ? run({"import", "--to", "c.def", "-"}, imported)
                                   : run({"set", "--file", "c.def", "f6.A=" + n});
            });
            const ProgramRun second = run({"set", "--file", "c.def", "f7.B=" + n});
            other.join();
            ASSERT_EQ(first.status, 0) << first.err;
            ASSERT_EQ(second.status, 0) << second.err;
            EXPECT_EQ(value("f6.A"), n + ".000\n");
            // An import replaces the whole record: a set that came before it is gone by right,
            // one that came after it is there.
            const std::string b = value("f7.B");
            if (withImport) {
                EXPECT_TRUE(b == n + ".000\n" || b == "1.700\n") << b;
            } else {
                EXPECT_EQ(b, n + ".000\n");
            }
        }
    }
}

// A writer that holds the lock for longer than a save takes: the other gives up after its
// bounded wait, says why, and changes nothing.
TEST_F(WritersTest, ALockHeldTooLongIsTheReasonNothingChanged) {
    save("c.def", presets());
    const Result<FileLock> held = lockDefinitions(directory / "c.def");
    ASSERT_TRUE(held.ok());
    const ProgramRun outcome = run({"set", "--file", "c.def", "f6.A=2"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "quolivar-def: c.def: " +
                               utf8FromCp437(systemErrorText(kRefusedLocked, Access::write)) +
                               " - nichts geändert\n");
    EXPECT_EQ(value("f6.A"), "1.000\n");
}

}  // namespace
}  // namespace quolivar::testing
