#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/GameScene.h"
#include "app/SceneBuilding.h"
#include "app/Tuning.h"
#include "game/board/FieldManager.h"
#include "game/presentation/CropInfo.h"
#include "game/presentation/CropTransporter.h"
#include "game/presentation/FieldButtonCommercial.h"
#include "game/presentation/FieldButtons.h"
#include "game/presentation/FreeTurns.h"
#include "game/presentation/GainPopup.h"
#include "game/presentation/Menu.h"
#include "game/presentation/MenuExpanding.h"
#include "game/presentation/MenuStart.h"
#include "game/presentation/MenuTop.h"
#include "game/presentation/ProgressBar.h"
#include "game/presentation/ToggleMusic.h"
#include "game/presentation/ToggleSound.h"
#include "game/presentation/VisibleCursor.h"
#include "platform/BoxCollider.h"
#include "platform/Log.h"
#include "platform/MeshDrawer.h"
#include "platform/ParticleEmitter.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"
#include "platform/TextLabel.h"

using platform::Color;
using platform::Scene;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr Color kWhite{1, 1, 1, 1};

Vec2 sizeAt(const Tuning& tuning, const std::string& path, Vec2 fallback) {
    const Vec3 v = tuning.Position(path, {fallback.x, fallback.y, 0});
    return {v.x, v.y};
}

Color colourAt(const Tuning& tuning, const std::string& path, Color fallback) {
    return ColourAt(tuning, path, fallback);
}

// A medal's width, read as a stream reads a number: spaces may come before it and nothing
// after it, and one too large for a float is not read. Without a stream, which costs the start
// more than all of the reading.
bool readWidth(const std::string& text, float& width) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    const std::size_t start = at;
    auto digits = [&] {
        const std::size_t from = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
            ++at;
        }
        return at - from;
    };
    auto take = [&](const char* any) {
        if (at < text.size() && text[at] != '\0' && std::strchr(any, text[at]) != nullptr) {
            ++at;
            return true;
        }
        return false;
    };
    take("+-");
    std::size_t mantissa = digits();
    if (take(".")) {
        mantissa += digits();
    }
    if (mantissa == 0) {
        return false;
    }
    if (take("eE")) {
        take("+-");
        if (digits() == 0) {
            return false;
        }
    }
    if (at != text.size()) {
        return false;
    }
    width = std::strtof(text.c_str() + start, nullptr);
    return std::isfinite(width);
}

// A bar's medals, one row each: the sprite, then the width of its segment.
std::vector<ProgressMedal> medalsAt(const Tuning& tuning, const std::string& path) {
    std::vector<ProgressMedal> medals;
    const auto rows = tuning.TextTable(path);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        float width = 0;
        const bool readable = rows[i].size() == 2 && readWidth(rows[i][1], width) && width >= 0;
        if (!readable) {
            platform::Log::Warning("[Tuning] " + path + " row " + std::to_string(i) +
                                   " is not [sprite, width]; the medal is left out.");
            continue;
        }
        medals.push_back({{rows[i][0]}, width});
    }
    return medals;
}

void registerButton(GameSceneParts& parts, const std::string& scriptName, SceneObject& root) {
    parts.buttons[scriptName] = &root;
}

// A tile-styled button: the top carries the icon (the toggle sprites show there) over the tile's
// face, and rises and sinks with the press.
template <class Button, class... Args>
Button& button(Scene& scene, const TileLook& look, const Tuning& tuning, const std::string& name,
               Vec3 at, const std::string& icon, SceneObject* parent, Args&&... args) {
    SceneObject& root = scene.CreateObject(name, parent);
    root.localPosition = at;
    const float scale = tuning.Number("buttons/scale", 0.9f);
    root.localScale = {scale, scale, 1};
    root.AddComponent<platform::BoxCollider>().size = {look.size, look.pickHeight};
    Block block = BuildBlock(root, look, icon);
    block.top->size = sizeAt(tuning, "buttons/iconSize", {0.8f, 0.8f});
    SpriteChild(block.top->gameObject(), "Face", look.topSprite, {0, 0, 0.005f},
                {look.size, look.size});
    auto& component = root.AddComponent<Button>(std::forward<Args>(args)...);
    component.fieldTop = block.top;
    component.fieldStretch = block.stretch;
    return component;
}

