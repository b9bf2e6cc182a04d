/*
 * Checks the German text that systemErrorText gives for an error number together with the kind of
 * access that failed. The first test compares exact texts, including numbers whose wording changes
 * with the access and numbers that only get a numbered fallback. The second sweeps a range of
 * numbers and looks only at presence and length.
 */
#include "system/system_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace quolivar {
namespace {

TEST(SystemErrorText, NamesTheCausesInGerman) {
    struct Case {
        int error;
        Access access;
        std::string text;
    };
    // The umlauts are single bytes, as in code page 437, so size() in the next test counts screen
    // cells. A hex escape swallows every hex digit behind it, so a text with a letter from a to f
    // right after an umlaut needs its literal split there.
    const Case kCases[] = {
        {EACCES, Access::write, "keine Schreibberechtigung"},
        {EPERM, Access::write, "keine Schreibberechtigung"},
        {EACCES, Access::read, "keine Leseberechtigung"},
        {EACCES, Access::any, "Zugriff verweigert"},
        {ENOENT, Access::write, "Verzeichnis nicht gefunden"},
        {ENOENT, Access::read, "Datei nicht gefunden"},
        {ENOSPC, Access::write, "Datentr\x84ger voll"},
        {EROFS, Access::any, "Datentr\x84ger schreibgesch\x81tzt"},
        {EMFILE, Access::any, "zu viele offene Dateien"},
        {ENOMEM, Access::any, "Arbeitsspeicher ersch\x94pft"},
        {EISDIR, Access::read, "Name geh\x94rt einem Verzeichnis"},
        // A name on the path that is a file, not a directory; not that nothing is there.
        {ENOTDIR, Access::write, "Pfadteil ist kein Verzeichnis"},
        {EPIPE, Access::write, "Empf\x84nger liest nicht mehr (Pipe)"},
        {kRefusedFifo, Access::write, "keine gew\x94hnliche Datei (FIFO)"},
        {kRefusedDevice, Access::read, "keine gew\x94hnliche Datei (Ger\x84t)"},
        {0, Access::any, "Systemfehler 0"},
        {-3, Access::write, "Systemfehler -3"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(systemErrorText(c.error, c.access), c.text) << c.error;
    }
}

// The failed-save report gives the reason one row of 34 cells.
TEST(SystemErrorText, EveryTextFitsTheReportsRow) {
    for (int error = 0; error < 4200; ++error) {
        for (Access access : {Access::any, Access::read, Access::write}) {
            const std::string text = systemErrorText(error, access);
            EXPECT_FALSE(text.empty()) << error;
            EXPECT_LE(text.size(), 34u) << error;
        }
    }
}

}  // namespace
}  // namespace quolivar
