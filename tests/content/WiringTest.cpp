// The shipped gameplay scene and every level it lists leave nothing unset that their components
// need, name only operations their receivers have and only files that exist; each kind of fault,
// put back into a copy of the content, is reported with its object and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/SceneLoader.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"
#include "tools/contentcheck/ContentChecker.h"

using namespace engine;
using nlohmann::json;

namespace {

// Runs the content checker on the shipped scene and levels, which must give no problems, and then
// on copies damaged in one way each. A case names a file, a change to its JSON and a piece of the
// expected message. The change is made through lookup helpers that throw when a name is not found,
// so a case cannot pass over a target that has been renamed. Each case works in its own temporary
// copy, and the source tree is only read.
const std::filesystem::path kContent = std::filesystem::path(TIPTOE_SOURCE_DIR) / "content";

// A copy of the shipped content that a case may damage.
class ContentCopy {
public:
    ContentCopy() {
        std::filesystem::copy(kContent, dir_.path(), std::filesystem::copy_options::recursive);
    }

    // Reads, changes and rewrites one file. The output stream is a temporary that closes at the
    // end of its statement, so the checker later reads a complete file.
    void edit(const std::string& file, const std::function<void(json&)>& change) {
        const auto path = dir_.path() / file;
        json j = json::parse(std::ifstream(path));
        change(j);
        std::ofstream(path) << j.dump(1);
    }

