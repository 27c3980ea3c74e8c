#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

class ShaderProgram;

/// Screen-space quads collected over a frame and drawn in runs of one texture each, in the
/// order they were added (later on top). Buffers grow to the largest frame and are reused.
class UiBatch {
public:
    /// How the UI shader colours a quad. Flat is a plain colour and reads no texture: on a
    /// software rasteriser much cheaper per pixel than an image of the white texture.
    enum Mode { Image = 0, Text = 1, Disc = 2, Ring = 3, Flat = 4 };

    UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;
    ~UiBatch();

    void init();
    void clear();
    /// `uv` (v up) of `texture`; `pixels` is the rectangle on screen, origin bottom-left.
    void quad(const engine::Rect& pixels, const engine::Rect& uv, const engine::Color& color,
              Mode mode, GLuint texture);
    /// Draws everything added since clear() with the UI program, alpha blended.
    void draw(const ShaderProgram& program, engine::Vec2 screenSize);
    size_t quadCount() const { return vertices_.size() / 6; }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
        float mode;
    };
    struct Run {
        GLuint texture;
        GLint first;
        GLsizei count;
    };

    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
};
