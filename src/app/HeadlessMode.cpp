#include <iostream>

#include "app/GameScene.h"
#include "app/RunModes.h"
#include "app/ScriptRecorder.h"
#include "app/ScriptedMode.h"
#include "platform/Backend.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"

ScriptDriver HeadlessDriver(platform::Scene& scene, platform::HeadlessBackend& backend) {
    ScriptDriver driver;
    driver.pointerDown = [&](platform::Vec3 at) { backend.PointerDown(scene, at); };
    driver.pointerMove = [&](platform::Vec3 at) { backend.PointerMove(scene, at); };
    driver.pointerUp = [&](platform::Vec3 at) { backend.PointerUp(scene, at); };
    driver.setKey = [&](platform::Key key, bool held) { backend.SetKey(key, held); };
    driver.repeatKey = [&](platform::Key key) { backend.RepeatKey(key); };
    driver.setFrameTime = [&](float seconds) { backend.frameTime = seconds; };
    driver.runFrame = [&] { platform::RunFrame(scene, backend); };
    return driver;
}

int RunHeadless(const Tuning& tuning, std::istream& commands, ScriptRecorder* recorder) {
    platform::HeadlessBackend backend;
    ScriptLog log;
    platform::Scene scene;
    GameSceneParts parts;
    ScriptDriver driver = HeadlessDriver(scene, backend);
    // A recording begins with the state the scene is built from.
    driver.buildScene = [&] {
        if (recorder != nullptr) {
            recorder->Begin(platform::Random::LastSeed());
        }
        parts = BuildGameScene(scene, tuning);
    };
    if (recorder != nullptr) {
        driver.runFrame = [&] {
            platform::RunFrame(scene, backend);
            recorder->Frame(scene);
        };
    }
    return RunScript(commands, scene, parts, driver, log, std::cout, std::cerr);
}
