/*
 * Writes small JSON scenes and templates into a temporary folder, builds them through SceneLoader
 * and compares the objects, or the error text, with what the JSON asks for. Two test components,
 * Door and Binding, are registered under the names the JSON uses; their describe functions tell
 * the loader which keys they take, and their awake functions write to one journal shared by the
 * tests. LoaderWorld sets up world, registry and folder and empties that journal, so it has to be
 * built before a test reads journal lines. Failing loads are checked for what they leave untouched
 * as well as for their messages.
 */
#include "engine/data/SceneLoader.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/data/ContentDir.h"
#include "engine/data/Registry.h"
#include "engine/data/Template.h"
#include "support/Journal.h"
#include "support/LoadError.h"

using namespace engine;

namespace {

Journal journal;

enum class Mood { Calm, Grumpy, Furious };

}  // namespace

// Stands outside the unnamed namespace, because a specialization belongs in a namespace that
// encloses engine, and before describe() below, whose mood and moods fields need it.
template <>
struct engine::EnumNames<Mood> {
    static constexpr const char* typeName = "Mood";
    // The unknown enum case expects the names in this order, "Calm, Grumpy, Furious", so
    // reordering or renaming an entry changes the message and fails that test.
    static constexpr EnumEntry<Mood> entries[] = {
        {Mood::Calm, "Calm"}, {Mood::Grumpy, "Grumpy"}, {Mood::Furious, "Furious"}};
};

namespace {

// A component with one field of every kind content can configure.
class Door : public Component {
public:
    float speed = 1;
    int count = 0;
    std::string label;
    Mood mood = Mood::Calm;
    std::vector<Mood> moods;
    // The JSON gives this and the following references as paths to objects. target takes the
    // object itself, pivot its Transform, partner and watcher the Door on it; for those two a path
    // to an object without a Door is an error. A null in stops keeps its place as a null pointer.
    SceneObject* target = nullptr;
    Transform* pivot = nullptr;
    Door* partner = nullptr;
    WeakRef<Door> watcher;
    std::vector<SceneObject*> stops;
    std::shared_ptr<const Template> prefab;

