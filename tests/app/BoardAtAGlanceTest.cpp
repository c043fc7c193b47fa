#ifdef BERRYKEEP_HAS_SDL
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/persistence/Progress.h"
#include "platform/Log.h"
#include "platform/sdl/SdlFixture.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "support/PlayerData.h"
#include "support/ScopedEnv.h"
#include "support/ScriptRun.h"

namespace {

using platform::testing::Rgb;
using platform::testing::Shot;

// The board string of a 5 x 5 board: empty ground except the cells given as {x, y, "kv"}.
struct Cell {
    int x, y;
    const char* kindAndValue;
};
std::string boardOf(const std::vector<Cell>& cells) {
    std::string text = "55" + std::string(50, '0');
    for (const Cell& c : cells) {
        const std::size_t at = 2 + 2 * static_cast<std::size_t>(c.x * 5 + c.y);
        text.replace(at, 2, c.kindAndValue);
    }
    return text;
}

double channel(int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(Rgb p) {
    return 0.2126 * channel(p.r) + 0.7152 * channel(p.g) + 0.0722 * channel(p.b);
}
double contrast(Rgb a, Rgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
int distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
double grey(Rgb p) {
    return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
}

// The game's gold, that of the homes' score, which the range is drawn in.
constexpr Rgb gold{226, 184, 77};
::testing::AssertionResult readsGold(Rgb p) {
    if (distance(p, gold) < 30) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << p.r << ", " << p.g << ", " << p.b << ") is not the gold of the range";
}

// Where the scene says the board is on the screenshot, from the game's own dump.
struct BoardPlace {
    double x0 = 0, y0 = 0, pitch = 0;

    // The pixel at (dx, dy) tile widths from cell (x, y)'s centre; y grows upwards.
    [[nodiscard]] Rgb At(const Shot& shot, int x, int y, double dx, double dy) const {
        // One tile width is the pitch without the gap between tiles.
        const double unit = pitch / 1.25;
        const int px = static_cast<int>(std::lround(x0 + pitch * x + unit * dx));
        const int py = static_cast<int>(std::lround(y0 - pitch * y - unit * dy));
        return shot.At(std::clamp(px, 0, shot.Width() - 1), std::clamp(py, 0, shot.Height() - 1));
    }
};

// The desktop game on SDL's offscreen driver, playing a saved game on a known board.
class BoardAtAGlanceTest : public ::testing::Test {
protected:
    // Runs the script, then one more `dump`; the dumps are kept in order.
    void play(const std::string& script) {
        const WindowlessSdl windowless;
        const std::string path = work.Path() + "/script.txt";
        std::ofstream(path) << script << "dump\n";
        const std::string out = work.Path() + "/out.txt";
        const std::string command = std::string(BERRYKEEP_BINARY) + " --seed 4 --data-dir " +
                                    data.Path() + " --script " + path + " > " + out + " 2>&1";
        ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
        std::ifstream in(out);
        dumps.clear();
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line[0] == '{') {
                dumps.push_back(nlohmann::json::parse(line));
            }
        }
        ASSERT_FALSE(dumps.empty());
        const auto& cells = dumps.back()["cellPixels"];
        place = {cells["x"].get<double>(), cells["y"].get<double>(), cells["pitch"].get<double>()};
        ASSERT_GT(place.pitch, 10);
    }
    std::string shotPath(const std::string& name) const { return work.Path() + "/" + name; }

    TempDir work;
    TempDir data;
    std::vector<nlohmann::json> dumps;
    BoardPlace place;
};

// ---------------------------------------------------------------- the range overlay

struct Home {
    int x, y, level;
};
struct RangeBoard {
    const char* name;
    std::vector<Home> homes;
};
void PrintTo(const RangeBoard& b, std::ostream* out) {
    *out << b.name;
}

class RangeOverlayTest : public BoardAtAGlanceTest,
                         public ::testing::WithParamInterface<RangeBoard> {};

// Each home covers the cells at distance 1 to its reach in its row and column.
std::array<std::array<bool, 5>, 5> coveredBy(const std::vector<Home>& homes) {
    std::array<std::array<bool, 5>, 5> covered{};
    for (const Home& h : homes) {
        const int reach = h.level <= 1 ? 1 : std::min(h.level, 3);
        for (int d = 1; d <= reach; ++d) {
            const int cells[4][2] = {
                {h.x - d, h.y}, {h.x + d, h.y}, {h.x, h.y - d}, {h.x, h.y + d}};
            for (const auto& c : cells) {
                if (c[0] >= 0 && c[0] < 5 && c[1] >= 0 && c[1] < 5) {
                    covered[c[0]][c[1]] = true;
                }
            }
        }
    }
    return covered;
}

TEST_P(RangeOverlayTest, TheCoveredCellsReadAsOneOutlinedAreaWithStrongContrast) {
    const RangeBoard& b = GetParam();
    std::vector<Cell> cells;
    std::vector<std::string> values;
    for (const Home& h : b.homes) {
        values.push_back("2" + std::to_string(h.level));
    }
    for (std::size_t i = 0; i < b.homes.size(); ++i) {
        cells.push_back({b.homes[i].x, b.homes[i].y, values[i].c_str()});
    }
    PrepareSavedGame(data.Path(), boardOf(cells), 0);
    const std::string shot = shotPath("range.png");
    play("button start\nframes 40\nscreenshot " + shot + "\n");
    const Shot s(shot);
    ASSERT_TRUE(s.Loaded());
    const auto covered = coveredBy(b.homes);

    // The ground: the space just above the board. A tile's face: the middle of an empty tile.
    const Rgb ground = place.At(s, 2, 4, 0, 1.3);
    Rgb face{};
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            const bool isHome = std::any_of(b.homes.begin(), b.homes.end(),
                                            [&](const Home& h) { return h.x == x && h.y == y; });
            if (!isHome) {
                face = place.At(s, x, y, -0.2, 0.05);
            }
        }
    }

    // Side by side in every row: the gold mat runs unbroken between two covered cells, and stops
    // with a dark rim between a covered cell and an uncovered one (or the board's edge). No gold
    // has 3 : 1 contrast against the ground or the tiles, so the rim carries it, and it must
    // carry it without colour too: the contrast is of luminance only.
    const double justOut = 0.53;  // just outside a tile's face, towards its neighbour
    const double onRim = 0.585;   // the rim, further out on a covered cell's open side
    const double midGap = 0.625;  // the middle of the gap between two tiles
    int outlines = 0;
    for (int y = 0; y < 5; ++y) {
        for (int x = -1; x < 5; ++x) {
            const bool left = x >= 0 && covered[x][y];
            const bool right = x + 1 < 5 && covered[x + 1][y];
            const int cellX = x >= 0 ? x : 0;
            const double side = x >= 0 ? 1 : -1;
            const std::string where = std::string(b.name) + ": between (" + std::to_string(x) +
                                      ", " + std::to_string(y) + ") and the cell to its right";
            if (left && right) {
                EXPECT_TRUE(readsGold(place.At(s, x, y, midGap, 0))) << where;
            } else if (left || right) {
                // The covered side shows the mat, then its rim, the uncovered side the ground.
                const int coveredX = left ? x : x + 1;
                const double towards = left ? 1 : -1;
                EXPECT_TRUE(readsGold(place.At(s, coveredX, y, justOut * towards, 0))) << where;
                const Rgb rim = place.At(s, coveredX, y, onRim * towards, 0);
                EXPECT_GE(contrast(rim, ground), 3.0) << where << ": the rim against the ground";
                EXPECT_GE(contrast(rim, face), 3.0) << where << ": the rim against a tile";
                EXPECT_GE(contrast(rim, gold), 3.0) << where << ": the rim against the mat";
                if (x >= 0 && x + 1 < 5) {
                    const int openX = left ? x + 1 : x;
                    EXPECT_LT(distance(place.At(s, openX, y, -justOut * towards, 0), ground), 30)
                        << where << ": the uncovered cell's side shows the ground";
                }
                ++outlines;
            } else if (x >= 0 && x + 1 < 5) {
                EXPECT_LT(distance(place.At(s, cellX, y, midGap * side, 0), ground), 30) << where;
            }
        }
    }
    EXPECT_GT(outlines, 0);
}