template <class Panel>
Panel& panel(Scene& scene, const Tuning& tuning, const std::string& name, const std::string& key) {
    SceneObject& object = scene.CreateObject(name);
    auto& menu = object.AddComponent<Panel>();
    menu.hidePos = tuning.Position("menus/" + key + "/hidePos");
    menu.showPos = tuning.Position("menus/" + key + "/showPos");
    menu.showDuration = tuning.Number("menus/" + key + "/showDuration", 1.0f);
    object.localPosition = menu.hidePos;
    return menu;
}

void backdrop(SceneObject& panelObject, const Tuning& tuning, const std::string& key) {
    SpriteChild(panelObject, "Backdrop", tuning.Text("menus/panelSprite", "panel"), {0, 0, 0.05f},
                sizeAt(tuning, "menus/" + key + "/panelSize", {8.6f, 10.6f}));
}

platform::ParticleEmitter& particles(SceneObject& parent, const std::string& sprite) {
    SceneObject& object = parent.scene().CreateObject("Particles", &parent);
    object.localPosition = {0, 0, -0.1f};
    auto& emitter = object.AddComponent<platform::ParticleEmitter>();
    emitter.sprite = {sprite};
    return emitter;
}

MenuStart& buildStartPanel(Scene& s, const TileLook& look, const Tuning& tuning,
                           GameSceneParts& parts) {
    auto& start = panel<MenuStart>(s, tuning, "MenuStart", "start");
    SceneObject& root = start.gameObject();
    backdrop(root, tuning, "start");
    Label(s, "Title", tuning.Position("layout/title"), tuning.Number("menus/start/titleSize", 1),
          &root)
        .text = tuning.Text("menus/start/title");
    SpriteChild(root, "Picture", tuning.Text("menus/start/picture", "title_berry"),
                tuning.Position("menus/start/pictureAt"),
                sizeAt(tuning, "menus/start/pictureSize", {3, 3}));

    auto& startButton = button<FieldButtonStart>(s, look, tuning, "ButtonStart",
                                                 tuning.Position("layout/startButton"),
                                                 tuning.Text("buttons/start", "icon_play"), &root);
    startButton.description =
        &Label(s, "Description", {0, -0.95f, -0.05f}, tuning.Number("buttons/captionSize", 0.45f),
               &startButton.gameObject());
    registerButton(parts, "start", startButton.gameObject());
    start.buttonRestart = &startButton;
    return start;
}

MenuTop& buildTopPanel(Scene& s, FieldManager& manager, const TileLook& look, const Tuning& tuning,
                       GameSceneParts& parts) {
    auto& top = panel<MenuTop>(s, tuning, "MenuTop", "top");
    SceneObject& root = top.gameObject();
    const float captionSize = tuning.Number("hud/captionSize", 0.3f);
    const float numberSize = tuning.Number("hud/numberSize", 0.55f);
    Label(s, "ScoreCaption", tuning.Position("layout/scoreCaption"), captionSize, &root).text =
        "score";
    Label(s, "TurnCaption", tuning.Position("layout/turnCaption"), captionSize, &root).text =
        "turns";
    auto& score =
        Label(s, "InfoCurrentScore", tuning.Position("layout/scoreLabel"), numberSize, &root);
    auto& turn =
        Label(s, "InfoCurrentTurn", tuning.Position("layout/turnLabel"), numberSize, &root);
    manager.infoCurrentScore = &score;
    manager.infoCurrentTurn = &turn;
    parts.scoreLabel = &score;
    parts.turnLabel = &turn;

    auto& restart = button<FieldButtonRestart>(
        s, look, tuning, "ButtonRestart", tuning.Position("layout/restartButton"),
        tuning.Text("buttons/restart", "icon_restart"), &root);
    registerButton(parts, "restart", restart.gameObject());
    return top;
}

