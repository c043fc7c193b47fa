#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Sprite.h"

#include "platform/web/GlRenderer.h"

namespace platform {

// Sprite pictures from `<directory>/NAME.png` (the preloaded assets), decoded by the browser
// away from the page's thread, each once per name, and kept by the name's number. A frame asks
// whether its pictures are Ready before it draws: the first ask starts the decoding, and a frame
// whose pictures are not all in yet waits. A picture that is missing or cannot be decoded is drawn
// as an outlined box in the drawer's colour, with one warning. After the WebGL context was lost and
// restored, each picture is decoded again when next asked for. The start screen's pictures may
// come from the page instead, loaded as files of their own (Module.berrykeepEarlyPictures).
class WebTextures {
public:
    WebTextures(GlRenderer& renderer, std::string directory);
    ~WebTextures();
    WebTextures(const WebTextures&) = delete;
    WebTextures& operator=(const WebTextures&) = delete;

    // Whether the picture can be drawn now; if not, its decoding has started.
    [[nodiscard]] bool Ready(PictureId id);
    // The picture; nothing is drawn with it while it is not Ready.
    [[nodiscard]] const GlTexture& Get(PictureId id);
    // A plain white rounded rectangle, for bars and particles without a picture.
    [[nodiscard]] const GlTexture& RoundedBox();
    // Calls `then` once the pictures being decoded now are all in (never when none is).
    void WhenDecoded(std::function<void()> then);
    // The browser has decoded what was asked for.
    void Decoded();
    // Starts decoding, one after another, the pictures no frame has asked for yet, so that a
    // picture first shown in play is there when it is wanted.
    void DecodeTheRest();

private:
    const GlTexture& box(GlTexture& box, bool outlined);
    void followContext();

    GlRenderer& renderer_;
    std::string directory_;
    struct Loaded {
        GlTexture texture;
        bool ready = false;
    };
    std::vector<Loaded> loaded_;  // by picture number
    GlTexture rounded_;
    GlTexture placeholder_;
    GlTexture pending_;   // drawn as nothing
    int generation_ = 0;  // the renderer's generation the textures were made in
    std::function<void()> whenDecoded_;
};

}  // namespace platform
