/*
 * Turns quads into vertices on the CPU and sends them to WebGL in as few draw calls as texture
 * changes allow. Draw appends to a shared vertex list, and flush uploads and draws that list
 * whenever the texture changes, the batch fills, a texture is made or released, or the frame ends.
 * A frame runs BeginFrame, then Draw, then EndFrame, and the first BeginFrame of each context also
 * learns whether the shaders linked. setUp builds the GL state both for a new context and for a
 * restored one, and the buffers it binds stay bound for flush to use.
 */
#include "platform/web/GlRenderer.h"

#include <emscripten/html5.h>

#include <cmath>
#include <string>

#include "platform/Log.h"

namespace platform {
namespace {

constexpr int kFloatsPerVertex = 8;  // x, y, u, v, r, g, b, a
// Four vertices a quad makes 8192 in a full batch, so the highest index is 8191, well within the
// 16-bit indices. Raising this past 16384 quads would overflow them.
constexpr int kQuadsPerBatch = 2048;

// Maps pixels from the bottom left to clip space: on a screen 1280 wide, x = 960 becomes 960 /
// 1280 * 2 - 1 = 0.5.
constexpr const char* kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aTint;
uniform vec2 uScreen;
varying vec2 vUv;
varying vec4 vTint;
void main() {
    vUv = aUv;
    vTint = aTint;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Textures and tints are premultiplied, so the blend is ONE, ONE_MINUS_SRC_ALPHA.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUv;
varying vec4 vTint;
void main() {
    gl_FragColor = texture2D(uTexture, vUv) * vTint;
}
)";

// The shaders compile and link while the game builds its scene: nothing here waits for them
// (asking how a compile went makes the page wait for the GPU), and the first frame asks.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Gives an empty string for a shader that compiled, so joining both logs shows only the one that
// failed. Longer messages are cut to fit the buffer.
std::string shaderLog(GLuint shader) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != 0) {
        return "";
    }
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return log;
}

// glClear ignores the viewport and is bounded only by the scissor box, so the scissor test must be
// on before this is called. The box stays set afterwards, except for an empty rectangle, which
// changes nothing.
void clearRect(int x, int y, int width, int height, Color c) {
    if (width <= 0 || height <= 0) {
        return;
    }
    glScissor(x, y, width, height);
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

GlRenderer::GlRenderer(const char* canvasSelector) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;  // the page behind never shows through
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_TRUE;  // screenshots read the last frame
    attributes.majorVersion = 1;
    // Plain WebGL 1 is all it draws with; turning every extension on costs the first frame.
    attributes.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(canvasSelector, &attributes);
    // On failure context_ and program_ both stay 0, so IsOpen() is false and the drawing and
    // texture calls return early.
    if (context <= 0 ||
        emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        Log::Error("no drawing: this browser gave no WebGL context");
        return;
    }
    context_ = static_cast<std::uintptr_t>(context);
    setUp();
}

void GlRenderer::setUp() {
    program_ = 0;
    linked_ = false;
    // A new context has nothing bound and may hand out the same texture numbers again; a
    // remembered number could make Draw skip a bind it needs.
    boundTexture_ = 0;
    vertices_.clear();
    vertexShader_ = compile(GL_VERTEX_SHADER, kVertexShader);
    fragmentShader_ = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vertexShader_);
    glAttachShader(program_, fragmentShader_);
    // Locations take effect only at the next link, so they are bound before glLinkProgram. They
    // must match the numbers given to glVertexAttribPointer below.
    glBindAttribLocation(program_, 0, "aPosition");
    glBindAttribLocation(program_, 1, "aUv");
    glBindAttribLocation(program_, 2, "aTint");
    glLinkProgram(program_);

    // Every batch is a run of quads, two triangles each, so one index list serves them all.
    std::vector<GLushort> indices;
    indices.reserve(kQuadsPerBatch * 6);
    for (int q = 0; q < kQuadsPerBatch; ++q) {
        const auto first = static_cast<GLushort>(q * 4);
        // Both triangles share the diagonal from corner 0 to corner 2. Quad 1 starts at vertex 4
        // and gives 4, 5, 6, 4, 6, 7.
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(static_cast<GLushort>(first + corner));
        }
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // A vertex takes 32 bytes: position at byte 0, texture coordinates at 8, tint at 16. Draw must
    // append its floats in this same order.
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(4 * sizeof(float)));

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    vertices_.reserve(kQuadsPerBatch * 4 * kFloatsPerVertex);
}

bool GlRenderer::Linked() {
    if (linked_) {
        return true;
    }
    // Set before the answer is known, so the link status is asked for once per context, whatever
    // the outcome; setUp clears it again.
    linked_ = true;
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        Log::Error("no drawing: the shaders did not link: " + shaderLog(vertexShader_) +
                   shaderLog(fragmentShader_));
        glDeleteProgram(program_);
        program_ = 0;
    } else {
        // glUniform calls act on the program in use, so this comes before the sampler is set to
        // texture unit 0.
        glUseProgram(program_);
        screenUniform_ = glGetUniformLocation(program_, "uScreen");
        glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    }
    // A linked program no longer needs its shaders; while attached they are only marked, and go
    // when the program does.
    glDeleteShader(vertexShader_);
    glDeleteShader(fragmentShader_);
    vertexShader_ = 0;
    fragmentShader_ = 0;
    return program_ != 0;
}

