#include "screen/console.h"

#include "screen/sound_effects.h"

namespace quolivar {

void flush(Console& console) {
    // The bells go first: they were written before whatever now shows after them.
    if (console.screen.pendingBells > 0) {
        console.display.ringBells(console.screen.pendingBells);
        console.screen.pendingBells = 0;
    }
    console.display.show(console.screen);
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
