/*
 * Copies object trees in two passes. The first builds the objects and components and records in a
 * TreeMap which copy stands for which original; the second copies the fields, sending each
 * reference through that map. Instantiating runs both passes on a detached tree, sets the pose,
 * and only then hands the tree to the world.
 */
#include "engine/data/Cloner.h"

#include <unordered_map>
#include <utility>

#include "engine/core/World.h"
#include "engine/data/ReadContext.h"

namespace engine {

namespace {

class TreeMap final : public CopyContext {
public:
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    // Keeps creation order, which the unordered maps lose, so fields are copied in the order the
    // components were made.
    std::vector<std::pair<const Component*, Component*>> pairs;

    // An object that is not in the map lies outside the copied tree, so the reference keeps its
    // target.
    SceneObject* map(SceneObject* original) const override {
        auto it = objects.find(original);
        return it == objects.end() ? original : it->second;
    }
    // `original` must not be null, because a failed lookup reads its object. The field copiers
    // test for null before calling.
    Component* map(Component* original) const override {
        auto it = components.find(original);
        if (it != components.end()) return it->second;
        // Inside the copied tree but left out of the copy: nothing to point at.
        return objects.count(&original->object()) ? nullptr : original;
    }
};

void copyStructure(const SceneObject& from, SceneObject& to, TreeMap& map,
                   std::vector<std::string>& problems) {
    map.objects.emplace(&from, &to);
    to.setName(from.name());
    to.setTag(from.tag());
    to.setActive(from.activeSelf());
    const Transform& t = from.transform();
    to.transform().setLocal(t.localPosition(), t.localRotation(), t.localScale());
    for (const auto& c : from.components()) {
        // Skipped without a problem entry. The object is already in the map, so references to this
        // component become null in the copy.
        if (c->destroyed()) continue;
        const TypeInfo& type = c->type();
        if (!type.create) {
            problems.push_back("cannot copy a component of type " + type.name + " on '" +
                               from.path() + "': the type has no factory (register it)");
            continue;
        }
        std::unique_ptr<Component> made = type.create();
        made->setEnabled(c->enabled());
        Component& copy = to.addComponent(std::move(made), type, type.hooks);
        map.components.emplace(c.get(), &copy);
        map.pairs.emplace_back(c.get(), &copy);
    }
    for (const auto& child : from.children())
        copyStructure(*child, to.createChild(child->name()), map, problems);
}

}  // namespace

void Cloner::copyInto(const SceneObject& original, SceneObject& target,
                      std::vector<std::string>& problems) {
    TreeMap map;
    copyStructure(original, target, map, problems);
    // Fields after the whole structure exists: references may point anywhere in the tree.
    for (const auto& [src, dst] : map.pairs)
        for (const TypeInfo* t = &src->type(); t; t = t->base())
            for (const auto& field : t->fields)
                field->copy(*src, *dst, map);
}

SceneObject& Cloner::instantiate(World& world, const SceneObject& original, SceneObject* parent,
                                 std::optional<Vec3> position, std::optional<Quat> rotation) {
    std::unique_ptr<SceneObject> copy = world.createDetached(original.name());
    std::vector<std::string> problems;
    copyInto(original, *copy, problems);
    // Problems do not stop the copy: the tree is still adopted, without the components they name.
    for (const std::string& p : problems)
        world.log().error("instantiate: " + p);
    if (position || rotation) {
        // World values, made local to the new parent before adoption so awake sees them.
        Transform& t = copy->transform();
        Vec3 p = position.value_or(t.localPosition());
        Quat q = rotation.value_or(t.localRotation());
        // Only a value the caller gave is converted; one taken from the original is local already.
        // With an unrotated, unscaled parent at (10, 0, 0), a position of (12, 0, 0) becomes (2,
        // 0, 0). Without a parent, world and local values are the same.
        if (parent) {
            const Transform& pt = parent->transform();
            if (position) p = pt.inverseTransformPoint(p);
            if (rotation) q = glm::inverse(pt.rotation()) * q;
        }
        t.setLocal(p, q, t.localScale());
    }
    return world.adopt(std::move(copy), parent);
}

}  // namespace engine
