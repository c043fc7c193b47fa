#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/FuzzBodies.h"

namespace {

// Every input a fuzzer has ever found (and every seed it starts from) runs as a plain test.
void replay(const char* target, void (*body)(const std::uint8_t*, std::size_t)) {
    int inputs = 0;
    for (const char* kind : {"regressions", "corpus"}) {
        const std::filesystem::path dir = std::filesystem::path(BERRYKEEP_TEST_DATA).parent_path() /
                                          "fuzz" / kind / target;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
            SCOPED_TRACE(entry.path().string());
            body(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0) << "no inputs for " << target;
}

TEST(FuzzRegressionTest, BoardStrings) { replay("board_string", FuzzBoardString); }
TEST(FuzzRegressionTest, PreferenceFiles) { replay("preference_store", FuzzPreferenceStore); }
TEST(FuzzRegressionTest, Scripts) { replay("script", FuzzScript); }

}  // namespace
