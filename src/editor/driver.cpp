#include "editor/driver.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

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
#include "text/printable_text.h"

namespace quolivar {

namespace {

constexpr int kLoadFailureBells = 20;
constexpr int kChirps = 3;
constexpr int kChirpEffect = 1;
constexpr std::uint8_t kStartTextColour = 14;  // yellow, set before the definitions load
constexpr ColourPair kShutdownColours{7, 0};   // light grey on black

constexpr int kHeaderColumn = 14;
constexpr int kHeaderRow = 3;
constexpr Cp437View kHeader = "Q U O L I V A R  - Editor für die Download- Funktionen"_cp437;

// Three lines of 34 cells from column 24, the last in the status row, which it covers.
constexpr int kQuestionColumn = 24;
constexpr int kQuestionRow = kStatusRow - 2;
constexpr std::size_t kQuestionWidth = 34;
using QuestionLines = std::array<Cp437View, 3>;
constexpr QuestionLines kSaveQuestion = {
    "Alles  in Ordnung  zum  Speichern?"_cp437,
    "<J>   Speichern,  <N> Weitermachen"_cp437,
    "<ESC> Verwerfen, ohne zu Speichern"_cp437,
};
constexpr QuestionLines kChangedContentQuestion = {
    "Dateiinhalt inzwischen geändert -"_cp437,
    "trotzdem speichern? (J/N)"_cp437,
    ""_cp437,
};
constexpr Cp437View kNowALink = "Datei ist jetzt Verweis auf"_cp437;
constexpr Cp437View kSaveThere = "dorthin speichern? (J/N)"_cp437;
constexpr Cp437View kSaveFailed = "Speichern fehlgeschlagen:"_cp437;
constexpr QuestionLines kSavedInPlace = {
    "In die Datei selbst gespeichert:"_cp437,
    "Besitzer, Gruppe, Links bleiben"_cp437,
    kAnyKeyText,
};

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
        drawFunctionBlock(screen, state.shown, state.record, function);
    }
    writeStatusLine(screen);
    setTextBackground(screen, kFormBackground);
    setTextColor(screen, kLabelColours.foreground);
}

// Each line is padded to the question's width so that nothing of an earlier text stays. The
// terminal's cursor stands where the answer is awaited: behind the text of that line.
void writeQuestionLines(TextScreen& screen, const QuestionLines& lines, std::size_t answerLine) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Cp437Text line(lines[i]);
        line.resize(kQuestionWidth, ' ');
        writeAt(screen, kQuestionColumn, kQuestionRow + static_cast<int>(i), line, kHelpColours);
    }
    const std::size_t answerColumn = std::min(lines[answerLine].size(), kQuestionWidth);
    screen.focus = ScreenPlace{kQuestionColumn + static_cast<int>(answerColumn),
                               kQuestionRow + static_cast<int>(answerLine)};
}

// What a run knows of its file.
struct Session {
    EditorState& state;
    const std::filesystem::path& file;
    LoadResult load;                   // the file as it was at the start
    std::optional<SaveRoute> savedBy;  // once J has saved it
};

KeyCode askWhetherToSave(EditorState& state) {
    for (int chirp = 0; chirp < kChirps; ++chirp) {
        playEffect(state.console, kChirpEffect);
    }
    // The question covers the middle of the message row; nothing of a message stays beside it.
    clearMessage(state);
    writeQuestionLines(state.console.screen, kSaveQuestion, 0);
    return readKey(state.console);
}

// The edits stay in the record; the key read here only leads back to the form. The tune
// comes first, as keys pressed during it are dropped: the message asks for a key only
// once one will be taken.
bool reportSaveFailure(EditorState& state, ErrorCode reason, Access access) {
    playErrorTune(state.console);
    const Cp437Text text = systemErrorText(reason, access);
    writeQuestionLines(state.console.screen, {kSaveFailed, text, kAnyKeyText}, 2);
    readKey(state.console);
    return false;
}

// A file that someone made a link since the load is written through the link only once the
// question has named where it leads. A long target shows its end, which names the file.
Cp437Text shownLinkTarget(const std::string& target) {
    Cp437Text shown = printableOnScreen(target);
    if (shown.size() <= kQuestionWidth) {
        return shown;
    }
    return "..."_cp437 + shown.substr(shown.size() - (kQuestionWidth - 3));
}

// Keys typed before the question, a second J say, are not its answer.
bool confirmOverwritingChangedFile(EditorState& state, FileChange change, const FileSnapshot& now) {
    if (change == FileChange::link) {
        const Cp437Text target = shownLinkTarget(now.linkTarget.value());
        writeQuestionLines(state.console.screen, {kNowALink, target, kSaveThere}, 2);
    } else {
        writeQuestionLines(state.console.screen, kChangedContentQuestion, 1);
    }
    flush(state.console);
    state.console.keyboard.discardTypeAhead();
    return answerOf(readKey(state.console)) == Answer::save;
}

