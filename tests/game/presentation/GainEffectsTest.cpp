/*
 * Measures the effects shown for gains by stepping the game frame by frame at 60 frames a second.
 * For flying berries, send() creates a transporter and turns the play counts of the start and end
 * sounds into frame numbers of releases and arrivals, from which the tests derive pace and flight
 * time. Popups are followed from creation to removal, and the last test reaches the transporter
 * through a real harvest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/presentation/CropTransporter.h"
#include "game/presentation/GainPopup.h"
#include "platform/AudioSource.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "support/GameFixture.h"

namespace {

class GainEffectsTest : public GameFixture {
protected:
    void SetUp() override { StartDefaultGame(); }

    // Sends berries and runs frames until the transporter is gone, noting the frame of every
    // release and arrival.
    struct Flight {
        // Frames are counted from 1, the first one after the transporter was created. A frame
        // appears once for each berry, so it can occur twice.
        std::vector<int> releases;
        std::vector<int> arrivals;
        // Stays at -1 if the transporter does not outlast its first frame.
        int lastAliveFrame = -1;
        float originalAmount = 0;
        float startDelay = 0;
    };
    // The two default points differ in depth, so the fixed drawing depth checked below cannot come
    // from either of them. The start has to lie above the target for the height limits in
    // checkBerries to hold.
    Flight send(int amount, platform::Vec3 from = {1, 2, 7}, platform::Vec3 to = {0, -6.3f, 3}) {
        platform::AudioSource& start = *Manager().audioBerryStart;
        platform::AudioSource& end = *Manager().audioBerryEnd;
        Manager().CreateCropTransporter(amount, from, to);
        auto found = scene->FindAll<CropTransporter>();
        EXPECT_EQ(found.size(), 1u);
        // The transporter removes itself, and the handle then turns false and ends the loop.
        platform::Handle<CropTransporter> transporter(found.back());
        Flight flight;
        // Both values are read up front because the transporter no longer exists when the loop is
        // over.
        flight.originalAmount = transporter->OriginalAmount();
        flight.startDelay = transporter->RandomStartDelay();
        // The limit of ten seconds keeps a transporter that never goes away from hanging the test.
        for (int frame = 1; frame < 60 * 10 && transporter; ++frame) {
            // The counters belong to shared audio sources and keep growing, so only the difference
            // across one frame tells what happened in it.
            const int starts = start.PlayCount();
            const int ends = end.PlayCount();
            Frame();
            for (int i = starts; i < start.PlayCount(); ++i) {
                flight.releases.push_back(frame);
            }
            for (int i = ends; i < end.PlayCount(); ++i) {
                flight.arrivals.push_back(frame);
            }
            // The frame just run may have destroyed the transporter, so it is tested again before
            // use.
            if (transporter) {
                flight.lastAliveFrame = frame;
                checkBerries(*transporter, from, to);
            }
        }
        return flight;
    }

    void checkBerries(const CropTransporter& transporter, platform::Vec3 from, platform::Vec3 to) {
        for (const SingleCrop& crop : transporter.SingleCrops()) {
            EXPECT_LE(std::fabs(crop.startOffset.x), 0.3f);
            EXPECT_LE(std::fabs(crop.startOffset.y), 0.3f);
            EXPECT_LE(std::fabs(crop.endOffset.x), 1.0f);
            EXPECT_LE(std::fabs(crop.endOffset.y), 0.4f);
            const platform::Vec3 at = crop.instance->worldPosition();
            // Always drawn at the same depth, whatever the depth of the points.
            EXPECT_FLOAT_EQ(at.z, CropTransporter::zOffset);
            // A berry stays between its two points, widened by the largest offsets: with the
            // default points, y runs from -6.7 to 2.3. The 1e-4 allows for rounding.
            EXPECT_GE(at.y, to.y - 0.4f - 1e-4f);
            EXPECT_LE(at.y, from.y + 0.3f + 1e-4f);
        }
    }
};

TEST_F(GainEffectsTest, FiveBerriesLeaveAFifthOfASecondApartAndEachFliesForASecond) {
    const Flight flight = send(5);
    EXPECT_EQ(flight.originalAmount, 5);
    EXPECT_GE(flight.startDelay, 0);
    EXPECT_LE(flight.startDelay, 0.2f);
    ASSERT_EQ(flight.releases.size(), 5u);
    ASSERT_EQ(flight.arrivals.size(), 5u);
    // The first one leaves once the random delay of up to 0.2 s has run out.
    EXPECT_LE(flight.releases[0], 1 + 13);
    for (std::size_t i = 1; i < 5; ++i) {
        // Five berries share one second, so they leave 0.2 seconds or 12 frames apart, give or
        // take one frame for rounding.
        EXPECT_NEAR(flight.releases[i] - flight.releases[i - 1], 12, 1);
    }
    for (std::size_t i = 0; i < 5; ++i) {
        // One second is 60 frames; with the frame of the release counted as the first, 59 remain.
        EXPECT_NEAR(flight.arrivals[i] - flight.releases[i], 59, 1);
    }
    // Still there after the frame of the last arrival, gone at the end of the next one.
    EXPECT_EQ(flight.lastAliveFrame, flight.arrivals.back());
}

TEST_F(GainEffectsTest, AHundredBerriesLeaveAtTheSpeedOfTwentyFive) {
    const Flight flight = send(100);
    // The amount that sets the pace is capped at 25, giving a period of 1/25 = 0.04 seconds, yet
    // all 100 berries are still sent.
    EXPECT_EQ(flight.originalAmount, 25);
    ASSERT_EQ(flight.releases.size(), 100u);
    ASSERT_EQ(flight.arrivals.size(), 100u);
    // The 0.04 s period starts over at each release, so at 60 frames a second it is served on
    // every third frame.
    for (std::size_t i = 1; i < flight.releases.size(); ++i) {
        // 0.04 seconds are 2.4 frames, which rounds up to 3, and the excess is not carried over.
        // The whole run takes roughly 370 frames and fits the limit in send().
        EXPECT_EQ(flight.releases[i] - flight.releases[i - 1], 3);
    }
    EXPECT_NEAR(flight.arrivals.back() - flight.releases.back(), 59, 1);
}

TEST_F(GainEffectsTest, NothingToSendRemovesTheTransporterAfterItsDelay) {
    const Flight flight = send(0);
    EXPECT_TRUE(flight.releases.empty());
    // The amount behind the pace is at least 1, which keeps the period finite when there is
    // nothing to send.
    EXPECT_EQ(flight.originalAmount, 1);
    EXPECT_LE(flight.lastAliveFrame, 13);
}

TEST_F(GainEffectsTest, TwoBerriesOfOneTransporterGetTheirOwnOffsets) {
    Manager().CreateCropTransporter(2, {0, 0, 0}, {0, -6, 0});
    CropTransporter& transporter = *scene->FindAll<CropTransporter>().back();
    // Two berries leave half a second apart, so the second is out after at most about 42 frames.
    // The first then still has half its flight ahead, so both are in the list.
    for (int i = 0; i < 60 && transporter.SingleCrops().size() < 2; ++i) {
        Frame();
    }
    ASSERT_EQ(transporter.SingleCrops().size(), 2u);
    const SingleCrop& a = transporter.SingleCrops()[0];
    const SingleCrop& b = transporter.SingleCrops()[1];
    EXPECT_NE(a.startOffset.x, b.startOffset.x);
    EXPECT_NE(a.endOffset.y, b.endOffset.y);
    // Offsets spread the berries sideways and in height only.
    EXPECT_EQ(a.startOffset.z, 0);
    EXPECT_EQ(b.endOffset.z, 0);
}

TEST_F(GainEffectsTest, APopupShowsTheSignedAmountRisesAndRemovesItself) {
    struct Case {
        int amount;
        const char* text;
    };
    const platform::Color berry{1, 0.1372549f, 0, 1};
    for (const Case c : {Case{5, "+5"}, Case{-3, "-3"}, Case{120, "+120"}}) {
        SCOPED_TRACE(c.amount);
        Manager().CreateGainPopup({1.5f, -2, 0.3f}, c.amount, berry);
        platform::Handle<GainPopup> popup(scene->FindAll<GainPopup>().back());
        EXPECT_EQ(popup->textFront->text, c.text);
        EXPECT_EQ(popup->textBack->text, c.text);
        EXPECT_EQ(popup->textFront->color, berry);
        const platform::Vec3 at = popup->gameObject().worldPosition();
        // The depth is fixed at -20, whatever depth is passed in, while x is taken over unchanged.
        EXPECT_FLOAT_EQ(at.z, -20);
        EXPECT_FLOAT_EQ(at.x, 1.5f);
        Frame(30);
        ASSERT_TRUE(popup);
        EXPECT_NEAR(popup->textFront->gameObject().localPosition.y,
                    popup->heightCurve.Evaluate(popup->Lerp()), 1e-5);
        // The back text is not moved.
        const platform::Vec3 back = popup->textBack->gameObject().localPosition;
        // This brings the popup to frame 59, just short of the end of its second; the three frames
        // after it go safely past frame 60.
        Frame(29);
        EXPECT_EQ(popup->textBack->gameObject().localPosition, back);
        Frame(3);
        EXPECT_FALSE(popup) << "gone once its second is over";
    }
    // Score gains are gold.
    Manager().CreateGainPopup({0, 0, 0}, 2);
    EXPECT_EQ(scene->FindAll<GainPopup>().back()->textFront->color,
              (platform::Color{226 / 255.0f, 184 / 255.0f, 77 / 255.0f, 1}));
}

TEST_F(GainEffectsTest, APopupOfNothingIsReportedAndShowsNothing) {
    Manager().CreateGainPopup({0, 0, 0}, 0);
    EXPECT_TRUE(log.Contains("[GainPopup] Amount is 0, therefor not displaying."));
    // The popup is created even for an amount of 0, and it is gone after one frame.
    Frame();
    EXPECT_TRUE(scene->FindAll<GainPopup>().empty());
}

TEST_F(GainEffectsTest, HarvestingARipeCropSendsItsBerriesToTheCounter) {
    LoadBoard(
        "55"
        "21"
        "13" +
        std::string(46, '0'));
    // The "13" is the second pair of the text and so lies at (0, 1); this confirms that the crop
    // can be harvested before it is pulled.
    ASSERT_TRUE(Field(0, 1)->IsUsable());
    const int crops = Data().crops;
    Pull(0, 1);
    EXPECT_EQ(Data().crops, crops + 5);
    auto transporters = scene->FindAll<CropTransporter>();
    ASSERT_FALSE(transporters.empty());
    // Pulling runs frames, so some berries may have left already. Those still waiting and those in
    // flight must together make up the five that were paid.
    EXPECT_EQ(transporters.front()->Amount() + transporters.front()->SingleCrops().size(), 5u);
}

}  // namespace
