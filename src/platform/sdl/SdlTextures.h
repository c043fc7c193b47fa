#pragma once

#include <map>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// Sprite pictures, loaded once per name from `<directory>/NAME.png`. A picture that is not there
// yet is drawn as a rounded box in the drawer's colour, with one warning per name.
class SdlTextures {
public:
    SdlTextures(SDL_Renderer* renderer, std::string directory);
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    [[nodiscard]] SDL_Texture* Get(const std::string& name);
    // A plain white rounded rectangle, for bars and particles without a picture.
    [[nodiscard]] SDL_Texture* RoundedBox() const { return rounded_; }

private:
    SDL_Renderer* renderer_;
    std::string directory_;
    std::map<std::string, SDL_Texture*, std::less<>> loaded_;
    SDL_Texture* rounded_ = nullptr;
    SDL_Texture* placeholder_ = nullptr;
};

}  // namespace platform
