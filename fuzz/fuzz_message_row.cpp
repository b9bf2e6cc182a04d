// Any text typed into a field, its entry refused: its message on the row under the form must fit
// the row, and the cell set apart must be the typed character at the error, or the blank just
// behind the text when it ended too early.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "editor/message_row.h"
#include "fields/commit_rules.h"
#include "fields/typed_entry.h"

namespace {

using namespace quolivar;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// shown: what the message shows of the text, which ends the message.
void requireFitting(const Message& message, Cp437View shown, std::size_t position) {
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
    const Cp437Text entry = typedEntry(cp437FromBytes(std::span(data, size)));
    const TermVerdict term = checkTermText(entry);
    if (!term.accepted()) {
        for (TermSource source : {TermSource::typed, TermSource::stored}) {
            requireFitting(termMessage(term, term.compiled, entry, source), entry,
                           term.errorPosition);
        }
    }
    const RealVerdict real = checkRealText(entry);
    if (!real.accepted()) {
        requireFitting(numberMessage(real, entry), entry, real.errorPosition);
    }
    const IntegerVerdict integer = checkIntegerText(entry);
    if (!integer.accepted()) {
        requireFitting(numberMessage(integer, entry), entry, integer.errorPosition);
    }
    return 0;
}
