// The preview's cost: a 40-character term compiled, evaluated at the 640 pixel columns of
// the canvas, and drawn into cells; the whole page the editor shows for it; and the
// evaluation of one point alone.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "editor/plot_preview.h"
#include "plot/cell_canvas.h"

namespace {

using namespace quolivar;

// Forty characters each, with poles and undefined stretches among them.
constexpr std::array<Cp437View, 3> kTerms = {
    "A*SIN(B*X)+C*COS(D*X)-1.5*X^2+X DIV 3.25"_cp437,
    "SQRT(ABS(X))*EXP(-X^2/2)+LN(X+1)*A-B*X^3"_cp437,
    "TAN(X*A)/(X-B)+COT(C*X)-LG(ABS(X-D))*2.5"_cp437,
};
constexpr PlotFrame kFrame = {50, 35, 310, 155};
constexpr ParameterValues kParameters = {1, 1, 1, 1};

void BM_PreviewOfFullLengthTerm(benchmark::State& state) {
    const auto glyphs = static_cast<CellGlyphs>(state.range(0));
    for (auto _ : state) {
        for (Cp437View term : kTerms) {
            const Plot plot = plotTerm(term, kParameters, kFrame);
            benchmark::DoNotOptimize(renderCells(plot, glyphs));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTerms.size()));
}
BENCHMARK(BM_PreviewOfFullLengthTerm)
    ->Arg(static_cast<int>(CellGlyphs::braille))
    ->Arg(static_cast<int>(CellGlyphs::halfBlocks))
    ->Unit(benchmark::kMicrosecond);

// As F2 and every parameter step build it: the plot, its cells, the header and bottom rows.
void BM_PreviewPageOfFullLengthTerm(benchmark::State& state) {
    DefinitionsRecord record;
    fillDefaults(record);
    for (std::size_t i = 0; i < kTerms.size(); ++i) {
        setTerm(record, kFirstUserFunction + static_cast<int>(i), kTerms[i]);
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < kTerms.size(); ++i) {
            const int function = kFirstUserFunction + static_cast<int>(i);
            benchmark::DoNotOptimize(
                previewPage(record, startPreview(record, function), state.range(0) != 0));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTerms.size()));
}
BENCHMARK(BM_PreviewPageOfFullLengthTerm)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_EvaluateOnePoint(benchmark::State& state) {
    CompiledCode code{};
    compileTerm(" "_cp437 + kTerms[0], code);
    double x = 0.25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(evaluateCode(code, x, kParameters));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EvaluateOnePoint);

}  // namespace