    void awake() override { journal.add(object().name() + ".awake"); }
    void Open() {}
    // The strings are the keys content may use. Their order is visible too: the unknown field case
    // expects a message that lists "speed, count" side by side.
    static void describe(Description<Door>& d) {
        d.field("speed", &Door::speed)
            .field("count", &Door::count)
            .field("label", &Door::label)
            .field("mood", &Door::mood)
            .field("moods", &Door::moods)
            .field("target", &Door::target)
            .field("pivot", &Door::pivot)
            .field("partner", &Door::partner)
            .field("watcher", &Door::watcher)
            .field("stops", &Door::stops)
            .field("prefab", &Door::prefab)
            .op("Open", &Door::Open);
    }
};

// Names an operation on another object; the name is checked once the tree is complete.
class Binding : public Component {
public:
    SceneObject* target = nullptr;
    std::string operation;
    void awake() override { journal.add(object().name() + ".awake"); }
    // Succeeds at the first component of the target whose type has the operation: with target
    // House, "Open" is found on the Door there, while "Slam" falls through to the error. It reads
    // target as a resolved pointer, so it must run after the references are set.
    void check(ReadContext& ctx) {
        // Without a target there is nothing to look the name up on, so such a Binding passes
        // whatever its operation says.
        if (!target) return;
        for (const auto& c : target->components())
            if (c->type().findOperation(operation)) return;
        // Reports against the key operation and names the target in the text; the context adds the
        // file, the JSON path and the object that owns the Binding.
        ctx.fieldError("operation",
                       "unknown operation '" + operation + "' on '" + target->name() + "'");
    }
    static void describe(Description<Binding>& d) {
        d.field("target", &Binding::target)
            .field("operation", &Binding::operation)
            .validate(&Binding::check);
    }
};

struct LoaderWorld {
    LoaderWorld() {
        world.registry().add<Door>("TestDoor");
        world.registry().add<Binding>("TestBinding");
        journal.clear();
    }
    // Declared before content, whose initializer calls world.assets(): members are built in order
    // of declaration, and swapping these two would use a world not yet constructed. Destruction
    // runs the other way, so content goes first.
    World world;
    ContentDir content{world.assets()};
};

// One scene that sets every field of Door at once. In a scene file a path begins with a root's
// name, and House refers to Garden, which is listed after it, so references can be settled only
// when the later objects exist.
TEST(SceneLoader, BuildsObjectsFieldsAndReferencesOfAScene) {
    LoaderWorld t;
    t.content.write("scenes/house.json", R"({ "objects": [
      { "name": "House", "tag": "Building", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "scale": [2, 2, 2],
        "components": [ { "type": "TestDoor", "speed": 2.5, "count": 3, "label": "front",
                          "mood": "Grumpy", "moods": ["Furious", "Calm"],
                          "target": "House/Door1", "pivot": "Garden", "partner": "House/Door1",
                          "watcher": "House/Door1",
                          "stops": ["House", "Garden", null], "prefab": "prefabs/cat.json",
                          "enabled": false } ],
        "children": [
          { "name": "Door1", "active": false,
            "components": [ { "type": "TestDoor", "target": null } ] } ] },
      { "name": "Garden", "survivesLoad": true,
        "components": [ { "type": "TestBinding", "target": "House", "operation": "Open" } ] }
    ] })");
    t.content.write("prefabs/cat.json", R"({ "name": "Cat" })");

    std::string error;
    ASSERT_TRUE(SceneLoader(t.world).loadScene("scenes/house.json", &error)) << error;
    SceneObject* house = t.world.find("House");
    SceneObject* garden = t.world.find("Garden");
    ASSERT_TRUE(house && garden);
    SceneObject* door1 = house->findChild("Door1");
    ASSERT_NE(door1, nullptr);

    EXPECT_EQ(house->tag(), "Building");
    EXPECT_FALSE(door1->activeSelf());
    EXPECT_TRUE(garden->survivesLoad());
    EXPECT_FALSE(house->survivesLoad());
    EXPECT_NEAR(house->transform().position().y, 2, 1e-5);
    EXPECT_NEAR(house->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(house->transform().localScale().x, 2, 1e-5);

    Door* d = house->getComponent<Door>();
    ASSERT_NE(d, nullptr);
    // A disabled component is still awakened: House.awake is in the journal below although this
    // Door is off. An inactive object, such as Door1, does hold awake() back.
    EXPECT_FALSE(d->enabled());
    EXPECT_FLOAT_EQ(d->speed, 2.5f);
    EXPECT_EQ(d->count, 3);
    EXPECT_EQ(d->label, "front");
    EXPECT_EQ(d->mood, Mood::Grumpy);
    EXPECT_EQ(d->moods, (std::vector<Mood>{Mood::Furious, Mood::Calm}));
    EXPECT_EQ(d->target, door1);
    EXPECT_EQ(d->pivot, &garden->transform());
    EXPECT_EQ(d->partner, door1->getComponent<Door>());
    EXPECT_EQ(d->watcher.get(), door1->getComponent<Door>());
    EXPECT_EQ(d->stops, (std::vector<SceneObject*>{house, garden, nullptr}));
    ASSERT_NE(d->prefab, nullptr);
    EXPECT_EQ(d->prefab->root().name(), "Cat");
    EXPECT_EQ(garden->getComponent<Binding>()->target, house);

    // Awake in document order; the inactive child waits for its activation.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"House.awake", "Garden.awake"}));
    // Activation awakens at once, with no world step between these two lines.
    door1->setActive(true);
    EXPECT_TRUE(journal.has("Door1.awake"));
}

// Inside a template file paths start below the root, so Tip is "Wing/Tip" and not "Gate/Wing/Tip",
// and both "." and the empty string mean the root itself.
TEST(SceneLoader, PathsOfATemplateFileAreRelativeToItsRoot) {
    LoaderWorld t;
    t.content.write("prefabs/gate.json", R"({ "name": "Gate",
      "components": [ { "type": "TestDoor", "target": ".", "partner": "Wing/Tip",
                        "stops": ["", "Wing"] } ],
      "children": [ { "name": "Wing", "children": [
                        { "name": "Tip", "components": [ { "type": "TestDoor" } ] } ] } ] })");
    std::string error;
    auto gate = t.world.assets().load<Template>("prefabs/gate.json", error);
    ASSERT_TRUE(gate) << error;
    const SceneObject& root = gate->root();
    const Door* d = root.getComponent<Door>();
    EXPECT_EQ(d->target, &root);
    EXPECT_EQ(d->partner, root.findChild("Wing/Tip")->getComponent<Door>());
    // The list holds pointers to non-const objects, hence the cast to compare the const root with
    // them.
    EXPECT_EQ(d->stops,
              (std::vector<SceneObject*>{const_cast<SceneObject*>(&root), root.findChild("Wing")}));
    EXPECT_FALSE(root.live());
    EXPECT_TRUE(journal.lines.empty()) << "templates are never awakened";
    EXPECT_EQ(t.world.assets().load<Template>("prefabs/gate.json", error), gate)
        << "loaded once, then shared";
}

