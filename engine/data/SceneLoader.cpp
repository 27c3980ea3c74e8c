/*
 * Turns the JSON of a scene or of a single object into detached object trees, and hands them to
 * the world only once the whole file has been read without a problem. A build parses the text,
 * creates objects and components top down while reading their fields, then resolves the object
 * references queued on the way, and last runs the type validators if nothing has failed so far.
 * Problems are collected instead of stopping at the first; a shared current location tells field
 * readers, reference callbacks and validators where a message belongs. The result carries either
 * the roots or the joined messages.
 */
#include "engine/data/SceneLoader.h"

#include <deque>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/BoundedFile.h"
#include "engine/core/ContentRange.h"
#include "engine/core/LoadStages.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/data/Cloner.h"
#include "engine/data/FieldTraits.h"
#include "engine/data/JsonText.h"
#include "engine/data/Registry.h"
#include "engine/data/Template.h"
#include "engine/data/TextQuote.h"

namespace engine {

namespace {

using nlohmann::json;

// Problems past this number are still counted but no longer formatted or stored; the joined text
// ends with how many were left out.
constexpr size_t kMaxMessages = 20;
// Objects below objects, template copies included; the shipped content nests a few levels.
constexpr int kMaxObjectDepth = 64;
// Objects one file may build, template copies included: the shipped files build a few hundred,
// and a few dozen kilobytes of template instances could otherwise ask for millions.
constexpr size_t kMaxObjects = 20000;

/// The height of a built tree (a lone object is 1). Built trees are at most kMaxObjectDepth deep.
int treeHeight(const SceneObject& o) {
    int below = 0;
    for (const auto& c : o.children())
        below = std::max(below, treeHeight(*c));
    return below + 1;
}

// The count includes `o` itself, so a lone object gives 1. A caller that has already counted the
// instance a template is copied into must subtract that one.
size_t objectCount(const SceneObject& o) {
    size_t n = 1;
    for (const auto& c : o.children())
        n += objectCount(*c);
    return n;
}

/// An object's path with each name quoted, built only for a message.
std::string quotedPath(const SceneObject& o) {
    // Parents are reached from the bottom up, so the chain is collected first and then written in
    // reverse. The walk ends at the object without a parent, which during a build is a root of
    // this file.
    std::vector<const SceneObject*> chain;
    for (const SceneObject* p = &o; p; p = p->parent())
        chain.push_back(p);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += TextQuote::of((*it)->name());
    }
    return out;
}

// The type's own fields come first, then those of each base in turn; "(none)" keeps the message
// readable for a type that has no fields in its whole chain.
std::string fieldList(const TypeInfo& type) {
    std::string out;
    for (const TypeInfo* t = &type; t; t = t->base())
        for (const auto& f : t->fields) {
            if (!out.empty()) out += ", ";
            out += f->name();
        }
    return out.empty() ? "(none)" : out;
}

/// Builds one file into detached trees and collects every problem, each with its location.
class Builder final : public ReadContext {
public:
    // A Scene document holds an "objects" array and may yield several roots; an Object document is
    // itself the one root. The kind also decides how reference paths start and whether validators
    // are told that a template is being read.
    enum class Kind { Scene, Object };

    // A Builder serves one build: its error count, object count and set of fields already read are
    // not reset, so a second build on the same instance would start with the leftovers of the
    // first.
    Builder(World& world, const Registry& registry, std::string file, Kind kind)
        : world_(world), registry_(registry), file_(std::move(file)), kind_(kind) {}

