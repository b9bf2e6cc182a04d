/*
 * Checks the German texts that systemErrorText gives for an error number together with the access
 * that failed. One test compares chosen numbers with their exact words, and the other walks a
 * range of numbers to see that none gives an empty or overlong text.
 */
#include "system/system_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "text/cp437.h"

namespace quolivar {
namespace {

TEST(SystemErrorText, NamesTheCausesInGerman) {
    struct Case {
        int error;
        Access access;
        Cp437View text;
    };
    // The access picks the words where the number alone is not enough: ENOENT on a write speaks of
    // the directory, on a read of the file. Numbers without words of their own, here 0 and -3,
    // come out as digits, sign included.
    const Case kCases[] = {
        {EACCES, Access::write, "keine Schreibberechtigung"_cp437},
        {EPERM, Access::write, "keine Schreibberechtigung"_cp437},
        {EACCES, Access::read, "keine Leseberechtigung"_cp437},
        {EACCES, Access::any, "Zugriff verweigert"_cp437},
        {ENOENT, Access::write, "Verzeichnis nicht gefunden"_cp437},
        {ENOENT, Access::read, "Datei nicht gefunden"_cp437},
        {ENOSPC, Access::write, "Datenträger voll"_cp437},
        {EROFS, Access::any, "Datenträger schreibgeschützt"_cp437},
        {EMFILE, Access::any, "zu viele offene Dateien"_cp437},
        {ENOMEM, Access::any, "Arbeitsspeicher erschöpft"_cp437},
        {EISDIR, Access::read, "Name gehört einem Verzeichnis"_cp437},
        // A name on the path that is a file, not a directory; not that nothing is there.
        {ENOTDIR, Access::write, "Pfadteil ist kein Verzeichnis"_cp437},
        {EPIPE, Access::write, "Empfänger liest nicht mehr (Pipe)"_cp437},
        {kRefusedFifo, Access::write, "keine gewöhnliche Datei (FIFO)"_cp437},
        {kRefusedDevice, Access::read, "keine gewöhnliche Datei (Gerät)"_cp437},
        {0, Access::any, "Systemfehler 0"_cp437},
        {-3, Access::write, "Systemfehler -3"_cp437},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(systemErrorText(c.error, c.access), c.text) << c.error;
    }
}

// The failed-save report gives the reason one row of 34 cells.
TEST(SystemErrorText, EveryTextFitsTheReportsRow) {
    // The range takes in numbers without words too, so the fallback text must also fit. One byte
    // of code page 437 is one character, so size() counts cells, umlauts included.
    for (int error = 0; error < 4200; ++error) {
        for (Access access : {Access::any, Access::read, Access::write}) {
            const Cp437Text text = systemErrorText(error, access);
            EXPECT_FALSE(text.empty()) << error;
            EXPECT_LE(text.size(), 34u) << error;
        }
    }
}

}  // namespace
}  // namespace quolivar
