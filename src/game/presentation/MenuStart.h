#pragma once

#include <string>

#include "game/presentation/FieldButtons.h"
#include "game/presentation/MenuBase.h"
#include "platform/Handle.h"

// The start panel shown at launch, with the start button and its caption.
class MenuStart : public MenuBase {
public:
    platform::Handle<FieldButtonStart> buttonRestart;

    void SetDescription(const std::string& s);
};
