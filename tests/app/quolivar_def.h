// Runs the built quolivar-def, and a fixture that runs it in a directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "record/definitions_file.h"
#include "run_program.h"
#include "test_files.h"

namespace quolivar::testing {

// Blank-separated words, for tables of command lines.
inline std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> split;
    std::istringstream in{std::string(line)};
    // Extraction skips any run of blanks, so no empty word arises and an empty line gives an empty
    // vector. Quotes mean nothing here: an argument that holds a blank can't be written this way.
    for (std::string word; in >> word;) {
        split.push_back(word);
    }
    return split;
}

inline ProgramRun runQuolivarDef(std::vector<std::string> arguments, std::string_view input = {},
                                 const RunOptions& options = {}) {
    // The vector is the function's own copy. The program's path goes first, where runProgram finds
    // what to start.
    arguments.insert(arguments.begin(), QUOLIVAR_DEF_PATH);
    return runProgram(arguments, input, options);
}

class QuolivarDefTest : public ::testing::Test {
  protected:
    ProgramRun run(const std::vector<std::string>& arguments, std::string_view input = {}) {
        return runQuolivarDef(arguments, input, {.directory = directory});
    }

    void save(const std::filesystem::path& name, const DefinitionsRecord& record) {
        // A failed assertion leaves only this function; the calling test runs on, marked as
        // failed.
        ASSERT_TRUE(saveDefinitions(directory / name, record).ok());
    }

    std::vector<std::uint8_t> bytesOf(const std::filesystem::path& name) {
        return fileBytes(directory / name);
    }

    static DefinitionsRecord presets() {
        DefinitionsRecord record;
        fillDefaults(record);
        return record;
    }

    // Must stay declared before directory, which is initialised from it.
    TemporaryDirectory temporary{"quolivar-def"};
    const std::filesystem::path directory = temporary.path();
};

}  // namespace quolivar::testing
