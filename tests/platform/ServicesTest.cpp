#include <gtest/gtest.h>

#include <set>

#include "platform/Curve.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/Random.h"

using namespace platform;

TEST(CurveTest, EvaluatesKeysHermiteBetweenThemAndHoldsOutside) {
    const Curve curve({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0.5f, 2, 2}});
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);  // flat tangents: smoothstep
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.15625f);
    // Between 1 and 2: h00*1 + h01*0.5 + h11*1*2 at t = 0.5.
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 0.5f + 0.5f * 0.5f - 0.125f * 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(-3), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(9), 0.5f);
    EXPECT_FLOAT_EQ(Curve::Linear().Evaluate(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Curve().Evaluate(0.3f), 0);
}

TEST(RandomTest, WholeNumbersExcludeTheUpperEndAndRealsReachBothEnds) {
    Random::Seed(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(Random::Range(5, 5), 5);

    float lowest = 1, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = Random::Range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 1e-4f);
    EXPECT_GT(highest, 1 - 1e-4f);
}

TEST(RandomTest, ASeedReplaysTheSameSequence) {
    Random::Seed(7);
    const int a = Random::Range(0, 1000000), b = Random::Range(0, 1000000);
    Random::Seed(7);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::Range(0, 1000000), b);
}

TEST(LogTest, ACaptureSeesEveryLevelInOrder) {
    LogCapture capture;
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("three"));
}

TEST(MemoryPreferenceStoreTest, UnwrittenKeysAndWrongKindsReadAsDefaults) {
    MemoryPreferenceStore store;
    EXPECT_FALSE(store.IsInitialised());
    store.Initialise();
    EXPECT_TRUE(store.IsInitialised());
    EXPECT_EQ(store.GetInt("A"), 0);
    EXPECT_FALSE(store.GetBool("A"));
    EXPECT_EQ(store.GetString("A"), "");
    store.SetAll({{"A", 3}, {"B", true}, {"C", std::string("55XX")}});
    EXPECT_EQ(store.GetInt("A"), 3);
    EXPECT_TRUE(store.GetBool("B"));
    EXPECT_EQ(store.GetString("C"), "55XX");
    EXPECT_EQ(store.GetInt("B"), 0);
}
