#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"
#include "engine/render/BoundingBox.h"
#include "engine/render/Material.h"
#include "engine/render/TextureImage.h"

namespace engine {

/// A glTF 2.0 model (`.glb`, or `.gltf` with its buffers and images embedded or beside it in
/// the same folder): meshes, the node tree, materials with base colour and base-colour
/// texture, and node animations. Everything is checked and converted at load, so a bad file
/// never reaches the renderer or the animator and nothing is decoded again per frame; loaded
/// once through the asset cache and shared. Holds no GL state (the renderer uploads the meshes
/// and images once per model).
class Model : public Asset {
public:
    /// The most a model file, or a file it names, may hold.
    static constexpr uintmax_t kMaxFileBytes = 64u << 20;
    /// The most elements an accessor may have, vertices a primitive may have, and pixels an
    /// image may have: well above any prop, far below what would exhaust memory.
    static constexpr uint64_t kMaxElements = 1u << 22;
    static constexpr uint64_t kMaxPixels = 4096u * 4096u;
    static constexpr int kMaxImageSide = 8192;
    static constexpr size_t kMaxNodes = 1u << 14;

    struct Vertex {
        Vec3 position{0};
        Vec3 normal{0, 1, 0};
        Vec2 uv{0};
    };

    /// Triangles of one material, counter-clockwise front faces.
    struct Primitive {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        /// Index into materials(); every primitive has one (a default white one if the file
        /// gives none).
        int material = 0;
        BoundingBox bounds;
    };

    struct Mesh {
        std::string name;
        std::vector<Primitive> primitives;
        BoundingBox bounds;
    };

    struct Node {
        /// The file's name, or "node<index>" when it has none.
        std::string name;
        int parent = -1;
        std::vector<int> children;
        int mesh = -1;
        Vec3 translation{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
        /// The node's matrix in the model's space at rest (its ancestors' poses applied).
        Mat4 rest{1};
    };

    template <class V>
    struct Key {
        float time = 0;
        V value{};
    };

    /// One node's channels in an animation; an empty channel leaves that part alone.
    struct NodeTrack {
        int node = -1;
        std::vector<Key<Vec3>> translation;
        std::vector<Key<Quat>> rotation;
        std::vector<Key<Vec3>> scale;
        /// STEP holds each key until the next; otherwise keys are blended (cubic splines are
        /// blended linearly through their values).
        bool translationStep = false, rotationStep = false, scaleStep = false;
    };

    struct Animation {
        std::string name;
        /// The last key's time, at least a tiny bit above 0.
        float length = 0;
        std::vector<NodeTrack> tracks;
    };

    /// A node with a mesh drawn when the whole model is drawn, at its rest matrix.
    struct Part {
        int node = -1;
        int mesh = -1;
        Mat4 transform{1};
    };

    /// Reads a file with bounded reading; on a bad file returns null and sets `error` to
    /// "<file>: <problem>", naming the node, mesh, accessor or image at fault.
    static std::shared_ptr<Model> loadAsset(const std::filesystem::path& file, std::string& error);
    /// Reads a model from bytes; `source` names it in messages and `folder` is where files it
    /// names are looked for (empty: it may name none).
    static std::shared_ptr<Model> parse(std::span<const uint8_t> bytes, const std::string& source,
                                        const std::filesystem::path& folder, std::string& error);

    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<Mesh>& meshes() const { return meshes_; }
    const std::vector<std::shared_ptr<const Material>>& materials() const { return materials_; }
    const std::vector<std::shared_ptr<const TextureImage>>& images() const { return images_; }
    const std::vector<Animation>& animations() const { return animations_; }
    /// The default scene's root nodes.
    const std::vector<int>& roots() const { return roots_; }
    /// Every node of the default scene that has a mesh, in file order.
    const std::vector<Part>& parts() const { return parts_; }
    /// Bounds of the parts at rest, in the model's space.
    const BoundingBox& bounds() const { return bounds_; }

    /// Index of the first node of that name, or -1.
    int findNode(std::string_view name) const;
    int findAnimation(std::string_view name) const;
    /// "Parent/Child" names from `from` (exclusive) down to `node`; empty when they are the
    /// same node, and false when `node` is not `from` or below it.
    bool pathBelow(int from, int node, std::string& path) const;

private:
    std::vector<Node> nodes_;
    std::vector<Mesh> meshes_;
    std::vector<std::shared_ptr<const Material>> materials_;
    std::vector<std::shared_ptr<const TextureImage>> images_;
    std::vector<Animation> animations_;
    std::vector<int> roots_;
    std::vector<Part> parts_;
    BoundingBox bounds_;
    friend class ModelReader;
};

}  // namespace engine