    // The parsed document lives inside the try block, and locations hold views into its keys.
    // Reading, resolving and validating therefore all happen in there, and messages are turned
    // into strings of their own before the document goes away.
    SceneLoader::Result build(std::string_view text, const SceneLoader::Progress& progress) {
        SceneLoader::Result result;
        try {
            json doc;
            if (parse(text, doc)) {
                if (kind_ == Kind::Scene)
                    readScene(doc, progress);
                else if (SceneObject* root = readObject(doc, nullptr, nullptr, false, 1); !root)
                    roots_.clear();
                // Runs even when reading has already reported problems, so broken references show
                // up in the same message list as the other mistakes of the file.
                resolvePending();
                // Checks assume a complete, well-formed tree; they add noise after errors.
                if (errors_.empty()) runValidators();
            }
        } catch (const std::exception& e) {
            // An exception becomes one more message, so the build fails the same way as for a
            // content mistake and the roots made so far are dropped below.
            errors_.push_back(file_ + ": internal error while loading: " + e.what());
        } catch (...) {
            errors_.push_back(file_ + ": internal error while loading");
        }
        // Reported on success and failure alike, and needed for files that never reach the loop
        // over root objects: a parse error, an empty "objects" array or an Object document.
        if (progress) progress(1.0f);
        if (!errors_.empty()) {
            result.error = joinErrors();
            roots_.clear();  // a failed load leaves nothing behind
            return result;
        }
        result.roots = std::move(roots_);
        return result;
    }

    // ReadContext
    void error(std::string_view message) override { report(at_, message); }
    AssetCache& assets() override { return world_.assets(); }
    bool readingTemplate() const override { return kind_ == Kind::Object; }

    // Works on a copy of the current location, so the name given for this message does not stick
    // to the next one. The component and object stay those set before the validator was called.
    void fieldError(std::string_view field, std::string_view message) override {
        Where w = at_;
        w.field = field;
        report(w, message);
    }

    // The request is queued even if the target already exists, since objects read later are not
    // there yet. The current location is stored by value with it, so that a failure found much
    // later still names the field that asked.
    void resolveObject(const std::string& path, std::function<void(SceneObject&)> done) override {
        pending_.push_back({at_, path, std::move(done)});
    }

private:
    /// One step of a JSON pointer, linked to its parent: a location costs one step, and the
    /// pointer's text is only put together for a message. Keys point into the parsed document.
    struct Loc {
        // Null for a step directly below the document root. `key` counts when `isIndex` is false,
        // `index` when it is true.
        const Loc* parent;
        std::string_view key;
        size_t index;
        bool isIndex;
    };
    /// Where a problem is, by reference only: everything it names outlives the build.
    struct Where {
        // Null stands for the document root; the other members, when empty, are left out of the
        // message.
        const Loc* pointer = nullptr;
        const SceneObject* object = nullptr;
        std::string_view component;
        std::string_view field;
    };
    struct Pending {
        Where where;
        std::string path;
        std::function<void(SceneObject&)> done;
    };
    // A component to validate once the tree is complete. The pointer is not owning: the component
    // belongs to an object under `roots_`, so the roots must stay until the validators have run.
    struct Checked {
        Component* component;
        Where where;
    };

    // Formats "file: pointer (object ..., component ..., field ...): message", dropping the parts
    // that are empty. The total rises before the limit is tested, because readVec3 and joinErrors
    // need the number of all problems, not just of the stored ones.
    void report(const Where& w, std::string_view message) {
        ++errorCount_;
        if (errors_.size() >= kMaxMessages) return;
        std::string line = file_ + ": " + (w.pointer ? pointerText(w.pointer) : "(document root)");
        std::string context;
        if (w.object) context = "object '" + quotedPath(*w.object) + "'";
        if (!w.component.empty())
            context += (context.empty() ? "" : ", ") + std::string("component ") +
                       TextQuote::of(w.component);
        if (!w.field.empty())
            context += (context.empty() ? "" : ", ") + std::string("field '") +
                       TextQuote::of(w.field) + "'";
        if (!context.empty()) line += " (" + context + ")";
        line += ": ";
        line += message;
        errors_.push_back(std::move(line));
    }

    // For problems found by the builder's own code, which knows the place directly; the current
    // location in `at_` is neither used nor changed.
    void reportAt(const Loc* pointer, const SceneObject* object, std::string_view message,
                  std::string_view field = {}) {
        report({pointer, object, {}, field}, message);
    }

