#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "frontend/render/GpuMesh.h"

namespace engine {
class Model;
}

/// The GPU copies of loaded models: each model's primitives uploaded once, on first draw, and
/// kept (with the model) for the renderer's life. Needs a current context.
class ModelMeshes {
public:
    /// Per mesh of the model, per primitive.
    using Meshes = std::vector<std::vector<std::unique_ptr<GpuMesh>>>;

    const Meshes& get(const std::shared_ptr<const engine::Model>& model);
    size_t uploads() const { return uploads_; }

private:
    struct Entry {
        std::shared_ptr<const engine::Model> model;
        Meshes meshes;
    };
    std::unordered_map<const engine::Model*, Entry> entries_;
    size_t uploads_ = 0;
};
