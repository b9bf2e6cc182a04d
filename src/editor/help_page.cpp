/*
 * Builds the help page as a value: a fixed table of lines is laid out row by row, and a few rows
 * left empty in it are then filled in for the file being edited. Each table entry has a kind,
 * which picks its column and colours from a second table, so wording and look can change
 * separately. The fixed rows go in first, then the file's name, then either the commands for a
 * left-over copy or the general advice. Texts from outside are made printable and shortened to fit
 * their row, while the fixed texts are written as they stand.
 */
#include "editor/help_page.h"

#include <array>
#include <string>

#include "editor/form_texts.h"
#include "editor/message.h"
#include "editor/palette.h"
#include "text/cp437.h"
#include "text/printable_text.h"

namespace quolivar {

namespace {

// The value is used as an index into kLineStyles, so the order here must match the order there. A
// new kind needs its own style at the same position and a larger array, as the lookup has no
// bounds check.
enum class LineKind : std::uint8_t { title, heading, text, anyKey };

struct HelpLine {
    LineKind kind;
    Cp437View text;
};

// One line a row, from row 1; the rows of kFileRow and kWayBackRows are filled in for the file
// being edited. The grouping told here is the term compiler's own.
constexpr int kFileRow = 3;
constexpr std::array<int, 3> kWayBackRows = {22, 23, 24};
// The position alone decides the row: entry 0 goes to row 1, entry 2 to row 3, which is kFileRow.
// A line added or removed higher up shifts all below it, so the empty entries must be kept at
// kFileRow and kWayBackRows. Too many entries do not compile, but too few do: the rest become
// empty lines of kind title.
constexpr std::array<HelpLine, kScreenRows> kHelpLines = {{
    {LineKind::text, ""_cp437},
    {LineKind::title, "Q U O L I V A R  - Hilfe"_cp437},
    {LineKind::text, ""_cp437},
    {LineKind::heading, "Formular"_cp437},
    {LineKind::text,
     "Cursortasten, Strg+E/X/S/D, Tab, Umschalt+Tab: Feld wählen, mit Umlauf"_cp437},
    {LineKind::text,
     "F1: Hilfe  F2: Vorschau  F3: rückgängig  Umschalt+F3: wiederholen  Esc: Ende"_cp437},
    {LineKind::heading, "Eingabe"_cp437},
    {LineKind::text,
     "Jede Zeichentaste öffnet die Eingabe als ihr erstes Zeichen: SIN(X)*A, .5"_cp437},
    {LineKind::text,
     "Rück löscht das letzte, Enter oder Cursortaste übernimmt, Esc widerruft."_cp437},
    {LineKind::text, "Höchstens 36 Zeichen im Term, 5 in Zahlen, 3 in Maßstab und Ursprung."_cp437},
    {LineKind::text,
     "F4: Feld bearbeiten, nach einem Fehler die Eingabe; 40 Zeichen, Zahlen 21"_cp437},
    {LineKind::text,
     "In F4: ← → Pos1 Ende, Rück Entf, Strg+U leert, Strg+K löscht bis zum Ende"_cp437},
    {LineKind::heading, "Terme"_cp437},
    {LineKind::text,
     "X, A B C D, PI und Zahlen mit Ziffer vorn: 2.5 0.5 1.5E-3 1E$10 (=1E16)"_cp437},
    {LineKind::text,
     "Funktionen: ABS SQR SQRT SIN COS TAN COT ATN LN EXP LG INT SIGN NEG POT"_cp437},
    {LineKind::text,
     "^ bindet vor * / MOD DIV, diese vor + -; gleiche von links: A-B-C = (A-B)-C"_cp437},
    {LineKind::text, "Ein Minus vor einem Operanden gilt nur ihm: -X^2 = (-X)^2, auch X*-2."_cp437},
    {LineKind::text,
     "Folgt auf x^y ein ^ * / MOD DIV, gilt es für alles davor in der Klammer:"_cp437},
    {LineKind::text, "2^3^4 = (2^3)^4, A+B^C*D = (A+B^C)*D; anders mit Klammern: A+(B^C)*D"_cp437},
    {LineKind::heading, "Speichern und Datei"_cp437},
    {LineKind::text,
     "J speichert und endet, Esc endet ohne Speichern, andere Tasten: zurück."_cp437},
    {LineKind::text, ""_cp437},
    {LineKind::text, ""_cp437},
    {LineKind::text, ""_cp437},
    {LineKind::anyKey, kAnyKeyText},
}};

// Without a hang-up's copy: saving meanwhile, the way back in general, the exit statuses.
constexpr std::array<Cp437View, kWayBackRows.size()> kGeneralWayBack = {
    "Geändert seit dem Laden: J fragt. SIGHUP, SIGTERM: Änderungen in DATEI.save"_cp437,
    "Übernehmen: cp DATEI.save DATEI, ansehen: quolivar-def diff DATEI DATEI.save"_cp437,
    "Status: 0 nach der Speicherfrage, 1 kein Start, 2 Aufruf, 255 Strg+C, 128+n"_cp437,
};

// A text row's cells, from its column to the one before the last, which stays blank.
constexpr std::size_t kTextWidth = kScreenColumns - 4;

struct LineStyle {
    int column;
    ColourPair colours;
};

// Indexed by LineKind. The title stands where the form's header does, the last line where
// its status line does.
constexpr std::array<LineStyle, 4> kLineStyles = {{
    {14, kLabelColours},
    {2, kLabelColours},
    {4, kHelpColours},
    {26, kLabelColours},
}};

}  // namespace

// Works only on its arguments and returns the finished page; showing it and waiting for a key are
// left to the caller.
Page helpPage(const std::filesystem::path& file, const std::optional<LeftOverCopy>& leftOverSave) {
    Page page = blankPage(attributeOf(kHelpColours));
    page.focus = ScreenPlace{1, 1};  // the terminal's cursor where the page begins
    for (std::size_t i = 0; i < kHelpLines.size(); ++i) {
        const HelpLine& line = kHelpLines[i];
        const LineStyle& style = kLineStyles[static_cast<std::size_t>(line.kind)];
        writePageText(page, style.column, static_cast<int>(i) + 1, line.text,
                      attributeOf(style.colours));
    }
    const LineStyle& text = kLineStyles[static_cast<std::size_t>(LineKind::text)];
    // The text is made printable first, so that the width counts the characters shown. The prefix
    // is never cut and must be shorter than kTextWidth, as the unsigned difference would wrap.
    // With 80 columns, "Datei: " leaves 76 - 7 = 69 cells; a longer name keeps its first 22 and
    // last 44 characters around "...".
    const auto writeText = [&](int row, Cp437View prefix, const std::string& fromOutside) {
        const Cp437Text shown = prefix + shortenedInTheMiddle(printableOnScreen(fromOutside),
                                                              kTextWidth - prefix.size());
        writePageText(page, text.column, row, shown, attributeOf(text.colours));
    };
    writeText(kFileRow, "Datei: "_cp437, file.string());
    if (leftOverSave) {
        writeText(kWayBackRows[0], "Nach Auflegen übrig: "_cp437, leftOverSave->path.string());
        writeText(kWayBackRows[1], "Ansehen: "_cp437, leftOverSave->compare);
        writeText(kWayBackRows[2], "Übernehmen: "_cp437, leftOverSave->takeBack);
    } else {
        // kGeneralWayBack takes its size from kWayBackRows, so one index serves both.
        for (std::size_t i = 0; i < kWayBackRows.size(); ++i) {
            writePageText(page, text.column, kWayBackRows[i], kGeneralWayBack[i],
                          attributeOf(text.colours));
        }
    }
    return page;
}

}  // namespace quolivar
