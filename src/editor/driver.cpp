#include "editor/driver.h"

#include <array>
#include <string>
#include <string_view>

#include "editor/editor_state.h"
#include "editor/field_loop.h"
#include "editor/form.h"
#include "editor/form_layout.h"
#include "editor/form_texts.h"
#include "editor/message_row.h"
#include "editor/palette.h"
#include "editor/start_notices.h"
#include "record/definitions_file.h"
#include "system/signal_hold.h"
#include "system/system_error_text.h"
#include "text/cp437.h"

namespace quolivar {

namespace {

constexpr int kLoadFailureBells = 20;
constexpr int kChirps = 3;
constexpr int kChirpEffect = 1;
constexpr std::uint8_t kStartTextColour = 14;  // yellow, set before the definitions load
constexpr ColourPair kShutdownColours{7, 0};   // light grey on black

constexpr int kHeaderColumn = 14;
constexpr int kHeaderRow = 3;
constexpr std::string_view kHeader = "Q U O L I V A R  - Editor für die Download- Funktionen"_cp437;

// Three lines of 34 cells from column 24, the last in the status row, which it covers.
constexpr int kQuestionColumn = 24;
constexpr int kQuestionRow = kStatusRow - 2;
constexpr std::size_t kQuestionWidth = 34;
using QuestionLines = std::array<std::string_view, 3>;
constexpr QuestionLines kSaveQuestion = {
    "Alles  in Ordnung  zum  Speichern?",
    "<J>   Speichern,  <N> Weitermachen",
    "<ESC> Verwerfen, ohne zu Speichern",
};
constexpr QuestionLines kChangedFileQuestion = {
    "Datei wurde inzwischen geändert -"_cp437,
    "trotzdem speichern? (J/N)",
    "",
};
constexpr std::string_view kSaveFailed = "Speichern fehlgeschlagen:";
constexpr std::string_view kSavedBut = "Gespeichert, doch:";

enum class Answer { save, discard, goOn };

Answer answerOf(KeyCode key) {
    if (key == 'J' || key == 'j') {
        return Answer::save;
    }
    return key == kKeyEsc ? Answer::discard : Answer::goOn;
}

void drawScreen(EditorState& state) {
    TextScreen& screen = state.console.screen;
    setCursorShape(screen, cursorHidden);
    setTextBackground(screen, kFormBackground);
    clearScreen(screen);
    writeAt(screen, kHeaderColumn, kHeaderRow, kHeader, kLabelColours);
    for (int function = kFirstUserFunction; function <= kLastUserFunction; ++function) {
        drawFunctionBlock(screen, state.record, function);
    }
    writeStatusLine(screen);
    setTextBackground(screen, kFormBackground);
    setTextColor(screen, kLabelColours.foreground);
}

// Each line is padded to the question's width so that nothing of an earlier text stays.
void writeQuestionLines(TextScreen& screen, const QuestionLines& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line(lines[i]);
        line.resize(kQuestionWidth, ' ');
        writeAt(screen, kQuestionColumn, kQuestionRow + static_cast<int>(i), line, kHelpColours);
    }
}

// What a run knows of its file.
struct Session {
    EditorState& state;
    const std::filesystem::path& file;
    LoadResult load;  // the file as it was at the start
};

KeyCode askWhetherToSave(EditorState& state) {
    for (int chirp = 0; chirp < kChirps; ++chirp) {
        playEffect(state.console, kChirpEffect);
    }
    // The question covers the middle of the message row; nothing of a message stays beside it.
    clearMessage(state);
    writeQuestionLines(state.console.screen, kSaveQuestion);
    return readKey(state.console);
}

// The edits stay in the record; the key read here only leads back to the form. The tune
// comes first, as keys pressed during it are dropped: the message asks for a key only
// once one will be taken.
void reportSaveFailure(EditorState& state, std::string_view reason) {
    playErrorTune(state.console);
    writeQuestionLines(state.console.screen, {kSaveFailed, reason, kAnyKeyText});
    readKey(state.console);
}

// What a save that succeeded could not keep of the old file, before the program ends.
void reportSaveNotice(EditorState& state, std::string_view notice) {
    writeQuestionLines(state.console.screen, {kSavedBut, notice, kAnyKeyText});
    readKey(state.console);
}

// Keys typed before the question, a second J say, are not its answer.
bool confirmOverwritingChangedFile(EditorState& state) {
    writeQuestionLines(state.console.screen, kChangedFileQuestion);
    flush(state.console);
    state.console.keyboard.discardTypeAhead();
    return answerOf(readKey(state.console)) == Answer::save;
}

// A saved file ends the program with status 0: a signal that would end it is held from the
// start of the save, and once the file is saved it is dropped, as is any later one. After a
// failed save a held signal acts (a hang-up then keeps the edits, see RecordWatch).
SaveResult saveAsLastStep(const std::filesystem::path& file, const DefinitionsRecord& record) {
    TerminationSignalHold hold;
    SaveResult result = saveDefinitions(file, record);
    if (result.saved) {
        ignoreTerminationSignals();
    }
    return result;
}

// The file as it is now: its bytes, or why it cannot be read.
LoadResult lookAgain(const std::filesystem::path& file) {
    DefinitionsRecord unused;
    return loadDefinitions(file, unused);
}

// After J: true when the record was saved. What a file holds that cannot be read is never
// seen, so it is not replaced while it exists, and the reason told is the one of now: the
// file may have changed since the start. A file that someone changed since the start (one
// unreadable then and readable now included) is replaced only when the user says so.
bool saveOnYes(Session& session) {
    EditorState& state = session.state;
    const LoadResult now = lookAgain(session.file);
    if (!mayReplace(now)) {
        reportSaveFailure(state, systemErrorText(now.error, Access::read));
        return false;
    }
    if (changedSince(session.load.snapshot, now.snapshot) &&
        !confirmOverwritingChangedFile(state)) {
        return false;
    }
    const SaveResult result = saveAsLastStep(session.file, state.record);
    if (!result.saved) {
        reportSaveFailure(state, systemErrorText(result.error, Access::write));
    } else if (!result.notice.empty()) {
        reportSaveNotice(state, result.notice);
    }
    return result.saved;
}

// One screen cycle; true when the program is to end.
bool runScreenCycle(Session& session) {
    EditorState& state = session.state;
    state.console.soundEnabled = true;
    drawScreen(state);
    editFields(state);
    switch (answerOf(askWhetherToSave(state))) {
        case Answer::discard:
            return true;
        case Answer::goOn:
            return false;
        case Answer::save:
            break;
    }
    return saveOnYes(session);
}

void shutDown(Console& console) {
    setCursorShape(console.screen, cursorUnderline);
    setTextColor(console.screen, kShutdownColours.foreground);
    setTextBackground(console.screen, kShutdownColours.background);
    clearScreen(console.screen);
    flush(console);
}

}  // namespace

int runEditor(Console& console, const std::filesystem::path& file, const RecordWatch& watch) {
    EditorState state{console, {}};
    setTextColor(console.screen, kStartTextColour);
    Session session{state, file, loadDefinitions(file, state.record)};
    if (!session.load.recordRead()) {
        consoleWrite(console.screen, std::string(kLoadFailureBells, '\a'));
    }
    // A term longer than its capacity cannot come from this editor: the record holds what the
    // form shows, and so the emergency file and a save write that.
    limitTermLengths(state.record);
    const DefinitionsRecord loaded = state.record;
    if (watch.begin) {
        watch.begin(state.record, loaded);
    }
    // The first form tells what became of the file, one notice a key.
    state.pendingMessages = startNotices(file, session.load);
    while (!runScreenCycle(session)) {
    }
    if (watch.end) {
        watch.end();
    }
    shutDown(console);
    return 0;
}

}  // namespace quolivar
