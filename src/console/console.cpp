#include "console/console.h"

#include "console/sound_effects.h"

namespace quolivar {

void flush(Console& console) {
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
