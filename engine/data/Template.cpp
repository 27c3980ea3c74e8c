/*
 * Builds a template file into a detached tree that the asset owns and copies that tree into a
 * world on request, while a per-thread stack of paths under construction stops templates that
 * include each other from recursing without end.
 */
#include "engine/data/Template.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LoadStages.h"
#include "engine/core/World.h"
#include "engine/data/Cloner.h"
#include "engine/data/SceneLoader.h"

namespace engine {

namespace {
// Templates being built on this thread, outermost first: a repeat is a cycle. Per thread, so
// a background load and the main thread never see each other's chains.
thread_local std::vector<std::string> tBuilding;
}  // namespace

Template::Template(std::unique_ptr<SceneObject> root) : root_(std::move(root)) {}

// Defined here because the header only forward-declares SceneObject, and unique_ptr needs the
// complete type to delete the tree.
Template::~Template() = default;

std::shared_ptr<Template> Template::loadAsset(const std::filesystem::path& file, std::string& error,
                                              AssetCache& cache) {
    const std::string path = file.lexically_relative(cache.root()).generic_string();
    if (std::find(tBuilding.begin(), tBuilding.end(), path) != tBuilding.end()) {
        std::string chain;
        for (const std::string& p : tBuilding)
            chain += p + " -> ";
        // With a.json and b.json on the stack, a request for a.json reports "a.json -> b.json ->
        // a.json".
        error = "template cycle: " + chain + path;
        return nullptr;
    }
    tBuilding.push_back(path);
    SceneLoader loader(cache.engine().contentWorld());
    SceneLoader::Result built = loader.buildObject(path);
    // Popped before the result is examined, so a failed build leaves no entry that would make the
    // next load of this path look like a cycle.
    tBuilding.pop_back();
    if (!built.ok()) {
        error = built.error;
        return nullptr;
    }
    return std::make_shared<Template>(std::move(built.roots.front()));
}

SceneObject& Template::instantiate(World& world, SceneObject* parent, std::optional<Vec3> position,
                                   std::optional<Quat> rotation) const {
    const LoadStages::Scope stage("copies");
    return Cloner::instantiate(world, *root_, parent, position, rotation);
}

}  // namespace engine
