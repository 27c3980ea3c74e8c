#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"

namespace engine {

class World;
class SceneObject;

/// A template (prefab): a detached object tree loaded from a content file, shared through the
/// AssetCache and never awakened. A field of type std::shared_ptr<const Template> names one by
/// its content path; game code copies it with instantiate().
class Template : public Asset {
public:
    explicit Template(std::unique_ptr<SceneObject> root);
    ~Template() override;

    /// Loads and builds the file into the engine's content world with the engine's registry
    /// (AssetCache calls this; any thread). A template that includes itself, directly or
    /// through others, is an error naming the chain.
    static std::shared_ptr<Template> loadAsset(const std::filesystem::path& file,
                                               std::string& error, AssetCache& cache);

    /// The template's own tree. Owned by the template; belongs to the engine's content world.
    const SceneObject& root() const { return *root_; }

    /// A live deep copy in `world` (see Cloner::instantiate). Main thread.
    SceneObject& instantiate(World& world, SceneObject* parent = nullptr,
                             std::optional<Vec3> position = std::nullopt,
                             std::optional<Quat> rotation = std::nullopt) const;

private:
    std::unique_ptr<SceneObject> root_;
};

}  // namespace engine
