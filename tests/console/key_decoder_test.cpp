/*
 * Feeds KeyDecoder the bytes terminals send and compares the key codes that come out. Bytes go in
 * through append, and takeKey then gives a key, drops input that means none, or reports an
 * unfinished sequence that must wait for the next read. Its argument says whether more bytes may
 * still follow, which decides what a bare ESC or a cut-off sequence becomes. The tests cover whole
 * sequences per dialect, key strings described by the terminal, input split over reads, and
 * oversized or malformed sequences.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quolivar {
namespace {

// Takes every key that the reads make, as the keyboard does: an unfinished sequence waits for
// the next read, and after the last one nothing more arrives.
std::vector<int> decodeReads(const std::vector<std::string>& reads,
                             KeyDialect dialect = KeyDialect::xterm,
                             const std::vector<KeyString>& described = {}) {
    KeyDecoder decoder(dialect, described);
    std::vector<int> codes;
    // Takes keys until the buffer is empty or its front is unfinished. A step with neither a key
    // nor the unfinished mark has dropped input without meaning, so the loop goes on to what
    // follows it.
    auto take = [&](bool moreMayFollow) {
        while (!decoder.empty()) {
            KeyStep step = decoder.takeKey(moreMayFollow);
            if (step.unfinished) {
                return;
            }
            if (step.key) {
                codes.push_back(step.key->code);
            }
        }
    };
    for (const std::string& read : reads) {
        decoder.append(read);
        take(true);
    }
    // Nothing more can arrive now, so a waiting front has to be settled: a lone ESC becomes 27 and
    // ESC [ becomes 167, while ESC [ 1 ; gives no key at all.
    take(false);
    return codes;
}

// Decodes the bytes as one single read; the copy keeps the view's length, so a NUL byte gets
// through.
std::vector<int> decodeAll(std::string_view bytes, KeyDialect dialect = KeyDialect::xterm) {
    return decodeReads({std::string(bytes)}, dialect);
}

// Gives the whole DecodedKey, with the arrow mark that decodeReads leaves out. It is empty if the
// first step makes no key.
std::optional<DecodedKey> firstKey(std::string_view bytes) {
    KeyDecoder decoder(KeyDialect::linuxConsole);
    decoder.append(bytes);
    return decoder.takeKey(false).key;
}

// One key as a terminal sends it. The dialect matters because the same bytes can mean different
// keys: ESC [ 23 ~ is F11 (133) for xterm but Shift+F1 (211) on the Linux console.
struct KeyCase {
    const char* terminalAndKey;
    std::string_view bytes;
    KeyDialect dialect;
    int code;
};

constexpr KeyDialect xterm = KeyDialect::xterm;
constexpr KeyDialect linuxConsole = KeyDialect::linuxConsole;

// Sequences as xterm (normal and application cursor mode), the Linux console, tmux and rxvt
// send them.
const KeyCase kKeyCases[] = {
    {"xterm Up", "\x1b[A", xterm, 5},
    {"xterm Up, application mode", "\x1bOA", xterm, 5},
    {"xterm Down", "\x1b[B", xterm, 24},
    {"xterm Left", "\x1bOD", xterm, 19},
    {"xterm Right", "\x1b[C", xterm, 4},
    {"xterm Shift+Up", "\x1b[1;2A", xterm, 20},
    {"xterm Shift+Down", "\x1b[1;2B", xterm, 22},
    {"xterm Shift+Left", "\x1b[1;2D", xterm, 1},
    {"xterm Shift+Right", "\x1b[1;2C", xterm, 6},
    {"xterm Ctrl+Left", "\x1b[1;5D", xterm, 115},
    {"xterm Ctrl+Right", "\x1b[1;5C", xterm, 116},
    {"xterm Home", "\x1b[H", xterm, 23},
    {"xterm Home, application mode", "\x1bOH", xterm, 23},
    {"xterm End", "\x1b[F", xterm, 26},
    {"xterm Shift+Home is Home", "\x1b[1;2H", xterm, 23},
    {"xterm Ctrl+Home", "\x1b[1;5H", xterm, 119},
    {"xterm Ctrl+End", "\x1b[1;5F", xterm, 117},
    {"xterm PgUp", "\x1b[5~", xterm, 18},
    {"xterm PgDn", "\x1b[6~", xterm, 3},
    {"xterm Ctrl+PgUp", "\x1b[5;5~", xterm, 132},
    {"xterm Ctrl+PgDn", "\x1b[6;5~", xterm, 118},
    {"xterm Ins", "\x1b[2~", xterm, 17},
    {"xterm Del", "\x1b[3~", xterm, 7},
    {"xterm F1", "\x1bOP", xterm, 201},
    {"xterm F4", "\x1bOS", xterm, 204},
    {"xterm F5", "\x1b[15~", xterm, 205},
    {"xterm F10", "\x1b[21~", xterm, 210},
    {"xterm F11", "\x1b[23~", xterm, 133},
    {"xterm Shift+F1", "\x1b[1;2P", xterm, 211},
    {"xterm Shift+F10", "\x1b[21;2~", xterm, 220},
    {"xterm Ctrl+F1", "\x1b[1;5P", xterm, 221},
    {"xterm Ctrl+F10", "\x1b[21;5~", xterm, 230},
    {"xterm Alt+F1", "\x1b[1;3P", xterm, 231},
    {"xterm Alt+F10", "\x1b[21;3~", xterm, 240},
    {"xterm Ctrl+Alt+F2 counts as Alt", "\x1b[1;7Q", xterm, 232},
    {"old xterm Shift+F1", "\x1bO2P", xterm, 211},
    {"xterm Shift+Tab", "\x1b[Z", xterm, 15},
    {"xterm keypad Enter", "\x1bOM", xterm, 13},
    {"xterm keypad 7", "\x1bOw", xterm, '7'},
    {"Alt+o", "\x1bo", xterm, 24},
    {"Alt+O", "\x1bO", xterm, 24},
    {"Alt+Q", "\x1bQ", xterm, 16},
    {"Alt+1",
     "\x1b"
     "1",
     xterm, 120},
    // Alt with a key that is no letter or digit, as the PC's extended keys give them.
    {"Esc Tab is Shift+Tab", "\x1b\t", xterm, 15},
    {"Linux console Shift+Tab", "\x1b\t", linuxConsole, 15},
    {"Alt+Enter", "\x1b\r", xterm, 28},
    {"Alt+Backspace as DEL", "\x1b\x7f", xterm, 14},
    {"Alt+Backspace as BS", "\x1b\x08", xterm, 14},
    {"Alt+-", "\x1b-", xterm, 130},
    {"Alt+=", "\x1b=", xterm, 131},
    {"Alt+,", "\x1b,", xterm, 167},
    {"Alt+]", "\x1b]", xterm, 167},
    {"Alt+blank", "\x1b ", xterm, 167},
    {"Alt+Ctrl+A", "\x1b\x01", xterm, 167},
    {"Alt+[", "\x1b[", xterm, 167},
    {"Alt+a-umlaut", "\x1bä", xterm, 167},
    {"Esc", "\x1b", xterm, 27},
    {"Backspace as DEL", "\x7f", xterm, 8},
    {"Backspace as BS", "\x08", xterm, 8},
    {"Enter", "\r", xterm, 13},
    {"Tab", "\t", xterm, 9},
    {"Ctrl+E", "\x05", xterm, 5},
    {"Ctrl+backslash", "\x1c", xterm, 28},
    {"UTF-8 a-umlaut", "ä", xterm, 132},
    {"UTF-8 sharp s", "ß", xterm, 225},
    {"UTF-8 pi", "π", xterm, 227},
    {"UTF-8 light shade", "░", xterm, 176},
    {"Latin-1 a-umlaut", "\xe4", xterm, 132},
    // No UTF-8 (an a-umlaut overlong): its bytes as Latin-1 give an a-grave, then two
    // characters the code page lacks.
    {"overlong UTF-8 as Latin-1", "\xe0\x83\xa4", xterm, 133},
    {"Linux console F1", "\x1b[[A", linuxConsole, 201},
    {"Linux console F5", "\x1b[[E", linuxConsole, 205},
    {"Linux console F6", "\x1b[17~", linuxConsole, 206},
    {"Linux console Home", "\x1b[1~", linuxConsole, 23},
    {"Linux console End", "\x1b[4~", linuxConsole, 26},
    {"Linux console Shift+F1", "\x1b[23~", linuxConsole, 211},
    {"Linux console Shift+F2", "\x1b[24~", linuxConsole, 212},
    {"Linux console Shift+F3", "\x1b[25~", linuxConsole, 213},
    {"Linux console Shift+F10", "\x1b[34~", linuxConsole, 220},
    {"Linux console Up", "\x1b[A", linuxConsole, 5},
    {"tmux Home", "\x1b[1~", xterm, 23},
    {"tmux End", "\x1b[4~", xterm, 26},
    {"tmux F1", "\x1bOP", xterm, 201},
    {"tmux Shift+Up", "\x1b[1;2A", xterm, 20},
    {"tmux Shift+F5", "\x1b[15;2~", xterm, 215},
    {"tmux Ctrl+Left", "\x1b[1;5D", xterm, 115},
    {"tmux Alt+F10", "\x1b[21;3~", xterm, 240},
    {"rxvt Shift+Up", "\x1b[a", xterm, 20},
    {"rxvt Ctrl+Left", "\x1bOd", xterm, 115},
    {"rxvt Ctrl+PgUp", "\x1b[5^", xterm, 132},
    {"rxvt Shift+Del", "\x1b[3$", xterm, 7},
};

TEST(KeyDecoder, TerminalSequences) {
    for (const KeyCase& c : kKeyCases) {
        // Comparing with a list of exactly one code also catches a sequence whose tail leaks out
        // as typed characters. Alt+O gives 24 here only because the input ends there; a P after it
        // would make it F1.
        EXPECT_EQ(decodeAll(c.bytes, c.dialect), std::vector<int>{c.code}) << c.terminalAndKey;
    }
}

TEST(KeyDecoder, IgnoredInput) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the length of the NUL string at 1; made from a plain literal, the view
    // would be empty and test nothing. Unknown or cut-off sequences must vanish whole, without
    // leaving their digits behind as typed keys.
    for (std::string_view bytes : {"€"sv /* euro sign */, "☺"sv /* smiley */, "\x1b[E"sv,
                                   "\x1b[99~"sv, "\x1b[1;"sv, "\0"sv}) {
        EXPECT_EQ(decodeAll(bytes), std::vector<int>{}) << bytes;
    }
}

