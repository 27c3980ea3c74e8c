#pragma once
#include <epoxy/gl.h>

#include "frontend/render/MeshData.h"

/// A mesh in GPU buffers with its vertex array. Needs a current GL context for its whole life.
class GpuMesh {
public:
    GpuMesh() = default;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh();

    void upload(const MeshData& data);
    void bind() const { glBindVertexArray(vao_); }
    /// Draws with the vertex array bound.
    void draw() const { glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr); }
    /// Draws `count` indices from `first` on, with the vertex array bound.
    void draw(uint32_t first, uint32_t count) const {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * sizeof(MeshIndex)));
    }
    bool empty() const { return count_ == 0; }

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei count_ = 0;
};
