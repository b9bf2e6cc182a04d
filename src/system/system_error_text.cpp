/*
 * Turns an error number, an errno value or one of the program's own refusals, into German words by
 * searching one constant table from the top. The number picks the row, and the kind of access
 * picks the wording within it. systemErrorText goes through the same search and adds a numbered
 * text for whatever the table lacks, so both functions agree on every error that has a row.
 */
#include "system/system_error_text.h"

#include <array>
#include <cerrno>

#include "text/cp437.h"

namespace quolivar {

namespace {

// One row of the table. An empty read or write means that the general words serve for that access
// too; any is returned untested, so it must never be empty.
struct Words {
    int error;
    Cp437View any;
    Cp437View read = {};   // when it reads differently for a read
    Cp437View write = {};  // ... and for a write
};

// The order matters only if a number occurs twice: the first row wins and a later one is never
// reached. A new refusal needs a row here, or its bare number is shown.
constexpr std::array kWords = std::to_array<Words>({
    {EACCES, "Zugriff verweigert"_cp437, "keine Leseberechtigung"_cp437,
     "keine Schreibberechtigung"_cp437},
    {EPERM, "nicht erlaubt"_cp437, "keine Leseberechtigung"_cp437,
     "keine Schreibberechtigung"_cp437},
    {ENOENT, "nicht gefunden"_cp437, "Datei nicht gefunden"_cp437,
     "Verzeichnis nicht gefunden"_cp437},
    {ENOTDIR, "Pfadteil ist kein Verzeichnis"_cp437},
    {EROFS, "Datenträger schreibgeschützt"_cp437},
    {ENOSPC, "Datenträger voll"_cp437},
    {EDQUOT, "Speicherkontingent erschöpft"_cp437},
    {EFBIG, "Datei zu groß"_cp437},
    {EIO, "Ein-/Ausgabefehler"_cp437},
    {EISDIR, "Name gehört einem Verzeichnis"_cp437},
    {ETXTBSY, "Datei ist in Benutzung"_cp437},
    {ELOOP, "zu viele symbolische Verweise"_cp437},
    {EMFILE, "zu viele offene Dateien"_cp437},
    {ENFILE, "zu viele offene Dateien im System"_cp437},
    {ENOMEM, "Arbeitsspeicher erschöpft"_cp437},
    {ENXIO, "Gerät oder Adresse fehlt"_cp437},
    {ENODEV, "Gerät nicht vorhanden"_cp437},
    {EAGAIN, "vorübergehend nicht verfügbar"_cp437},
    {EBUSY, "Gerät oder Datei belegt"_cp437},
    {EINTR, "durch ein Signal unterbrochen"_cp437},
    {EPIPE, "Empfänger liest nicht mehr (Pipe)"_cp437},
    {ENAMETOOLONG, "Dateiname zu lang"_cp437},
    {EEXIST, "Datei existiert bereits"_cp437},
    {ENOTTY, "kein Terminal"_cp437},
    {EBADF, "Datei nicht geöffnet"_cp437},
    {EINVAL, "ungültiger Wert"_cp437},
    {EOPNOTSUPP, "nicht unterstützt"_cp437},
    {EXDEV, "anderes Dateisystem"_cp437},
    {EMLINK, "zu viele Verweise"_cp437},
    {ESTALE, "Netzwerkdatei nicht mehr gültig"_cp437},
    {ETIMEDOUT, "Zeitüberschreitung"_cp437},
    {EOVERFLOW, "Wert zu groß"_cp437},
    {kRefusedFifo, "keine gewöhnliche Datei (FIFO)"_cp437},
    {kRefusedSocket, "keine gewöhnliche Datei (Socket)"_cp437},
    {kRefusedDevice, "keine gewöhnliche Datei (Gerät)"_cp437},
    {kRefusedOtherKind, "keine gewöhnliche Datei"_cp437},
    {kRefusedUnreadable, "vorhandene Datei nicht lesbar"_cp437},
    {kRefusedLocked, "gesperrt: ein anderer speichert"_cp437},
    {kRefusedFolderNotWritable, "Verzeichnis nicht beschreibbar"_cp437},
    {kRefusedStickyFolder, "Sticky-Bit des Verzeichnisses"_cp437},
    {kRefusedOldBytesKept, "DATEI.vorher gibt es schon"_cp437},
    {kRefusedReplacedMeanwhile, "Datei inzwischen ersetzt"_cp437},
});

}  // namespace

std::optional<Cp437View> knownSystemErrorText(int error, Access access) {
    for (const Words& words : kWords) {
        if (words.error != error) {
            continue;
        }
        // ENOENT gives "Datei nicht gefunden" for a read and "Verzeichnis nicht gefunden" for a
        // write; ENOSPC has neither column filled and falls through to "Datenträger voll" for
        // both.
        if (access == Access::read && !words.read.empty()) {
            return words.read;
        }
        if (access == Access::write && !words.write.empty()) {
            return words.write;
        }
        return words.any;
    }
    // No value rather than an empty text, so that the caller can tell and put the number in its
    // place.
    return std::nullopt;
}

Cp437Text systemErrorText(int error, Access access) {
    if (const std::optional<Cp437View> known = knownSystemErrorText(error, access)) {
        return Cp437Text(*known);
    }
    // Built at run time, unlike the table's words: 71 without a row becomes "Systemfehler 71".
    return "Systemfehler "_cp437 + cp437Decimal(error);
}

}  // namespace quolivar
