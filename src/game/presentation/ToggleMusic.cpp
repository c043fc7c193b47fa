/*
 * Reads and writes the music setting directly through Progress, without a copy.
 */
#include "game/presentation/ToggleMusic.h"

#include "game/persistence/Progress.h"

bool ToggleMusic::storedSetting() const {
    return Progress::GetMusic();
}

void ToggleMusic::storeSetting(bool b) const {
    Progress::SetMusic(b);
}