FieldButtonMenu& buildMenuButton(Scene& s, const TileLook& look, const Tuning& tuning,
                                 SceneObject& topPanel, GameSceneParts& parts) {
    const std::string closed = tuning.Text("buttons/menuClosed", "icon_menu");
    auto& menuButton = button<FieldButtonMenu>(
        s, look, tuning, "ButtonMenu", tuning.Position("layout/menuButton"), closed, &topPanel);
    menuButton.type = FieldButton::Type::Toggle;
    // A true value (menu open) shows toggleOff.
    menuButton.toggleOn = {closed};
    menuButton.toggleOff = {tuning.Text("buttons/menuOpen", "icon_close")};
    menuButton.toggleValue = false;
    registerButton(parts, "menu", menuButton.gameObject());
    return menuButton;
}

CropInfo& buildBerryCounter(Scene& s, const Tuning& tuning) {
    SceneObject& counter = s.CreateObject("CropInfo");
    counter.localPosition = tuning.Position("layout/berryCounter");
    auto& info = counter.AddComponent<CropInfo>();
    SpriteChild(counter, "Plate", tuning.Text("counter/plate", "bar_back"), {0, 0, 0.02f},
                sizeAt(tuning, "counter/plateSize", {2.4f, 0.9f}));
    info.icon = &SpriteChild(counter, "Icon", tuning.Text("counter/icon", "berry"),
                             tuning.Position("counter/iconAt"),
                             sizeAt(tuning, "counter/iconSize", {0.8f, 0.8f}));
    auto& number = Label(s, "Number", tuning.Position("counter/numberAt"),
                         tuning.Number("counter/fontSize", 0.6f), &counter);
    number.text = "0";
    info.content = &number;
    info.contentRenderer = &number;
    info.defaultColor = colourAt(tuning, "counter/defaultColor", info.defaultColor);
    info.wrongColor = colourAt(tuning, "counter/wrongColor", info.wrongColor);
    info.fullSizeDigits = static_cast<int>(tuning.Number("counter/fullSizeDigits", 3));
    return info;
}

FieldButtonCommercial& buildRewardButton(Scene& s, FieldManager& manager, const TileLook& look,
                                         const Tuning& tuning, GameSceneParts& parts) {
    const std::string icon = tuning.Text("buttons/reward", "icon_reward");
    auto& reward = button<FieldButtonCommercial>(s, look, tuning, "ButtonCommercial",
                                                 tuning.Position("layout/rewardButton"), icon,
                                                 nullptr, tuning.Text("advert/placementId"));
    reward.fieldManager = &manager;
    reward.gameIdAndroid = tuning.Text("advert/gameIdAndroid");
    reward.gameIdApple = tuning.Text("advert/gameIdApple");
    reward.testMode = tuning.Flag("advert/testMode", reward.testMode);
    // The dimmed icon is the empty meter; the look in front fills it from the bottom up.
    reward.fieldTop->color = colourAt(tuning, "reward/emptyColor", {1, 1, 1, 0.3f});
    auto meterLook = [&](const std::string& name, Color colour) {
        SceneObject& object = s.CreateObject(name, &reward.fieldTop->gameObject());
        object.localPosition = {0, 0, -0.005f};
        auto& mesh = object.AddComponent<platform::MeshDrawer>();
        mesh.material = "load";
        mesh.sprite = {icon};
        mesh.size = reward.fieldTop->size;
        mesh.SetColor(colour);
        return &mesh;
    };
    reward.UIRenderer = meterLook("Activated", colourAt(tuning, "reward/activeColor", kWhite));
    reward.UIRendererDeactivated =
        meterLook("Deactivated", colourAt(tuning, "reward/inactiveColor", {0.55f, 0.5f, 0.45f, 1}));
    auto& hint = particles(reward.gameObject(), tuning.Text("reward/particleSprite", "berry"));
    hint.minSize = 0.2f;
    hint.maxSize = 0.35f;
    reward.berryParticles = &hint;
    registerButton(parts, "reward", reward.gameObject());
    manager.buttonCommercial = &reward;
    return reward;
}

