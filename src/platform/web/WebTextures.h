#pragma once

#include <map>
#include <string>

#include "platform/web/GlRenderer.h"

namespace platform {

// Sprite pictures, decoded once per name from `<directory>/NAME.png` (the preloaded assets). A
// picture that is missing is drawn as an outlined box in the drawer's colour, with one warning.
// After the WebGL context was lost and restored, each picture is read again when next asked for.
class WebTextures {
public:
    WebTextures(GlRenderer& renderer, std::string directory);
    ~WebTextures();
    WebTextures(const WebTextures&) = delete;
    WebTextures& operator=(const WebTextures&) = delete;

    [[nodiscard]] const GlTexture& Get(const std::string& name);
    // A plain white rounded rectangle, for bars and particles without a picture.
    [[nodiscard]] const GlTexture& RoundedBox();

private:
    void makeBoxes();
    void followContext();

    GlRenderer& renderer_;
    std::string directory_;
    std::map<std::string, GlTexture, std::less<>> loaded_;
    GlTexture rounded_;
    GlTexture placeholder_;
    int generation_ = 0;  // the renderer's generation the textures were made in
};

}  // namespace platform
