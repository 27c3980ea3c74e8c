#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class Registry;
class SceneObject;

/// Builds object trees from scene and template files (format: docs/content-format.md).
/// Building makes detached trees only: nothing touches the live scene until adopt(), so a
/// failed load leaves the world exactly as it was. Every problem is reported with the file,
/// the JSON location, the object path and the field; nothing throws out of the loader.
class SceneLoader {
public:
    /// A built file: its detached roots in document order, or the error text (roots empty).
    struct Result {
        std::vector<std::unique_ptr<SceneObject>> roots;
        std::string error;
        bool ok() const { return error.empty(); }
    };
    /// Fraction (0..1) of the file built so far.
    using Progress = std::function<void(float)>;

    /// Trees are created in `world` (detached), with the world's registry and assets. The
    /// registry must not change while loads run.
    explicit SceneLoader(World& world);
    SceneLoader(World& world, const Registry& registry);

    /// Reads a scene file (a content path: `{ "objects": [ ... ] }`). Any thread: it touches
    /// only the new detached tree, the world's AssetCache (locked) and the registry (read only); it
    /// never logs. `progress` is called on the building thread.
    Result buildScene(const std::string& path, const Progress& progress = {}) const;
    /// The same for scene text already in memory; `label` names it in messages.
    Result buildSceneFromText(std::string_view text, const std::string& label) const;
    /// Reads a file holding one object (a template); the result has exactly one root.
    Result buildObject(const std::string& path) const;
    /// The same for template text already in memory; `label` names it in messages.
    Result buildObjectFromText(std::string_view text, const std::string& label) const;
    /// The same for a scene or template document already parsed (by JsonText::parse, or made in
    /// memory and no deeper than JsonText::kMaxDepth): what a file holding its text builds.
    Result buildSceneFromJson(const nlohmann::json& doc, const std::string& label) const;
    Result buildObjectFromJson(const nlohmann::json& doc, const std::string& label) const;

    /// Builds a scene file and adds its roots to the world (nothing is unloaded). On an error
    /// nothing is added, the message goes to the world's log and to `error`. Main thread.
    bool loadScene(const std::string& path, std::string* error = nullptr) const;
    /// Adds built roots to the world at once (see World::adoptAll). Main thread.
    void adopt(Result&& built) const;

private:
    World& world_;
    const Registry& registry_;
};

}  // namespace engine