    // Only a view of the key is kept, so its characters must outlive any use of the location. Keys
    // of the parsed document and string literals do; a key put together in a local string would
    // not once the location is stored in `at_`, `pending_` or `checks_`.
    const Loc* child(const Loc* parent, std::string_view key) {
        return &locs_.emplace_back(Loc{parent, key, 0, false});
    }
    const Loc* child(const Loc* parent, size_t index) {
        return &locs_.emplace_back(Loc{parent, {}, index, true});
    }

    /// The JSON pointer of `loc`, each key escaped (RFC 6901) and quoted.
    static std::string pointerText(const Loc* loc) {
        std::vector<const Loc*> chain;
        for (; loc; loc = loc->parent)
            chain.push_back(loc);
        std::string out;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            out += '/';
            if ((*it)->isIndex) {
                out += std::to_string((*it)->index);
                continue;
            }
            // Escaping goes character by character over the quoted key, so the '~' written for a
            // slash is not escaped a second time: a quoted key a/b~c comes out as a~1b~0c.
            for (const char ch : TextQuote::of((*it)->key)) {
                if (ch == '~')
                    out += "~0";
                else if (ch == '/')
                    out += "~1";
                else
                    out += ch;
            }
        }
        return out;
    }

    std::string joinErrors() const {
        std::string out;
        for (const std::string& e : errors_) {
            if (!out.empty()) out += '\n';
            out += e;
        }
        // With 23 reported problems, 20 lines are stored and the text ends with "... and 3 more".
        if (errorCount_ > errors_.size())
            out += "\n... and " + std::to_string(errorCount_ - errors_.size()) + " more";
        return out;
    }

    // A syntax problem has a line and column but no JSON pointer, so its message is built here
    // rather than in report(). On false the build skips reading, resolving and validating, as
    // there is no document to work on.
    bool parse(std::string_view text, json& doc) {
        const auto problem = JsonText::parse(text, doc);
        if (!problem) return true;
        errors_.push_back(file_ + ":" + std::to_string(problem->line) + ":" +
                          std::to_string(problem->column) +
                          ": malformed JSON: " + problem->message);
        ++errorCount_;
        return false;
    }

    // Unknown keys are reported and reading goes on, while a missing or mistyped "objects" ends
    // it. An empty array is valid and gives a scene without roots.
    void readScene(const json& doc, const SceneLoader::Progress& progress) {
        if (!doc.is_object()) {
            reportAt(nullptr, nullptr, "a scene file is an object { \"objects\": [ ... ] }");
            return;
        }
        for (const auto& [key, value] : doc.items())
            if (key != "objects")
                reportAt(child(nullptr, key), nullptr,
                         "unknown key '" + TextQuote::of(key) + "' (a scene file has \"objects\")");
        auto it = doc.find("objects");
        if (it == doc.end()) {
            reportAt(nullptr, nullptr, "a scene file needs \"objects\": [ ... ]");
            return;
        }
        if (!it->is_array()) {
            reportAt(child(nullptr, "objects"), nullptr,
                     std::string("expected an array of objects, got ") + it->type_name());
            return;
        }
        const Loc* objects = child(nullptr, "objects");
        const size_t n = it->size();
        for (size_t i = 0; i < n; ++i) {
            // The returned pointer can be ignored: null means the problem has been reported, which
            // already fails the load. Progress counts root objects whatever their size, so with
            // four roots it steps through 0.25, 0.5, 0.75 and 1.
            readObject((*it)[i], child(objects, i), nullptr, true, 1);
            if (progress) progress(static_cast<float>(i + 1) / static_cast<float>(n));
        }
    }

    // ------------------------------------------------------------------------------ objects

    SceneObject& makeObject(SceneObject* parent, std::string name) {
        // A child is owned by its parent, a root by `roots_`. The returned reference stays good
        // while `roots_` grows, because the vector moves the owning pointers and not the objects.
        if (parent) return parent->createChild(std::move(name));
        roots_.push_back(world_.createDetached(std::move(name)));
        return *roots_.back();
    }

