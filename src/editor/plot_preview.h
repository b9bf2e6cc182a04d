// The preview that F2 shows over the form: the selected function's plot on the plotting
// program's screen, with its term and parameters above and the keys below. The parameter
// keys change A to D for the preview only; the record stays as it is.
#pragma once

#include <cstddef>
#include <optional>

#include "console/console.h"
#include "console/page.h"
#include "editor/editor_state.h"
#include "evaluator/evaluator.h"
#include "record/definitions_record.h"

namespace quolivar {

// What the preview shows of one function; the keys change it.
struct PreviewState {
    int function = kFirstUserFunction;  // 6..10
    ParameterValues parameters{};       // from the defaults, each a value a Real48 holds
    std::optional<std::size_t> chosen;  // the parameter that the steps change: 0..3 for A..D
};

// The function's parameters at their defaults, none chosen.
PreviewState startPreview(const DefinitionsRecord& record, int function);

// The whole page: the header row, the canvas in braille where unicode (else in half blocks),
// the bottom row.
Page previewPage(const DefinitionsRecord& record, const PreviewState& preview, bool unicode);

enum class PreviewResponse {
    chosen,   // the key chose a parameter
    stepped,  // the key stepped the chosen parameter
    refuse,   // a step to a value beyond what a Real48 holds: the value stays
    leave,    // any other key: back to the form, the key doing nothing else
};

// A, B, C or D (also small) chooses that parameter; then Up and + add its step width, Down
// and - take it away, until another key. A step key before any choice leaves, as every other
// key does.
PreviewResponse respondToPreviewKey(PreviewState& preview, const DefinitionsRecord& record,
                                    KeyCode key);

// Shows the preview of the function until a key leaves it, then the screen again as it was. A
// refused step rings the bell, once for a run of them (ringForRefusedKey).
void showPlotPreview(EditorState& state, int function);

}  // namespace quolivar