void GlRenderer::ContextLost() {
    lost_ = true;
    vertices_.clear();
}

void GlRenderer::ContextRestored() {
    if (context_ == 0) {
        return;
    }
    // Everything the old context held is gone with it: nothing of it is deleted, only forgotten.
    lost_ = false;
    // Raised before new textures can be made, so Release can tell handles of the old context from
    // those of the new one.
    ++generation_;
    emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
    setUp();
}

GlRenderer::~GlRenderer() {
    if (context_ == 0) {
        return;
    }
    // The GL objects went with the lost context, so only the context handle is left to give up.
    if (lost_) {
        emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
        return;
    }
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteProgram(program_);
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

void GlRenderer::BeginFrame(int pixelWidth, int pixelHeight, const Camera::Viewport& view,
                            Color background, Color letterBox) {
    // IsOpen() comes first so that Linked() never queries a program that is missing or lost.
    if (!IsOpen() || !Linked()) {
        return;
    }
    glViewport(0, 0, pixelWidth, pixelHeight);
    glUniform2f(screenUniform_, static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
    glEnable(GL_SCISSOR_TEST);
    clearRect(0, 0, pixelWidth, pixelHeight, letterBox);
    // The world outside the view stays out of the bars, so every screen shows the same board.
    const int x = static_cast<int>(std::lround(view.x));
    const int y = static_cast<int>(std::lround(view.y));
    const int width = static_cast<int>(std::lround(view.width));
    const int height = static_cast<int>(std::lround(view.height));
    clearRect(x, y, width, height, background);
    // Set again because clearRect leaves the whole screen's box in place when the view is empty.
    glScissor(x, y, width, height);
}

void GlRenderer::Draw(const GlTexture& texture, const ScreenQuad& quad, Color tint) {
    if (!IsOpen() || texture.id == 0 || tint.a <= 0) {
        return;
    }
    // A full batch holds 2048 * 4 * 8 = 65536 floats. The queued quads belong to the texture bound
    // so far, so they are drawn before another is bound.
    if (texture.id != boundTexture_ ||
        vertices_.size() >= static_cast<std::size_t>(kQuadsPerBatch * 4 * kFloatsPerVertex)) {
        flush();
        glBindTexture(GL_TEXTURE_2D, texture.id);
        boundTexture_ = texture.id;
    }
    const float a = Clamp01(tint.a);
    const float r = Clamp01(tint.r) * a;
    const float g = Clamp01(tint.g) * a;
    const float b = Clamp01(tint.b) * a;
    const float us[4] = {quad.u0, quad.u1, quad.u1, quad.u0};
    // Corners run from the bottom left, while v0 is the picture's upper edge, so the two bottom
    // corners take v1.
    const float vs[4] = {quad.v1, quad.v1, quad.v0, quad.v0};
    for (int i = 0; i < 4; ++i) {
        vertices_.insert(vertices_.end(),
                         {quad.corners[i].x, quad.corners[i].y, us[i], vs[i], r, g, b, a});
    }
}

void GlRenderer::EndFrame() {
    // Draws the last batch while the scissor still holds it inside the view.
    flush();
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::flush() {
    if (vertices_.empty()) {
        return;
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                 vertices_.data(), GL_STREAM_DRAW);
    const auto quads = static_cast<GLsizei>(vertices_.size() / (4 * kFloatsPerVertex));
    // The null pointer is an offset of 0 into the bound index buffer; a batch of 3 quads uses its
    // first 18 indices.
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    vertices_.clear();
}

GlTexture GlRenderer::Upload(const std::uint8_t* rgba, int width, int height) {
    GlTexture texture;
    if (!IsOpen() || rgba == nullptr || width <= 0 || height <= 0) {
        return texture;
    }
    // Premultiplied, so that filtering at a picture's edge blends towards clear, not black.
    scratch_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < scratch_.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding 127 rounds to the nearest value: 201 at alpha 128 gives 25855 / 255 = 101,
            // where plain division would give 100. Alpha 255 leaves colours unchanged.
            scratch_[i + c] = static_cast<std::uint8_t>((rgba[i + c] * alpha + 127) / 255);
        }
        scratch_[i + 3] = static_cast<std::uint8_t>(alpha);
    }
    texture = NewBoundTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 scratch_.data());
    texture.width = width;
    texture.height = height;
    return texture;
}

GlTexture GlRenderer::NewBoundTexture() {
    GlTexture texture;
    if (!IsOpen()) {
        return texture;
    }
    // Binding the new texture would otherwise make the queued quads draw with it.
    flush();
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    // Pictures of any size: WebGL 1 allows them without mipmaps and with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    boundTexture_ = texture.id;
    texture.generation = generation_;
    return texture;
}

void GlRenderer::Release(GlTexture& texture) {
    // A handle from an older generation is only forgotten, since its number may now belong to a
    // texture of the current context.
    if (texture.id != 0 && IsOpen() && texture.generation == generation_) {
        flush();  // the batch may still draw it
        if (boundTexture_ == texture.id) {
            // GL unbinds a deleted texture and may reuse its number, so the next Draw has to bind
            // afresh.
            boundTexture_ = 0;
        }
        glDeleteTextures(1, &texture.id);
    }
    // With id back at 0, a second Release does nothing and Draw skips the handle.
    texture = {};
}

}  // namespace platform
