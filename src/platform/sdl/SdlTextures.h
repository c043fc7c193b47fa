#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Sprite.h"
#include "platform/sdl/KeyIndex.h"
#include "platform/sdl/PictureSurfaces.h"
#include "platform/sdl/SoftBlend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace platform {

// Sprite pictures, loaded once per name from `<directory>/NAME.png`, or first from NAME.pix: the
// build's copy pre-decoded at the size the picture is drawn at in the default window, which may
// be smaller than the PNG. Where a picture is drawn larger than that copy, and for the textures
// the renderer scales and turns itself, the PNG is read too, so nothing is drawn blurrier than
// it would be from the PNG. A picture that is not there yet is drawn as a rounded box in the
// drawer's colour, with one warning per name. They are kept by the name's number.
class SdlTextures {
public:
    // With `keepPixels` sized pictures are kept as premultiplied pixels, for drawing them
    // without the renderer, and have no texture.
    SdlTextures(SDL_Renderer* renderer, std::string directory, bool keepPixels = false);
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    // None for a picture that is fully transparent: there is nothing to draw.
    [[nodiscard]] SDL_Texture* Get(PictureId id);
    // The picture scaled once, smoothly, to exactly this many pixels; drawing it then copies
    // pixels instead of scaling them every frame (the software renderer's dearest work). With
    // it comes the part of it that is fully opaque: that part can be copied without blending,
    // and hides what lies under it.
    struct SizedPicture {
        SDL_Texture* texture = nullptr;  // none when only the pixels are kept
        int opaqueX = 0, opaqueY = 0, opaqueWidth = 0, opaqueHeight = 0;
        // Premultiplied 0xAARRGGBB rows, `width` by `height`, `pitch` words apart (or where
        // `offsets` says, equal rows kept once), when kept; valid until the next frame that
        // makes pictures.
        const std::uint32_t* pixels = nullptr;
        int width = 0, height = 0, pitch = 0;
        const std::int32_t* offsets = nullptr;
        // Where those pixels lie on the whole picture made, `canvasWidth` by `canvasHeight`:
        // only the part that holds any is kept in view.
        int left = 0, top = 0, canvasWidth = 0, canvasHeight = 0;
        // Makes the rows of `pixels` as they are drawn, when they are made so; until the next
        // frame that makes pictures.
        StretchedPicture* rows = nullptr;
        // Made at w × h (of which its pixels may be a part).
        [[nodiscard]] bool Made(int w, int h) const;
        // All of the picture made, when its pixels are kept, clear margins and all.
        [[nodiscard]] ConstPixelRows Whole() const;
    };
    [[nodiscard]] SizedPicture GetSizedPicture(PictureId id, int width, int height);
    // The picture at this size, turned about its centre by the nearest of 64 steps of a turn,
    // on a canvas just large enough to hold it: a small turning thing (a particle) is then
    // copied instead of being resampled and turned on every frame. None without a picture.
    [[nodiscard]] SizedPicture GetTurnedPicture(PictureId id, int width, int height, float degrees);
    // Which of those steps a turn is drawn at, 0 to 63.
    [[nodiscard]] static int TurnStep(float degrees);
    // Keeps a picture made at this size (upright) through this frame, as asking for it again
    // would, for a frame that reuses what it planned before; false when it is no longer there.
    [[nodiscard]] bool Keep(PictureId id, int width, int height);
    // The rounded box's picture for the two above.
    [[nodiscard]] static PictureId RoundedBoxId();
    // A plain white rounded rectangle, for bars and particles without a picture.
    [[nodiscard]] SDL_Texture* RoundedBox() {
        load(RoundedBoxId());
        return rounded_;
    }
    // How many pictures were made at a size (or turn) so far.
    [[nodiscard]] long MadeCount() const { return made_; }
    // A new frame begins: the pictures of this frame are kept through it, whatever else comes.
    void NewFrame() { ++frame_; }
    // The largest width and height each picture was asked to be made at so far, by name (the
    // build pre-decodes them at those sizes for the default window).
    [[nodiscard]] const std::map<std::string, std::pair<int, int>, std::less<>>& LargestMade()
        const {
        return largest_;
    }

private:
    struct Picture {
        SDL_Texture* texture = nullptr;  // made when first asked for
        SDL_Surface* surface = nullptr;  // kept for scaled copies
        bool visible = false;            // not fully transparent
        bool read = false;               // the files were looked for
        bool pngTried = false;
        SDL_Surface* png = nullptr;  // the PNG, when it is larger than that copy
    };
    // The picture's number, width, height and turn step in one word.
    using SizeKey = std::uint64_t;
    struct Sized {
        SizedPicture picture;
        SizeKey key = 0;
        long area = 0;
        SDL_Surface* pixels = nullptr;  // the premultiplied pixels of a turned picture, when kept
        std::uint64_t lastFrame = 0;
        StretchedPicture rows;  // those of an upright one
    };

    Picture& load(PictureId id);
    // The PNG's pixels when they are more than the pre-decoded copy's; else that copy.
    SDL_Surface* largest(const std::string& name, Picture& picture);
    [[nodiscard]] SizedPicture sizedPicture(PictureId id, int width, int height, int step);

    SDL_Renderer* renderer_;
    std::string directory_;
    std::vector<Picture> loaded_;  // by picture number
    // Kept where they are made (a frame holds on to the pictures it asked for), found by key;
    // the places of those let go are used again.
    std::deque<Sized> sized_;
    std::vector<std::uint32_t> freeSized_;
    KeyIndex sizedIndex_;
    std::vector<std::uint32_t> lastSized_;  // by picture number: where its last size found is
    std::map<std::string, std::pair<int, int>, std::less<>> largest_;
    std::vector<std::uint32_t> letGo_;  // those that may go when the budget is reached
    long sizedPixels_ = 0;
    SDL_Texture* rounded_ = nullptr;      // made when first asked for
    SDL_Texture* placeholder_ = nullptr;  // made for the first missing picture
    bool keepPixels_ = false;
    std::uint64_t frame_ = 0;
    long made_ = 0;
};

}  // namespace platform