    bool readString(const json& j, const Loc* ptr, SceneObject* o, const char* key,
                    std::string& out) {
        // On a wrong type `out` keeps its value and the caller must skip its setter, which is why
        // the result is tested before each use.
        if (!j.is_string()) {
            reportAt(ptr, o, std::string("expected a string, got ") + j.type_name(), key);
            return false;
        }
        out = j.get<std::string>();
        return true;
    }

    bool readBool(const json& j, const Loc* ptr, SceneObject* o, const char* key, bool& out) {
        if (!j.is_boolean()) {
            reportAt(ptr, o, std::string("expected true or false, got ") + j.type_name(), key);
            return false;
        }
        out = j.get<bool>();
        return true;
    }

    /// A position, rotation or scale: each axis within kMaxContentMagnitude.
    bool readVec3(const json& j, const Loc* ptr, SceneObject& o, const char* key, Vec3& out) {
        // The trait reader reports through error(), which uses `at_`, so the location has to be
        // set before the read.
        at_ = {ptr, &o, {}, key};
        // Success is judged by the problem count, as the reader gives no result that is used here.
        // The size of `errors_` would not do: it stops growing at kMaxMessages, and a bad vector
        // would then pass as good.
        const size_t before = errorCount_;
        FieldTraits<Vec3>::read(out, j, *this);
        if (errorCount_ == before && !inContentRange(out))
            error("must be within ±100000 on each axis, got " + JsonText::excerpt(j));
        return errorCount_ == before;
    }

    /// name, tag, active and the transform: shared by objects and overrides.
    bool readProperty(const std::string& key, const json& value, const Loc* ptr, SceneObject& o) {
        // The result tells whether the key is a shared property, not whether its value was good. A
        // bad value is reported, leaves the object unchanged and still returns true, so callers do
        // not call the key unknown as well.
        const Loc* at = child(ptr, key);
        if (key == "name") {
            std::string s;
            if (readString(value, at, &o, "name", s)) o.setName(std::move(s));
        } else if (key == "tag") {
            std::string s;
            if (readString(value, at, &o, "tag", s)) o.setTag(std::move(s));
        } else if (key == "active") {
            bool b = true;
            if (readBool(value, at, &o, "active", b)) o.setActive(b);
        } else if (key == "position") {
            Vec3 v;
            if (readVec3(value, at, o, "position", v)) o.transform().setLocalPosition(v);
        } else if (key == "rotation") {
            Vec3 v;
            if (readVec3(value, at, o, "rotation", v)) o.transform().setLocalEulerAngles(v);
        } else if (key == "scale") {
            Vec3 v;
            if (readVec3(value, at, o, "scale", v)) o.transform().setLocalScale(v);
        } else {
            return false;
        }
        return true;
    }

