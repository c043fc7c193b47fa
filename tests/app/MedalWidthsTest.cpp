#include <gtest/gtest.h>

#include <fstream>
#include <locale>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/presentation/Menu.h"
#include "game/presentation/ProgressBar.h"
#include "support/GameFixture.h"

namespace {

class MedalWidthsTest : public GameFixture {};

// The score bar's medals are read from the designer's [sprite, width] rows; a width is taken
// exactly when a stream would read it as a whole number of the row, and not below zero.
TEST_F(MedalWidthsTest, AWidthIsTakenWhenAStreamWouldReadItAndNotBelowZero) {
    const char* const widths[] = {"100",  " 2.5e2", "+.5", "5.", "0",   "\t7", "1E+2", "3e-50",
                                  "1e99", "12x",    "-1",  "",   " ",   "1e",  ".",    "-",
                                  "0x10", "inf",    "nan", "7 ", "1,5", "--1"};
    nlohmann::json values =
        nlohmann::json::parse(std::ifstream(std::string(BERRYKEEP_SOURCE_ASSETS) + "/tuning.json"));
    nlohmann::json rows = nlohmann::json::array();
    std::vector<float> expected;
    for (std::size_t i = 0; i < std::size(widths); ++i) {
        rows.push_back({"medal_" + std::to_string(i), widths[i]});
        std::istringstream in(widths[i]);
        in.imbue(std::locale::classic());
        float width = 0;
        in >> width;
        if (!in.fail() && in.eof() && width >= 0) {
            expected.push_back(width);
        }
    }
    values["statistics"]["bars"]["score"]["medals"] = rows;
    tuning = Tuning::FromText(values.dump());
    Build();

    std::vector<float> taken;
    for (const ProgressMedal& medal : Menu::Instance().bars.at(0)->medals) {
        taken.push_back(medal.scoreToReach);
    }
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(expected.size(), 8u);  // the first eight
    int warnings = 0;
    for (const platform::LogLine& line : log.Lines()) {
        warnings += line.text.find("statistics/bars/score/medals row") != std::string::npos;
    }
    EXPECT_EQ(warnings, static_cast<int>(std::size(widths) - expected.size()));
}

}  // namespace