// A saved file ends the program with status 0: a signal that would end it is held from the
// start of the save, and once the file is saved it is dropped, as is any later one. After a
// failed save a held signal acts (a hang-up then keeps the edits, see RecordWatch).
Result<SaveRoute> saveAsLastStep(const std::filesystem::path& file,
                                 const DefinitionsRecord& record) {
    TerminationSignalHold hold;
    Result<SaveRoute> saved = saveDefinitions(file, record);
    if (saved) {
        ignoreTerminationSignals();
    }
    return saved;
}

// The file as it is now: its bytes, or why it cannot be read.
LoadResult lookAgain(const std::filesystem::path& file) {
    DefinitionsRecord unused;
    return loadDefinitions(file, unused);
}

// What J comes to under the file's lock: a failure with its reason, the route of the save, or
// the file as it is now, where it differs from what the user last saw of it.
struct SaveFailed {
    ErrorCode reason;
    Access access;
};
using SaveStep = std::variant<SaveFailed, SaveRoute, LoadResult>;

// The file's lock is held from the look at the file to the end of the save, so that no other
// writer's change slips in between, and released before the user hears of anything. What a
// file holds that cannot be read is never seen, so it is not replaced while it exists, and
// the reason told is the one of now.
SaveStep saveUnlessChanged(Session& session, const FileSnapshot& seen) {
    const Result<FileLock> lock = lockDefinitions(session.file);
    if (!lock) {
        return SaveFailed{lock.reason(), Access::write};
    }
    LoadResult now = lookAgain(session.file);
    if (!mayReplace(now)) {
        return SaveFailed{now.failure(), Access::read};
    }
    if (changeSince(seen, now.snapshot) != FileChange::none) {
        return now;
    }
    const Result<SaveRoute> saved = saveAsLastStep(session.file, session.state.record);
    if (!saved) {
        return SaveFailed{saved.reason(), Access::write};
    }
    return *saved;
}

// After J: true when the record was saved. A file that differs from what the user last saw
// of it (at the load, or in the question answered; one unreadable then and readable now
// included) is replaced only when the user says so, and after the answer it is looked at
// again.
bool saveOnYes(Session& session) {
    EditorState& state = session.state;
    FileSnapshot seen = session.load.snapshot;
    for (;;) {
        SaveStep step = saveUnlessChanged(session, seen);
        if (const SaveFailed* failed = std::get_if<SaveFailed>(&step)) {
            return reportSaveFailure(state, failed->reason, failed->access);
        }
        if (const SaveRoute* route = std::get_if<SaveRoute>(&step)) {
            session.savedBy = *route;
            return true;
        }
        LoadResult& now = *std::get_if<LoadResult>(&step);
        if (!confirmOverwritingChangedFile(state, changeSince(seen, now.snapshot), now.snapshot)) {
            return false;
        }
        seen = std::move(now.snapshot);
    }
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
    console.screen.focus.reset();
    setCursorShape(console.screen, cursorUnderline);
    setTextColor(console.screen, kShutdownColours.foreground);
    setTextBackground(console.screen, kShutdownColours.background);
    clearScreen(console.screen);
    flushAtEnd(console);
}

}  // namespace

int runEditor(Console& console, const std::filesystem::path& file, const RecordWatch& watch,
              FileGiven given) {
    EditorState state{console, {}};
    setTextColor(console.screen, kStartTextColour);
    Session session{state, file, loadDefinitions(file, state.record), std::nullopt};
    if (!session.load.recordRead()) {
        consoleWrite(console.screen, Cp437Text(kLoadFailureBells, '\a'));
    }
    // A length byte above 40 is read as 40 (term()), and stays in the record until a commit
    // changes that term: a save and the emergency file keep it, as quolivar-def set does.
    const DefinitionsRecord loaded = state.record;
    if (watch.begin) {
        watch.begin(state.record, loaded);
    }
    // The first form tells what became of the file, one notice a key; F1 tells it too.
    state.file = file;
    state.leftOverSave = newerLeftOverSave(file);
    state.pendingMessages =
        startNotices(file, given == FileGiven::yes, session.load, state.leftOverSave);
    while (!runScreenCycle(session)) {
    }
    if (watch.end) {
        watch.end();
    }
    // A save into the file itself, which kept its owner, says so before the end.
    if (session.savedBy == SaveRoute::inPlace) {
        writeQuestionLines(console.screen, kSavedInPlace, 2);
        readKey(console);
    }
    shutDown(console);
    return 0;
}

}  // namespace quolivar
