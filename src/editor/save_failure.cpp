/*
 * Looks an errno value up in a fixed table of German reasons and falls back to the bare number for
 * others.
 */
#include "editor/save_failure.h"

#include <array>
#include <cerrno>
#include <string_view>

namespace quolivar {

namespace {

struct Reason {
    int error;
    std::string_view text;
};

// The escapes are code page 437 bytes; a hex escape also takes the hex digits that follow it, so
// before a letter from a to f the literal must be split.
constexpr std::array<Reason, 12> kReasons = {{
    {EACCES, "keine Schreibberechtigung"},
    {EPERM, "keine Schreibberechtigung"},
    {EROFS, "Datentr\x84ger schreibgesch\x81tzt"},
    {ENOSPC, "Datentr\x84ger voll"},
    {EDQUOT, "Speicherkontingent ersch\x94pft"},
    {EFBIG, "Datei zu gro\xe1"},
    {EIO, "Ein-/Ausgabefehler"},
    {ENOENT, "Verzeichnis nicht gefunden"},
    {ENOTDIR, "Verzeichnis nicht gefunden"},
    {EISDIR, "Name geh\x94rt einem Verzeichnis"},
    {ETXTBSY, "Datei ist in Benutzung"},
    {ELOOP, "zu viele symbolische Verweise"},
}};

}  // namespace

std::string saveFailureReason(int error) {
    for (const Reason& reason : kReasons) {
        if (reason.error == error) {
            return std::string(reason.text);
        }
    }
    return "Systemfehler " + std::to_string(error);
}

}  // namespace quolivar
