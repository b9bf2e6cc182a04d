// Runs the real quolivar-def binary on real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "definitions/definitions_file.h"
#include "quolivar_def.h"
#include "test_files.h"

namespace quolivar {
namespace {

namespace fs = std::filesystem;

class ShowCommandTest : public ::testing::Test {
  protected:
    // Runs show with the arguments in the fixture directory.
    ProgramRun show(const std::string& arguments) {
        std::vector<std::string> command = words(arguments);
        command.insert(command.begin(), "show");
        return runQuolivarDef(command, {}, {.directory = directory_});
    }

    void save(const fs::path& name, const DefinitionsRecord& record) {
        ASSERT_TRUE(saveDefinitions(directory_ / name, record).saved);
    }

    TemporaryDirectory temporary_{"show"};
    const fs::path directory_ = temporary_.path();
};

TEST_F(ShowCommandTest, ListsEveryValueInTheEditorsForms) {
    DefinitionsRecord record;
    fillDefaults(record);
    setTerm(record, 9,
            "\x81"
            "BER*X");  // code page 437 goes out as it is
    setAxisSetting(record, 3, AxisSetting::yOrigin, 65535);
    setParameterDefault(record, 1, 5, *real48FromDouble(9999.125));
    setStepWidth(record, 10, 5, *real48FromDouble(8388608));
    save(kDefinitionsFileName, record);

    const ProgramRun outcome = show("");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    const char* kExpectedLines[] = {
        "mirelvax.def\n\nterms\n",
        "  f6   length 22  A*SIN(B*SQR(SIN(C*X)))\n",
        "  f9   length  6  \x81"
        "BER*X\n",
        "  f10  length 27  A*SIN(B*(X+C))*EXP(D*(X+C))\n",
        "\nfunction 1\n  defaults   A  0.000  B  0.000  C  0.000  D  0.000  slot 5 9999.125\n",
        "\nfunction 3\n  defaults   A  0.000  B  0.000  C  0.000  D  0.000  slot 5  0.000\n"
        "  steps      A  0.000  B  0.000  C  0.000  D  0.000  slot 5  0.000\n"
        "  axis       x scale    0  y scale    0  x origin    0  y origin 65535\n",
        "\nfunction 10\n"
        "  defaults   A  1.000  B  8.000  C  0.000  D -0.400  slot 5  0.000\n"
        "  steps      A  0.075  B  0.075  C  0.075  D  0.075  slot 5 8388608.000\n"
        "  axis       x scale  100  y scale   70  x origin  210  y origin  155\n",
    };
    for (const char* lines : kExpectedLines) {
        EXPECT_NE(outcome.out.find(lines), std::string::npos) << lines << "\nin\n" << outcome.out;
    }
    EXPECT_EQ(outcome.out.find("function 11"), std::string::npos);
}

TEST_F(ShowCommandTest, LongerFileIsShownWithANote) {
    DefinitionsRecord record;
    fillDefaults(record);
    save("long.def", record);
    std::ofstream(directory_ / "long.def", std::ios::binary | std::ios::app) << "tail";
    const ProgramRun outcome = show("long.def");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out.rfind("long.def (889 bytes; the record is the first 885)\n", 0), 0u);
}

TEST_F(ShowCommandTest, NoWholeRecordOrWrongArguments) {
    std::ofstream(directory_ / "short.def") << std::string(500, 'x');
    fs::create_directory(directory_ / "folder");
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const Case kCases[] = {
        {"", 1, "quolivar-def: mirelvax.def: No such file or directory\n"},
        {"short.def", 1, "quolivar-def: short.def: too short (500 bytes, a record has 885)\n"},
        {"folder", 1, "quolivar-def: folder: Is a directory\n"},
        {"a.def b.def", 2, "usage: quolivar-def show [FILE]\n"},
        {"--all", 2, "usage: quolivar-def show [FILE]\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun outcome = show(c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.err, c.message);
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_FALSE(fs::exists(directory_ / kDefinitionsFileName));
}

}  // namespace
}  // namespace quolivar
