#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

/// An offscreen framebuffer (RGBA8 colour, 24-bit depth) and reading it back. With `sampled`
/// the colour is a texture that shaders can read.
class RenderTarget {
public:
    RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget();

    /// Makes (or remakes) the buffers; false when the framebuffer is incomplete.
    bool create(int width, int height, bool sampled = false);
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
    GLuint framebuffer() const { return fbo_; }
    /// The colour texture of a sampled target (0 otherwise).
    GLuint colorTexture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// The pixels of the bound framebuffer's (x, y, w, h) as RGB8, top row first (image order).
    static void readRgb(int width, int height, std::vector<uint8_t>& out);

private:
    void release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0, texture_ = 0;
    int width_ = 0, height_ = 0;
};
