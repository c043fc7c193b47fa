#include <gtest/gtest.h>

#include <climits>

#include "game/persistence/Progress.h"
#include "game/presentation/Menu.h"
#include "support/GameFixture.h"

namespace {

class CounterSaturationTest : public GameFixture {};

// Homes of every level, monsters beside them, crops at every stage (ripe ones among them), a
// chest and empty ground.
const std::string kBoard =
    "55"
    "2100101331"
    "0022110200"
    "1230234013"
    "0113003220"
    "0021330003";

TEST_F(CounterSaturationTest, CountersNearTheTopOfIntStayThereInsteadOfWrapping) {
    StartDefaultGame();
    for (const std::string* key :
         {&Progress::string_statScore, &Progress::string_statTurns,
          &Progress::string_statDamagedMonsters, &Progress::string_statCastleBuilt,
          &Progress::string_statChestLooted, &Progress::string_statBuiltCrops}) {
        store.SetInt(*key, INT_MAX - 1);
    }
    GameData& data = LoadBoard(kBoard, INT_MAX - 2, 0, INT_MAX);
    data.score = INT_MAX - 1;
    data.damagedMonster = INT_MAX;
    data.castleBuilt = INT_MAX;
    data.chestLooted = INT_MAX;

    Pull(0, 4);  // harvests a ripe crop
    Tap(1, 0);   // plants, and the homes hit the monsters
    Pull(3, 0);  // builds a home
    EXPECT_EQ(Data().score, INT_MAX);
    EXPECT_EQ(Data().turns, INT_MAX);
    EXPECT_GE(Data().crops, 0);
    EXPECT_EQ(Data().damagedMonster, INT_MAX);

    PressButton("menu");
    Menu::Instance().FlushProgress();
    EXPECT_EQ(Progress::GetStatScore(), INT_MAX);
    EXPECT_EQ(Progress::GetStatTurns(), INT_MAX);
    EXPECT_EQ(Progress::GetStatDamagedMonster(), INT_MAX);
    EXPECT_EQ(store.GetInt(Progress::string_statBuiltCrops), INT_MAX);
    EXPECT_EQ(Progress::GetBestScore(), INT_MAX);
}

}  // namespace
