// The form's own texts, in code page 437: the help lines of each field, the labels and the
// status line.
#pragma once

#include <array>

#include "editor/form_layout.h"
#include "text/cp437.h"

namespace quolivar {

// FieldTable, HelpTexts and EndKeys keep the names the form's design gives them;
// every other constant is named kLikeThis.

struct HelpText {
    Cp437View line1;
    Cp437View line2;  // empty: the field has one line
};

// The help of field n is HelpTexts[n - 1].
inline constexpr std::array<HelpText, kFieldCount> HelpTexts = {{
    {"Funktionsterm eingeben"_cp437, ""_cp437},
    {"Voreinstellung des Parameters A eingeben"_cp437, ""_cp437},
    {"Voreinstellung des Parameters B eingeben"_cp437, ""_cp437},
    {"Voreinstellung des Parameters C eingeben"_cp437, ""_cp437},
    {"Voreinstellung des Parameters D eingeben"_cp437, ""_cp437},
    {"Voreinstellung für Maßstab: Einheit für x"_cp437,
     "in Pixeln (von 1 bis 9999) eingeben"_cp437},
    {"Voreinstellung für Maßstab: Einheit für y"_cp437,
     "in Pixeln (von 1 bis 6999) eingeben"_cp437},
    {"Voreinstellung für Schrittweite bei Veränderung"_cp437, "des Parameters A eingeben"_cp437},
    {"Voreinstellung für Schrittweite bei Veränderung"_cp437, "des Parameters B eingeben"_cp437},
    {"Voreinstellung für Schrittweite bei Veränderung"_cp437, "des Parameters C eingeben"_cp437},
    {"Voreinstellung für Schrittweite bei Veränderung"_cp437, "des Parameters D eingeben"_cp437},
    {"horizontale Position des Koordinatenursprungs"_cp437,
     "(links: 30  ..  rechts: 610) eingeben"_cp437},
    {"vertikale Position des Koordinatenursprungs"_cp437,
     "(oben: 30  ..  unten: 310) eingeben"_cp437},
}};

inline constexpr Cp437View kStatusLineText = "Cursortasten:Auswahl, <ESC>:Ende"_cp437;
// Over the status line while a line is open in a field: the input line of the start keys, and
// the line that F4 opens to correct a field's text.
inline constexpr Cp437View kInputPrompt = "<ESC>: Widerrufen,    <ENTER>: Bestätigen"_cp437;
inline constexpr Cp437View kCorrectionPrompt =
    "<ESC>: Widerrufen, <ENTER>: Bestätigen, ← → Pos1 Ende, Rück Entf: löschen"_cp437;
// Where a key is awaited only to go on.
inline constexpr Cp437View kAnyKeyText = "Weiter mit beliebiger Taste"_cp437;

// What the message row calls field n of a function after its number: kFieldNames[n - 1].
inline constexpr std::array<Cp437View, kFieldCount> kFieldNames = {
    "Term"_cp437,      "A"_cp437,          "B"_cp437,          "C"_cp437,         "D"_cp437,
    "x-Maßstab"_cp437, "y-Maßstab"_cp437,  "Schritt A"_cp437,  "Schritt B"_cp437, "Schritt C"_cp437,
    "Schritt D"_cp437, "x-Ursprung"_cp437, "y-Ursprung"_cp437,
};

// "f6 A", "f10 Schritt D".
inline Cp437Text fieldLabel(int function, int field) {
    return "f"_cp437 + cp437Decimal(function) + " "_cp437 + kFieldNames[field - 1];
}

// "Funktion f6(x)" and "Für f6(x):".
inline Cp437Text blockLabel(int function) {
    return "Funktion f"_cp437 + cp437Decimal(function) + "(x)"_cp437;
}
inline Cp437Text helpLabel(int function) {
    return "Für f"_cp437 + cp437Decimal(function) + "(x):"_cp437;
}

}  // namespace quolivar
