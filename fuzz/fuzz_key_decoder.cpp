// Any bytes from the terminal, read in pieces of any size, with the key strings of a
// description or none: the decoder must not crash, must give only keys the key table has,
// and must settle every sequence within kMaxKeySequenceLength bytes, so that its work per
// byte is bounded.
//
// The property that ties the pieces together: the keys are the same however the bytes are
// split into reads, as long as no pause falls inside a sequence. Only a pause (the keyboard's
// wait for the rest of a sequence running out) settles an unfinished sequence, so a split
// without a pause must change nothing; a pause may, and is checked only for the rest.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/key_decoder.h"

namespace {

using namespace quolivar;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void requireValid(const DecodedKey& key) {
    require(key.code != 0);  // no key of the table is 0
    if (key.arrow) {
        require(key.code == kKeyUp || key.code == kKeyDown || key.code == kKeyLeft ||
                key.code == kKeyRight);
    }
}

// The sizes of reads and the places of pauses, from a seed (xorshift32).
class ReadPlan {
  public:
    explicit ReadPlan(std::uint32_t seed) : state_(seed | 1) {}
    // Mostly short reads, as typing gives, now and then a long one, as a paste gives.
    std::size_t nextReadSize() {
        std::size_t longest = next() % 4 == 0 ? 300 : 8;
        return 1 + next() % longest;
    }
    bool pauseNow() { return next() % 16 == 0; }

  private:
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    std::uint32_t state_;
};

// Takes the keys that the waiting bytes make; a pause settles an unfinished sequence.
// Returns whether it stopped at an unfinished sequence without taking anything.
bool takeKeys(KeyDecoder& decoder, bool pause, std::vector<KeyCode>& keys) {
    bool first = true;
    while (!decoder.empty()) {
        KeyStep step = decoder.takeKey(true);
        if (step.unfinished) {
            if (!pause) {
                return first;
            }
            step = decoder.takeKey(false);
            require(!step.unfinished);
        }
        if (step.key) {
            requireValid(*step.key);
            keys.push_back(step.key->code);
        }
        first = false;
    }
    return false;
}

// Key strings as descriptions give them: none; vt52's, which are Alt+letter elsewhere; the
// Linux console's; and a hostile one whose strings begin one another and the dialects'.
std::vector<KeyString> describedKeys(int choice) {
    switch (choice) {
        case 1:
            return {{"\x1b"
                     "A",
                     plainKey(NamedKey::up)},
                    {"\x1b"
                     "B",
                     plainKey(NamedKey::down)},
                    {"\x1bP", plainKey(NamedKey::f1)},
                    {"\x1b?t", plainKey(NamedKey::f5)}};
        case 2:
            return {{"\x1b\t", {kKeyShiftTab}},
                    {"\x1b[[A", plainKey(NamedKey::f1)},
                    {"\x1b[1~", plainKey(NamedKey::home)}};
        case 3:
            return {{"\x1b[", plainKey(NamedKey::f2)},
                    {"\x1b[1", plainKey(NamedKey::f3)},
                    {"\x1b[1;2", plainKey(NamedKey::f4)},
                    {"\x1bO", plainKey(NamedKey::del)},
                    {"\x1b\x1b", plainKey(NamedKey::insert)},
                    {"\x1b\xc3\xa4", plainKey(NamedKey::end)},
                    {"\x1b" + std::string(kMaxKeySequenceLength - 1, '9'), plainKey(NamedKey::f6)}};
        default:
            return {};
    }
}

std::vector<KeyCode> decodeInReads(const std::string& bytes, KeyDialect dialect,
                                   const std::vector<KeyString>& described, ReadPlan* plan) {
    KeyDecoder decoder(dialect, described);
    std::vector<KeyCode> keys;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t size = plan ? plan->nextReadSize() : bytes.size();
        decoder.append(std::string_view(bytes).substr(at, size));
        at += size;
        takeKeys(decoder, false, keys);
    }
    takeKeys(decoder, true, keys);
    require(decoder.empty());
    return keys;
}

// One byte a read, with pauses between some: an unfinished sequence must be settled before
// it is longer than kMaxKeySequenceLength.
void decodeByteByByte(const std::string& bytes, KeyDialect dialect,
                      const std::vector<KeyString>& described, ReadPlan& plan) {
    KeyDecoder decoder(dialect, described);
    std::vector<KeyCode> keys;
    std::size_t waitingSequence = 0;  // reads since the unfinished sequence at the front began
    for (char byte : bytes) {
        decoder.append(std::string_view(&byte, 1));
        bool stuck = takeKeys(decoder, plan.pauseNow(), keys);
        waitingSequence = stuck ? waitingSequence + 1 : 0;
        require(waitingSequence < kMaxKeySequenceLength);
    }
    takeKeys(decoder, true, keys);
    require(decoder.empty());
    require(keys.size() <= bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Taken from the end, so the bytes at the front, where the dictionary's sequences go,
    // are the terminal's.
    const KeyDialect dialect = input.ConsumeBool() ? KeyDialect::linuxConsole : KeyDialect::xterm;
    const std::vector<KeyString> described = describedKeys(input.ConsumeIntegralInRange(0, 3));
    const auto seed = input.ConsumeIntegral<std::uint32_t>();
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    const std::vector<KeyCode> whole = decodeInReads(bytes, dialect, described, nullptr);
    require(whole.size() <= bytes.size());
    ReadPlan plan(seed);
    require(decodeInReads(bytes, dialect, described, &plan) == whole);
    decodeByteByByte(bytes, dialect, described, plan);
    return 0;
}
