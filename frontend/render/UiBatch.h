#pragma once
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

class ShaderProgram;

/// Screen-space quads collected over a frame and drawn in runs of one program and texture
/// each, in the order they were added (later on top). Buffers grow to the largest frame and
/// are reused.
class UiBatch {
public:
    /// How a quad is coloured. Flat is a plain colour and reads no texture: on a software
    /// rasteriser much cheaper per pixel than an image of the white texture.
    enum Mode { Image = 0, Text = 1, Disc = 2, Ring = 3, Flat = 4 };
    /// The program each mode is drawn with: discs and rings share one.
    enum Program { ImageProgram, TextProgram, ShapeProgram, FlatProgram, kPrograms };
    static Program programFor(Mode mode);

    UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;
    ~UiBatch();

    void init();
    void clear();
    /// `uv` (v up) of `texture`; `pixels` is the rectangle on screen, origin bottom-left.
    void quad(const engine::Rect& pixels, const engine::Rect& uv, const engine::Color& color,
              Mode mode, GLuint texture);
    /// Draws everything added since clear() alpha blended, with `programs` in Program's order.
    void draw(const std::array<const ShaderProgram*, kPrograms>& programs, engine::Vec2 screenSize);

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
        float mode;
    };
    struct Run {
        Program program;
        GLuint texture;
        GLint first;
        GLsizei count;
    };

    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
};
