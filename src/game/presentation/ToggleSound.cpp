/*
 * Passes the sound setting straight to and from Progress, without a copy.
 */
#include "game/presentation/ToggleSound.h"

#include "game/persistence/Progress.h"

bool ToggleSound::storedSetting() const {
    return Progress::GetSound();
}

void ToggleSound::storeSetting(bool b) const {
    Progress::SetSound(b);
}
