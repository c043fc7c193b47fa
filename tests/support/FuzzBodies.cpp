#include "support/FuzzBodies.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameScene.h"
#include "app/RunModes.h"
#include "app/ScriptedMode.h"
#include "app/Tuning.h"
#include "game/board/FieldBase.h"
#include "game/board/FieldManager.h"
#include "game/persistence/Progress.h"
#include "platform/Backend.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/store/SqlitePreferenceStore.h"

namespace {

const Tuning& tuning() {
    static const Tuning loaded =
        Tuning::Load(std::string(BERRYKEEP_SOURCE_ASSETS) + "/tuning.json");
    return loaded;
}

// A fresh game scene with an in-memory store, for one input.
struct FuzzGame {
    FuzzGame() {
        platform::Preferences::Use(&store);
        platform::Random::Seed(1);
        scene = std::make_unique<platform::Scene>();
        parts = BuildGameScene(*scene, tuning());
    }
    ~FuzzGame() {
        scene.reset();
        platform::Preferences::Use(nullptr);
    }

    platform::LogCapture quiet;
    platform::MemoryPreferenceStore store;
    std::unique_ptr<platform::Scene> scene;
    GameSceneParts parts;
};

}  // namespace

void FuzzBoardString(const std::uint8_t* data, std::size_t size) {
    FuzzGame game;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const FieldGrid fields = GameData::StringToFields(text);
    // Whatever was read is a whole 5 x 5 board of single digits, or the tiles it names.
    const std::string written = GameData::FieldsToString(fields);
    if (written.size() != 52) {
        __builtin_trap();
    }
}

void FuzzPreferenceStore(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                             ("berrykeep-fuzz-store-" + std::to_string(::getpid()));
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // A key file made once; the database file gets the input's bytes.
    {
        platform::LogCapture quiet;
        platform::SqlitePreferenceStore keyMaker(dir.string());
        keyMaker.Initialise();
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.path().filename().string().rfind("prefs.db", 0) == 0) {
            std::filesystem::remove(entry.path(), error);
        }
    }
    std::ofstream(dir / "prefs.db", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    platform::LogCapture quiet;
    platform::SqlitePreferenceStore store(dir.string());
    store.Initialise();
    (void)store.GetInt(Progress::string_bestScore);
    (void)store.GetBool(Progress::string_settingMusic);
    (void)store.GetString(Progress::string_continueGameState);
    store.SetInt(Progress::string_bestScore, 7);
    if (store.IsSaving() && store.GetInt(Progress::string_bestScore) != 7) {
        __builtin_trap();
    }
}

void FuzzScript(const std::uint8_t* data, std::size_t size) {
    FuzzGame game;
    platform::HeadlessBackend backend;
    // A script may ask for any number of frames; the fuzzer's time goes to the reader instead.
    int framesLeft = 200;
    ScriptDriver driver = HeadlessDriver(*game.scene, backend);
    driver.runFrame = [&] {
        if (framesLeft > 0) {
            --framesLeft;
            platform::RunFrame(*game.scene, backend);
        }
    };
    std::istringstream commands(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    std::ostringstream err;
    ScriptLog log;
    const int code = RunScript(commands, *game.scene, game.parts, driver, log, out, err);
    if (code != 0 && code != 2) {
        __builtin_trap();
    }
}
