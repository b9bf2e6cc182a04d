// Any text typed into a field, refused: its message on the row under the form must fit the
// row, and the cell set apart must be the typed character at the error, or the blank just
// behind the text when it ended too early.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/message_row.h"
#include "fields/commit_rules.h"
#include "text/blanks.h"

namespace {

using namespace quolivar;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// shown: what the message shows of the text, which ends the message.
void requireFitting(const Message& message, std::string_view shown, std::size_t position) {
    require(message.text.size() <= kMessageWidth);
    if (!message.marked) {
        return;
    }
    const std::size_t marked = *message.marked;
    require(marked <= message.text.size() && marked < kMessageWidth);
    if (position > shown.size()) {
        require(marked == message.text.size());
    } else {
        require(marked < message.text.size() && message.text[marked] == shown[position - 1]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    const TermVerdict term = checkTermText(typed);
    if (!term.accepted()) {
        for (TermSource source : {TermSource::typed, TermSource::stored}) {
            requireFitting(termMessage(term, term.compiled, typed, source), term.term,
                           term.errorPosition);
        }
    }
    const RealVerdict real = checkRealText(typed);
    if (!real.accepted()) {
        requireFitting(numberMessage(real, typed), withoutTrailingBlanks(typed),
                       real.errorPosition);
    }
    const IntegerVerdict integer = checkIntegerText(typed);
    if (!integer.accepted()) {
        requireFitting(numberMessage(integer, typed), withoutTrailingBlanks(typed),
                       integer.errorPosition);
    }
    return 0;
}