    // Everything wrong with the gameplay scene and the levels it lists.
    std::vector<std::string> problems() {
        // A fresh world with its asset root in the copy is used, so assets are looked up there and
        // not in the shipped folder.
        GameWorld world;
        world.assets().setRoot(dir_.path());
        return ContentChecker::wiring(SceneLoader(world), dir_.path());
    }

private:
    TempDir dir_;
};

// The scene object named by a path of names from the scene's roots.
json& object(json& scene, const std::vector<std::string>& path) {
    // Descends one name at a time: the first is sought among the scene's objects, later ones among
    // the children of the last match. For {"Player", "CamHolder"} that is objects, then Player's
    // children. The result is a reference into the scene, so adding to or erasing from an array
    // that holds it makes it unusable.
    json* list = &scene["objects"];
    json* found = nullptr;
    for (const auto& name : path) {
        if (found) list = &(*found)["children"];
        found = nullptr;
        for (auto& o : *list)
            if (o.value("name", "") == name) found = &o;
        // Throwing makes a wrong path fail the test loudly instead of leaving the content
        // undamaged.
        if (!found) throw std::runtime_error("no object " + name);
    }
    return *found;
}

// Returns the first component of the type as a reference into the array, so copy it before erasing
// or adding entries in that array.
json& component(json& o, const std::string& type) {
    for (auto& c : o["components"])
        if (c.value("type", "") == type) return c;
    throw std::runtime_error("no component " + type);
}

// The first component, depth first from a level's root object, that `match` accepts.
json& firstComponent(json& o, const std::function<bool(const json&)>& match) {
    // Held in a std::function so that the lambda can call itself. An object's own components are
    // tried before its children, and null means nothing matched below this point.
    std::function<json*(json&)> search = [&](json& at) -> json* {
        if (at.contains("components"))
            for (auto& c : at["components"])
                if (match(c)) return &c;
        if (at.contains("children"))
            for (auto& child : at["children"])
                if (json* found = search(child)) return found;
        return nullptr;
    };
    if (json* found = search(o)) return *found;
    throw std::runtime_error("no such component");
}

// One string with a line per problem lets gtest print the whole list on failure; no problems gives
// an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

TEST(Wiring, ShippedSceneAndLevelsLeaveNothingUnset) {
    ContentCopy shipped;
    // Comparing with an empty string rather than counting makes the unexpected problems themselves
    // appear in the failure.
    EXPECT_EQ(joined(shipped.problems()), "");
}

TEST(Wiring, EachFaultPutBackIsNamed) {
    const std::string scene = "scenes/GamePlay.json";
    // One fault to plant: which file to change, how, and what the checker must then say about it.
    struct Case {
        const char* fault;
        std::string file;
        std::function<void(json&)> change;
        std::string expected;  // a part of one problem reported
    };
    const Case cases[] = {
        {"the hiding place names no hiding point", "levels/level1.json",
         [](json& j) {
             // Walks the whole level, because hiding places may sit at any depth, and removes the
             // point from each one found.
             std::function<void(json&)> strip = [&](json& o) {
                 if (o.contains("components"))
                     for (auto& c : o["components"])
                         if (c["type"] == "HidingPlace") c.erase("hidePoint");
                 if (o.contains("children"))
                     for (auto& ch : o["children"])
                         strip(ch);
             };
             strip(j);
         },
         "House/Rooms/Bedroom/Wardrobe: HidingPlace.hidePoint is unset"},
        {"the look control sits on the camera holder", scene,
         [](json& j) {
             json& camera = object(j, {"Player", "CamHolder", "Camera"});
             // Copied by value, because the original is erased before the copy is added to the
             // holder.
             json look = component(camera, "CameraFollowExample");
             auto& cs = camera["components"];
             for (size_t i = 0; i < cs.size(); ++i)
                 if (cs[i]["type"] == "CameraFollowExample") cs.erase(i);
             object(j, {"Player", "CamHolder"})["components"].push_back(look);
             // The HUD's reference is moved along with the component, so that it does not point at
             // a camera that no longer has it.
             component(object(j, {"HUD"}), "HUD")["playerCam"] = "Player/CamHolder";
         },
         "Player/CamHolder: CameraFollowExample turns its parent"},
        {"the patrol has no vision", scene,
         [](json& j) { component(object(j, {"Neighbour"}), "WayPointMovement").erase("alerComp"); },
         "Neighbour: WayPointMovement.alerComp is unset"},
        {"the patrol turns no body", scene,
         [](json& j) { component(object(j, {"Neighbour"}), "WayPointMovement").erase("Obj"); },
         "Neighbour: WayPointMovement.Obj is unset"},
        {"the patrol has no spare waypoint", scene,
         [](json& j) {
             component(object(j, {"Neighbour"}), "WayPointMovement").erase("tempWayPoint");
         },
         "Neighbour: WayPointMovement.tempWayPoint is unset"},
        {"the alert message is an empty object outside the canvas", scene,
         [](json& j) {
             // The nested braces make children an array with one object, Msg, which has no
             // components and no canvas above it.
             j["objects"].push_back({{"name", "Loose"}, {"children", {{{"name", "Msg"}}}}});
             component(object(j, {"HUD", "AlertIndicator"}), "AlertIndicator")["msg"] = "Loose/Msg";
         },
         "HUD/AlertIndicator: AlertIndicator.msg is not a widget on a canvas"},
        {"no level description", scene,
         [](json& j) { component(object(j, {"HUD"}), "HUD").erase("DescText1"); },
         "HUD: HUD.DescText1 is unset"},
        {"no assistant", scene,
         [](json& j) {
             auto& cs = object(j, {"HUD", "Assistant"})["components"];
             for (size_t i = 0; i < cs.size(); ++i)
                 if (cs[i]["type"] == "Assistant") cs.erase(i);
             // The click lists of the help, skip and close buttons are emptied too, so no binding
             // on them is left asking for the component just removed.
             component(object(j, {"HUD", "HUDITems", "HelpButton"}), "Button")["onClick"] =
                 json::array();
             component(object(j, {"HUD", "Assistant", "Panel", "SkipButton"}),
                       "Button")["onClick"] = json::array();
             component(object(j, {"HUD", "Assistant", "Panel", "CloseButton"}),
                       "Button")["onClick"] = json::array();
         },
         "the scene has no Assistant"},
        {"no hint icon", scene,
         [](json& j) { component(object(j, {"HintManager"}), "HintManager").erase("onIcon"); },
         "HintManager: HintManager.onIcon is unset"},
        {"the run button starts shown", scene,
         [](json& j) {
             object(j, {"HUD", "HUDITems", "SprintButton"})["active"] = true;
         },
         "HUD.runBtn starts shown"},
        {"the open button starts shown", scene,
         [](json& j) {
             // The key is erased rather than set to true: an object without it counts as active,
             // which is the fault wanted here.
             object(j, {"HUD", "HUDITems", "DoorOpenButton"}).erase("active");
         },
         "HUD/HUDITems/DoorOpenButton: a door button starts shown"},
        {"a door's blocker cuts his way", "levels/level2.json",
         [](json& j) {
             // Starts at the level's root, as a level file is itself one object, and moves down
             // one named child per round. The break leaves the child loop once blocker points at
             // the next level down.
             json* blocker = &j;
             for (const char* name : {"House", "Doors", "BedroomDoor", "Blocker"})
                 for (auto& ch : (*blocker)["children"])
                     if (ch.value("name", "") == name) {
                         blocker = &ch;
                         break;
                     }
             // Leaving the field out is enough to plant the fault, as a collider without it is
             // reported as blocking navigation.
             component(*blocker, "BoxCollider").erase("navBlocking");
         },
         "Level2/House/Doors/BedroomDoor/Blocker: a door's collider blocks navigation"},
        {"Sprint sits on the player", scene,
         [](json& j) {
             json& button = object(j, {"HUD", "HUDITems", "SprintButton"});
             // Taken as a copy before the erase below, then added to the player.
             json sprint = component(button, "Sprint");
             auto& cs = button["components"];
             for (size_t i = 0; i < cs.size(); ++i)
                 if (cs[i]["type"] == "Sprint") cs.erase(i);
             object(j, {"Player"})["components"].push_back(sprint);
             // The press and release bindings are pointed at the player as well, so they still
             // reach a Sprint and the fault left is where it sits.
             for (auto& c : cs)
                 if (c["type"] == "Button")
                     for (const char* e : {"onDown", "onUp"})
                         c[e][0]["target"] = "Player";
         },
         "Player: Sprint is not on its button"},
        {"a button binds an operation its target lacks", scene,
         [](json& j) {
             // The new target exists but lacks the bound operation, so the report must come from
             // checking operations, not from a missing object.
             component(object(j, {"HUD", "HUDITems", "HideButton"}),
                       "Button")["onClick"][0]["target"] = "Player";
         },
         "HUD/HUDITems/HideButton', component Button): binding to 'Player'"},
        {"a material that does not exist", "levels/level1.json",
         [](json& j) {
             // The first component with a material is enough; the expected text is only the file
             // name, so the case does not depend on which object comes first.
             firstComponent(j, [](const json& c) { return c.contains("material"); })["material"] =
                 "materials/nowhere.json";
         },
         "materials/nowhere.json"},
        {"a box drawn with no material (only a model brings its own)", "levels/level1.json",
         [](json& j) {
             // Requiring a shape as well selects a drawn box, since a component with a model may
             // go without a material of its own.
             firstComponent(j, [](const json& c) {
                 return c.contains("material") && c.contains("shape");
             }).erase("material");
         },
         ": MeshRenderer.material is unset"},
        {"the HUD names no interaction button for the levels' interactables", scene,
         [](json& j) { component(object(j, {"HUD"}), "HUD").erase("interactionBtn"); },
         "Props/GiftSpot: ToolCollectionTutorial.interactionBtn is unset"},
        {"the interaction button starts shown", scene,
         [](json& j) {
             object(j, {"HUD", "HUDITems", "InteractButton"})["active"] = true;
         },
         "HUD.interactionBtn starts shown"},
        {"a test level in the shipped list", scene,
         [](json& j) {
             component(object(j, {"LevelSpawner"}), "LevelSpawner")["level"].push_back(
                 "levels/level_test.json");
         },
         "levels/level_test.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ContentCopy copy;
        copy.edit(c.file, c.change);
        const std::string found = joined(copy.problems());
        // Looks for a piece of text anywhere in the report, so a change may cause further problems
        // without failing the case; the full report is printed if the piece is absent.
        EXPECT_NE(found.find(c.expected), std::string::npos) << found;
    }
}

}  // namespace
