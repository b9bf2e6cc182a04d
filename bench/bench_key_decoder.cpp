// Cost per byte of key decoding, read in 256-byte pieces as the terminal keyboard reads.
// Linear work shows as the same bytes per second at every size: a paste of typed keys, and a
// sequence that never ends (ESC [ and digits), which the decoder must give up on early.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "console/key_decoder.h"

namespace {

constexpr std::size_t kReadSize = 256;

void decodeInReads(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        quolivar::KeyDecoder decoder(quolivar::KeyDialect::xterm);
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

void BM_DecodePastedKeys(benchmark::State& state) {
    constexpr std::string_view kTyped = "A*SIN(B*X)+\xc3\xa4\x1b[A\x1b[1;2B\x1bOP\r";
    decodeInReads(state, repeatedTo(kTyped, static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_DecodePastedKeys)->RangeMultiplier(16)->Range(1 << 12, 1 << 24);

void BM_DecodeEndlessSequence(benchmark::State& state) {
    decodeInReads(state, "\x1b[" + std::string(static_cast<std::size_t>(state.range(0)), '9'));
}
BENCHMARK(BM_DecodeEndlessSequence)->RangeMultiplier(16)->Range(1 << 12, 1 << 24);

}  // namespace
