/*
 * Owns the GL objects of one offscreen framebuffer and copies pixels back to memory. create frees
 * what an earlier call made, picks a texture or a renderbuffer for the colour and leaves the new
 * framebuffer bound. readRgb belongs to no target: it reads whichever framebuffer is bound for
 * reading, so the caller binds first. All of this, the destructor included, needs the GL context
 * to be current.
 */
#include "frontend/render/RenderTarget.h"

#include <algorithm>

RenderTarget::~RenderTarget() {
    release();
}

void RenderTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (texture_) glDeleteTextures(1, &texture_);
    // Zero means not made, so a second release deletes nothing twice.
    fbo_ = color_ = depth_ = texture_ = 0;
}

bool RenderTarget::create(int width, int height, bool sampled) {
    release();
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // With a stencil: outlines of models mark the model's own pixels in it.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (sampled) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // The default minifying filter reads mipmaps; this texture has none and would count as
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    } else {
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void RenderTarget::readRgb(int width, int height, std::vector<uint8_t>& out) {
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // In bands of rows, so that no second whole picture is held (RGBA is the read every GL
    // takes).
    constexpr int kBand = 64;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * kBand * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int y0 = 0; y0 < height; y0 += kBand) {
        // The last band may be short: a height of 150 is read as 64, 64 and 22 rows.
        const int rows = std::min(kBand, height - y0);
        glReadPixels(0, y0, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // GL rows start at the bottom; images start at the top.
        for (int r = 0; r < rows; ++r) {
            const uint8_t* src = rgba.data() + static_cast<size_t>(r) * width * 4;
            // With a height of 150, GL row 64 lands on image row 85.
            uint8_t* dst = out.data() + static_cast<size_t>(height - 1 - (y0 + r)) * width * 3;
            for (int x = 0; x < width; ++x) {
                dst[x * 3] = src[x * 4];
                dst[x * 3 + 1] = src[x * 4 + 1];
                dst[x * 3 + 2] = src[x * 4 + 2];
            }
        }
    }
}