    /// Reads an object (or a template instance) at `ptr` under `parent`; null when `j` is not
    /// an object at all.
    SceneObject* readObject(const json& j, const Loc* ptr, SceneObject* parent, bool sceneRoot,
                            int depth) {
        // The object does not exist yet, so the message names the parent it would have gone under.
        if (!j.is_object()) {
            reportAt(ptr, parent, std::string("expected an object, got ") + j.type_name());
            return nullptr;
        }
        // Counted before anything is created, so a refused object leaves no trace in the tree.
        if (!budget(ptr, parent, 1)) return nullptr;
        // Named up front so messages about the template name the object; copying a template
        // renames it, so the name is applied again below.
        auto nameIt = j.find("name");
        SceneObject& o = makeObject(
            parent, nameIt != j.end() && nameIt->is_string() ? nameIt->get<std::string>() : "");
        const auto templ = j.find("template");
        const bool instance = templ != j.end();
        // `instance` says that the "template" key is present, `copied` that the copy took place.
        // The first decides whether "overrides" may appear, the second whether there are copied
        // components to check.
        const bool copied = instance && instantiate(*templ, child(ptr, "template"), o, depth);

        // The name first, so everything below names the object by its final path.
        if (nameIt != j.end()) readProperty("name", *nameIt, ptr, o);
        // Must come before this object's own components and children are read. Those enter
        // themselves in `checks_`, so collecting after them would validate them twice.
        if (copied) collectChecks(o, ptr);
        // Runs after the template was copied in, so the tag, active state and transform given by
        // this file are applied on top of the copied object.
        for (const auto& [key, value] : j.items()) {
            if (key == "name" || key == "template" || key == "components" || key == "children" ||
                key == "overrides")
                continue;
            if (readProperty(key, value, ptr, o)) continue;
            const Loc* at = child(ptr, key);
            if (key == "survivesLoad") {
                bool b = false;
                if (!sceneRoot)
                    reportAt(at, &o, "only root objects of a scene file can survive loads", key);
                else if (readBool(value, at, &o, "survivesLoad", b))
                    o.setSurvivesLoad(b);
                continue;
            }
            reportAt(at, &o,
                     "unknown key '" + TextQuote::of(key) +
                         "' (an object has name, tag, active, position, rotation, scale, "
                         "components, children, or template and overrides)");
        }
        // Overrides are applied before this file's own components and children are added, so their
        // paths and component types are looked up in the template's content alone.
        if (auto it = j.find("overrides"); it != j.end()) {
            if (!instance)
                reportAt(child(ptr, "overrides"), &o, "overrides need a \"template\" to override",
                         "overrides");
            else
                readOverrides(*it, child(ptr, "overrides"), o);
        }
        if (auto it = j.find("components"); it != j.end()) {
            const Loc* at = child(ptr, "components");
            if (!it->is_array())
                reportAt(at, &o, std::string("expected an array, got ") + it->type_name(),
                         "components");
            else
                for (size_t i = 0; i < it->size(); ++i)
                    readComponent((*it)[i], child(at, i), o);
        }
        // An object at level 64 may exist but may not have children; an empty array is still
        // accepted there. This bounds the recursion of readObject as well as the depth of the
        // tree.
        if (auto it = j.find("children"); it != j.end()) {
            const Loc* at = child(ptr, "children");
            if (!it->is_array())
                reportAt(at, &o, std::string("expected an array, got ") + it->type_name(),
                         "children");
            else if (!it->empty() && depth >= kMaxObjectDepth)
                reportAt(at, &o,
                         "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels",
                         "children");
            else
                for (size_t i = 0; i < it->size(); ++i)
                    readObject((*it)[i], child(at, i), &o, false, depth + 1);
        }
        return &o;
    }

    /// Counts `n` more objects; false, with one message for the file, past kMaxObjects.
    bool budget(const Loc* ptr, SceneObject* o, size_t n) {
        // A refused request is not added to the count. At 19990 objects a copy needing 30 more is
        // turned down, yet a single object after it still fits; the load fails anyway because of
        // the message.
        if (objects_ + n <= kMaxObjects) {
            objects_ += n;
            return true;
        }
        if (!overBudget_)
            reportAt(ptr, o,
                     "the file builds more than " + std::to_string(kMaxObjects) +
                         " objects (template copies included)");
        overBudget_ = true;
        return false;
    }

    // Returns true when the template's content was copied into `o`. On false `o` stays as a plain
    // object, and reading goes on with it to find further problems.
    bool instantiate(const json& j, const Loc* ptr, SceneObject& o, int depth) {
        std::string path;
        if (!readString(j, ptr, &o, "template", path)) return false;
        std::string problem;
        std::shared_ptr<const Template> t = world_.assets().load<Template>(path, problem);
        if (!t) {
            reportAt(ptr, &o, "cannot use template '" + TextQuote::of(path) + "': " + problem,
                     "template");
            return false;
        }
        // The template's root takes the place of `o`, so it adds no level of its own and the
        // deepest copy sits at depth - 1 + height. At depth 60 a template of height 5 ends at
        // level 64 and is accepted, one of height 6 would reach 65.
        if (depth - 1 + treeHeight(t->root()) > kMaxObjectDepth) {
            reportAt(ptr, &o,
                     "with template '" + TextQuote::of(path) + "' objects nest deeper than " +
                         std::to_string(kMaxObjectDepth) + " levels",
                     "template");
            return false;
        }
        // The instance itself is counted already.
        if (!budget(ptr, &o, objectCount(t->root()) - 1)) return false;
        // Problems met while copying are reported at the "template" key but do not undo the copy,
        // so overrides still find their targets and only real mistakes are added to the list.
        std::vector<std::string> problems;
        Cloner::copyInto(t->root(), o, problems);
        for (const std::string& p : problems)
            reportAt(ptr, &o, p, "template");
        return true;
    }

