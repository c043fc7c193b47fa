#include "app/TurnPhoneScreen.h"

#include "app/SceneBuilding.h"
#include "app/Tuning.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"

using platform::Vec3;

TurnPhoneScreen::TurnPhoneScreen(platform::Scene& scene, const Tuning& tuning)
    : scene_(scene), portraitAspect_(scene.camera.aspect) {
    platform::SceneObject& screen = scene.CreateObject("TurnPhone");
    // Nearer than everything else, the pointer sprite too, and wide enough for any screen.
    screen.localPosition = {scene.camera.position.x, scene.camera.position.y,
                            tuning.Number("turnPhone/depth", -70)};
    const Vec3 backdrop = tuning.Position("turnPhone/backdropSize", {60, 60, 0});
    SpriteChild(screen, "Backdrop", tuning.Text("menus/panelSprite", "panel"), {0, 0, 0.02f},
                {backdrop.x, backdrop.y});
    const Vec3 pictureAt = tuning.Position("turnPhone/pictureAt", {0, 1.2f, 0});
    const float pictureSize = tuning.Number("turnPhone/pictureSize", 2.4f);
    SpriteChild(screen, "Picture", tuning.Text("turnPhone/picture", "berry"),
                {pictureAt.x, pictureAt.y, 0.01f}, {pictureSize, pictureSize});
    Label(scene, "Message", tuning.Position("turnPhone/messageAt", {0, -1.2f, 0}),
          tuning.Number("turnPhone/fontSize", 0.7f), &screen)
        .text = "turn your phone";
    screen.SetActive(false);
    screen_ = &screen;
}

bool TurnPhoneScreen::Update(bool heldSideways) {
    platform::Camera& camera = scene_.camera;
    if (heldSideways != shown_) {
        shown_ = heldSideways;
        if (platform::SceneObject* screen = screen_.get()) {
            screen->SetActive(shown_);
        }
        if (!shown_) {
            camera.aspect = portraitAspect_;
        }
        // Paused as when the app goes to the background, which also saves the game.
        scene_.NotifyPause(shown_);
    }
    if (shown_ && camera.screenHeight > 0) {
        // The screen fills the whole window, not the portrait view in its middle.
        camera.aspect = camera.screenWidth / camera.screenHeight;
        if (platform::SceneObject* screen = screen_.get()) {
            screen->localPosition.x = camera.position.x;
            screen->localPosition.y = camera.position.y;
        }
    }
    return shown_;
}
