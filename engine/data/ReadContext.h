#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class AssetCache;
class SceneObject;
class Component;
class TypeInfo;

/// What a field reader may ask of the loader while it reads one field of one component.
/// The loader knows where it is (file, JSON location, object path, field) and puts that in
/// every message.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    /// Reports a problem with the value being read; loading then fails as a whole.
    virtual void error(std::string_view message) = 0;
    /// Reports a problem with one named field of the component being checked (validators run
    /// per component, so they name the field themselves).
    virtual void fieldError(std::string_view field, std::string_view message) {
        error(std::string(field) + ": " + std::string(message));
    }
    /// Resolves a path of object names relative to the file's root, once the whole tree is built:
    /// `done` gets the object, or is not called (and an error is reported) when nothing is there.
    /// While `done` runs, errors reported to this context name the field that asked.
    virtual void resolveObject(const std::string& path, std::function<void(SceneObject&)> done) = 0;
    /// The cache that asset fields load through (the world's).
    virtual AssetCache& assets() = 0;
    /// Whether the tree is a template file read on its own. Its placed copies are checked
    /// again, with what the placing file sets (an animator's event receiver), so a check that
    /// needs that can wait for them.
    virtual bool readingTemplate() const { return false; }
};

/// Maps references while an object tree is copied: targets inside the copied tree map to the
/// copy's own objects and components, targets outside stay as they are.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    virtual SceneObject* map(SceneObject* original) const = 0;
    /// A component inside the copied tree that could not be copied maps to null.
    virtual Component* map(Component* original) const = 0;
};

}  // namespace engine
