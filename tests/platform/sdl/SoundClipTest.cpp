// The game's own sounds, as the build made them, through the desktop's decoder.
#ifdef BERRYKEEP_HAS_SDL
#include "platform/sdl/SoundClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace platform {
namespace {

std::string builtSound(const std::string& name) {
    return (std::filesystem::path(BERRYKEEP_BUILD_ASSETS) / "sounds" / (name + ".ogg")).string();
}

TEST(SoundClipTest, AnEffectIsDecodedWholeAtItsLengthOnBothChannels) {
    SoundClip clip;
    ASSERT_TRUE(LoadSoundClip(builtSound("field_tap"), clip));
    // 0.09 s at 44.1 kHz: Vorbis gives back exactly the frames that went in.
    ASSERT_EQ(clip.samples.size(), 3969u * kSoundChannels);
    int peak = 0;
    for (std::size_t i = 0; i < clip.samples.size(); i += 2) {
        ASSERT_EQ(clip.samples[i], clip.samples[i + 1]) << "frame " << i / 2;
        peak = std::max(peak, std::abs(static_cast<int>(clip.samples[i])));
    }
    // Made to peak at -1.5 dBFS (27 550); the lossy round trip moves it a little.
    EXPECT_NEAR(peak, 27550, 1500);
}

TEST(SoundClipTest, TheMusicDecodedInPiecesIsTheWholeDecodeAndLoopsWithoutAGap) {
    auto pieces = SoundStream::Open(builtSound("music"));
    auto whole = SoundStream::Open(builtSound("music"));
    ASSERT_NE(pieces, nullptr);
    ASSERT_NE(whole, nullptr);
    const std::size_t length = pieces->LengthInFrames();
    EXPECT_EQ(length, 30u * 44100u);  // the 30-s loop to the frame

    // One read of the whole song plus its first second again, against reads of a device
    // buffer's size each: the same samples, and the loop goes on from its very start.
    const std::size_t total = length + 44100;
    std::vector<std::int16_t> once(total * kSoundChannels);
    ASSERT_EQ(whole->Read(once.data(), static_cast<int>(total), true), static_cast<int>(total));
    std::vector<std::int16_t> piece(1024 * kSoundChannels);
    for (std::size_t done = 0; done < total;) {
        const int frames = static_cast<int>(std::min<std::size_t>(1024, total - done));
        ASSERT_EQ(pieces->Read(piece.data(), frames, true), frames);
        ASSERT_TRUE(std::equal(piece.begin(), piece.begin() + frames * kSoundChannels,
                               once.begin() + static_cast<std::ptrdiff_t>(done * kSoundChannels)))
            << "at frame " << done;
        done += static_cast<std::size_t>(frames);
    }
    EXPECT_TRUE(std::equal(once.begin(), once.begin() + 44100 * kSoundChannels,
                           once.begin() + static_cast<std::ptrdiff_t>(length * kSoundChannels)));

    // Without looping it ends at its end.
    auto single = SoundStream::Open(builtSound("music"));
    ASSERT_EQ(single->Read(once.data(), static_cast<int>(total), false), static_cast<int>(length));
    EXPECT_EQ(single->Read(once.data(), 100, false), 0);
}

TEST(SoundClipTest, AFileThatIsNotVorbisOrIsMissingIsRefused) {
    const auto path = std::filesystem::temp_directory_path() / "berrykeep-not-vorbis.ogg";
    std::ofstream(path) << "RIFF....WAVEfmt not a sound at all";
    SoundClip clip;
    for (const std::string& file : {path.string(), builtSound("no-such-sound")}) {
        EXPECT_FALSE(LoadSoundClip(file, clip)) << file;
        EXPECT_EQ(SoundStream::Open(file), nullptr) << file;
    }
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace platform
#endif  // BERRYKEEP_HAS_SDL
