#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include "platform/Camera.h"
#include "platform/Math.h"

namespace platform {

// A picture on the GPU. Its pixels are stored with premultiplied alpha.
struct GlTexture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    int generation = 0;  // the context's life it was made in; a lost context took it along
};

// A quad on the screen, in pixels from the bottom left, with the part of the picture it shows.
struct ScreenQuad {
    Vec2 corners[4];  // bottom left, bottom right, top right, top left of the picture
    // Texture coordinates; v = 0 is the picture's top row.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Tinted, alpha-blended quads through WebGL 1, batched while the texture stays the same.
// Browsers take a context away when they must (phones do it to tabs in the background) and may
// give it back later with nothing in it: the renderer then builds its program and buffers anew and
// starts a new generation, and whoever keeps textures makes them again.
class GlRenderer {
public:
    // Opens a WebGL context on the canvas; IsOpen() tells whether it worked (the reason is logged).
    explicit GlRenderer(const char* canvasSelector);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    [[nodiscard]] bool IsOpen() const { return program_ != 0 && !lost_; }
    // Counts the context's lives: a texture of an older one is gone.
    [[nodiscard]] int Generation() const { return generation_; }
    // The browser took the context away; nothing can be drawn until it is restored.
    void ContextLost();
    // The browser gave the context back, empty: the program and buffers are made again.
    void ContextRestored();

    // Whether the program linked: asked once per context, at the first frame, before anything of
    // it goes to the GPU (the answer waits for all that went before).
    [[nodiscard]] bool Linked();
    // Clears the letter-box and the view, and keeps later drawing inside the view.
    void BeginFrame(int pixelWidth, int pixelHeight, const Camera::Viewport& view, Color background,
                    Color letterBox);
    void Draw(const GlTexture& texture, const ScreenQuad& quad, Color tint);
    void EndFrame();

    // Straight-alpha RGBA rows, top row first; the texture keeps them premultiplied.
    [[nodiscard]] GlTexture Upload(const std::uint8_t* rgba, int width, int height);
    // A texture left bound, for pixels the browser hands to WebGL itself (a decoded picture, a
    // canvas), premultiplied; the caller gives its size.
    [[nodiscard]] GlTexture NewBoundTexture();
    void Release(GlTexture& texture);

private:
    void setUp();
    void flush();

    std::uintptr_t context_ = 0;
    int generation_ = 1;
    bool lost_ = false;
    GLuint program_ = 0;
    bool linked_ = false;
    GLuint vertexShader_ = 0;
    GLuint fragmentShader_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLint screenUniform_ = -1;
    GLuint boundTexture_ = 0;
    std::vector<float> vertices_;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace platform
