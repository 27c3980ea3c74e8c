// Any bytes as a glTF model (binary or text): the loader reports a problem naming the place or
// returns a model whose every index is in range, and never crashes, hangs or runs out of memory.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/render/Model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    // No folder: a fuzzed model may name no other file.
    const auto model =
        engine::Model::parse(std::span<const uint8_t>(data, size), "fuzz.glb", {}, error);
    if (!model) return 0;
    // What the renderer and animator will follow must hold.
    for (const auto& mesh : model->meshes())
        for (const auto& prim : mesh.primitives) {
            for (uint32_t i : prim.indices)
                if (i >= prim.vertices.size()) __builtin_trap();
            if (prim.material < 0 ||
                static_cast<size_t>(prim.material) >= model->materials().size())
                __builtin_trap();
        }
    for (const auto& part : model->parts())
        if (part.mesh < 0 || static_cast<size_t>(part.mesh) >= model->meshes().size())
            __builtin_trap();
    for (const auto& anim : model->animations())
        for (const auto& track : anim.tracks) {
            std::string path;
            if (track.node < 0 || static_cast<size_t>(track.node) >= model->nodes().size())
                __builtin_trap();
            (void)model->pathBelow(-1, track.node, path);
        }
    return 0;
}
