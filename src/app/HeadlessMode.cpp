#include <iostream>

#include "app/GameScene.h"
#include "app/RunModes.h"
#include "app/ScriptedMode.h"
#include "platform/Backend.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"

ScriptDriver HeadlessDriver(platform::Scene& scene, platform::HeadlessBackend& backend) {
    ScriptDriver driver;
    driver.pointerDown = [&](platform::Vec3 at) { backend.PointerDown(scene, at); };
    driver.pointerMove = [&](platform::Vec3 at) { backend.PointerMove(scene, at); };
    driver.pointerUp = [&](platform::Vec3 at) { backend.PointerUp(scene, at); };
    driver.setKey = [&](platform::Key key, bool held) { backend.SetKey(key, held); };
    driver.runFrame = [&] { platform::RunFrame(scene, backend); };
    return driver;
}

int RunHeadless(const Tuning& tuning, std::istream& commands) {
    platform::HeadlessBackend backend;
    ScriptLog log;
    platform::Scene scene;
    const GameSceneParts parts = BuildGameScene(scene, tuning);
    return RunScript(commands, scene, parts, HeadlessDriver(scene, backend), log, std::cout,
                     std::cerr);
}
