// parseReal against glibc strtod, and formatReal(v, 6, 3) against snprintf("%6.3f"), on the
// short texts of the form and on 20-digit texts. Each pair runs on the same inputs.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "definitions/real48.h"

namespace {

const std::vector<std::string> kShortTexts = {"1.7", "0.1", "-0.4", "0.075", "12.5",
                                              "2",   "-5",  "0.25", "100",   "3.125"};
const std::vector<std::string> kLongTexts = {"12345678901234567890",     "0.12345678901234567890",
                                             "-9876543210.9876543210",   "3.1415926535897932384",
                                             "27182818284590452353e-19", "0.00000000001234567890",
                                             "16180339887498948482",     "-1.4142135623730950488"};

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
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void parseWithStrtod(benchmark::State& state, const std::vector<std::string>& texts) {
    for (auto _ : state) {
        for (const std::string& text : texts) {
            char* end = nullptr;
            benchmark::DoNotOptimize(std::strtod(text.c_str(), &end));
            benchmark::DoNotOptimize(end);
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
    for (quolivar::Real48 value : valuesOf(texts)) {
        values.push_back(quolivar::real48ToDouble(value));
    }
    for (auto _ : state) {
        for (double value : values) {
            std::array<char, 64> buffer{};
            int length = std::snprintf(buffer.data(), buffer.size(), "%6.3f", value);
            benchmark::DoNotOptimize(std::string(buffer.data(), static_cast<std::size_t>(length)));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

BENCHMARK_CAPTURE(parseWithParseReal, shortTexts, kShortTexts);
BENCHMARK_CAPTURE(parseWithStrtod, shortTexts, kShortTexts);
BENCHMARK_CAPTURE(parseWithParseReal, twentyDigits, kLongTexts);
BENCHMARK_CAPTURE(parseWithStrtod, twentyDigits, kLongTexts);
BENCHMARK_CAPTURE(formatWithFormatReal, shortTexts, kShortTexts);
BENCHMARK_CAPTURE(formatWithSnprintf, shortTexts, kShortTexts);
BENCHMARK_CAPTURE(formatWithFormatReal, twentyDigits, kLongTexts);
BENCHMARK_CAPTURE(formatWithSnprintf, twentyDigits, kLongTexts);

}  // namespace
