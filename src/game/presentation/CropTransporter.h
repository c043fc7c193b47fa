#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class FieldManager;

// Flies gained berries, one after another, to the berry counter.
class CropTransporter : public platform::Component {
public:
    void Send(FieldManager& fieldManager, int amount, platform::Vec3 worldPosStart,
              platform::Vec3 worldPosEnd);
};
