// parseReal against glibc strtod and fast_float's from_chars, and formatReal(v, 6, 3) against
// snprintf("%6.3f"), on the short texts of the form and on 20-digit texts. The readers of a
// set run on the same inputs, one after the other in the same run.
#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "numbers/real48.h"
#include "real_texts.h"

namespace {

using quolivar::bench::kLongTexts;
using quolivar::bench::kShortTexts;

// Parses each text once, in order, before any timing starts, so the two formatting benchmarks pay
// nothing for parsing. Only the value of each result is kept.
std::vector<quolivar::Real48> valuesOf(const std::vector<std::string>& texts) {
    std::vector<quolivar::Real48> values;
    for (const std::string& text : texts) {
        values.push_back(quolivar::parseReal(text).value);
    }
    return values;
}

void parseWithParseReal(benchmark::State& state, const std::vector<std::string>& texts) {
    for (auto _ : state) {
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(quolivar::parseReal(text));
        }
    }
    // Items are texts, not passes over the set: 1000 iterations over the ten short texts count as
    // 10000 items. The cast keeps the product signed.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void parseWithStrtod(benchmark::State& state, const std::vector<std::string>& texts) {
    for (auto _ : state) {
        for (const std::string& text : texts) {
            char* end = nullptr;
            // strtod has no length argument and stops at the terminator, hence c_str(). The end
            // pointer is kept as well, so that storing it stays part of the measured work.
            benchmark::DoNotOptimize(std::strtod(text.c_str(), &end));
            benchmark::DoNotOptimize(end);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void parseWithFastFloat(benchmark::State& state, const std::vector<std::string>& texts) {
    for (auto _ : state) {
        for (const std::string& text : texts) {
            double value = 0;
            // Takes a pointer range and needs no terminator. The number comes back through value
            // and the end and error code in the result, so both have to be kept alive.
            benchmark::DoNotOptimize(
                fast_float::from_chars(text.data(), text.data() + text.size(), value));
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void formatWithFormatReal(benchmark::State& state, const std::vector<std::string>& texts) {
    const std::vector<quolivar::Real48> values = valuesOf(texts);
    for (auto _ : state) {
        for (quolivar::Real48 value : values) {
            benchmark::DoNotOptimize(quolivar::formatReal(value, 6, 3));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

// The same work for snprintf: a double in, a std::string out.
void formatWithSnprintf(benchmark::State& state, const std::vector<std::string>& texts) {
    std::vector<double> values;
    // The doubles come from the Real48 values, not from strtod, so snprintf formats the same
    // numbers as formatReal, already rounded to that type's precision.
    for (quolivar::Real48 value : valuesOf(texts)) {
        values.push_back(quolivar::real48ToDouble(value));
    }
    for (auto _ : state) {
        for (double value : values) {
            // The longest result here is 12345678901234567890 with three decimals: 20 + 1 + 3 = 24
            // characters. A new text must stay below 64, because snprintf returns the untruncated
            // length and the string is built from that.
            std::array<char, 64> buffer{};
            int length = std::snprintf(buffer.data(), buffer.size(), "%6.3f", value);
            benchmark::DoNotOptimize(std::string(buffer.data(), static_cast<std::size_t>(length)));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

BENCHMARK_CAPTURE(parseWithParseReal, shortTexts, kShortTexts);
BENCHMARK_CAPTURE(parseWithStrtod, shortTexts, kShortTexts);
BENCHMARK_CAPTURE(parseWithFastFloat, shortTexts, kShortTexts);
// This set has eight texts against ten short ones, so compare the sets by items per second, not by
// time per iteration.
BENCHMARK_CAPTURE(parseWithParseReal, twentyDigits, kLongTexts);
BENCHMARK_CAPTURE(parseWithStrtod, twentyDigits, kLongTexts);
BENCHMARK_CAPTURE(parseWithFastFloat, twentyDigits, kLongTexts);
BENCHMARK_CAPTURE(formatWithFormatReal, shortTexts, kShortTexts);
BENCHMARK_CAPTURE(formatWithSnprintf, shortTexts, kShortTexts);
BENCHMARK_CAPTURE(formatWithFormatReal, twentyDigits, kLongTexts);
BENCHMARK_CAPTURE(formatWithSnprintf, twentyDigits, kLongTexts);

}  // namespace
