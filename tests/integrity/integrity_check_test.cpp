#include "integrity/integrity_check.h"

#include <gtest/gtest.h>
#include <link.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"
#include "test_files.h"

namespace quolivar::testing {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

struct Section {
    std::uint64_t offset;
    std::uint64_t size;
};

// Where a named section of the built program lies in its file.
Section sectionOf(const Bytes& file, std::string_view name) {
    ElfW(Ehdr) header;
    std::memcpy(&header, file.data(), sizeof header);
    const auto sectionAt = [&](std::size_t index) {
        ElfW(Shdr) section;
        std::memcpy(&section, file.data() + header.e_shoff + index * sizeof section,
                    sizeof section);
        return section;
    };
    const ElfW(Shdr) names = sectionAt(header.e_shstrndx);
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const ElfW(Shdr) section = sectionAt(i);
        if (name ==
            reinterpret_cast<const char*>(file.data() + names.sh_offset + section.sh_name)) {
            return {section.sh_offset, section.sh_size};
        }
    }
    ADD_FAILURE() << "no section " << name;
    return {0, 0};
}

class BuiltEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bytes = fileBytes(QUOLIVAR_EDITOR_PATH);
        ASSERT_FALSE(bytes.empty());
        // The unprivileged runs must reach the copy.
        fs::permissions(directory, fs::perms::owner_all | fs::perms::others_exec);
    }

    // As the running program checks itself: the stamp as it was loaded, the file as it is.
    bool intact(const Bytes& file) {
        const std::optional<Stamp> stamp = readStamp(bytes);
        return stamp && matchesStamp(file, *stamp);
    }

    // Writes the copy with the mode, runs it without a terminal, and returns its exit status;
    // its standard error lands in errorText.
    int runCopy(const Bytes& content, fs::perms mode = fs::perms::owner_all,
                bool unprivileged = false) {
        writeFileBytes(copy, content);
        fs::permissions(copy, mode);
        const ProgramRun run = runProgram({copy.string()}, {}, {.unprivileged = unprivileged});
        errorText = run.err;
        return run.status;
    }

    TemporaryDirectory temporary{"quolivar-integrity"};
    const fs::path directory = temporary.path();
    const fs::path copy = directory / "quolivar";
    Bytes bytes;
    std::string errorText;
};

const std::string kAltered = std::string(kExecutableAlteredMessage) + "\n";
// Past its integrity check, the editor refuses to run without a terminal.
constexpr std::string_view kNoTerminal = "Kein Terminal";

TEST_F(BuiltEditorTest, IsStampedAndStampingAgainChangesNothing) {
    EXPECT_TRUE(intact(bytes));
    Bytes again = bytes;
    ASSERT_TRUE(stampProgram(again));
    EXPECT_EQ(again, bytes);
}

TEST_F(BuiltEditorTest, EveryByteThatIsLoadedCountsAndNoOtherDoes) {
    struct Case {
        std::string_view section;
        bool loaded;
    };
    const Case kCases[] = {
        {".text", true},    {".rodata", true},     {".data", true},     {".dynsym", true},
        {".dynstr", true},  {".init_array", true}, {".interp", true},   {".quolivar_stamp", true},
        {".symtab", false}, {".strtab", false},    {".comment", false}, {".shstrtab", false},
    };
    for (const Case& c : kCases) {
        const Section section = sectionOf(bytes, c.section);
        for (std::uint64_t at : {section.offset, section.offset + section.size / 2,
                                 section.offset + section.size - 1}) {
            Bytes changed = bytes;
            changed[at] ^= 0x01;
            EXPECT_EQ(intact(changed), !c.loaded) << c.section << " at " << at;
        }
    }
    // The ELF header counts, except the fields that name the section headers.
    for (std::size_t at = 0; at < sizeof(ElfW(Ehdr)); ++at) {
        const bool sectionField =
            (at >= offsetof(ElfW(Ehdr), e_shoff) && at < offsetof(ElfW(Ehdr), e_shoff) + 8) ||
            at >= offsetof(ElfW(Ehdr), e_shnum);
        Bytes changed = bytes;
        changed[at] ^= 0x01;
        EXPECT_EQ(intact(changed), sectionField) << "header byte " << at;
    }
}

TEST_F(BuiltEditorTest, RunsOnlyWhenUnchanged) {
    EXPECT_EQ(runCopy(bytes), 1);
    EXPECT_NE(errorText.find(kNoTerminal), std::string::npos) << errorText;

    // A text the program prints only for --help: the changed byte cannot keep it from
    // reaching its check.
    const std::string usage = "Aufruf: quolivar";
    Bytes altered = bytes;
    const auto found = std::search(altered.begin(), altered.end(), usage.begin(), usage.end());
    ASSERT_NE(found, altered.end());
    found[1] ^= 0x20;
    EXPECT_EQ(runCopy(altered), 1);
    EXPECT_EQ(errorText, kAltered);

    Bytes unstamped = bytes;
    const Section stamp = sectionOf(bytes, kStampSection);
    std::fill_n(unstamped.begin() + static_cast<long>(stamp.offset + kStampOffsetField), 12, 0);
    EXPECT_EQ(runCopy(unstamped), 1);
    EXPECT_EQ(errorText, kAltered);
}

TEST_F(BuiltEditorTest, AStrippedCopyStillPasses) {
    // Plain strip, and the options of Debian's packaging.
    for (const std::vector<std::string>& strip : {std::vector<std::string>{"/usr/bin/strip"},
                                                  {"/usr/bin/strip", "--remove-section=.comment",
                                                   "--remove-section=.note", "--strip-unneeded"}}) {
        writeFileBytes(copy, bytes);
        std::vector<std::string> command = strip;
        command.push_back(copy.string());
        ASSERT_EQ(runProgram(command).status, 0);
        const Bytes stripped = fileBytes(copy);
        EXPECT_LT(stripped.size(), bytes.size());
        EXPECT_EQ(runCopy(stripped), 1);
        EXPECT_NE(errorText.find(kNoTerminal), std::string::npos) << errorText;
    }
}

TEST_F(BuiltEditorTest, AnUnreadableCopySaysSo) {
    EXPECT_EQ(runCopy(bytes, fs::perms::owner_exec | fs::perms::others_exec, true), 1);
    EXPECT_EQ(errorText,
              "Programmdatei nicht lesbar (keine Leseberechtigung) - Start abgebrochen.\n");
}

TEST(StampTest, FilesThatAreNoStampedProgramFail) {
    const Bytes notElf(4096, 0x7f);
    EXPECT_FALSE(readStamp(notElf));
    EXPECT_FALSE(loadedPartsChecksum(notElf, 64));
    Bytes program = fileBytes(QUOLIVAR_EDITOR_PATH);
    {
        // The section names' offset so large that adding a name's offset wraps around.
        Bytes wrapping = program;
        ElfW(Ehdr) header;
        std::memcpy(&header, wrapping.data(), sizeof header);
        const std::size_t namesOffset = header.e_shoff + header.e_shstrndx * sizeof(ElfW(Shdr)) +
                                        offsetof(ElfW(Shdr), sh_offset);
        const std::uint64_t huge = UINT64_MAX;
        std::memcpy(wrapping.data() + namesOffset, &huge, sizeof huge);
        EXPECT_FALSE(readStamp(wrapping));
    }
    program.resize(program.size() / 2);  // section headers cut off
    EXPECT_FALSE(readStamp(program));
    program.resize(sizeof(ElfW(Ehdr)) + 8);  // segments cut off
    EXPECT_FALSE(loadedPartsChecksum(program, 8));
}

}  // namespace
}  // namespace quolivar::testing
