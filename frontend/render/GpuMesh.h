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
    /// Binds the vertex array with the mesh's own indices.
    void bind() const { bind(ibo_); }
    /// Binds the vertex array with indices (into this mesh's vertices) from another buffer.
    void bind(GLuint indices) const {
        glBindVertexArray(vao_);
        if (indices != boundIndices_) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
            boundIndices_ = indices;
        }
    }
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
    // The element buffer the vertex array holds, so binding it again is skipped.
    mutable GLuint boundIndices_ = 0;
};