FreeTurns& buildFreeTurns(Scene& s, FieldManager& manager, const Tuning& tuning) {
    SceneObject& object = s.CreateObject("FreeTurns");
    object.localPosition = tuning.Position("layout/freeTurns");
    auto& free = object.AddComponent<FreeTurns>();
    free.fieldManager = &manager;
    SceneObject& parent = s.CreateObject("NumberParent", &object);
    Label(s, "Caption", tuning.Position("freeTurns/captionAt"),
          tuning.Number("freeTurns/captionSize", 0.32f), &parent)
        .text = tuning.Text("freeTurns/caption");
    free.number = &Label(s, "Number", tuning.Position("freeTurns/numberAt"),
                         tuning.Number("freeTurns/fontSize", 0.6f), &parent);
    free.numberParent = &parent;
    // The burst springs from the number it draws the eye to, and behind the words: sparks in
    // front of the caption would hide its letters each turn.
    auto& focus = particles(object, tuning.Text("freeTurns/particleSprite", "particle_spark"));
    const Vec3 numberAt = free.number->gameObject().localPosition;
    focus.gameObject().localPosition = {numberAt.x, numberAt.y, 0.05f};
    free.focusParticles = &focus;
    manager.freeTurns = &free;
    return free;
}

template <class Switch>
void buildSwitch(Scene& s, const TileLook& look, const Tuning& tuning, const std::string& name,
                 const std::string& key, SceneObject& parent, GameSceneParts& parts) {
    SceneObject& root = s.CreateObject(name, &parent);
    root.localPosition = tuning.Position("layout/" + key + "Switch");
    const float scale = tuning.Number("buttons/switchScale", 0.9f);
    root.localScale = {scale, scale, 1};
    root.AddComponent<platform::BoxCollider>().size = {look.size, look.size};
    SpriteChild(root, "Face", look.topSprite, {0, 0, 0.005f}, {look.size, look.size});
    auto& toggle = root.AddComponent<Switch>();
    toggle.on = {tuning.Text("switches/" + key + "On")};
    toggle.off = {tuning.Text("switches/" + key + "Off")};
    toggle.switchSprite = &SpriteChild(root, "Switch", toggle.on.name, {0, 0, 0},
                                       sizeAt(tuning, "buttons/iconSize", {0.8f, 0.8f}));
    toggle.mixer = &s.mixer;
    registerButton(parts, key, root);
}

// The five bars in the order the menu feeds them, with the key of each one's designer data.
const char* const kBarKeys[] = {"score", "turns", "monstersHit", "castlesBuilt", "chestsOpened"};

