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
    std::filesystem::remove_all(dir, error);
    std::filesystem::create_directories(dir, error);
    std::ofstream(dir / "prefs.key", std::ios::binary).write(kFuzzStoreKey, 32);
    std::filesystem::permissions(dir / "prefs.key", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write);
    std::ofstream(dir / "prefs.db", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    platform::LogCapture quiet;
    const std::string board(52, '0');
    bool saved = false;
    {
        platform::SqlitePreferenceStore store(dir.string());
        store.Initialise();
        (void)store.GetInt(Progress::string_bestScore);
        (void)store.GetBool(Progress::string_settingMusic);
        (void)store.GetString(Progress::string_continueGameState);
        (void)store.Contains(Progress::string_statTurns);
        if (!store.IsSaving()) {
            return;
        }
        store.SetAll({{Progress::string_continueGameState, board},
                      {Progress::string_continueTurns, 12},
                      {Progress::string_continueIsGameOver, false}});
        store.SetInt(Progress::string_bestScore, 7);
        saved = !store.LastSaveFailed();
        if (saved && (store.GetInt(Progress::string_bestScore) != 7 ||
                      store.GetString(Progress::string_continueGameState) != board)) {
            __builtin_trap();
        }
    }
    if (saved) {
        platform::SqlitePreferenceStore reopened(dir.string());
        reopened.Initialise();
        if (!reopened.IsSaving() || reopened.GetInt(Progress::string_bestScore) != 7 ||
            reopened.GetInt(Progress::string_continueTurns) != 12) {
            __builtin_trap();
        }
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
