#include "system/system_error_text.h"

#include <array>
#include <cerrno>
#include <string_view>

namespace quolivar {

namespace {

struct Words {
    int error;
    std::string_view any;
    std::string_view read = {};   // when it reads differently for a read
    std::string_view write = {};  // ... and for a write
};

// In code page 437; an octal escape where a hexadecimal one would take the next letter in.
constexpr std::array kWords = std::to_array<Words>({
    {EACCES, "Zugriff verweigert", "keine Leseberechtigung", "keine Schreibberechtigung"},
    {EPERM, "nicht erlaubt", "keine Leseberechtigung", "keine Schreibberechtigung"},
    {ENOENT, "nicht gefunden", "Datei nicht gefunden", "Verzeichnis nicht gefunden"},
    {ENOTDIR, "Verzeichnis nicht gefunden"},
    {EROFS, "Datentr\x84ger schreibgesch\x81tzt"},
    {ENOSPC, "Datentr\x84ger voll"},
    {EDQUOT, "Speicherkontingent ersch\x94pft"},
    {EFBIG, "Datei zu gro\xe1"},
    {EIO, "Ein-/Ausgabefehler"},
    {EISDIR, "Name geh\x94rt einem Verzeichnis"},
    {ETXTBSY, "Datei ist in Benutzung"},
    {ELOOP, "zu viele symbolische Verweise"},
    {EMFILE, "zu viele offene Dateien"},
    {ENFILE, "zu viele offene Dateien im System"},
    {ENOMEM, "Arbeitsspeicher ersch\x94pft"},
    {ENXIO, "Ger\x84t oder Adresse fehlt"},
    {ENODEV, "Ger\x84t nicht vorhanden"},
    {EAGAIN, "vor\201bergehend nicht verf\x81gbar"},
    {EBUSY, "Ger\x84t oder Datei belegt"},
    {EINTR, "durch ein Signal unterbrochen"},
    {ENAMETOOLONG, "Dateiname zu lang"},
    {EEXIST, "Datei existiert bereits"},
    {ENOTTY, "kein Terminal"},
    {EBADF, "Datei nicht ge\224ffnet"},
    {EINVAL, "ung\x81ltiger Wert"},
    {EOPNOTSUPP, "nicht unterst\x81tzt"},
    {EXDEV, "anderes Dateisystem"},
    {EMLINK, "zu viele Verweise"},
    {ESTALE, "Netzwerkdatei nicht mehr g\x81ltig"},
    {ETIMEDOUT, "Zeit\201berschreitung"},
    {EOVERFLOW, "Wert zu gro\xe1"},
    {kRefusedFifo, "keine gew\x94hnliche Datei (FIFO)"},
    {kRefusedSocket, "keine gew\x94hnliche Datei (Socket)"},
    {kRefusedDevice, "keine gew\x94hnliche Datei (Ger\x84t)"},
    {kRefusedOtherKind, "keine gew\x94hnliche Datei"},
});

}  // namespace

std::string systemErrorText(int error, Access access) {
    for (const Words& words : kWords) {
        if (words.error != error) {
            continue;
        }
        if (access == Access::read && !words.read.empty()) {
            return std::string(words.read);
        }
        if (access == Access::write && !words.write.empty()) {
            return std::string(words.write);
        }
        return std::string(words.any);
    }
    return "Systemfehler " + std::to_string(error);
}

}  // namespace quolivar
