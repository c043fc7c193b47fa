#pragma once

#include <vector>

#include "game/presentation/SingleCrop.h"
#include "platform/Component.h"
#include "platform/Curve.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ObjectTemplate.h"

class FieldManager;

// Flies gained berries, one after another, from where they were gained to the berry counter.
// The berries were added before it starts; their arrival changes nothing.
class CropTransporter : public platform::Component {
public:
    // Flying berries are drawn in front of everything on the board.
    static constexpr float zOffset = -45;

    platform::ObjectTemplate cropSingleTemplate;
    platform::Curve scaleCurve;
    float transportDuration = 1;
    // Up to 25 berries are released over this time; more are released at the same pace.
    float spawnTime = 1;
    // Unseen berries have no objects and do not fly: each is released and draws its offsets
    // when a seen one would, and the transporter goes with the last.
    bool berriesShown = true;

    void Send(FieldManager& fieldManager, int amount, platform::Vec3 worldPosStart,
              platform::Vec3 worldPosEnd);

    [[nodiscard]] int Amount() const { return amount; }
    [[nodiscard]] float OriginalAmount() const { return originalAmount; }
    [[nodiscard]] float RandomStartDelay() const { return randomStartDelay; }
    [[nodiscard]] const std::vector<SingleCrop>& SingleCrops() const { return singleCrops; }

protected:
    void Update() override;

private:
    void release();
    void fly(SingleCrop& crop) const;

    platform::Handle<FieldManager> fieldManager;
    int amount = 0;
    platform::Vec3 worldPosStart;
    platform::Vec3 worldPosEnd;
    float currentSpawnTimer = 0;
    float originalAmount = 1;
    std::vector<SingleCrop> singleCrops;
    float randomStartDelay = 0;
};
