#include "editor/message_row.h"

#include <algorithm>

#include "editor/form.h"
#include "editor/palette.h"
#include "system/system_error_text.h"
#include "termcompiler/term_check.h"
#include "text/blanks.h"
#include "text/cp437.h"

namespace quolivar {

namespace {

constexpr int kMessageRow = 24;
constexpr int kMessageColumn = 14;

constexpr Cp437View kPresetsShown = " - Vorgaben gezeigt"_cp437;
constexpr Cp437View kPresetsShownShort = " - Vorgaben"_cp437;
constexpr Cp437View kCorrectWithF4 = " - F4: korrigieren"_cp437;

// "f6 A: " before a refusal's words, where they name the field.
Cp437Text namedField(Cp437View field) {
    return field.empty() ? Cp437Text() : field + ": "_cp437;
}

Cp437Text atPosition(Cp437View what, std::size_t position) {
    return what + ", Stelle "_cp437 + cp437Decimal(position) + ": "_cp437;
}

// The prefix, then as much of text as fits: with a position (from 1; one past the end for a
// text that ended too early), the cell of that position among the cells shown and set apart;
// without one, the text from its start.
Message withExcerpt(Cp437Text prefix, Cp437View text,
                    std::optional<std::size_t> position = std::nullopt) {
    const std::size_t room = kMessageWidth - std::min(prefix.size(), kMessageWidth - 1);
    Message message{std::move(prefix), std::nullopt};
    if (!position) {
        message.text += text.substr(0, room);
        return message;
    }
    const std::size_t marked = std::min(*position - 1, text.size());
    const std::size_t cells = text.size() + 1;  // the blank behind the text included
    std::size_t start = 0;
    if (cells > room) {
        start = std::min(marked - std::min(marked, room / 2), cells - room);
    }
    message.marked = message.text.size() + marked - start;
    message.text += text.substr(start, room);
    return message;
}

Message asRefusal(Message message) {
    message.kind = MessageKind::refusal;
    return message;
}

}  // namespace

Message termMessage(const Verdict& verdict, const CompileResult& compiled, Cp437View term,
                    TermSource source, Cp437View field) {
    // A stored term's field is its term field: "f6 Term (gespeichert): ".
    Cp437Text prefix = source == TermSource::typed ? namedField(field)
                       : field.empty()             ? Cp437Text("Gespeicherter Term: "_cp437)
                                                   : field + " (gespeichert): "_cp437;
    prefix += atPosition(compileErrorWords(compiled), verdict.errorPosition);
    return asRefusal(withExcerpt(std::move(prefix), term, verdict.errorPosition));
}

Message numberMessage(const Verdict& verdict, Cp437View number, Cp437View field) {
    const NumberRefusal refusal = numberRefusal(verdict, number);
    if (!refusal.placed) {
        return asRefusal(withExcerpt(namedField(field) + refusal.words + ": "_cp437, number));
    }
    return asRefusal(
        withExcerpt(namedField(field) + atPosition(refusal.words, verdict.errorPosition), number,
                    verdict.errorPosition));
}

Message pointingToF4(Message refusal) {
    // The hint takes 18 cells, so it is added to messages of up to 47 characters; a longer one
    // stays whole without it.
    if (refusal.text.size() + kCorrectWithF4.size() <= kMessageWidth) {
        refusal.text += kCorrectWithF4;
    }
    return refusal;
}

Message undoMessage(UndoStep step, Cp437View field, Cp437View value) {
    Cp437Text prefix(step == UndoStep::undo ? "Rückgängig: "_cp437 : "Wiederholt: "_cp437);
    prefix += field + " wieder "_cp437;
    return withExcerpt(std::move(prefix), withoutLeadingBlanks(value));
}

Message nothingToUndoMessage(UndoStep step) {
    return {Cp437Text(step == UndoStep::undo ? "Nichts mehr rückgängig zu machen"_cp437
                                             : "Nichts zu wiederholen"_cp437),
            std::nullopt};
}

Message wholeTextMessage(Cp437View shown) {
    return withExcerpt(Cp437Text("Vollständig: "_cp437), withoutLeadingBlanks(shown));
}

Message fullLineMessage(std::size_t capacity, std::optional<std::size_t> correctionCapacity) {
    Cp437Text text = "höchstens "_cp437 + cp437Decimal(capacity) + " Zeichen"_cp437;
    if (correctionCapacity) {
        text += " - F4 auf dem Feld nimmt bis zu "_cp437 + cp437Decimal(*correctionCapacity);
    }
    return {std::move(text), std::nullopt, MessageKind::refusal};
}

std::optional<Message> startMessage(const LoadResult& load, Cp437View file) {
    // What became of the file, after the word for it and its name.
    Cp437Text what;
    Cp437View presets = kPresetsShown;
    switch (load.outcome) {
        case LoadOutcome::loaded:
            // The form shows the first record; what follows it a save does not keep.
            if (load.snapshot.content->size > kRecordSize) {
                what = "länger als "_cp437 + cp437Decimal(kRecordSize) +
                       " Bytes - J speichert nur die ersten "_cp437 + cp437Decimal(kRecordSize);
            } else if (!file.empty()) {
                what = Cp437Text("geladen"_cp437);
            } else {
                return std::nullopt;
            }
            presets = {};
            break;
        case LoadOutcome::missing:
            what = Cp437Text("nicht gefunden"_cp437);
            break;
        case LoadOutcome::tooShort:
            what = "zu kurz ("_cp437 + cp437Decimal(load.bytesRead) + " von "_cp437 +
                   cp437Decimal(kRecordSize) + " Bytes)"_cp437;
            break;
        case LoadOutcome::unreadable:
            what = "nicht lesbar: "_cp437 + systemErrorText(load.failure(), Access::read);
            break;
    }
    constexpr Cp437View kFile = "Datei "_cp437;
    // The longest reason leaves room only for the short note, and the name what is left.
    if (kFile.size() + what.size() + presets.size() > kMessageWidth) {
        presets = kPresetsShownShort;
    }
    what += presets;
    Cp437Text text(kFile);
    const std::size_t room = kMessageWidth - std::min(kMessageWidth, text.size() + what.size());
    if (!file.empty() && room > kFile.size()) {
        text += shortenedInTheMiddle(file, room - 1) + " "_cp437;
    }
    // What the file could not give is a refusal; a file loaded, or not there yet, which J
    // makes, is no failure.
    const bool failed =
        load.outcome == LoadOutcome::tooShort || load.outcome == LoadOutcome::unreadable;
    return Message{text + what, std::nullopt, failed ? MessageKind::refusal : MessageKind::notice};
}

void showMessage(EditorState& state, const Message& message) {
    TextScreen& screen = state.console.screen;
    Cp437Text row = message.text;
    row.resize(kMessageWidth, ' ');
    writeAt(screen, kMessageColumn, kMessageRow, row,
            message.kind == MessageKind::refusal ? kRefusalColours : kNoticeColours);
    if (message.marked && *message.marked < kMessageWidth) {
        paintAt(screen, kMessageColumn + static_cast<int>(*message.marked), kMessageRow, 1,
                kMarkColours);
    }
    state.messageShown = true;
}

void showPendingMessage(EditorState& state) {
    // One message per call: the next in the queue waits until the row has been cleared.
    if (!state.messageShown && !state.pendingMessages.empty()) {
        showMessage(state, state.pendingMessages.front());
        state.pendingMessages.pop_front();
    }
}

void clearMessage(EditorState& state) {
    if (state.messageShown) {
        writeAt(state.console.screen, kMessageColumn, kMessageRow, Cp437Text(kMessageWidth, ' '),
                kHelpColours);
        state.messageShown = false;
        state.toldRefusal.reset();
    }
}

KeyCode readKeyClearingMessage(EditorState& state) {
    const KeyCode key = readKey(state.console);
    if (!state.fullLineTold) {
        clearMessage(state);
    }
    return key;
}

}  // namespace quolivar