// Two copies of one template, Front nearly plain and Back changed, must not affect each other or
// the template. Properties on the entry itself, such as name, tag and position, apply to the
// copy's root; the keys of overrides are paths inside the template, and components there are
// picked by type name.
TEST(SceneLoader, TemplateInstancesCopyTheTreeAndApplyOverrides) {
    LoaderWorld t;
    t.content.write("prefabs/door.json", R"({ "name": "Door", "tag": "Door",
      "components": [ { "type": "TestDoor", "speed": 1, "target": "Hinge" } ],
      "children": [ { "name": "Hinge", "position": [0, 1, 0],
                      "components": [ { "type": "TestDoor", "label": "hinge" } ],
                      "children": [ { "name": "Knob" } ] } ] })");
    t.content.write("scenes/street.json", R"({ "objects": [
      { "template": "prefabs/door.json", "name": "Front", "position": [5, 0, 0] },
      { "template": "prefabs/door.json", "name": "Back", "tag": "BackDoor",
        "overrides": {
          ".":     { "components": { "TestDoor": { "speed": 4, "mood": "Furious" } } },
          "Hinge": { "active": false, "position": [0, 2, 0],
                     "components": { "TestDoor": { "enabled": false, "label": "squeaky",
                                                   "target": "Front/Hinge/Knob" } } } },
        "children": [ { "name": "Mat" } ] }
    ] })");

    std::string error;
    ASSERT_TRUE(SceneLoader(t.world).loadScene("scenes/street.json", &error)) << error;
    SceneObject* front = t.world.find("Front");
    SceneObject* back = t.world.find("Back");
    ASSERT_TRUE(front && back);

    // Each copy's inner reference points to its own Hinge.
    EXPECT_EQ(front->getComponent<Door>()->target, front->findChild("Hinge"));
    // Back's target comes from the template's reference to "Hinge". It has to be led over to
    // Back's own child; a plain pointer copy would leave it on the template's Hinge.
    EXPECT_EQ(back->getComponent<Door>()->target, back->findChild("Hinge"));
    EXPECT_EQ(front->tag(), "Door");
    EXPECT_NEAR(front->transform().position().x, 5, 1e-5);

    // Overrides change the copy only.
    EXPECT_EQ(back->tag(), "BackDoor");
    EXPECT_FLOAT_EQ(back->getComponent<Door>()->speed, 4);
    EXPECT_EQ(back->getComponent<Door>()->mood, Mood::Furious);
    SceneObject* hinge = back->findChild("Hinge");
    EXPECT_FALSE(hinge->activeSelf());
    EXPECT_NEAR(hinge->transform().localPosition().y, 2, 1e-5);
    Door* hingeDoor = hinge->getComponent<Door>();
    EXPECT_FALSE(hingeDoor->enabled());
    EXPECT_EQ(hingeDoor->label, "squeaky");
    // The path is looked up from the scene, so it reaches across into the other copy; below Back's
    // root there is no Front/Hinge/Knob.
    EXPECT_EQ(hingeDoor->target, front->findChild("Hinge/Knob"))
        << "paths in overrides are relative to the file that writes them";
    EXPECT_NE(back->findChild("Mat"), nullptr) << "an instance may add children";
    EXPECT_EQ(front->findChild("Hinge")->getComponent<Door>()->label, "hinge");

    // This is the shared template both doors were copied from, not a second reading of the file,
    // so an override written through to it would show as speed 4 or an inactive Hinge.
    auto door = t.world.assets().load<Template>("prefabs/door.json", error);
    ASSERT_TRUE(door);
    EXPECT_FLOAT_EQ(door->root().getComponent<Door>()->speed, 1);
    EXPECT_TRUE(door->root().findChild("Hinge")->activeSelf());
}

