/*
 * Collects coloured quads as triangles on the CPU and draws them with as few program and texture
 * changes as their order allows. quad() appends six vertices and either extends the last run or
 * opens a new one; draw() uploads all vertices at once and issues one draw call per run. init()
 * must come before draw(), and clear() starts a new frame, since draw() leaves the collected quads
 * in place.
 */
#include "frontend/render/UiBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frontend/render/ShaderProgram.h"

namespace {

// Clamps first, so a channel above 1 or below 0 cannot wrap; 0.5 gives 127.5, which rounds to 128.
uint8_t byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

UiBatch::Program UiBatch::programFor(Mode mode) {
    switch (mode) {
        case Text:
            return TextProgram;
        case Disc:
        case Ring:
            return ShapeProgram;
        case Flat:
            return FlatProgram;
        case Image:
            break;
    }
    return ImageProgram;
}

UiBatch::UiBatch() {
    vertices_.reserve(6 * 2048);
    runs_.reserve(64);
}

UiBatch::~UiBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void UiBatch::init() {
    if (vao_) return;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The attribute pointers below record the buffer bound at this point, so it has to be bound
    // before them.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised, so bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, mode)));
    glBindVertexArray(0);
}

void UiBatch::clear() {
    vertices_.clear();
    runs_.clear();
}

void UiBatch::quad(const engine::Rect& p, const engine::Rect& uv, const engine::Color& color,
                   Mode mode, GLuint texture) {
    if (p.width() <= 0 || p.height() <= 0 || color.a <= 0) return;
    const uint8_t r = byte(color.r), g = byte(color.g), b = byte(color.b), a = byte(color.a);
    // The mode travels in each vertex because one run can hold both discs and rings, which share a
    // program.
    const auto m = static_cast<float>(mode);
    const Vertex v00{p.min.x, p.min.y, uv.min.x, uv.min.y, r, g, b, a, m};
    const Vertex v10{p.max.x, p.min.y, uv.max.x, uv.min.y, r, g, b, a, m};
    const Vertex v11{p.max.x, p.max.y, uv.max.x, uv.max.y, r, g, b, a, m};
    const Vertex v01{p.min.x, p.max.y, uv.min.x, uv.max.y, r, g, b, a, m};
    const Program program = programFor(mode);
    // A flat quad reads no texture, so it joins the run whatever that one binds.
    if (program == FlatProgram && !runs_.empty() && runs_.back().program == FlatProgram)
        texture = runs_.back().texture;
    // Only the last run may grow: joining an earlier one with the same state would draw this quad
    // beneath those added in between. The run's first vertex is the current count, so this comes
    // before the insert.
    if (runs_.empty() || runs_.back().program != program || runs_.back().texture != texture)
        runs_.push_back({program, texture, static_cast<GLint>(vertices_.size()), 0});
    vertices_.insert(vertices_.end(), {v00, v10, v11, v00, v11, v01});
    runs_.back().count += 6;
}

void UiBatch::draw(const std::array<const ShaderProgram*, kPrograms>& programs,
                   engine::Vec2 screenSize) {
    if (vertices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    // Grows at least twofold, so slowly growing frames seldom reallocate: with 1000 bytes held, a
    // need of 1200 makes it 2000. The buffer keeps its name, so the vertex array stays valid.
    if (bytes > capacity_) {
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    for (const ShaderProgram* program : programs) {
        // glUniform sets the program in use, so each one is made current first.
        glUseProgram(program->id());
        glUniform2f(program->uniform("uScreenSize"), screenSize.x, screenSize.y);
        glUniform1i(program->uniform("uTexture"), 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one, so half-transparent over opaque stays opaque: 0.5 +
    // 1 * 0.5 = 1, where the colour's factor would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Matches no Program, so the first run binds its own.
    int bound = -1;
    for (const Run& run : runs_) {
        if (run.program != bound) {
            bound = run.program;
            glUseProgram(programs[run.program]->id());
        }
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}
