// What quolivar-def only reads may come from a FIFO, a pipe or a process substitution: each is
// read as standard input is, and a FIFO that no one writes to is given up after a while.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "quolivar_def.h"
#include "text/cp437.h"

namespace quolivar::testing {
namespace {

using StreamInputTest = QuolivarDefTest;

// The ways a shell hands over a stream where a file name stands: the script runs COMMAND with
// the stream's name where its FILE stands; SOURCE is the file whose bytes flow.
struct StreamKind {
    std::string kind;
    std::string script;
    std::string name;
};

const StreamKind kStreamKinds[] = {
    // The writer is killed afterwards, in case the command never opened the FIFO.
    {"FIFO",
     "rm -f fifo; mkfifo fifo; cat SOURCE > fifo & writer=$!; COMMAND; status=$?; "
     "kill $writer 2>/dev/null; wait; exit $status",
     "fifo"},
    {"pipe", "cat SOURCE | COMMAND", "/dev/stdin"},
    {"process substitution", "COMMAND", "<(cat SOURCE)"},
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string scriptFor(const StreamKind& stream, const std::string& command,
                      const std::string& source) {
    const std::string line = "'" QUOLIVAR_DEF_PATH "' " + replaced(command, "FILE", stream.name);
    return replaced(replaced(stream.script, "COMMAND", line), "SOURCE", source);
}

bool isStreamName(std::string_view name) {
    constexpr std::string_view kDescriptors = "/dev/fd/";
    if (name == "a.def" || name == "a.json" || name == "fifo" || name == "/dev/stdin") {
        return true;
    }
    return name.starts_with(kDescriptors) && name.size() > kDescriptors.size() &&
           name.substr(kDescriptors.size()).find_first_not_of("0123456789") == std::string::npos;
}

// A message names the stream as the shell named it: /dev/fd/63 for a process substitution.
// Each line that begins with such a name (after "quolivar-def: ") and a colon gets FILE.
std::string withNamesAsFile(const std::string& text) {
    constexpr std::string_view kPrefix = "quolivar-def: ";
    std::string shown;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        const std::size_t name = line.starts_with(kPrefix) ? kPrefix.size() : 0;
        const std::size_t colon = line.find(':', name);
        if (colon != std::string::npos &&
            isStreamName(std::string_view(line).substr(name, colon - name))) {
            line.replace(name, colon - name, "FILE");
        }
        shown += line + (end < text.size() ? "\n" : "");
        start = end + 1;
    }
    return shown;
}

TEST_F(StreamInputTest, EveryReadingCommandReadsAFifoAPipeAndAProcessSubstitution) {
    DefinitionsRecord record = presets();
    setTerm(record, 7, "A*SIN("_cp437);  // check and import tell of it
    setParameterDefault(record, 6, 1, parseReal("2.5").value);
    save("a.def", record);
    save("presets.def", presets());
    const std::string json = run({"export", "a.def"}).out;
    writeFileBytes(directory / "a.json", std::vector<std::uint8_t>(json.begin(), json.end()));

    struct Command {
        std::string line;
        std::string source = "a.def";
    };
    const Command kCommands[] = {
        {"show FILE"},
        {"show --exact FILE"},
        {"export FILE"},
        {"check FILE"},
        {"get --file FILE f6.term f6.A"},
        {"diff presets.def FILE"},
        {"eval --file FILE f6 --x 0,1"},
        {"plot --file FILE f6 --svg -"},
        {"import --to - FILE", "a.json"},
    };
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.line);
        const std::vector<std::string> asFile =
            words(replaced(command.line, "FILE", command.source));
        const ProgramRun expected = run(asFile);
        ASSERT_NE(expected.out, "");
        for (const StreamKind& stream : kStreamKinds) {
            SCOPED_TRACE(stream.kind);
            const ProgramRun outcome =
                runProgram({"/bin/bash", "-c", scriptFor(stream, command.line, command.source)}, {},
                           {.directory = directory});
            EXPECT_EQ(outcome.status, expected.status) << outcome.err;
            EXPECT_EQ(withNamesAsFile(outcome.out), withNamesAsFile(expected.out));
            EXPECT_EQ(withNamesAsFile(outcome.err), withNamesAsFile(expected.err));
        }
    }
}

TEST_F(StreamInputTest, AFifoIsWaitedForAWhileThenGivenUp) {
    save("a.def", presets());
    const std::string shown = run({"show", "a.def"}).out;
    const std::string json = run({"export", "a.def"}).out;
    writeFileBytes(directory / "a.json", std::vector<std::uint8_t>(json.begin(), json.end()));
    const std::string q = "'" QUOLIVAR_DEF_PATH "'";
    struct Case {
        std::string script;
        int status;
        std::string out;
        std::string err;
    };
    const Case kCases[] = {
        // A writer that comes late, or opens at once and writes late, is waited for.
        {"(sleep 1; cat a.def > fifo) & " + q + " show fifo", 0, shown, ""},
        {"(sleep 1; cat a.def) > fifo & " + q + " show fifo", 0, shown, ""},
        // One that opens and closes without a byte: the stream ended, empty.
        {": > fifo & " + q + " show fifo", 1, "",
         "quolivar-def: fifo: zu kurz (0 Bytes, ein Datensatz hat 885)\n"},
        // No writer at all: given up, for a record and for a JSON text.
        {q + " show fifo", 1, "",
         "quolivar-def: fifo: niemand schreibt hinein (3 Sekunden gewartet)\n"},
        {q + " import --to new.def fifo", 1, "",
         "quolivar-def: fifo: niemand schreibt hinein (3 Sekunden gewartet)\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.script);
        const ProgramRun outcome = runProgram(
            {"/bin/bash", "-c", "rm -f fifo; mkfifo fifo; " + c.script + "; s=$?; wait; exit $s"},
            {}, {.directory = directory});
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
    }
    EXPECT_FALSE(std::filesystem::exists(directory / "new.def"));
}

}  // namespace
}  // namespace quolivar::testing
