// Cost per byte of key decoding, read in 256-byte pieces as the terminal keyboard reads.
// Linear work shows as the same bytes per second at every size: a paste of typed keys, and a
// sequence that never ends (ESC [ and digits), which the decoder must give up on early. The
// paste again with xterm-256color's key strings beside it, which every ESC is held against.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"

namespace {

constexpr std::size_t kReadSize = 256;

void decodeInReads(benchmark::State& state, const std::string& bytes,
                   const std::vector<quolivar::KeyString>& described = {}) {
    for (auto _ : state) {
        quolivar::KeyDecoder decoder(quolivar::KeyDialect::xterm, described);
        std::size_t keys = 0;
        for (std::size_t at = 0; at < bytes.size(); at += kReadSize) {
            decoder.append(std::string_view(bytes).substr(at, kReadSize));
            while (!decoder.empty()) {
                quolivar::KeyStep step = decoder.takeKey(true);
                if (step.unfinished) {
                    break;
                }
                keys += step.key.has_value();
            }
        }
        benchmark::DoNotOptimize(keys);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

std::string repeatedTo(std::string_view piece, std::size_t size) {
    std::string bytes;
    while (bytes.size() < size) {
        bytes.append(piece);
    }
    return bytes;
}

constexpr std::string_view kTyped = "A*SIN(B*X)+\xc3\xa4\x1b[A\x1b[1;2B\x1bOP\r";

void BM_DecodePastedKeys(benchmark::State& state) {
    decodeInReads(state, repeatedTo(kTyped, static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_DecodePastedKeys)->RangeMultiplier(16)->Range(1 << 12, 1 << 24);

void BM_DecodePastedKeysWithKeyStrings(benchmark::State& state) {
    using quolivar::NamedKey;
    using quolivar::plainKey;
    const std::vector<quolivar::KeyString> xterm{
        {"\x1bOA", plainKey(NamedKey::up)},      {"\x1bOB", plainKey(NamedKey::down)},
        {"\x1bOD", plainKey(NamedKey::left)},    {"\x1bOC", plainKey(NamedKey::right)},
        {"\x1bOH", plainKey(NamedKey::home)},    {"\x1bOF", plainKey(NamedKey::end)},
        {"\x1b[5~", plainKey(NamedKey::pageUp)}, {"\x1b[6~", plainKey(NamedKey::pageDown)},
        {"\x1b[2~", plainKey(NamedKey::insert)}, {"\x1b[3~", plainKey(NamedKey::del)},
        {"\x1bOP", plainKey(NamedKey::f1)},      {"\x1bOQ", plainKey(NamedKey::f2)},
        {"\x1bOR", plainKey(NamedKey::f3)},      {"\x1bOS", plainKey(NamedKey::f4)},
        {"\x1b[15~", plainKey(NamedKey::f5)},    {"\x1b[17~", plainKey(NamedKey::f6)},
        {"\x1b[18~", plainKey(NamedKey::f7)},    {"\x1b[19~", plainKey(NamedKey::f8)},
        {"\x1b[20~", plainKey(NamedKey::f9)},    {"\x1b[21~", plainKey(NamedKey::f10)},
        {"\x1b[Z", {quolivar::kKeyShiftTab}},    {"\x1bOM", {quolivar::kKeyEnter}},
    };
    decodeInReads(state, repeatedTo(kTyped, static_cast<std::size_t>(state.range(0))), xterm);
}
BENCHMARK(BM_DecodePastedKeysWithKeyStrings)->RangeMultiplier(16)->Range(1 << 12, 1 << 24);

void BM_DecodeEndlessSequence(benchmark::State& state) {
    decodeInReads(state, "\x1b[" + std::string(static_cast<std::size_t>(state.range(0)), '9'));
}
BENCHMARK(BM_DecodeEndlessSequence)->RangeMultiplier(16)->Range(1 << 12, 1 << 24);

}  // namespace
