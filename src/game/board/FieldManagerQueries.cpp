// Board queries, the berry economy, the gain effects and the per-frame tile animation.
#include "game/board/FieldBase.h"
#include "game/board/FieldManager.h"
#include "game/presentation/CropInfo.h"
#include "game/presentation/CropTransporter.h"
#include "game/presentation/GainPopup.h"
#include "game/presentation/ResultLabel.h"
#include "game/tutorial/Hint.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace {

// Score gains are shown in gold.
constexpr platform::Color kGold{226 / 255.0f, 184 / 255.0f, 77 / 255.0f, 1};

}  // namespace

// Checks a grid passed in rather than the current game's. The limits are the fixed 5 by 5, so
// cells of a larger grid beyond them count as out of bounds.
bool FieldManager::IsOutOfBounds(const FieldGrid& fields, int x, int y) {
    if (x < 0 || y < 0 || x >= fieldDimensions || y >= fieldDimensions) {
        return true;
    }
    return fields.Get(x, y) == nullptr;
}

// A cell without a tile matches no type, not even Empty, which is a tile kind of its own.
bool FieldManager::IsFieldType(int x, int y, FieldType fieldType) const {
    const FieldBase* field = TileAt(x, y);
    return field != nullptr && field->fieldType() == fieldType;
}

bool FieldManager::IsUsableField(int x, int y) const {
    const FieldBase* field = TileAt(x, y);
    return field != nullptr && field->IsUsable();
}

// Offsets that land on no tile are skipped, so the result can be shorter than the pattern and its
// positions need not line up with it. An offset listed twice yields its tile twice.
std::vector<FieldBase*> FieldManager::GetTargetFields(int x, int y,
                                                      const std::vector<Int2>& pattern) const {
    std::vector<FieldBase*> found;
    found.reserve(pattern.size());
    for (const Int2& offset : pattern) {
        if (FieldBase* field = TileAt(x + offset.x, y + offset.y)) {
            found.push_back(field);
        }
    }
    return found;
}

// Not a silent test: a shortfall, or having no game, also sets off the display's wrong signal. Ask
// only when a purchase is really being tried.
bool FieldManager::HasCrop(int amount) {
    const bool enough = gameData && gameData->crops >= amount;
    if (!enough) {
        if (CropInfo* info = cropInfo.get()) {
            info->SetWrong();
        }
    }
    return enough;
}

// Spending also earns score: with 20 crops and a score of 100, using 15 leaves 5 crops and a score
// of 115. The stock stops at zero but the score still gains the full amount, so check HasCrop
// first.
void FieldManager::UseCrops(int amount) {
    gameData->score = platform::SaturatingAdd(gameData->score, amount);
    gameData->crops = std::max(0, gameData->crops - amount);
}

void FieldManager::AddCrops(int amount) {
    // The sum saturates instead of overflowing, and a negative amount cannot take the stock below
    // zero.
    gameData->crops = std::max(0, platform::SaturatingAdd(gameData->crops, amount));
    if (CropInfo* info = cropInfo.get()) {
        info->targetNumber = gameData->crops;
    }
}

void FieldManager::AddScore(int amount) {
    gameData->score = platform::SaturatingAdd(gameData->score, amount);
}

void FieldManager::CreateCropTransporter(int amount, platform::Vec3 worldPosStart,
                                         platform::Vec3 worldPosEnd) {
    if (!cropTransporterTemplate.IsSet()) {
        return;
    }
    // Made unseen too: its berries draw their random offsets as they are released.
    platform::SceneObject& object = scene().Instantiate(cropTransporterTemplate);
    if (CropTransporter* transporter = object.GetComponent<CropTransporter>()) {
        // Set ahead of Send, so the choice is in force when the transfer begins.
        transporter->berriesShown = effectsShown;
        transporter->Send(*this, amount, worldPosStart, worldPosEnd);
    }
}

// Only the x and y of pos are used; the depth is fixed at -20. With effects off, nothing is
// instantiated.
void FieldManager::CreateGainPopup(platform::Vec3 pos, int amount, platform::Color color) {
    if (!effectsShown || !gainPopupTemplate.IsSet()) {
        return;
    }
    platform::SceneObject& object = scene().Instantiate(gainPopupTemplate);
    object.SetWorldPosition({pos.x, pos.y, -20});
    if (GainPopup* popup = object.GetComponent<GainPopup>()) {
        popup->Setup(amount, color);
    }
}

void FieldManager::CreateGainPopup(platform::Vec3 pos, int amount) {
    CreateGainPopup(pos, amount, kGold);
}

void FieldManager::CreateResultLabel(platform::Vec3 pos, const std::string& line) {
    if (!effectsShown || !resultLabelTemplate.IsSet()) {
        return;
    }
    platform::SceneObject& object = scene().Instantiate(resultLabelTemplate);
    // Starts under the tile's centre, below where a gain's number rises, and in front of it.
    object.SetWorldPosition({pos.x, pos.y - 0.3f, -21});
    if (ResultLabel* label = object.GetComponent<ResultLabel>()) {
        label->Setup(line);
    }
}

// Evaluates 6t^5 - 15t^4 + 10t^3, which starts and ends with zero slope: 0 gives 0, 0.25 gives
// about 0.10, 0.5 gives 0.5 and 1 gives 1. The input is not clamped, so t must stay within 0 to 1
// for the result to do so.
float FieldManager::Smoothen(float t) {
    return t * t * t * ((6 * t - 15) * t + 10);
}

void FieldManager::ShowHint(const std::string& message) {
    if (Hint* box = hint.get()) {
        box->Show(message);
    }
}

void FieldManager::HideHint() {
    if (Hint* box = hint.get()) {
        box->Hide();
    }
}

// Update calls this after checkInput, so a height set by a drag is in place before the tiles
// update in the same frame.
void FieldManager::updateHeights() {
    if (gameData) {
        gameData->fields.ForEach([](FieldBase& field, int, int) { field.UpdateHeight(); });
    }
}

void FieldManager::updatePopupScales() {
    if (gameData) {
        gameData->fields.ForEach([](FieldBase& field, int, int) { field.UpdatePopupScale(); });
    }
}