// One faulty content folder and what its error must say. files needs the entry scenes/case.json,
// since the loop reads it with at(), which throws for a missing key.
struct BadCase {
    const char* what;
    std::map<std::string, std::string> files;  // scenes/case.json is the one loaded
    std::vector<std::string> expected;         // fragments of the error text
};

/// `depth` objects, each the only child of the one before; the innermost holds `inner`.
std::string nestedObjects(int depth, const std::string& inner = "") {
    std::string text;
    // Each turn opens an object and its children array, two JSON levels. With depth 2 the text is
    // two open objects N, a last object made of inner, then two closings, so the last one sits at
    // object level 3.
    for (int i = 0; i < depth; ++i)
        text += R"({ "name": "N", "children": [ )";
    // In the case of the template copied too deep, 40 objects around it put the copy's root at
    // level 41, and the 31 levels of prefabs/deep.json then reach 71, past the 64 allowed.
    text += "{ " + inner + " }";
    for (int i = 0; i < depth; ++i)
        text += " ] }";
    return text;
}

// Messages give the file name, then line and column where the text itself is rejected, or the path
// of the offending value inside the document where its content is.
TEST(SceneLoader, EveryProblemIsReportedAndLeavesTheWorldUnchanged) {
    const std::string door = R"({ "name": "Door", "components": [ { "type": "TestDoor" } ] })";
    // 1,048,576 letters, so a message that quoted the text whole would break the size limit of
    // 2000 checked in the loop.
    const std::string longName(1 << 20, 'n');
    // Goes into the child C of the object with the long name. An error is needed there to get the
    // parent's name printed, as part of the path of C.
    const std::string badCount = R"("components": [ { "type": "TestDoor", "count": "x" } ])";
    // In the malformed text the third line has four spaces, "tag", a colon and a space before the
    // brace, which gives 3:12. The override keys "" and "." both mean the template's root, so
    // setting stops through both is a duplicate; an empty key leaves an empty step in the path,
    // /overrides//components. Depth has two limits, 256 JSON levels in parsing and 64 objects in
    // building: nestedObjects(100) makes 203 JSON levels here, passes the first and fails the
    // second.
    const std::vector<BadCase> cases = {
        {"malformed JSON",
         {{"scenes/case.json", "{ \"objects\": [\n  { \"name\": \"House\",\n    \"tag\": }\n] }"}},
         {"scenes/case.json:3:12: malformed JSON", "syntax error"}},
        {"unknown component type",
         {{"scenes/case.json", R"({ "objects": [ { "name": "House", "children": [
             { "name": "Door1", "components": [ { "type": "TestDor" } ] } ] } ] })"}},
         {"scenes/case.json: /objects/0/children/0/components/0/type", "object 'House/Door1'",
          "field 'type'", "unknown component type 'TestDor'"}},
        {"unknown field",
         {{"scenes/case.json", R"({ "objects": [ { "name": "House",
             "components": [ { "type": "TestDoor", "sped": 3 } ] } ] })"}},
         {"scenes/case.json: /objects/0/components/0/sped", "object 'House'", "component TestDoor",
          "field 'sped'", "unknown field", "speed, count"}},
        {"wrong value type",
         {{"scenes/case.json", R"({ "objects": [ { "name": "House",
             "components": [ { "type": "TestDoor", "count": 1.5 } ] } ] })"}},
         {"scenes/case.json: /objects/0/components/0/count", "object 'House'", "field 'count'",
          "expected an integer"}},
        {"wrong type of an object property",
         {{"scenes/case.json",
           R"({ "objects": [ { "name": "House", "position": [1, "up", 0] } ] })"}},
         {"scenes/case.json: /objects/0/position", "object 'House'", "field 'position'",
          "expected an array of 3 numbers"}},
        {"a position far out",
         {{"scenes/case.json",
           R"({ "objects": [ { "name": "House", "children": [
             { "name": "Far", "position": [1e30, 0, 0] } ] } ] })"}},
         {"scenes/case.json: /objects/0/children/0/position", "object 'House/Far'",
          "field 'position'", "must be within ±100000 on each axis, got [1e+30, 0, 0]"}},
        {"dangling reference",
         {{"scenes/case.json", R"({ "objects": [ { "name": "House",
             "components": [ { "type": "TestDoor", "stops": ["House", "House/Attic"] } ] } ] })"}},
         {"scenes/case.json: /objects/0/components/0/stops", "object 'House'", "field 'stops'",
          "no object at path 'House/Attic'"}},
        {"reference to an object without the component",
         {{"scenes/case.json", R"({ "objects": [ { "name": "House",
             "components": [ { "type": "TestDoor", "partner": "Shed" } ] }, { "name": "Shed" } ] })"}},
         {"scenes/case.json: /objects/0/components/0/partner", "object 'House'", "field 'partner'",
          "'Shed' has no TestDoor"}},
        {"weak reference to an object without the component",
         {{"scenes/case.json", R"({ "objects": [ { "name": "House",
             "components": [ { "type": "TestDoor", "watcher": "Shed" } ] }, { "name": "Shed" } ] })"}},
         {"scenes/case.json: /objects/0/components/0/watcher", "object 'House'", "field 'watcher'",
          "'Shed' has no TestDoor"}},
        {"unknown operation name",
         {{"scenes/case.json", R"({ "objects": [
             { "name": "House", "components": [ { "type": "TestDoor" } ] },
             { "name": "Bell", "components": [
                 { "type": "TestBinding", "target": "House", "operation": "Slam" } ] } ] })"}},
         {"scenes/case.json: /objects/1/components/0", "object 'Bell'", "component TestBinding",
          "field 'operation'", "unknown operation 'Slam' on 'House'"}},
        {"unknown enum name",
         {{"scenes/case.json", R"({ "objects": [ { "name": "House",
             "components": [ { "type": "TestDoor", "mood": "Sleepy" } ] } ] })"}},
         {"scenes/case.json: /objects/0/components/0/mood", "object 'House'", "field 'mood'",
          "unknown Mood 'Sleepy'; expected one of: Calm, Grumpy, Furious"}},
        {"missing template file",
         {{"scenes/case.json",
           R"({ "objects": [ { "template": "prefabs/none.json", "name": "X" } ] })"}},
         {"scenes/case.json: /objects/0/template", "object 'X'", "field 'template'",
          "none.json: cannot be opened (No such file or directory)"}},
        {"template cycle",
         {{"scenes/case.json", R"({ "objects": [ { "template": "prefabs/a.json" } ] })"},
          {"prefabs/a.json",
           R"({ "name": "A", "children": [ { "template": "prefabs/b.json" } ] })"},
          {"prefabs/b.json",
           R"({ "name": "B", "children": [ { "template": "prefabs/a.json" } ] })"}},
         {"scenes/case.json: /objects/0/template", "prefabs/b.json: /children/0/template",
          "template cycle: prefabs/a.json -> prefabs/b.json -> prefabs/a.json"}},
        {"a problem inside a template names both files",
         {{"scenes/case.json", R"({ "objects": [ { "template": "prefabs/door.json" } ] })"},
          {"prefabs/door.json", R"({ "name": "Door", "components": [
             { "type": "TestDoor", "speed": "fast" } ] })"}},
         {"scenes/case.json: /objects/0/template",
          "prefabs/door.json: /components/0/speed (object 'Door', component TestDoor, field "
          "'speed'): expected a number, got string"}},
        {"override of an object the template lacks",
         {{"scenes/case.json", R"({ "objects": [ { "template": "prefabs/door.json",
             "overrides": { "Hinge": { "active": false } } } ] })"},
          {"prefabs/door.json", door}},
         {"scenes/case.json: /objects/0/overrides/Hinge", "object 'Door'",
          "the template has no object at 'Hinge'"}},
        {"override of an unknown field",
         {{"scenes/case.json", R"({ "objects": [ { "template": "prefabs/door.json", "name": "D",
             "overrides": { "": { "components": { "TestDoor": { "colour": 1 } } } } } ] })"},
          {"prefabs/door.json", door}},
         {"scenes/case.json: /objects/0/overrides//components/TestDoor/colour", "object 'D'",
          "field 'colour'", "unknown field"}},
        {"a field overridden twice through two paths to one object",
         {{"scenes/case.json", R"({ "objects": [ { "template": "prefabs/door.json",
             "overrides": { "":  { "components": { "TestDoor": { "stops": ["Door"] } } },
                            ".": { "components": { "TestDoor": { "stops": [] } } } } } ] })"},
          {"prefabs/door.json", door}},
         {"scenes/case.json: /objects/0/overrides/", "field 'stops'", "set more than once"}},
        {"survivesLoad below a root",
         {{"scenes/case.json", R"({ "objects": [ { "name": "House",
             "children": [ { "name": "Cat", "survivesLoad": true } ] } ] })"}},
         {"scenes/case.json: /objects/0/children/0/survivesLoad", "object 'House/Cat'",
          "only root objects"}},
        // Hostile files: nothing recurses without bound and no message quotes a value whole.
        {"a value nested too deep for the stack",
         {{"scenes/case.json", R"({ "objects": [ { "name": "X", "position": )" +
                                   std::string(100000, '[') + std::string(100000, ']') + "} ] }"}},
         {"scenes/case.json:1:", "nest deeper than 256 levels"}},
        {"children nested too deep for the stack",
         {{"scenes/case.json", "{ \"objects\": [ " + nestedObjects(12000) + " ] }"}},
         {"scenes/case.json:1:", "nest deeper than 256 levels"}},
        {"children nested deeper than a scene may",
         {{"scenes/case.json", "{ \"objects\": [ " + nestedObjects(100) + " ] }"}},
         {"scenes/case.json: /objects/0" +
              [] {
                  std::string p;
                  // The object at /objects/0 is level 1, so 63 steps down is the object on level
                  // 64, the deepest allowed; the error is reported at its children key.
                  for (int i = 0; i < 63; ++i)
                      p += "/children/0";
                  return p;
              }() +
              "/children",
          "objects nest deeper than 64 levels"}},
        {"a template copied deeper than a scene may",
         {{"scenes/case.json",
           "{ \"objects\": [ " + nestedObjects(40, R"("template": "prefabs/deep.json")") + " ] }"},
          {"prefabs/deep.json", nestedObjects(30)}},
         {"field 'template'", "with template 'prefabs/deep.json' objects nest deeper than 64"}},
        {"template copies past the objects a file may build",
         {{"scenes/case.json", "{ \"objects\": [ " +
                                   [] {
                                       // A copy of this template is 11 objects, T and its ten
                                       // children. 1818 copies make 19998; the next, at index
                                       // 1818, would make 20009 and go over 20000, which is why
                                       // the error names /objects/1818.
                                       std::string list = R"({ "template": "prefabs/ten.json" })";
                                       for (int i = 1; i < 2000; ++i)
                                           list += R"(, { "template": "prefabs/ten.json" })";
                                       return list;
                                   }() +
                                   " ] }"},
          {"prefabs/ten.json", R"({ "name": "T", "children": [ {}, {}, {}, {}, {}, {}, {}, {},
             {}, {} ] })"}},
         {"scenes/case.json: /objects/1818/template",
          "the file builds more than 20000 objects (template copies included)"}},
        {"a long name is quoted cut short",
         {{"scenes/case.json", R"({ "objects": [ { "name": ")" + longName +
                                   R"(", "children": [ { "name": "C", )" + badCount +
                                   " } ] } ] }"}},
         {"object '" + std::string(80, 'n') + "…/C'", "expected a number, got string"}},
        {"a long value is quoted cut short",
         {{"scenes/case.json",
           R"({ "objects": [ { "name": "A", "position": [")" + longName + R"("] } ] })"}},
         {"expected an array of 3 numbers, got [\"" + std::string(78, 'n') + "…"}},
        {"a long key is quoted cut short",
         {{"scenes/case.json", R"({ "objects": [ { "name": "A", ")" + longName + R"(": 1 } ] })"}},
         {"/objects/0/" + std::string(80, 'n') + "…",
          "unknown key '" + std::string(80, 'n') + "…'"}},
    };

    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        LoaderWorld t;
        for (const auto& [path, text] : c.files)
            t.content.write(path, text);
        t.world.createObject("Existing").addComponent<Door>();
        journal.clear();
        const size_t liveBefore = t.world.liveObjects().size();

        // The callback loads from disk and ignores the text it is handed, because that text was
        // written to the folder above. It returns nothing for a load that succeeded, and the
        // message otherwise.
        const std::string error =
            expectLoadError(c.files.at("scenes/case.json"), c.expected,
                            [&](const std::string&) -> std::optional<std::string> {
                                std::string error;
                                if (SceneLoader(t.world).loadScene("scenes/case.json", &error))
                                    return std::nullopt;
                                return error;
                            });
        // Only the first line is looked for in the log. An error without a line break is looked
        // for whole, because find() then gives npos and substr() takes all of it.
        EXPECT_TRUE(t.world.log().contains(error.substr(0, error.find('\n'))));
        EXPECT_LT(error.size(), 2000u) << "messages quote values cut short";
        EXPECT_EQ(t.world.liveObjects().size(), liveBefore);
        EXPECT_EQ(t.world.roots().size(), 1u);
        EXPECT_TRUE(journal.lines.empty()) << "nothing of a failed load is awakened";
    }
}