void buildStatistics(Scene& s, const Tuning& tuning, Menu& menu, SceneObject& expanded) {
    const Color ink = colourAt(tuning, "statistics/captionColor", {0.23f, 0.16f, 0.12f, 1});
    const std::string captions[] = {tuning.Text("statistics/bestScoreCaption"),
                                    tuning.Text("statistics/longestGameCaption")};
    const Vec3 recordsAt = tuning.Position("statistics/recordsAt");
    const float recordsSpacing = tuning.Number("statistics/recordsSpacing", 4.2f);
    const float recordDrop = tuning.Number("statistics/recordDrop", 0.6f);
    for (int i = 0; i < 2; ++i) {
        const Vec3 at{recordsAt.x + recordsSpacing * static_cast<float>(i), recordsAt.y, -0.02f};
        Label(s, "RecordCaption", at, tuning.Number("statistics/captionSize", 0.3f), &expanded)
            .text = captions[i];
        auto& value = Label(s, "RecordValue", {at.x, at.y - recordDrop, -0.02f},
                            tuning.Number("statistics/recordSize", 0.6f), &expanded);
        value.text = "0";
        (i == 0 ? menu.highestScore : menu.longestGame) = &value;
    }

    const Vec3 first = tuning.Position("statistics/firstBarAt");
    const float spacing = tuning.Number("statistics/barSpacing", 1.25f);
    const Vec2 barSize = sizeAt(tuning, "statistics/barSize", {5.6f, 0.5f});
    const float captionRise = tuning.Number("statistics/barCaptionRise", 0.42f);
    const Vec3 medalAt = tuning.Position("statistics/medalAt");
    const Vec2 medalSize = sizeAt(tuning, "statistics/medalSize", {1, 1});
    const Color fill = colourAt(tuning, "statistics/fillColor", kWhite);
    const Color titleColour = colourAt(tuning, "statistics/titleColor", kWhite);
    menu.bars.clear();
    for (int i = 0; i < 5; ++i) {
        const std::string key = std::string("statistics/bars/") + kBarKeys[i];
        SceneObject& row = s.CreateObject(std::string("Bar_") + kBarKeys[i], &expanded);
        row.localPosition = {first.x, first.y - spacing * static_cast<float>(i), -0.02f};
        auto& caption = Label(s, "Caption", {-barSize.x / 2, captionRise, 0},
                              tuning.Number("statistics/captionSize", 0.3f), &row);
        caption.text = tuning.Text(key + "/caption");
        caption.align = platform::TextAlign::Left;
        caption.color = ink;
        SpriteChild(row, "Back", tuning.Text("statistics/backSprite", "bar_back"), {0, 0, 0.01f},
                    barSize);
        SceneObject& fillObject = s.CreateObject("Fill", &row);
        auto& mesh = fillObject.AddComponent<platform::MeshDrawer>();
        mesh.material = "bar";
        mesh.sprite = {tuning.Text("statistics/fillSprite", "bar_fill")};
        mesh.size = barSize;
        mesh.SetColor(fill);
        auto& title =
            Label(s, "Title", {0, 0, -0.01f}, tuning.Number("statistics/titleSize", 0.3f), &row);
        title.color = titleColour;
        auto& medal = SpriteChild(row, "Medal", "", medalAt, medalSize);
        medal.sortingOrder = 1;

        auto& bar = row.AddComponent<ProgressBar>();
        bar.bar = &mesh;
        bar.medalRenderer = &medal;
        bar.title = &title;
        bar.medals = medalsAt(tuning, key + "/medals");
        bar.medalLerpDuration = tuning.Number("statistics/medalPopDuration", 1);
        menu.bars.emplace_back(&bar);
    }
}

void buildCursor(Scene& s, const Tuning& tuning) {
    SceneObject& object = s.CreateObject("VisibleCursor");
    auto& cursor = object.AddComponent<VisibleCursor>();
    SceneObject& pointer = s.CreateObject("Pointer", &object);
    // The picture is placed so that its tip is the pivot the pointer turns about.
    SpriteChild(pointer, "Picture", tuning.Text("cursor/sprite", "pointer"),
                tuning.Position("cursor/pictureAt"), sizeAt(tuning, "cursor/size", {0.7f, 0.7f}))
        .sortingOrder = 100;
    cursor.cursor = &pointer;
}

