/*
 * Uploads a model's primitives on the first request and answers later ones from a cache keyed by
 * the model's address.
 */
#include "frontend/render/ModelMeshes.h"

#include "engine/render/Model.h"

const ModelMeshes::Meshes& ModelMeshes::get(const std::shared_ptr<const engine::Model>& model) {
    auto it = entries_.find(model.get());
    if (it != entries_.end()) return it->second.meshes;
    // Sharing ownership keeps the model alive, so its address cannot be reused by another model
    // and match this entry.
    Entry entry{model, {}};
    MeshData data;
    for (const engine::Model::Mesh& mesh : model->meshes()) {
        auto& uploaded = entry.meshes.emplace_back();
        for (const engine::Model::Primitive& prim : mesh.primitives) {
            data.vertices.resize(prim.vertices.size());
            for (size_t v = 0; v < prim.vertices.size(); ++v)
                data.vertices[v] = {prim.vertices[v].position, prim.vertices[v].normal,
                                    prim.vertices[v].uv};
            data.indices = prim.indices;
            uploaded.push_back(std::make_unique<GpuMesh>());
            uploaded.back()->upload(data);
            ++uploads_;
        }
    }
    // References to unordered_map elements survive rehashing, so the returned one outlasts later
    // insertions.
    return entries_.emplace(model.get(), std::move(entry)).first->second.meshes;
}
