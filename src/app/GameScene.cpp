#include "app/GameScene.h"

#include "app/SceneBuilding.h"
#include "app/TallScreenFit.h"
#include "app/Tuning.h"
#include "game/board/FieldManager.h"
#include "game/board/KeyboardPlay.h"
#include "game/presentation/Menu.h"
#include "game/turns/TurnManager.h"
#include "platform/AudioSource.h"
#include "platform/ParticleEmitter.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"

using platform::Scene;
using platform::SceneObject;
using platform::Vec3;

namespace {

platform::Handle<platform::AudioSource> sound(SceneObject& audio, const Tuning& tuning,
                                              const std::string& field, bool isMusic = false) {
    SceneObject& object = audio.scene().CreateObject(field, &audio);
    auto& source = object.AddComponent<platform::AudioSource>();
    source.clip = tuning.Text("sounds/" + field, field);
    if (isMusic) {
        source.mixerParameter = "MusicVolume";
        source.loop = true;
        source.volume = 0.6f;
    }
    return &source;
}

void wireSounds(Scene& scene, FieldManager& manager, const Tuning& tuning) {
    SceneObject& audio = scene.CreateObject("Audio");
    manager.audioFieldTap = sound(audio, tuning, "audioFieldTap");
    manager.audioFieldNotUsable = sound(audio, tuning, "audioFieldNotUsable");
    manager.audioTurnFight = sound(audio, tuning, "audioTurnFight");
    manager.audioTurnMonsterReady = sound(audio, tuning, "audioTurnMonsterReady");
    manager.audioBerryStart = sound(audio, tuning, "audioBerryStart");
    manager.audioBerryEnd = sound(audio, tuning, "audioBerryEnd");
    manager.music = sound(audio, tuning, "music", true);
    manager.AudioChestSpawn = sound(audio, tuning, "AudioChestSpawn");
    manager.AudioChestUse = sound(audio, tuning, "AudioChestUse");
    manager.AudioChestDelete = sound(audio, tuning, "AudioChestDelete");
    manager.AudioMenuExpanding = sound(audio, tuning, "AudioMenuExpanding");
}

platform::ParticleEmitter& emitter(Scene& scene, const std::string& name, const std::string& sprite,
                                   platform::Color color) {
    SceneObject& parent = scene.CreateObject(name);
    SceneObject& child = scene.CreateObject("Emitter", &parent);
    auto& particles = child.AddComponent<platform::ParticleEmitter>();
    particles.sprite = {sprite};
    particles.color = color;
    particles.rateOverTime = 5;  // the board controller turns this off: it only emits bursts
    return particles;
}

// The keys' and the pad's focus ring, and the buttons it goes through in Tab order.
void buildKeyboardPlay(Scene& s, FieldManager& manager, const Tuning& tuning,
                       const GameSceneParts& parts) {
    auto& play = s.CreateObject("KeyboardPlay").AddComponent<KeyboardPlay>();
    play.fieldManager = &manager;
    play.focusRaise = tuning.Number("keyboard/focusRaise", play.focusRaise);
    for (const char* name : {"start", "restart", "menu", "skip", "music", "sound", "reward"}) {
        auto it = parts.buttons.find(name);
        if (it != parts.buttons.end()) {
            play.buttons.push_back(it->second);
        }
    }
    SceneObject& ring = s.CreateObject("FocusRing");
    auto& sprite = ring.AddComponent<platform::SpriteDrawer>();
    sprite.sprite = {tuning.Text("keyboard/ringSprite", "focus_ring")};
    const float size = tuning.Number("keyboard/ringSize", 1.2f);
    sprite.size = {size, size};
    sprite.sortingOrder = static_cast<int>(tuning.Number("keyboard/ringSortingOrder", 6));
    ring.SetActive(false);
    play.ring = &ring;
}

}  // namespace

Vec3 GameSceneParts::CellCentre(int x, int y) const {
    constexpr float pitch = 1 + FieldManager::FieldMargin;
    const Vec3 origin = fieldManager ? fieldManager->gameObject().worldPosition() : Vec3{};
    return {origin.x + pitch * x - 2 * pitch, origin.y + pitch * y - 2 * pitch, 0};
}

GameSceneParts BuildGameScene(Scene& scene, const Tuning& tuning) {
    GameSceneParts parts;
    scene.camera.orthographicSize = tuning.Number("camera/orthographicSize", 8);
    scene.camera.aspect = tuning.Number("camera/aspect", 9.0f / 16.0f);
    const Vec3 cameraAt = tuning.Position("camera/position");
    scene.camera.position = {cameraAt.x, cameraAt.y};
    auto& fit = scene.CreateObject("Camera").AddComponent<TallScreenFit>();
    fit.designAspect = scene.camera.aspect;
    fit.designSize = scene.camera.orthographicSize;
    fit.designPosition = scene.camera.position;
    fit.tallestAspect = tuning.Number("camera/tallestAspect", fit.tallestAspect);
    fit.bottomShare = tuning.Number("camera/tallBottomShare", fit.bottomShare);
    fit.bottomMost = tuning.Number("camera/tallBottomMost", fit.bottomMost);

    // Everything is wired before anything awakes, as a template's recipe would be.
    const platform::ObjectTemplate assembly{
        "GameScene", [&](Scene& s) -> SceneObject& {
            SceneObject& root = s.CreateObject("TurnManager");
            root.AddComponent<TurnManager>();
            s.CreateObject("Menu").AddComponent<Menu>();

            SceneObject& board = s.CreateObject("FieldManager");
            board.localPosition = tuning.Position("layout/board");
            auto& manager = board.AddComponent<FieldManager>();
            parts.fieldManager = &manager;
            manager.smoothCurve = tuning.CurveAt("curves/smoothCurve");
            manager.bounceCurve = tuning.CurveAt("curves/bounceCurve");
            manager.popupCurve = tuning.CurveAt("curves/popupCurve");
            manager.spinCurve = tuning.CurveAt("curves/spinCurve");
            manager.lockCurve = tuning.CurveAt("curves/lockCurve");
            RegisterTileTemplates(manager, tuning);
            wireSounds(s, manager, tuning);
            manager.humanParticles = &emitter(
                s, "HumanParticles", tuning.Text("particles/humanSprite"), {1, 0.85f, 0.3f, 1});
            manager.monsterParticles =
                &emitter(s, "MonsterParticles", tuning.Text("particles/monsterSprite"),
                         {0.55f, 0.35f, 0.7f, 1});
            BuildPresentation(s, manager, tuning, parts);
            BuildTutorialPresentation(s, manager, tuning, parts);
            BuildFeedback(s, manager, tuning, parts);
            buildKeyboardPlay(s, manager, tuning, parts);
            return root;
        }};
    scene.Instantiate(assembly);
    return parts;
}