// The flying berries and the gain pop-up, complete with their looks. They replace the bare
// templates of the tile assembly, which runs first.
void registerEffectTemplates(FieldManager& manager, const Tuning& tuning) {
    const platform::Sprite berrySprite{tuning.Text("transporter/berrySprite", "berry")};
    const Vec2 berrySize = sizeAt(tuning, "transporter/berrySize", {4, 4});
    const platform::ObjectTemplate single{
        "SingleCrop", [berrySprite, berrySize](Scene& s) -> SceneObject& {
            SceneObject& root = s.CreateObject("SingleCrop");
            auto& drawer = root.AddComponent<platform::SpriteDrawer>();
            drawer.sprite = berrySprite;
            drawer.size = berrySize;
            drawer.sortingOrder = 5;
            return root;
        }};
    const platform::Curve scale = tuning.CurveAt("transporter/scaleCurve");
    manager.cropTransporterTemplate = {"CropTransporter",
                                       [single, scale](Scene& s) -> SceneObject& {
                                           SceneObject& root = s.CreateObject("CropTransporter");
                                           auto& transporter = root.AddComponent<CropTransporter>();
                                           transporter.cropSingleTemplate = single;
                                           transporter.scaleCurve = scale;
                                           return root;
                                       }};

    const float duration = tuning.Number("gainPopup/duration", 1);
    const platform::Curve popScale = tuning.CurveAt("gainPopup/scaleCurve");
    const platform::Curve height = tuning.CurveAt("gainPopup/heightCurve");
    const float fontSize = tuning.Number("gainPopup/fontSize", 0.6f);
    const Color back = colourAt(tuning, "gainPopup/backColor", {0.23f, 0.16f, 0.12f, 0.6f});
    const Vec3 backAt = tuning.Position("gainPopup/backAt");
    manager.gainPopupTemplate = {
        "GainPopup", [=](Scene& s) -> SceneObject& {
            SceneObject& root = s.CreateObject("GainPopup");
            auto& popup = root.AddComponent<GainPopup>();
            popup.duration = duration;
            popup.scaleCurve = popScale;
            popup.heightCurve = height;
            auto& front = Label(s, "TextFront", {0, 0, 0}, fontSize, &root);
            front.sortingOrder = 1;
            front.gameObject().localScale = {0, 0, 0};
            // The back text is the front's shadow: a child of it, so it rises and grows with it
            // and never stays behind on the tile.
            auto& backText = Label(s, "TextBack", backAt, fontSize, &front.gameObject());
            backText.color = back;
            popup.textBack = &backText;
            popup.textFront = &front;
            return root;
        }};
}

}  // namespace

void BuildPresentation(Scene& s, FieldManager& manager, const Tuning& tuning,
                       GameSceneParts& parts) {
    const TileLook look(tuning);
    registerEffectTemplates(manager, tuning);

    Menu* menu = s.FindFirst<Menu>();
    if (menu == nullptr) {
        menu = &s.CreateObject("Menu").AddComponent<Menu>();
    }

    auto& start = buildStartPanel(s, look, tuning, parts);
    auto& top = buildTopPanel(s, manager, look, tuning, parts);
    auto& menuButton = buildMenuButton(s, look, tuning, top.gameObject(), parts);
    auto& expanded = panel<MenuExpanding>(s, tuning, "MenuExpanding", "expanded");
    backdrop(expanded.gameObject(), tuning, "expanded");
    expanded.buttonMenu = &menuButton;
    buildStatistics(s, tuning, *menu, expanded.gameObject());
    buildSwitch<ToggleMusic>(s, look, tuning, "ToggleMusic", "music", expanded.gameObject(), parts);
    buildSwitch<ToggleSound>(s, look, tuning, "ToggleSound", "sound", expanded.gameObject(), parts);

    CropInfo& cropInfo = buildBerryCounter(s, tuning);
    manager.cropInfo = &cropInfo;
    parts.cropInfo = &cropInfo;
    top.cropInfo = &cropInfo.gameObject();

    auto& skip = button<FieldButtonSkipTurn>(s, look, tuning, "ButtonSkipTurn",
                                             tuning.Position("layout/skipButton"),
                                             tuning.Text("buttons/skip", "icon_skip"), nullptr);
    registerButton(parts, "skip", skip.gameObject());
    // Hidden until a turn finds no usable tile.
    skip.gameObject().SetActive(false);

    cropInfo.fieldButtonCommercial = &buildRewardButton(s, manager, look, tuning, parts);
    buildFreeTurns(s, manager, tuning);

    menu->menuStart = &start;
    menu->menuTop = &top;
    menu->menuExpanding = &expanded;
    menu->skipTurnButton = &skip.gameObject();

    buildCursor(s, tuning);
}
