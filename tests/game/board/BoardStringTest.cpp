#include <gtest/gtest.h>

#include <string>

#include "game/board/FieldBase.h"
#include "game/persistence/Progress.h"
#include "platform/Random.h"
#include "support/GameFixture.h"

namespace {

class BoardStringTest : public GameFixture {
protected:
    void SetUp() override { StartDefaultGame(); }

    FieldGrid read(const std::string& text) { return GameData::StringToFields(text); }
};

TEST_F(BoardStringTest, DefaultAndTutorialBoardsReadBackAsTheyWereWritten) {
    const std::string written = GameData::FieldsToString(GameData::EmptyField());
    ASSERT_EQ(written.size(), 52u);
    EXPECT_EQ(GameData::FieldsToString(read(written)), written);

    const FieldGrid tutorial = GameData::TutorialField();
    const std::string tutorialText = GameData::FieldsToString(tutorial);
    EXPECT_EQ(tutorialText, "55" + std::string(24, 'X') + "00" + std::string(24, 'X'));
    const FieldGrid back = read(tutorialText);
    int tiles = 0;
    back.ForEach([&](FieldBase& field, int x, int y) {
        ++tiles;
        EXPECT_EQ(x, 2);
        EXPECT_EQ(y, 2);
        EXPECT_EQ(field.fieldType(), FieldType::Empty);
    });
    EXPECT_EQ(tiles, 1);
}

TEST_F(BoardStringTest, EveryKindAndValueIsWrittenAsTwoDigitsInScanOrder) {
    // x outer, y inner: (0,0) home 3, (0,1) monster 1, (0,2) crop 2, (0,3) chest, rest empty.
    const std::string text = "55" "23" "31" "12" "40" + std::string(42, '0');
    EXPECT_EQ(GameData::FieldsToString(read(text)), text);
    const FieldGrid fields = read(text);
    EXPECT_EQ(fields.Get(0, 1)->fieldType(), FieldType::Monster);
    EXPECT_EQ(fields.Get(0, 1)->customValue, 1);
    EXPECT_EQ(fields.Get(0, 2)->fieldType(), FieldType::Crop);
    EXPECT_EQ(fields.Get(1, 0)->fieldType(), FieldType::Empty);
}

TEST_F(BoardStringTest, TextsThatCannotBeABoardGiveANewDefaultBoard) {
    struct Case {
        std::string text;
        std::string error;  // the error line, or empty for none
    };
    const Case cases[] = {
        {"", ""},
        {"553", ""},
        {"55" + std::string(49, '0'), "Field length in gameState does not add up: 5x5 = 52"},
        {"55" + std::string(51, '0'), "Field length in gameState does not add up: 5x5 = 52"},
        // The right length, but a character that is neither a digit nor X.
        {"55" + std::string(20, '0') + "0?" + std::string(28, '0'), "*"},
        // A matching length for a board other than 5 x 5.
        {"44" + std::string(32, '0'), "*"},
        {"ab" + std::string(50, '0'), "*"},
    };
    for (const Case& c : cases) {
        log.Clear();
        const FieldGrid fields = read(c.text);
        int homes = 0;
        int tiles = 0;
        fields.ForEach([&](FieldBase& field, int, int) {
            ++tiles;
            homes += field.fieldType() == FieldType::Human ? 1 : 0;
        });
        EXPECT_EQ(tiles, 25) << c.text;
        EXPECT_EQ(homes, 3) << c.text;
        if (c.error.empty()) {
            EXPECT_EQ(log.Count(platform::LogLevel::Error), 0) << c.text;
        } else if (c.error == "*") {
            EXPECT_EQ(log.Count(platform::LogLevel::Error), 1) << c.text;
        } else {
            EXPECT_TRUE(log.Contains(c.error)) << c.text;
        }
    }
}

TEST_F(BoardStringTest, AnXOnEitherSideOfAPairIsACellWithoutATile) {
    std::string text = "55" + std::string(50, '0');
    text[2] = 'X';  // (0,0) as "X0"
    text[5] = 'X';  // (0,1) as "0X"
    const FieldGrid fields = read(text);
    EXPECT_EQ(fields.Get(0, 0), nullptr);
    EXPECT_EQ(fields.Get(0, 1), nullptr);
    EXPECT_NE(fields.Get(0, 2), nullptr);
}

TEST_F(BoardStringTest, TheDefaultBoardHasItsThreeHomesInTheirThirdsWithRisingLevels) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        platform::Random::Seed(seed);
        const FieldGrid fields = GameData::EmptyField();
        std::vector<std::pair<int, int>> homes;  // cell number, level
        fields.ForEach([&](FieldBase& field, int x, int y) {
            if (field.fieldType() == FieldType::Human) {
                homes.emplace_back(y + 5 * x, field.customValue);
            } else {
                EXPECT_EQ(field.fieldType(), FieldType::Empty);
                EXPECT_EQ(field.customValue, 0);
            }
        });
        ASSERT_EQ(homes.size(), 3u);
        EXPECT_LE(homes[0].first, 7);
        EXPECT_GE(homes[1].first, 8);
        EXPECT_LE(homes[1].first, 16);
        EXPECT_GE(homes[2].first, 17);
        EXPECT_EQ(homes[0].second, 1);
        EXPECT_EQ(homes[1].second, 2);
        EXPECT_EQ(homes[2].second, 3);
    }
}

TEST_F(BoardStringTest, ALoadedBoardCountsItsCropsHomesAndChestsAgain) {
    const int crops = store.GetInt(Progress::string_statBuiltCrops);
    const int homes = store.GetInt(Progress::string_statBuiltHumans);
    const int chests = store.GetInt(Progress::string_statSawChest);
    (void)read("55" "10" "13" "21" "40" "40" + std::string(40, '0'));
    EXPECT_EQ(store.GetInt(Progress::string_statBuiltCrops), crops + 2);
    EXPECT_EQ(store.GetInt(Progress::string_statBuiltHumans), homes + 1);
    EXPECT_EQ(store.GetInt(Progress::string_statSawChest), chests + 2);
}

}  // namespace
