#include "platform/web/WebTextures.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "platform/Log.h"
#include "platform/RoundedBox.h"

namespace platform {
namespace {

constexpr int kBoxSize = 64;
constexpr float kCornerRadius = 14;

}  // namespace

WebTextures::WebTextures(GlRenderer& renderer, std::string directory)
    : renderer_(renderer), directory_(std::move(directory)) {
    makeBoxes();
}

void WebTextures::makeBoxes() {
    rounded_ = renderer_.Upload(RoundedBoxPixels(kBoxSize, kCornerRadius, false).data(), kBoxSize,
                                kBoxSize);
    placeholder_ = renderer_.Upload(RoundedBoxPixels(kBoxSize, kCornerRadius, true).data(),
                                    kBoxSize, kBoxSize);
    generation_ = renderer_.Generation();
}

void WebTextures::followContext() {
    if (generation_ == renderer_.Generation()) {
        return;
    }
    // A restored context holds none of the old textures: each picture is read again when next
    // drawn.
    loaded_.clear();
    makeBoxes();
}

const GlTexture& WebTextures::RoundedBox() {
    followContext();
    return rounded_;
}

WebTextures::~WebTextures() {
    for (auto& [name, texture] : loaded_) {
        if (texture.id != placeholder_.id) {
            renderer_.Release(texture);
        }
    }
    renderer_.Release(rounded_);
    renderer_.Release(placeholder_);
}

const GlTexture& WebTextures::Get(const std::string& name) {
    followContext();
    if (auto it = loaded_.find(name); it != loaded_.end()) {
        return it->second;
    }
    const std::string path = directory_ + "/" + name + ".png";
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    GlTexture texture = placeholder_;
    if (pixels == nullptr) {
        Log::Warning("sprite '" + name + "' is missing (" + path + "), drawn as a box");
    } else {
        texture = renderer_.Upload(pixels, width, height);
        stbi_image_free(pixels);
    }
    return loaded_.emplace(name, texture).first->second;
}

}  // namespace platform
