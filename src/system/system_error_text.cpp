#include "system/system_error_text.h"

#include <array>
#include <cerrno>
#include <string>
#include <string_view>

#include "text/cp437.h"

namespace quolivar {

namespace {

struct Words {
    int error;
    std::string_view any;
    std::string_view read = {};   // when it reads differently for a read
    std::string_view write = {};  // ... and for a write
};

constexpr std::array kWords = std::to_array<Words>({
    {EACCES, "Zugriff verweigert", "keine Leseberechtigung", "keine Schreibberechtigung"},
    {EPERM, "nicht erlaubt", "keine Leseberechtigung", "keine Schreibberechtigung"},
    {ENOENT, "nicht gefunden", "Datei nicht gefunden", "Verzeichnis nicht gefunden"},
    {ENOTDIR, "Pfadteil ist kein Verzeichnis"},
    {EROFS, "Datenträger schreibgeschützt"_cp437},
    {ENOSPC, "Datenträger voll"_cp437},
    {EDQUOT, "Speicherkontingent erschöpft"_cp437},
    {EFBIG, "Datei zu groß"_cp437},
    {EIO, "Ein-/Ausgabefehler"},
    {EISDIR, "Name gehört einem Verzeichnis"_cp437},
    {ETXTBSY, "Datei ist in Benutzung"},
    {ELOOP, "zu viele symbolische Verweise"},
    {EMFILE, "zu viele offene Dateien"},
    {ENFILE, "zu viele offene Dateien im System"},
    {ENOMEM, "Arbeitsspeicher erschöpft"_cp437},
    {ENXIO, "Gerät oder Adresse fehlt"_cp437},
    {ENODEV, "Gerät nicht vorhanden"_cp437},
    {EAGAIN, "vorübergehend nicht verfügbar"_cp437},
    {EBUSY, "Gerät oder Datei belegt"_cp437},
    {EINTR, "durch ein Signal unterbrochen"},
    {EPIPE, "Empfänger liest nicht mehr (Pipe)"_cp437},
    {ENAMETOOLONG, "Dateiname zu lang"},
    {EEXIST, "Datei existiert bereits"},
    {ENOTTY, "kein Terminal"},
    {EBADF, "Datei nicht geöffnet"_cp437},
    {EINVAL, "ungültiger Wert"_cp437},
    {EOPNOTSUPP, "nicht unterstützt"_cp437},
    {EXDEV, "anderes Dateisystem"},
    {EMLINK, "zu viele Verweise"},
    {ESTALE, "Netzwerkdatei nicht mehr gültig"_cp437},
    {ETIMEDOUT, "Zeitüberschreitung"_cp437},
    {EOVERFLOW, "Wert zu groß"_cp437},
    {kRefusedFifo, "keine gewöhnliche Datei (FIFO)"_cp437},
    {kRefusedSocket, "keine gewöhnliche Datei (Socket)"_cp437},
    {kRefusedDevice, "keine gewöhnliche Datei (Gerät)"_cp437},
    {kRefusedOtherKind, "keine gewöhnliche Datei"_cp437},
    {kRefusedUnreadable, "vorhandene Datei nicht lesbar"},
    {kRefusedLocked, "gesperrt: ein anderer speichert"},
    {kRefusedFolderNotWritable, "Verzeichnis nicht beschreibbar"},
    {kRefusedStickyFolder, "Sticky-Bit des Verzeichnisses"},
    {kRefusedOldBytesKept, "DATEI.vorher gibt es schon"},
    {kRefusedReplacedMeanwhile, "Datei inzwischen ersetzt"},
});

}  // namespace

std::optional<Cp437View> knownSystemErrorText(int error, Access access) {
    for (const Words& words : kWords) {
        if (words.error != error) {
            continue;
        }
        if (access == Access::read && !words.read.empty()) {
            return words.read;
        }
        if (access == Access::write && !words.write.empty()) {
            return words.write;
        }
        return words.any;
    }
    return std::nullopt;
}

Cp437String systemErrorText(int error, Access access) {
    if (const std::optional<Cp437View> known = knownSystemErrorText(error, access)) {
        return Cp437String(*known);
    }
    return "Systemfehler " + std::to_string(error);
}

}  // namespace quolivar
