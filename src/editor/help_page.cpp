#include "editor/help_page.h"

#include <array>

#include "editor/form_texts.h"
#include "editor/palette.h"
#include "text/cp437.h"

namespace quolivar {

namespace {

enum class LineKind : std::uint8_t { title, heading, text, anyKey };

struct HelpLine {
    LineKind kind;
    Cp437View text;
};

// One line a row, from row 1. The grouping told here is the term compiler's own.
constexpr std::array<HelpLine, kScreenRows> kHelpLines = {{
    {LineKind::text, ""_cp437},
    {LineKind::title, "Q U O L I V A R  - Hilfe"_cp437},
    {LineKind::text, ""_cp437},
    {LineKind::heading, "Formular"_cp437},
    {LineKind::text,
     "Cursortasten, auch Strg+E, Strg+X, Strg+S, Strg+D: Feld wählen, mit Umlauf"_cp437},
    {LineKind::text,
     "F1: diese Hilfe   F2: Vorschau des Graphen   F4: Feld bearbeiten   Esc: Ende"_cp437},
    {LineKind::heading, "Eingabe"_cp437},
    {LineKind::text,
     "Jede Zeichentaste öffnet die Eingabe als ihr erstes Zeichen: SIN(X)*A, .5"_cp437},
    {LineKind::text, "Rück löscht das letzte Zeichen; Leerzeichen füllen nichts."_cp437},
    {LineKind::text,
     "Enter oder eine Cursortaste übernimmt, Esc widerruft die ganze Eingabe."_cp437},
    {LineKind::text, "Höchstens 36 Zeichen im Term, 5 in Zahlen, 3 in Maßstab und Ursprung."_cp437},
    {LineKind::text,
     "F4: Text im Feld bearbeiten, nach einem Fehler die Eingabe; bis 40 Zeichen."_cp437},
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
    {LineKind::text,
     "Wurde die Datei inzwischen geändert, fragt J noch einmal. Die Datei ist"_cp437},
    {LineKind::text,
     "mirelvax.def oder quolivar DATEI; SIGHUP, SIGTERM: Änderungen in DATEI.save"_cp437},
    {LineKind::text,
     "Status: 0 nach der Speicherfrage, 1 kein Start, 2 Aufruf, 255 Strg+C, 128+n"_cp437},
    {LineKind::anyKey, kAnyKeyText},
}};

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

Page helpPage() {
    Page page = blankPage(attributeOf(kHelpColours));
    for (std::size_t i = 0; i < kHelpLines.size(); ++i) {
        const HelpLine& line = kHelpLines[i];
        const LineStyle& style = kLineStyles[static_cast<std::size_t>(line.kind)];
        writePageText(page, style.column, static_cast<int>(i) + 1, line.text,
                      attributeOf(style.colours));
    }
    return page;
}

}  // namespace quolivar
