#include "app/Tuning.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Log.h"

using platform::LogCapture;
using platform::LogLevel;

namespace {

constexpr const char* kNotAnObject =
    "[Tuning] The tuning data is not a JSON object; using the defaults.";

// Whether the tuning file is taken: a file that is not exactly one JSON object is refused whole,
// as the JSON library refuses it.
TEST(TuningTest, TakesWhatTheJsonLibraryTakesAndRefusesTheRest) {
    const char* const cases[] = {
        "{}",
        " {\"a\": 1} \n",
        "\xEF\xBB\xBF{\"a\": 1}",
        "{\"a\": [1, -2.5e3, 0.125, 1E-2, -0]}",
        "{\"a\": {\"b\": {\"c\": [true, false, null, \"x\"]}}}",
        "{\"a\": \"\\u00e9\\ud83c\\udf53\"}",
        "{\"a\": \"caf\xC3\xA9 \xF0\x9F\x8D\x93\"}",
        "{\"a\": 1, \"a\": 2}",
        "{\"\": 1}",
        "{\"a\": 123456789012345678901234567890}",
        "{\"a\": -9223372036854775809}",
        "{\"a\": \"\\\"\\\\\\/\\b\\f\\n\\r\\t\"}",
        // Refused: not an object, broken syntax, or bytes the format does not allow.
        "",
        "   ",
        "[1, 2]",
        "\"text\"",
        "3",
        "{",
        "{\"a\": 1",
        "{\"a\" 1}",
        "{a: 1}",
        "{\"a\": 1,}",
        "{\"a\": [1, 2,]}",
        "{\"a\": 01}",
        "{\"a\": 1.}",
        "{\"a\": .5}",
        "{\"a\": -}",
        "{\"a\": 1e}",
        "{\"a\": +1}",
        "{\"a\": tru}",
        "{\"a\": nul}",
        "{\"a\": 1} x",
        "{} {}",
        "{\"a\": \"tab\there\"}",
        "{\"a\": \"\\x\"}",
        "{\"a\": \"\\ud83c\"}",
        "{\"a\": \"\\udf53\"}",
        "{\"a\": \"\\u12\"}",
        "{\"a\": \"\xC3\"}",
        "{\"a\": \"\xC0\xAF\"}",
        "{\"a\": \"\xED\xA0\x80\"}",
        "{\"a\": \"\xF4\x90\x80\x80\"}",
        "{\"a\": \"\xFF\"}",
        "{\"a\": 1} // note",
    };
    for (const char* text : cases) {
        const std::string json = text;
        const bool taken = !nlohmann::json::parse(json, nullptr, false).is_discarded() &&
                           nlohmann::json::parse(json, nullptr, false).is_object();
        LogCapture capture;
        (void)Tuning::FromText(json);
        EXPECT_EQ(capture.Contains(kNotAnObject), !taken) << "for " << json;
    }
    // Nested beyond any tuning: refused, not a crash.
    LogCapture capture;
    (void)Tuning::FromText("{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    EXPECT_TRUE(capture.Contains(kNotAnObject));
}

// Every value of the game's own tuning file reads as the JSON library reads it.
TEST(TuningTest, ReadsEveryValueOfTheGamesFileAsTheJsonLibraryDoes) {
    const std::string path = std::string(BERRYKEEP_SOURCE_ASSETS) + "/tuning.json";
    std::ifstream in(path);
    const nlohmann::json expected = nlohmann::json::parse(in);
    LogCapture capture;
    const Tuning tuning = Tuning::Load(path);
    int compared = 0;
    std::function<void(const nlohmann::json&, const std::string&)> walk =
        [&](const nlohmann::json& node, const std::string& at) {
            if (node.is_object()) {
                for (const auto& [key, value] : node.items()) {
                    walk(value, at.empty() ? key : at + "/" + key);
                }
                return;
            }
            ++compared;
            if (node.is_number()) {
                EXPECT_EQ(tuning.Number(at, NAN), node.get<float>()) << at;
            } else if (node.is_boolean()) {
                EXPECT_EQ(tuning.Flag(at, !node.get<bool>()), node.get<bool>()) << at;
            } else if (node.is_string()) {
                EXPECT_EQ(tuning.Text(at, "-"), node.get<std::string>()) << at;
            } else if (node.is_array() && !node.empty() && node[0].is_array()) {
                const auto table = tuning.TextTable(at);
                ASSERT_EQ(table.size(), node.size()) << at;
                for (std::size_t row = 0; row < node.size(); ++row) {
                    for (std::size_t i = 0; i < node[row].size(); ++i) {
                        if (node[row][i].is_string()) {
                            EXPECT_EQ(table[row][i], node[row][i].get<std::string>()) << at;
                        }
                    }
                }
            } else if (node.is_array() && node.size() >= 2 && node[0].is_number()) {
                const platform::Vec3 p = tuning.Position(at, {NAN, NAN, NAN});
                EXPECT_EQ(p.x, node[0].get<float>()) << at;
                EXPECT_EQ(p.y, node[1].get<float>()) << at;
            } else if (node.is_array()) {
                const auto texts = tuning.Texts(at);
                ASSERT_EQ(texts.size(), node.size()) << at;
                for (std::size_t i = 0; i < node.size(); ++i) {
                    EXPECT_EQ(texts[i], node[i].is_string() ? node[i].get<std::string>() : "")
                        << at;
                }
            }
        };
    walk(expected, "");
    EXPECT_GT(compared, 100);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

// Fractions come out as strtod makes them, whether short (read by the reader's own quick way)
// or not (left to strtod): leading and trailing zeros, exponents, the sign of zero, and the
// edges where the quick way gives up (16 digits, powers of ten beyond 1e22).
TEST(TuningTest, ReadsFractionsAsStrtodDoes) {
    const char* const cases[] = {
        "0.1",
        "-0.25",
        "0.3",
        "2.675",
        "4.35",
        "0.7",
        "1.5e-3",
        "-1.5E+3",
        "123456.789e-10",
        "0.000001",
        "0.0000000000000000000000001",
        "1e-22",
        "1e22",
        "1e23",
        "-0.0",
        "0.0e5",
        "12345678901234.5",
        "123456789012345.6",
        "1.0000000000000002",
        "9007199254740993.5",
        "3.4028235e38",
        "1.17549435e-38",
        "7.0e-46",
        "1.5e1000",
        "100.5e-2",
        "0.1e+1",
    };
    std::string json = "{";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        json += (i ? ", \"v" : "\"v") + std::to_string(i) + "\": " + cases[i];
    }
    json += "}";
    LogCapture capture;
    const Tuning tuning = Tuning::FromText(json);
    ASSERT_EQ(capture.Count(LogLevel::Error), 0) << json;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const float expected = static_cast<float>(std::strtod(cases[i], nullptr));
        const float read = tuning.Number("v" + std::to_string(i), NAN);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(expected))
            << cases[i] << " read as " << read << ", strtod makes " << expected;
    }
}

