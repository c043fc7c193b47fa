#include "game/presentation/CropTransporter.h"

#include "platform/Scene.h"

void CropTransporter::Send(FieldManager& /*fieldManager*/, int /*amount*/,
                           platform::Vec3 /*worldPosStart*/, platform::Vec3 /*worldPosEnd*/) {
    scene().Destroy(gameObject());
}