    /// Components copied from a template are checked again: overrides may change them.
    void collectChecks(SceneObject& o, const Loc* ptr) {
        // Copied objects have no JSON of their own in this file, so all of them point at the
        // instance's location, while the object path and component name tell them apart.
        for (const auto& c : o.components())
            checks_.push_back({c.get(), {ptr, &o, c->type().name, {}}});
        for (const auto& child : o.children())
            collectChecks(*child, ptr);
    }

    void readOverrides(const json& j, const Loc* ptr, SceneObject& instance) {
        if (!j.is_object()) {
            reportAt(ptr, &instance,
                     std::string("expected an object of paths, got ") + j.type_name(), "overrides");
            return;
        }
        for (const auto& [path, value] : j.items()) {
            const Loc* at = child(ptr, path);
            // An empty path or "." means the instance itself; other paths are looked up below it.
            SceneObject* target =
                path.empty() || path == "." ? &instance : instance.findChild(path);
            if (!target) {
                reportAt(at, &instance,
                         "the template has no object at '" + TextQuote::of(path) + "'",
                         "overrides");
                continue;
            }
            if (!value.is_object()) {
                reportAt(at, target, std::string("expected an object, got ") + value.type_name());
                continue;
            }
            // Shared properties are tried first, then "components". Since "children" is not
            // accepted and component overrides need an existing component, an override changes
            // what the template has and adds nothing.
            for (const auto& [key, v] : value.items()) {
                if (readProperty(key, v, at, *target)) continue;
                if (key == "components") {
                    readComponentOverrides(v, child(at, key), *target);
                    continue;
                }
                reportAt(child(at, key), target,
                         "unknown key '" + TextQuote::of(key) +
                             "' (an override has name, tag, active, position, rotation, scale "
                             "or components)");
            }
        }
    }

    void readComponentOverrides(const json& j, const Loc* ptr, SceneObject& o) {
        if (!j.is_object()) {
            reportAt(ptr, &o,
                     std::string("expected an object of component types, got ") + j.type_name(),
                     "components");
            return;
        }
        for (const auto& [typeName, fields] : j.items()) {
            const Loc* at = child(ptr, typeName);
            const TypeInfo* type = registry_.find(typeName);
            if (!type) {
                reportAt(at, &o, "unknown component type '" + TextQuote::of(typeName) + "'");
                continue;
            }
            // The component must already be on the object: overriding does not create one, and a
            // missing one is reported so that a misplaced override does not vanish silently.
            Component* c = o.getComponent(*type);
            if (!c) {
                reportAt(at, &o,
                         "the object has no component " + TextQuote::of(typeName) + " to override");
                continue;
            }
            readFields(*c, *type, fields, at, o);
        }
    }

    void readComponent(const json& j, const Loc* ptr, SceneObject& o) {
        if (!j.is_object()) {
            reportAt(ptr, &o, std::string("expected a component object, got ") + j.type_name());
            return;
        }
        auto typeIt = j.find("type");
        if (typeIt == j.end()) {
            reportAt(ptr, &o, "a component needs a \"type\"", "type");
            return;
        }
        std::string typeName;
        if (!readString(*typeIt, child(ptr, "type"), &o, "type", typeName)) return;
        const TypeInfo* type = registry_.find(typeName);
        if (!type) {
            reportAt(child(ptr, "type"), &o,
                     "unknown component type '" + TextQuote::of(typeName) + "'", "type");
            return;
        }
        // The registry leaves `create` empty for types that are abstract or have no default
        // constructor. They can be known by name and serve as bases, but there is no way to make
        // one here.
        if (!type->create) {
            reportAt(child(ptr, "type"), &o,
                     "component type '" + TextQuote::of(typeName) + "' cannot be made from content",
                     "type");
            return;
        }
        // The component is attached before its fields are read, so the readers write into its
        // final place and queued references can keep pointing there. It is listed for validation
        // at once; the validators run only if the fields brought no problem.
        Component& c = o.addComponent(type->create(), *type, type->hooks);
        checks_.push_back({&c, {ptr, &o, type->name, {}}});
        readFields(c, *type, j, ptr, o);
    }