// A value that is not there or not of its kind falls back with one warning naming it; a file
// that cannot be read keeps every default.
TEST(TuningTest, AMissingOrMistypedValueFallsBackWithAWarning) {
    const Tuning tuning = Tuning::FromText(
        R"({"a": {"n": 2, "t": "x", "on": true, "p": [1, "2"], "c": [[0, 0, 0, 0], [1, 1]]},
            "a/b": 5, "twice": 1, "twice": "last"})");
    LogCapture capture;
    EXPECT_EQ(tuning.Number("a/n", 0), 2);
    EXPECT_EQ(tuning.Text("twice"), "last");
    const struct {
        std::function<void()> read;
        const char* warning;
    } cases[] = {
        {[&] { EXPECT_EQ(tuning.Number("a/t", 7), 7); }, "[Tuning] a/t is not a number"},
        {[&] { EXPECT_EQ(tuning.Number("a/n/deeper", 7), 7); }, "a/n/deeper is not a number"},
        {[&] { EXPECT_EQ(tuning.Number("a/b", 7), 7); }, "a/b is not a number"},
        {[&] { EXPECT_EQ(tuning.Text("a/n", "d"), "d"); }, "a/n is not a text"},
        {[&] { EXPECT_TRUE(tuning.Flag("a/n", true)); }, "a/n is not true or false"},
        {[&] {
             EXPECT_EQ(tuning.Position("a/p", {3, 4, 5}).z, 5);
         },
         "a/p is not a position"},
        {[&] { EXPECT_TRUE(tuning.Texts("a/t").empty()); }, "a/t is not a list of texts"},
        {[&] { (void)tuning.CurveAt("a/c"); }, "a/c is not a curve"},
    };
    for (const auto& each : cases) {
        capture.Clear();
        each.read();
        ASSERT_EQ(capture.Lines().size(), 1u) << each.warning;
        EXPECT_NE(capture.Lines()[0].text.find(each.warning), std::string::npos)
            << capture.Lines()[0].text;
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning);
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("berrykeep-tuning-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    capture.Clear();
    EXPECT_EQ(Tuning::Load((folder / "none.json").string()).Number("camera/aspect", 0.5f), 0.5f);
    EXPECT_EQ(
        capture.Lines()[0].text,
        "[Tuning] Could not read " + (folder / "none.json").string() + "; using the defaults.");
    capture.Clear();
    (void)Tuning::Load(folder.string());  // a directory opens, and reads as nothing
    EXPECT_TRUE(capture.Contains(kNotAnObject));
    std::filesystem::remove_all(folder);
}

}  // namespace
