// Throughput of compileTerm on the editor's terms: the five built-in ones and terms of the
// full 40 characters, each with the leading blank the editor adds. A term is compiled once per
// commit and per preview page, so the times are no goal; bench/count-compiler-instructions.sh
// counts the instructions of these runs so that they do not grow.
#include <benchmark/benchmark.h>

#include <array>

#include "termcompiler/term_compiler.h"
#include "text/cp437.h"

namespace {

using quolivar::operator""_cp437;

constexpr std::array<quolivar::Cp437View, 5> kDefaultTerms = {
    " A*SIN(B*SQR(SIN(C*X)))"_cp437,
    " A*SIN(B*SIN(C*X))"_cp437,
    " A*X DIV B"_cp437,
    " A*X MOD B"_cp437,
    " A*SIN(B*(X+C))*EXP(D*(X+C))"_cp437,
};

constexpr std::array<quolivar::Cp437View, 5> kFullLengthTerms = {
    " A*SIN(B*X)+C*COS(D*X)-1.5*X^2+X DIV 3.25"_cp437,
    " SQRT(ABS(X))*EXP(-X^2/2)+LN(X+1)*A-B*X^3"_cp437,
    " (X-A)*(X-B)*(X-C)*(X-D)/(X^2+1)+PI*X-0.5"_cp437,
    " -2.5E-1*X^4+3*X^3-X*X MOD 7+SIGN(SIN(X))"_cp437,
    " 1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1"_cp437,
};

template <std::size_t count>
void compileEach(benchmark::State& state, const std::array<quolivar::Cp437View, count>& terms) {
    quolivar::CompiledCode code{};
    for (auto _ : state) {
        for (quolivar::Cp437View term : terms) {
            benchmark::DoNotOptimize(quolivar::compileTerm(term, code));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

void BM_CompileDefaultTerms(benchmark::State& state) {
    compileEach(state, kDefaultTerms);
}
BENCHMARK(BM_CompileDefaultTerms);

void BM_CompileFullLengthTerms(benchmark::State& state) {
    compileEach(state, kFullLengthTerms);
}
BENCHMARK(BM_CompileFullLengthTerms);

}  // namespace