    /// Every key but "type" is "enabled" or a configured field of the type or its bases.
    void readFields(Component& c, const TypeInfo& type, const json& j, const Loc* ptr,
                    SceneObject& o) {
        // Needed for overrides, whose value comes here unchecked; readComponent has tested its own
        // value already.
        if (!j.is_object()) {
            reportAt(ptr, &o, std::string("expected an object of fields, got ") + j.type_name());
            return;
        }
        for (const auto& [key, value] : j.items()) {
            if (key == "type") continue;
            // Set anew for each key, as error() and resolveObject() both take the place from here
            // while the field is being read.
            at_ = {child(ptr, key), &o, type.name, key};
            if (key == "enabled") {
                if (!value.is_boolean())
                    error(std::string("expected true or false, got ") + value.type_name());
                else
                    c.setEnabled(value.get<bool>());
                continue;
            }
            const FieldBase* field = type.findField(key);
            if (!field) {
                error("unknown field of " + type.name + " (its fields: " + fieldList(type) + ")");
                continue;
            }
            // A second read would replace storage that pending references still point into.
            if (!readOnce_.emplace(&c, field).second) {
                // This can happen through overrides: the paths "" and "." both mean the instance,
                // so two entries can set the same field of the same component. The first value
                // stays.
                error("the field is set more than once in this file");
                continue;
            }
            field->read(c, value, *this);
        }
    }

    // ---------------------------------------------------------------------- after the tree

    SceneObject* find(const std::string& rawPath) const {
        std::string_view path = rawPath;
        // A leading "./" is dropped, so "./Arm" and "Arm" mean the same, and "./" alone becomes
        // the empty path.
        if (path.substr(0, 2) == "./") path.remove_prefix(2);
        if (kind_ == Kind::Object) {
            if (roots_.empty()) return nullptr;
            if (path.empty() || path == ".") return roots_.front().get();
            return roots_.front()->findChild(path);
        }
        // A scene file's paths start with the name of one of its root objects.
        if (path.empty() || path == ".") return nullptr;
        // For "Door/Handle" the root is looked up as "Door" and "Handle" is searched below it;
        // without a slash the whole path is the root's name. If roots share a name, the first in
        // file order is taken, and the search does not go on to the next when the rest of the path
        // is missing there.
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (const auto& root : roots_)
            if (root->name() == first)
                return slash == std::string_view::npos ? root.get()
                                                       : root->findChild(path.substr(slash + 1));
        return nullptr;
    }

    void resolvePending() {
        // Indexing: a callback may ask for more.
        for (size_t i = 0; i < pending_.size(); ++i) {
            // Puts back the place the request was made from, so that errors in the callback, and
            // requests it queues in turn, name that field.
            at_ = pending_[i].where;
            const std::string& path = pending_[i].path;
            if (SceneObject* o = find(path)) {
                // Moved out before the call, because the callback may queue another request and
                // make `pending_` reallocate, which would pull the running function from under
                // itself. `path` refers into the same vector and must not be used after the call
                // either.
                auto done = std::move(pending_[i].done);
                done(*o);
            } else if (kind_ == Kind::Scene && (path.empty() || path == ".")) {
                error("a scene file has several roots; a path starts with a root object's name");
            } else {
                error("no object at path '" + TextQuote::of(path) + "'");
            }
        }
        // Leaves the queue empty, so the second pass after the validators handles just the
        // references they asked for.
        pending_.clear();
    }