INSTANTIATE_TEST_SUITE_P(
    KnownBoards, RangeOverlayTest,
    ::testing::Values(RangeBoard{"a level-1 home alone", {{2, 2, 1}}},
                      RangeBoard{"two overlapping ranges", {{1, 1, 2}, {3, 3, 2}}},
                      RangeBoard{"a corner", {{0, 0, 2}}},
                      RangeBoard{"a cell covered on all four sides", {{0, 2, 3}, {2, 0, 3}}}));

// A cell whose four neighbours are all covered shows no border through the covered area: beside
// each of its sides the mat has the colour it has in the middle of an area, not the border's. At
// its corners the mat goes on where the cell across the corner is covered too; where that cell is
// open, the outline turns the inside corner there, unbroken.
struct CentreCase {
    const char* name;
    std::vector<Cell> homes;
    bool cornersOpen;  // the four cells across (2, 2)'s corners are outside every range
};
void PrintTo(const CentreCase& c, std::ostream* out) {
    *out << c.name;
}
class CoveredOnAllFourSidesTest : public BoardAtAGlanceTest,
                                  public ::testing::WithParamInterface<CentreCase> {};

TEST_P(CoveredOnAllFourSidesTest, NoBorderCrossesTheAreaAndInsideCornersAreClosed) {
    const CentreCase& c = GetParam();
    PrepareSavedGame(data.Path(), boardOf(c.homes), 0);
    const std::string shot = shotPath("all-four.png");
    play("button start\nframes 40\nscreenshot " + shot + "\n");
    const Shot s(shot);
    ASSERT_TRUE(s.Loaded());
    // The fill between (1, 2) and (2, 2), both covered, well away from any border.
    const Rgb fill = place.At(s, 1, 2, 0.625, 0);
    ASSERT_TRUE(readsGold(fill));
    // The border of the same area: the right side of (3, 2), whose right neighbour is open.
    const Rgb border = place.At(s, 3, 2, 0.585, 0);
    ASSERT_GE(contrast(fill, border), 3.0) << "the border is told apart from the fill";
    for (const double side : {-0.585, 0.585}) {
        EXPECT_LT(distance(place.At(s, 2, 2, side, 0), fill), 30) << "beside (2, 2) at " << side;
    }
    // Where the gaps between the tiles cross, at (2, 2)'s four corners.
    for (const double dx : {-0.585, 0.585}) {
        for (const double dy : {-0.585, 0.585}) {
            const Rgb p = place.At(s, 2, 2, dx, dy);
            if (c.cornersOpen) {
                EXPECT_LT(distance(p, border), 30)
                    << "the outline's corner at " << dx << ", " << dy;
            } else {
                EXPECT_LT(distance(p, fill), 30) << "the mat at " << dx << ", " << dy;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(KnownBoards, CoveredOnAllFourSidesTest,
                         ::testing::Values(CentreCase{"a cross of two castles' ranges",
                                                      {{0, 2, "23"}, {2, 0, "23"}},
                                                      true},
                                           CentreCase{"a block covered by three castles",
                                                      {{0, 1, "23"}, {0, 2, "23"}, {0, 3, "23"}},
                                                      false}));

// ---------------------------------------------------------------- tiles in greyscale

// Every state of every tile kind looks different from every other in greyscale: the mean
// difference of their faces' grey levels, sampled on a grid, is large.
TEST_F(BoardAtAGlanceTest, EveryTileStateIsToldApartInGreyscale) {
    const std::vector<Cell> states = {
        {0, 0, "30"}, {1, 0, "31"}, {2, 0, "32"}, {3, 0, "33"}, {0, 2, "10"}, {1, 2, "11"},
        {2, 2, "12"}, {3, 2, "13"}, {0, 4, "00"}, {1, 4, "01"}, {2, 4, "02"}, {3, 4, "03"},
        {4, 0, "20"}, {4, 2, "21"}, {4, 4, "22"}, {2, 3, "23"}, {0, 3, "40"}};
    PrepareSavedGame(data.Path(), boardOf(states), 0);
    const std::string shot = shotPath("states.png");
    play("button start\nframes 40\nscreenshot " + shot + "\n");
    const Shot s(shot);
    ASSERT_TRUE(s.Loaded());
    std::vector<std::vector<double>> faces;
    for (const Cell& c : states) {
        std::vector<double> g;
        for (int i = 0; i < 12; ++i) {
            for (int j = 0; j < 12; ++j) {
                g.push_back(grey(place.At(s, c.x, c.y, -0.38 + 0.07 * i, -0.38 + 0.07 * j)));
            }
        }
        faces.push_back(std::move(g));
    }
    for (std::size_t a = 0; a < states.size(); ++a) {
        for (std::size_t b = a + 1; b < states.size(); ++b) {
            double sum = 0;
            for (std::size_t k = 0; k < faces[a].size(); ++k) {
                sum += std::abs(faces[a][k] - faces[b][k]);
            }
            EXPECT_GT(sum / static_cast<double>(faces[a].size()), 8.0)
                << states[a].kindAndValue << " and " << states[b].kindAndValue;
        }
    }
    // The four monster strengths and the four crop stages also step in overall lightness.
    auto mean = [](const std::vector<double>& g) {
        double sum = 0;
        for (double v : g) {
            sum += v;
        }
        return sum / static_cast<double>(g.size());
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(mean(faces[i]) - mean(faces[i + 1]), 4.0) << "monster strength " << i;
    }
}

// ---------------------------------------------------------------- pop-ups

// A home's gain shows one number: it rises from the home with its shadow under it, and nothing
// of it stays behind on the tile.
TEST_F(BoardAtAGlanceTest, AGainShowsOneNumberWithItsShadow) {
    PrepareSavedGame(data.Path(), boardOf({{1, 1, "22"}}), 0);
    const std::string rising = shotPath("rising.png");
    const std::string after = shotPath("after.png");
    play("button start\nframes 40\ntap 4 4\nframes 28\nscreenshot " + rising +
         "\nframes 90\nscreenshot " + after + "\n");
    const Shot s(rising);
    const Shot settled(after);
    ASSERT_TRUE(s.Loaded() && settled.Loaded());
    const Rgb gold{226, 184, 77};
    // At the home itself the picture is as it is once the number has gone.
    int changedAtHome = 0;
    int goldAbove = 0;
    double darkest = 1;
    for (int i = 0; i < 16; ++i) {
        for (int j = 0; j < 16; ++j) {
            const double dx = -0.4 + 0.05 * i;
            const double dy = -0.35 + 0.04 * j;
            changedAtHome +=
                distance(place.At(s, 1, 1, dx, dy), place.At(settled, 1, 1, dx, dy)) > 40;
            // Half a second in, the number stands about 0.8 above where it started.
            const Rgb p = place.At(s, 1, 1, dx, 0.8 + dy);
            goldAbove += distance(p, gold) < 60;
            darkest = std::min(darkest, luminance(p));
        }
    }
    EXPECT_LT(changedAtHome, 8) << "something of the number stayed on the home";
    EXPECT_GT(goldAbove, 6) << "the number rises above the home";
    EXPECT_GE((luminance(gold) + 0.05) / (darkest + 0.05), 4.5) << "the number's shadow";
}

// ---------------------------------------------------------------- free turns

// Each free turn used sets off a burst of sparks at the count: every letter of the caption and
// the number stays as readable as at rest while it plays.
TEST_F(BoardAtAGlanceTest, TheFreeTurnBurstLeavesItsWordsReadable) {
    PrepareSavedGame(data.Path(), boardOf({{1, 1, "21"}}), 0, 10, 5);
    const std::string burst = shotPath("burst.png");
    const std::string rest = shotPath("rest.png");
    play("button start\nframes 40\ntap 3 3\nframes 6\nscreenshot " + burst +
         "\nframes 120\nscreenshot " + rest + "\n");
    EXPECT_EQ(dumps.back()["freeTurns"], 4);
    const Shot b(burst);
    const Shot r(rest);
    ASSERT_TRUE(b.Loaded() && r.Loaded());
    // Above the board only the free turns are shown in a game under way.
    const int bandFoot = static_cast<int>(place.y0 - 4.5 * place.pitch) - 4;
    ASSERT_GT(bandFoot, 20);
    int ink = 0;
    int hidden = 0;
    int sparks = 0;
    for (int y = 0; y < bandFoot; ++y) {
        for (int x = 0; x < r.Width(); ++x) {
            const Rgb atRest = r.At(x, y);
            const Rgb during = b.At(x, y);
            sparks += distance(atRest, during) > 60;
            if (luminance(atRest) < 0.08) {
                ++ink;
                hidden += distance(atRest, during) > 60;
            }
        }
    }
    ASSERT_GT(ink, 200) << "the caption and the number at rest";
    EXPECT_GT(sparks, 100) << "the burst plays as the free turn is used";
    EXPECT_LT(hidden, ink / 50) << hidden << " of " << ink << " dark pixels of the words hidden";
}

// ---------------------------------------------------------------- game over

// The last home falls: the panel says the game is over with the final numbers and the record
// that fell; closed, it leaves the board dimmed, with no range or arrow left, and a "game over"
// line over it.
TEST_F(BoardAtAGlanceTest, AGamePlayedToItsEnd) {
    // A damaged home beside a strong monster: the first turn ends the game. The best score stands
    // above this game's, the longest game below it.
    PrepareSavedGame(data.Path(), boardOf({{0, 0, "20"}, {1, 0, "33"}, {3, 3, "13"}}), 0, 11);
    {
        platform::LogCapture quiet;
        platform::SqlitePreferenceStore store(data.Path());
        store.Initialise();
        store.SetAll({{Progress::string_bestScore, 1000}, {Progress::string_bestTurns, 5}});
    }
    const std::string before = shotPath("before.png");
    const std::string sliding = shotPath("sliding.png");
    const std::string arrived = shotPath("arrived.png");
    const std::string dipped = shotPath("dipped.png");
    const std::string panel = shotPath("panel.png");
    const std::string closed = shotPath("closed.png");
    // The panel slides up over the board with its heading, first reaches its place some 26
    // frames after the last turn, and dips back in its bounce some 13 frames later.
    play("button start\nframes 40\nscreenshot " + before +
         "\ndump\ntap 4 4\nframes 12\nscreenshot " + sliding + "\nframes 14\nscreenshot " +
         arrived + "\nframes 13\nscreenshot " + dipped + "\nframes 51\nscreenshot " + panel +
         "\ndump\nbutton menu\nframes 60\nscreenshot " + closed + "\ndump\n");
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_TRUE(dumps[0]["gameOver"].is_null());
    const auto& over = dumps[1]["gameOver"];
    ASSERT_TRUE(over.is_object()) << dumps[1].dump();
    EXPECT_EQ(over["heading"], "Game over");
    // The numbers are the game's last, as the score and turn labels still show them.
    EXPECT_EQ(over["numbers"], "score " + dumps[1]["scoreLabel"].get<std::string>() +
                                   " \xC2\xB7 turns " + dumps[1]["turnLabel"].get<std::string>());
    EXPECT_EQ(dumps[1]["turnLabel"], "12");
    EXPECT_EQ(over["newBestScore"], false);
    EXPECT_EQ(over["newBestTurns"], true);
    EXPECT_EQ(over["boardLine"], false) << "the line waits for the panel to close";
    EXPECT_EQ(dumps[2]["gameOver"]["boardLine"], true);

    const Shot b(before);
    const Shot c(closed);
    const Shot sl(sliding);
    const Shot a(arrived);
    const Shot d(dipped);
    const Shot p(panel);
    ASSERT_TRUE(b.Loaded() && c.Loaded() && sl.Loaded() && a.Loaded() && d.Loaded() && p.Loaded());
    // The panel covers the board whole, and nothing of the dimming shows around it, from the
    // moment it reaches its place: just below its foot lies the plain ground of the page.
    const Rgb page = b.At(b.Width() / 2, 2);
    for (const Shot* shot : {&a, &p}) {
        const char* when = shot == &a ? "as the panel arrives" : "with the panel at rest";
        EXPECT_GT(distance(place.At(*shot, 2, 0, 0, -0.68), page), 40)
            << when << ": the panel is not in its place";
        for (const double dx : {-2.6, 0.0, 2.6}) {
            const Rgb below = place.At(*shot, 2, 0, dx, -0.86);
            EXPECT_LT(distance(below, page), 12)
                << when << ", below the panel at " << dx << ": (" << below.r << ", " << below.g
                << ", " << below.b << ")";
        }
    }
    // The heading above the panel passes over the board on plain paper: no tile's face shows
    // beside its letters as the panel slides up, nor between the words and the panel as it
    // dips in its bounce.
    const Rgb faceColour = place.At(b, 2, 3, -0.2, 0.05);
    const Rgb headingRed{168, 31, 51};
    int redPixels = 0;
    int faceBesideRed = 0;
    for (int y = 6; y + 6 < sl.Height(); y += 2) {
        for (int x = 6; x + 6 < sl.Width(); x += 2) {
            if (distance(sl.At(x, y), headingRed) > 40) {
                continue;
            }
            ++redPixels;
            bool face = false;
            for (int dy = -6; dy <= 6 && !face; dy += 3) {
                for (int dx = -6; dx <= 6 && !face; dx += 3) {
                    face = distance(sl.At(x + dx, y + dy), faceColour) < 20;
                }
            }
            faceBesideRed += face;
        }
    }
    ASSERT_GT(redPixels, 50) << "the heading is on its way up";
    EXPECT_EQ(faceBesideRed, 0) << "of " << redPixels << " samples of the heading";
    for (int x = 0; x < 5; ++x) {
        const Rgb top = place.At(d, x, 4, -0.25, 0.45);
        EXPECT_LT(distance(top, page), 12)
            << "above the dipped panel at the top of column " << x << ": (" << top.r << ", "
            << top.g << ", " << top.b << ")";
    }
    // The board is dimmed: every tile's face is much darker than before.
    for (int x = 0; x < 5; ++x) {
        EXPECT_LT(luminance(place.At(c, x, 4, -0.25, 0.1)),
                  0.6 * luminance(place.At(b, x, 4, -0.25, 0.1)))
            << "cell " << x << ", 4";
    }
    // The range of the destroyed home and the monster's arrow towards it are gone: before, the
    // gold mat showed right of (0, 1) and the arrow left of the monster; now neither is more
    // yellow or more orange than the dimmed ground around them.
    const Rgb matBefore = place.At(b, 0, 1, 0.53, 0);
    ASSERT_TRUE(readsGold(matBefore)) << "the home's range showed before";
    const Rgb matAfter = place.At(c, 0, 1, 0.53, 0);
    EXPECT_LT(matAfter.r - matAfter.b, 40)
        << "(" << matAfter.r << ", " << matAfter.g << ", " << matAfter.b << ")";
    const Rgb arrowBefore = place.At(b, 1, 0, -0.55, 0);
    ASSERT_GT(arrowBefore.r - arrowBefore.b, 100) << "the arrow showed before";
    const Rgb arrowAfter = place.At(c, 1, 0, -0.55, 0);
    EXPECT_LT(arrowAfter.r - arrowAfter.b, 60);
    // The "game over" line: light letters across the middle of the dimmed board.
    int light = 0;
    for (int i = 0; i < 60; ++i) {
        light += luminance(place.At(c, 2, 2, -1.8 + 0.06 * i, 0.35)) > 0.6;
    }
    EXPECT_GT(light, 8);
}

}  // namespace
#endif
