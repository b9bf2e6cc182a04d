#include "console/console.h"

#include "console/sound_effects.h"

namespace quolivar {

namespace {

// The bells go first: they were written before whatever now shows after them.
void ringPendingBells(Console& console) {
    if (console.screen.pendingBells > 0) {
        console.display.ringBells(console.screen.pendingBells);
        console.screen.pendingBells = 0;
    }
}

}  // namespace

void flush(Console& console) {
    ringPendingBells(console);
    console.display.show(console.screen);
}

void flushAtEnd(Console& console) {
    ringPendingBells(console);
    console.display.showAtEnd(console.screen);
}

KeyCode readKeyOnPage(Console& console, const Page& page) {
    ringPendingBells(console);
    console.display.showPage(page);
    return console.keyboard.waitForKey();
}

KeyCode showPageUntilKey(Console& console, const Page& page) {
    const KeyCode key = readKeyOnPage(console, page);
    flush(console);
    return key;
}

KeyCode readKey(Console& console) {
    flush(console);
    return console.keyboard.waitForKey();
}

void playEffect(Console& console, int effect) {
    flush(console);
    playEffectOn(console.speaker, console.soundEnabled, effect);
    console.speaker.finishEffect();
    // Keys typed while the effect sounded are not meant for what comes next.
    console.keyboard.discardTypeAhead();
}

}  // namespace quolivar
