// The keys of real terminals, as their terminfo entries give them, decoded as the editor's
// keyboard decodes them.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "run_program.h"
#include "terminal/terminal_description.h"

namespace quolivar::testing {
namespace {

// A key string as the terminfo tools read it from the entry; empty where it has none.
std::string keyString(const std::string& term, const std::string& capability) {
    const ProgramRun run = runProgram({TPUT, "-T" + term, capability});
    return run.status == 0 ? run.out : std::string();
}

KeyDecoder decoderOf(const std::string& term) {
    const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    DescriptionStatus status{};
    std::optional<TerminalDescription> description = describeTerminal(term.c_str(), fd, status);
    close(fd);
    EXPECT_TRUE(description) << "no terminfo description of " << term;
    return KeyDecoder(keyDialect(term), description ? description->keys : std::vector<KeyString>{});
}

std::vector<int> decoded(KeyDecoder& decoder, std::string_view bytes) {
    decoder.append(bytes);
    std::vector<int> codes;
    while (!decoder.empty()) {
        if (const KeyStep step = decoder.takeKey(false); step.key) {
            codes.push_back(step.key->code);
        }
    }
    return codes;
}

// Each key the entry names gives its PC KeyCode: vt52's Down (ESC B) is Down, not Alt+B.
TEST(TerminalKeys, TheKeyStringsOfRealTerminals) {
    const std::pair<const char*, int> keys[] = {
        {"kcuu1", 5}, {"kcud1", 24}, {"kcub1", 19}, {"kcuf1", 4}, {"khome", 23}, {"kend", 26},
        {"kpp", 18},  {"knp", 3},    {"kich1", 17}, {"kdch1", 7}, {"kf1", 201},  {"kf2", 202},
        {"kf3", 203}, {"kf4", 204},  {"kf5", 205},  {"kf6", 206}, {"kf7", 207},  {"kf8", 208},
        {"kf9", 209}, {"kf10", 210}, {"kcbt", 15},  {"kent", 13},
    };
    for (const char* term :
         {"vt52", "vt100", "linux", "xterm-256color", "screen", "tmux-256color"}) {
        KeyDecoder decoder = decoderOf(term);
        int named = 0;
        for (const auto& [capability, code] : keys) {
            const std::string bytes = keyString(term, capability);
            if (!bytes.empty()) {
                EXPECT_EQ(decoded(decoder, bytes), std::vector<int>{code})
                    << term << " " << capability;
                ++named;
            }
        }
        EXPECT_GE(named, 7) << term;  // the arrows and some function keys at least
    }
}

// ESC and, at once, a byte that begins none of the terminal's keys is that key with Alt, on
// every terminal: Shift+Tab, Alt+Enter and the rest only commit, never end the form.
TEST(TerminalKeys, AltAndEscSequencesAsThePcHadThem) {
    const std::pair<std::string_view, int> keys[] = {
        {"\x1b\t", 15},
        {"\x1b\r", 28},
        {"\x1b\x7f", 14},
        {"\x1b-", 130},
        {"\x1b=", 131},
        {"\x1b,", 167},
        {"\x1bx", 45},
        {"\x1bO", 24},
        {"\x1b"
         "5",
         124},
        {"\x1b", 27},
    };
    for (const char* term : {"linux", "xterm-256color", "screen", "tmux-256color"}) {
        KeyDecoder decoder = decoderOf(term);
        for (const auto& [bytes, code] : keys) {
            EXPECT_EQ(decoded(decoder, bytes), std::vector<int>{code})
                << term << " " << bytes.substr(1);
        }
    }
}

}  // namespace
}  // namespace quolivar::testing
