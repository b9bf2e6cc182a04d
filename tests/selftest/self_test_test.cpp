#include "selftest/self_test.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_files.h"

namespace quolivar {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

Bytes stamped(Bytes bytes) {
    const Trailer trailer = makeTrailer(bytes);
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    return bytes;
}

TEST(TrailerTest, OnlyAnUnchangedStampedFilePasses) {
    const Bytes program = {0x7f, 'E', 'L', 'F', 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Bytes good = stamped(program);
    EXPECT_TRUE(carriesValidTrailer(good));
    EXPECT_TRUE(carriesValidTrailer(stamped({})));

    EXPECT_FALSE(carriesValidTrailer(program)) << "no trailer";
    EXPECT_FALSE(carriesValidTrailer({})) << "empty";
    for (std::size_t i = 0; i < good.size(); ++i) {
        Bytes altered = good;
        altered[i] ^= 0x01;
        EXPECT_FALSE(carriesValidTrailer(altered)) << "byte " << i << " changed";
    }
    Bytes appended = good;
    appended.push_back(0);
    EXPECT_FALSE(carriesValidTrailer(appended)) << "a byte after the trailer";
    Bytes shortened(good.begin() + 1, good.end());
    EXPECT_FALSE(carriesValidTrailer(shortened)) << "first byte cut";
}

// The built editor, copied into a temporary directory.
class BuiltEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        copy = directory / "quolivar";
        bytes = fileBytes(QUOLIVAR_EDITOR_PATH);
        ASSERT_FALSE(bytes.empty());
    }

    // Writes the copy, runs it without a terminal, and returns its exit status; its
    // standard error lands in errorText.
    int runCopy(const Bytes& content) {
        writeFileBytes(copy, content);
        fs::permissions(copy, fs::perms::owner_all);
        const fs::path errors = directory / "stderr";
        const std::string command = copy.string() + " </dev/null >/dev/null 2>" + errors.string();
        const int status = std::system(command.c_str());
        errorText = fileText(errors);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The offset of a text that the program only prints for --help, so changing a byte
    // there cannot keep it from reaching its check.
    std::size_t offsetOfUsage() const {
        const std::string usage = "Aufruf: quolivar";
        const auto found = std::search(bytes.begin(), bytes.end(), usage.begin(), usage.end());
        EXPECT_NE(found, bytes.end());
        return static_cast<std::size_t>(found - bytes.begin());
    }

    TemporaryDirectory temporary{"quolivar-selftest"};
    const fs::path directory = temporary.path();
    fs::path copy;
    Bytes bytes;
    std::string errorText;
};

TEST_F(BuiltEditorTest, CarriesAValidStamp) {
    EXPECT_TRUE(carriesValidTrailer(bytes));
}

TEST_F(BuiltEditorTest, RefusesToStartWhenOneByteChanged) {
    const std::string message(kExecutableAlteredMessage);
    // Unchanged, it passes its check and then finds no terminal.
    EXPECT_EQ(runCopy(bytes), 1);
    EXPECT_EQ(errorText.find(message), std::string::npos) << errorText;

    Bytes altered = bytes;
    altered[offsetOfUsage() + 1] ^= 0x20;
    EXPECT_EQ(runCopy(altered), 1);
    EXPECT_EQ(errorText, message + "\n");
}

TEST_F(BuiltEditorTest, RefusesToStartWithoutItsStamp) {
    const Bytes unstamped(bytes.begin(), bytes.end() - static_cast<long>(kTrailerSize));
    EXPECT_EQ(runCopy(unstamped), 1);
    EXPECT_EQ(errorText, std::string(kExecutableAlteredMessage) + "\n");
}

}  // namespace
}  // namespace quolivar
