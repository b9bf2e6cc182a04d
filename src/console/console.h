// What the editor holds of the console: the screen in memory, the sound switch and
// the three devices.
#pragma once

#include "console/devices.h"
#include "console/text_screen.h"

namespace quolivar {

struct Console {
    TextScreen screen;
    bool soundEnabled = false;  // effects are silent until the editor switches them on
    Display& display;
    Keyboard& keyboard;
    Speaker& speaker;
};

// Rings the bells written since the last flush and shows the screen as it now stands.
void flush(Console& console);
// The same for the screen the program ends on (Display::showAtEnd).
void flushAtEnd(Console& console);
// Flushes, then waits for one key.
KeyCode readKey(Console& console);
// Rings the bells written so far, shows the page and waits for a key; the page stays up
// until the next flush, so a caller may answer the key with another page.
KeyCode readKeyOnPage(Console& console, const Page& page);
// Shows the page until a key arrives, then the screen again as it was; returns that key.
KeyCode showPageUntilKey(Console& console, const Page& page);
// Flushes, plays effect 1..11 when sound is enabled, silences the speaker in every case,
// and then discards the keys typed meanwhile.
void playEffect(Console& console, int effect);

}  // namespace quolivar