// A terminal's own key strings go before the dialects' sequences and before Alt: vt52 sends
// Down as ESC B, which is Alt+B elsewhere.
TEST(KeyDecoder, TheTerminalsOwnKeyStringsComeFirst) {
    // The literals are split after \x1b because a hex escape takes in every hex digit that
    // follows, and B is one.
    const std::vector<KeyString> described{
        {"\x1b"
         "B",
         plainKey(NamedKey::down)},
        {"\x1b?t", plainKey(NamedKey::f5)},
        {"\x1b[[", {'!'}},                    // the front of longer sequences
        {"\x1b[[A", plainKey(NamedKey::f3)},  // a key of its own, however the dialect reads it
        {"\x08", plainKey(NamedKey::left)},   // one byte: left as it is
    };
    struct Case {
        const char* what;
        std::vector<std::string> reads;
        std::vector<int> codes;
    };
    // Where a described string fails, the decoder falls back. ESC ? x matches none, so ESC ? is
    // read as Alt with a key (167) and x stays a key of its own. ESC [ [ B misses the longer
    // string but has the shorter one at its front, which gives the exclamation mark and leaves B.
    const Case cases[] = {
        {"ESC B is Down",
         {"\x1b"
          "B"},
         {24}},
        {"ESC b is Alt+B",
         {"\x1b"
          "b"},
         {48}},
        {"a key string in two reads", {"\x1b?", "t"}, {205}},
        {"a key string's front and something else", {"\x1b?x"}, {167, 'x'}},
        {"the longest key string", {"\x1b[[A"}, {203}},
        {"a shorter one where the longer one fails", {"\x1b[[B"}, {'!', 'B'}},
        {"a shorter one where nothing follows", {"\x1b[["}, {'!'}},
        {"the dialect's sequences stay", {"\x1b[A\x1bOP"}, {5, 201}},
        {"a single byte is no key string", {"\x08"}, {8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeReads(c.reads, KeyDialect::xterm, described), c.codes) << c.what;
    }
}

// The code alone can't tell Up from Ctrl+E, as both are 5, so the arrow flag has to.
TEST(KeyDecoder, ArrowKeysAreMarkedForTheConsoleShiftState) {
    auto up = firstKey("\x1b[A");
    ASSERT_TRUE(up);
    EXPECT_TRUE(up->arrow);
    EXPECT_FALSE(firstKey("\x05")->arrow);       // Ctrl+E stays 5
    EXPECT_FALSE(firstKey("\x1b[1;2A")->arrow);  // Shift given
    // Pairs of plain and shifted code; Home (23) maps to itself, as Shift+Home is Home.
    const int arrows[][2] = {{5, 20}, {24, 22}, {19, 1}, {4, 6}, {23, 23}};
    for (const auto& arrow : arrows) {
        EXPECT_EQ(shiftedArrow(static_cast<KeyCode>(arrow[0])), arrow[1]);
    }
}

TEST(KeyDecoder, IncompleteSequencesWaitForMoreBytes) {
    for (std::string_view bytes :
         {"\x1b", "\x1b[", "\x1b[1;", "\x1b[[", "\x1bO", "\xc3", "\xe2\x96"}) {
        KeyDecoder decoder(xterm);
        decoder.append(bytes);
        // The bytes must stay in the buffer while the decoder waits, or the next read could not
        // complete them. This holds for characters too: the last front is the first two of the
        // three UTF-8 bytes of the light shade.
        EXPECT_TRUE(decoder.takeKey(true).unfinished) << bytes;
        EXPECT_FALSE(decoder.empty()) << bytes;
    }
}

TEST(KeyDecoder, KeysThatArriveTogetherAreAllDelivered) {
    EXPECT_EQ(decodeAll("\x1b[Aab\x1b[1;2Bü\r"), (std::vector<int>{5, 'a', 'b', 22, 129, 13}));
    // ESC before another ESC is the Esc key and not Alt, so the second one can still begin Up.
    EXPECT_EQ(decodeAll("\x1b\x1b[A"), (std::vector<int>{27, 5}));
    EXPECT_EQ(decodeAll("\x1b[1;"), std::vector<int>{});  // an unfinished sequence is dropped
}

TEST(KeyDecoder, SequencesSplitAcrossReadsAreJoined) {
    // The first read gives a and holds back ESC; the third completes Shift+Up (20) and holds back
    // the first byte of ü, which the last read finishes as 129.
    EXPECT_EQ(decodeReads({"a\x1b", "[1;", "2A\xc3", "\xbc"}), (std::vector<int>{'a', 20, 129}));
    EXPECT_EQ(decodeReads({"\x1b", "O", "P"}), std::vector<int>{201});
}

// What no terminal sends: numbers beyond any integer, sequences without an end.
TEST(KeyDecoder, HostileSequences) {
    // The digits alone reach the limit, so with ESC [ the sequence is past it before any final
    // byte.
    const std::string tooLong = "\x1b[" + std::string(kMaxKeySequenceLength, '9');
    std::vector<std::string> megabyteInReads{"\x1b["};
    // 256 reads of 4096 digits make 1,048,576, all belonging to the one sequence begun by the
    // first read.
    for (int i = 0; i < 256; ++i) {
        megabyteInReads.push_back(std::string(4096, '7'));
    }
    megabyteInReads.push_back("~x");
    struct HostileCase {
        const char* what;
        std::vector<std::string> reads;
        std::vector<int> codes;
    };
    // The x after each bad sequence shows that decoding recovers exactly at its end. 4294967311
    // cut to 32 bits would be 15, the number of F5. A new ESC or a control byte ends an oversized
    // sequence and still counts itself, hence 5 and 13. Seven parameters are accepted, and the
    // second one, 2, makes the key Shift+Up.
    const HostileCase cases[] = {
        {"a 20-digit number", {"\x1b[99999999999999999999~x"}, {'x'}},
        {"2^32 + 15 is not F5", {"\x1b[4294967311~x"}, {'x'}},
        {"too long, then its final byte", {tooLong + "~x"}, {'x'}},
        {"too long, its rest in later reads", {tooLong, "1;2", "3~", "x"}, {'x'}},
        {"a megabyte of digits in 4 KiB reads", megabyteInReads, {'x'}},
        {"too long, ended by another sequence", {tooLong + "\x1b[Ax"}, {5, 'x'}},
        {"too long, ended by a control byte", {tooLong + "\rx"}, {13, 'x'}},
        {"too many parameters", {"\x1b[" + std::string(40, ';') + "Ax"}, {'x'}},
        {"many parameters", {"\x1b[1;2;3;4;5;6;7A"}, {20}},
    };
    for (const HostileCase& c : cases) {
        EXPECT_EQ(decodeReads(c.reads), c.codes) << c.what;
    }
}

TEST(KeyDecoder, DroppedSequenceAndTypeAheadGoTogether) {
    KeyDecoder decoder(xterm);
    decoder.append("\x1b[" + std::string(kMaxKeySequenceLength, '1'));
    EXPECT_FALSE(decoder.takeKey(true).unfinished);  // given up without waiting for its end
    // Clearing must also end the skipping of the dropped sequence's rest. Otherwise the next 1
    // would pass for one more of its digits and no key would come of it.
    decoder.clear();
    decoder.append("1");
    EXPECT_EQ(decoder.takeKey(true).key->code, '1');  // what comes after a clear is a new key
}

}  // namespace
}  // namespace quolivar