TEST(SceneLoader, AFolderIsNotAScene) {
    LoaderWorld t;
    std::filesystem::create_directories(t.content.dir / "scenes/case.json");
    const SceneLoader::Result r = SceneLoader(t.world).buildScene("scenes/case.json");
    EXPECT_FALSE(r.ok());
    // rfind() with start 0 can match only at the very beginning, so this tests for a prefix: the
    // path as the caller gave it.
    EXPECT_EQ(r.error.rfind("scenes/case.json: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find("case.json: a directory, not read"), std::string::npos) << r.error;
}

// The three faults lie in two objects and are of two kinds, wrong value types and an unknown key,
// so reading must go on past the first one. The searches don't depend on the order of the
// messages.
TEST(SceneLoader, ReportsSeveralProblemsOfOneFileAtOnce) {
    LoaderWorld t;
    t.content.write("scenes/case.json", R"({ "objects": [
      { "name": "A", "components": [ { "type": "TestDoor", "speed": true, "mood": 3 } ] },
      { "name": "B", "colour": "red" } ] })");
    const SceneLoader::Result r = SceneLoader(t.world).buildScene("scenes/case.json");
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.roots.empty());
    EXPECT_NE(r.error.find("field 'speed'"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("field 'mood'"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("/objects/1/colour"), std::string::npos) << r.error;
}

TEST(SceneLoader, AParsedDocumentBuildsWhatItsTextBuilds) {
    LoaderWorld t;
    t.content.write("prefabs/cat.json", R"({ "name": "Cat", "children": [ { "name": "Tail" } ] })");
    struct Case {
        bool scene;
        bool ok;
        const char* text;
    };
    // The first case targets a child that only the template copy brings in. The second has three
    // faults, a wrong type, a path that leads nowhere and an unknown key, so longer error texts
    // are compared too. The last has overrides without a template to apply them to.
    const Case cases[] = {
        {true, true, R"({ "objects": [ { "name": "A", "template": "prefabs/cat.json",
                   "components": [ { "type": "TestDoor", "target": "A/Tail" } ] },
                 { "name": "B" } ] })"},
        {true, false, R"({ "objects": [ { "name": "A", "components": [ { "type": "TestDoor",
                   "speed": true, "target": "A/Nose" } ] }, { "colour": "red" } ] })"},
        {false, true, R"({ "name": "Gate", "children": [ { "name": "Wing" } ],
                   "components": [ { "type": "TestDoor", "target": "Wing" } ] })"},
        {false, false, R"({ "name": "Gate", "overrides": { "x": {} } })"},
    };
    const SceneLoader loader(t.world);
    for (const Case& c : cases) {
        // Both builds get the same name for their messages, as otherwise the errors compared below
        // could differ by it.
        const auto fromText = c.scene ? loader.buildSceneFromText(c.text, "case.json")
                                      : loader.buildObjectFromText(c.text, "case.json");
        // parse() throws on malformed text, so the failing cases too must be valid JSON and fail
        // by their content.
        const auto doc = nlohmann::json::parse(c.text);
        const auto fromDoc = c.scene ? loader.buildSceneFromJson(doc, "case.json")
                                     : loader.buildObjectFromJson(doc, "case.json");
        EXPECT_EQ(fromDoc.ok(), c.ok) << fromDoc.error;
        EXPECT_EQ(fromDoc.error, fromText.error) << c.text;
        // Must stop the test on a mismatch, since the loop uses one index for both lists.
        ASSERT_EQ(fromDoc.roots.size(), fromText.roots.size()) << c.text;
        for (size_t i = 0; i < fromDoc.roots.size(); ++i) {
            EXPECT_EQ(fromDoc.roots[i]->name(), fromText.roots[i]->name());
            EXPECT_EQ(fromDoc.roots[i]->children().size(), fromText.roots[i]->children().size());
        }
    }
}

}  // namespace
