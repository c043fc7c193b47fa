#include "app/GameScene.h"
#include "app/SceneBuilding.h"
#include "app/Tuning.h"
#include "game/board/FieldManager.h"
#include "game/presentation/CropInfo.h"
#include "game/presentation/GameOverScreen.h"
#include "game/presentation/Menu.h"
#include "game/presentation/MenuExpanding.h"
#include "game/presentation/ResultLabel.h"
#include "platform/AudioSource.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"

using platform::Color;
using platform::Scene;
using platform::SceneObject;
using platform::TextLabel;
using platform::Vec3;

namespace {

constexpr Color kLight{1, 0.97f, 0.9f, 1};
constexpr Color kShadow{0.16f, 0.1f, 0.06f, 1};

struct ShadowedLine {
    TextLabel& line;
    TextLabel& shadow;
};

// A light line over the board with a dark shadow under it, readable on any tile.
ShadowedLine shadowedLine(Scene& s, const std::string& name, Vec3 at, float size,
                          SceneObject& parent, const std::string& text) {
    auto& line = Label(s, name, at, size, &parent);
    line.text = text;
    line.color = kLight;
    line.sortingOrder = 1;
    const float offset = size * 0.07f;
    auto& behind = Label(s, "Shadow", {offset, -offset, 0.01f}, size, &line.gameObject());
    behind.text = text;
    behind.color = kShadow;
    return {line, behind};
}

GameOverScreen& buildGameOver(Scene& s, FieldManager& manager, const Tuning& tuning) {
    SceneObject& root = s.CreateObject("GameOverScreen");
    auto& screen = root.AddComponent<GameOverScreen>();
    manager.gameOverScreen = &screen;

    // On the expanded panel: the heading, the final numbers and a mark by each broken record.
    MenuExpanding* expanded = Menu::Instance().menuExpanding.get();
    if (expanded != nullptr) {
        SceneObject& content = s.CreateObject("GameOverContent", &expanded->gameObject());
        // The heading stands above the panel, so it rides on a sheet of the page's paper that
        // joins the panel behind its top: as the panel slides up over the board, and dips in its
        // bounce, the words pass over plain paper and no tile shows between them and the panel.
        const Vec3 sheetAt = tuning.Position("gameOver/sheetAt", {0, 4.0f, 0.07f});
        const Vec3 sheetSize = tuning.Position("gameOver/sheetSize", {10, 2, 0});
        auto& sheet = SpriteChild(content, "Sheet", tuning.Text("gameOver/sheetSprite", "dim"),
                                  sheetAt, {sheetSize.x, sheetSize.y});
        sheet.color = ColourAt(tuning, "gameOver/sheetColor", {0.98f, 0.941f, 0.871f, 1});
        auto& heading = Label(s, "Heading", tuning.Position("gameOver/headingAt"),
                              tuning.Number("gameOver/headingSize", 0.6f), &content);
        heading.text = tuning.Text("gameOver/heading", "Game over");
        heading.color = ColourAt(tuning, "gameOver/headingColor", {0.66f, 0.12f, 0.2f, 1});
        screen.heading = &heading;
        screen.finalNumbers = &Label(s, "FinalNumbers", tuning.Position("gameOver/numbersAt"),
                                     tuning.Number("gameOver/numbersSize", 0.34f), &content);
        const Vec3 recordsAt = tuning.Position("statistics/recordsAt");
        const float spacing = tuning.Number("statistics/recordsSpacing", 4.2f);
        const Vec3 offset = tuning.Position("gameOver/newBestOffset");
        for (int i = 0; i < 2; ++i) {
            const Vec3 at{recordsAt.x + spacing * static_cast<float>(i) + offset.x,
                          recordsAt.y + offset.y, -0.03f};
            auto& mark = Label(s, i == 0 ? "NewBestScore" : "NewBestTurns", at,
                               tuning.Number("gameOver/newBestSize", 0.26f), &content);
            mark.text = tuning.Text("gameOver/newBest", "new best");
            mark.color = heading.color;
            (i == 0 ? screen.newBestScore : screen.newBestTurns) = &mark.gameObject();
        }
        screen.panelContent = &content;
    }

    // Over the board, in front of the tiles and behind the menus: the dimming and, once the
    // panel is closed, the line that says the game is over and how to play on.
    SceneObject& board = manager.gameObject();
    const platform::Vec2 dimSize = [&] {
        const Vec3 v = tuning.Position("gameOver/dimSize", {6.6f, 6.6f, 0});
        return platform::Vec2{v.x, v.y};
    }();
    auto& dim = SpriteChild(board, "GameOverDim", tuning.Text("gameOver/dimSprite", "dim"),
                            {0, -0.1f, -0.6f}, dimSize);
    dim.color = ColourAt(tuning, "gameOver/dimColor", {0.12f, 0.08f, 0.06f, 0.6f});
    dim.sortingOrder = 50;
    screen.dimmer = &dim.gameObject();
    SceneObject& line = s.CreateObject("GameOverLine", &board);
    line.localPosition = {0, 0, -0.7f};
    shadowedLine(s, "Line", {0, 0.35f, 0}, tuning.Number("gameOver/boardLineSize", 0.9f), line,
                 tuning.Text("gameOver/boardLine", "game over"));
    shadowedLine(s, "Prompt", {0, -0.6f, 0}, tuning.Number("gameOver/promptSize", 0.36f), line,
                 tuning.Text("gameOver/prompt", "tap restart to play again"));
    screen.boardLine = &line;

    SceneObject& sound = s.CreateObject("AudioGameOver", &root);
    auto& source = sound.AddComponent<platform::AudioSource>();
    source.clip = tuning.Text("sounds/audioGameOver", "game_over");
    screen.audioGameOver = &source;
    return screen;
}

void registerResultLabel(FieldManager& manager, const Tuning& tuning) {
    const float size = tuning.Number("resultLabel/fontSize", 0.36f);
    const float duration = tuning.Number("resultLabel/duration", 1.8f);
    const float rise = tuning.Number("resultLabel/rise", 0.6f);
    manager.resultLabelTemplate = {
        "ResultLabel", [=](Scene& s) -> SceneObject& {
            SceneObject& root = s.CreateObject("ResultLabel");
            auto& label = root.AddComponent<ResultLabel>();
            label.duration = duration;
            label.rise = rise;
            const ShadowedLine text = shadowedLine(s, "Text", {0, 0, 0}, size, root, "");
            label.text = &text.line;
            label.shadow = &text.shadow;
            return root;
        }};
}

void buildCounterCross(FieldManager& manager, const Tuning& tuning) {
    CropInfo* info = manager.cropInfo.get();
    if (info == nullptr || info->icon.get() == nullptr) {
        return;
    }
    auto& mark =
        SpriteChild(info->icon->gameObject(), "Cross", tuning.Text("counter/cross", "cross"),
                    {0.05f, -0.05f, -0.005f}, info->icon->size);
    mark.sortingOrder = 1;
    mark.gameObject().SetActive(false);
    info->cross = &mark.gameObject();
}

}  // namespace

void BuildFeedback(Scene& s, FieldManager& manager, const Tuning& tuning, GameSceneParts& parts) {
    parts.gameOverScreen = &buildGameOver(s, manager, tuning);
    registerResultLabel(manager, tuning);
    buildCounterCross(manager, tuning);
}