    // For each component the validators of its own type run first, then those of its bases. The
    // location names no field, which is why validators name it through fieldError(). They may also
    // ask for objects, hence the last resolving pass.
    void runValidators() {
        for (const Checked& check : checks_)
            for (const TypeInfo* t = &check.component->type(); t; t = t->base())
                for (const auto& validate : t->validators) {
                    at_ = check.where;
                    validate(*check.component, *this);
                }
        resolvePending();
    }

    World& world_;
    const Registry& registry_;
    std::string file_;
    Kind kind_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    // A deque, because adding at its end leaves existing elements where they are. Locations link
    // to their parents by pointer, and a vector would break those links when it grows.
    std::deque<Loc> locs_;
    std::vector<Pending> pending_;
    std::vector<Checked> checks_;
    // Pairs of component and field already set by this file, kept for the whole build so that
    // repeats are found across separate override entries.
    std::set<std::pair<const Component*, const FieldBase*>> readOnce_;
    std::vector<std::string> errors_;
    // All problems reported, which can exceed the number of stored messages.
    size_t errorCount_ = 0;
    size_t objects_ = 0;
    bool overBudget_ = false;
    // The place error() reports at. It must be set before control passes to a field reader,
    // callback or validator, or their messages would name whatever was handled before.
    Where at_;
};

// Path and read failures return their own message without a Builder, and so without a progress
// call. Messages use the path as the caller gave it, not the resolved one.
SceneLoader::Result buildFile(World& world, const Registry& registry, const std::string& path,
                              Builder::Kind kind, const SceneLoader::Progress& progress) {
    // Lives until the function returns, so the stage takes in the file read and the build,
    // including templates loaded on the way.
    const LoadStages::Scope stage("scene parse");
    SceneLoader::Result result;
    std::string problem;
    const std::filesystem::path file = world.assets().resolve(path, problem);
    if (file.empty()) {
        result.error = path + ": " + problem;
        return result;
    }
    const auto text = BoundedFile::read(file, BoundedFile::Kind::Scene, problem);
    if (!text) {
        result.error = path + ": " + problem;
        return result;
    }
    return Builder(world, registry, path, kind).build(*text, progress);
}

}  // namespace

SceneLoader::SceneLoader(World& world) : SceneLoader(world, world.registry()) {}

SceneLoader::SceneLoader(World& world, const Registry& registry)
    : world_(world), registry_(registry) {}

SceneLoader::Result SceneLoader::buildScene(const std::string& path,
                                            const Progress& progress) const {
    return buildFile(world_, registry_, path, Builder::Kind::Scene, progress);
}

// `label` stands where the file path would be in messages. The text itself needs no file, but
// templates it names are still loaded through the world's assets.
SceneLoader::Result SceneLoader::buildSceneFromText(std::string_view text,
                                                    const std::string& label) const {
    return Builder(world_, registry_, label, Builder::Kind::Scene).build(text, {});
}

SceneLoader::Result SceneLoader::buildObject(const std::string& path) const {
    return buildFile(world_, registry_, path, Builder::Kind::Object, {});
}

SceneLoader::Result SceneLoader::buildObjectFromText(std::string_view text,
                                                     const std::string& label) const {
    return Builder(world_, registry_, label, Builder::Kind::Object).build(text, {});
}

// The world receives the roots only after a complete build, so a failed load adds no objects to
// it. The message goes to the log and, when `error` is not null, to the caller; on success
// `*error` is left untouched.
bool SceneLoader::loadScene(const std::string& path, std::string* error) const {
    Result built = buildScene(path);
    if (!built.ok()) {
        world_.log().error(built.error);
        if (error) *error = built.error;
        return false;
    }
    adopt(std::move(built));
    return true;
}

// Moves the roots out of the result, so it can be adopted once. A failed result holds no roots and
// would add nothing.
void SceneLoader::adopt(Result&& built) const {
    world_.adoptAll(std::move(built.roots));
}

}  // namespace engine
