// The shipped gameplay scene and every level it lists leave nothing unset that their components
// need, name only operations their receivers have and only files that exist; each kind of fault,
// put back into a copy of the content, is reported with its object and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "ai/AlertIndicator.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "player/CameraFollowExample.h"
#include "player/HUD.h"
#include "player/Sprint.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"
#include "world/DoorManual.h"
#include "world/Interactable.h"

using namespace engine;
using nlohmann::json;

namespace {

const std::filesystem::path kContent = std::filesystem::path(TIPTOE_SOURCE_DIR) / "content";

// Component.field references that may stay unset: optional by design, filled in at run time, or
// naming a part of the game the scene does not have yet.
const std::set<std::string> kOptional = {
    "Animator.eventReceiver",     // its own object unless named
    "Button.targetGraphic",       // tinting is optional
    "Image.sprite",               // plain coloured panels and buttons
    "MeshRenderer.model",         // built-in shapes draw without a model
    "Joystick.handle",            // the knob is drawn by the control itself
    "AudioSource.clip",           // one-shot sources are given their clip to play
    "PlayerCheck.hidePos",        // the hiding place entered hands its point over
    "HUD.WaitingBG",              // no waiting background: play starts under the assistant's panel
    "HUD.HideTutorial",           // the hide tutorial's prompt: no shipped level has its zone yet
    "DoorManual.doorPivot2",      // single-leaf doors
    "ToolPlacer.targetParticle",  // nothing comes after the prank is set up
    "ToolPlacerTutorial.targetParticle",
    "LevelEnd.objectToHide",                         // nothing to hide when he walks in
    "RedirectToMe.enemyPositionAndRotationOnStart",  // read only with changeEnemyPosition
    "RedirectToMe.target",                           // nothing to show after his arrival
    "RedirectToMe.ObjectToHide",                     // nothing to hide after his arrival
    "RedirectToMe.endCinematicCamera",               // a call that ends nothing shows nothing
    "EnableObjectOnNeighbor.DisableObject",          // nothing more goes when his hand arrives
    "LookToTarget.target",             // an end camera is handed the neighbour as it is switched on
    "EnableObjectAnimator.Book",       // no shipped level has the speaking book yet
    "EnableObjectAnimator.AudioClip",  // a book may say nothing
    // The copy on his body knows only his face and its skins; the scene's neighbour names every
    // prop (ShippedPrankReactionsTest checks each is set).
    "NeighborAnimationEvents.*",
};

bool optional(const std::string& type, const std::string& field) {
    return kOptional.count(type + "." + field) > 0 || kOptional.count(type + ".*") > 0;
}

const SceneObject* parentCanvas(const SceneObject* o) {
    for (; o; o = o->parent())
        if (o->getComponent<Canvas>()) return o;
    return nullptr;
}

// Problems of one built tree, each naming the object, component and field. `hudButton`: the
// tree is a level template and the scene's HUD names its interaction button.
void inspect(const SceneObject& o, std::vector<std::string>& out, bool hudButton = false) {
    for (const auto& c : o.components()) {
        for (const TypeInfo* t = &c->type(); t; t = t->base())
            for (const auto& f : t->fields) {
                if (f->reference(*c) != FieldBase::Reference::Unset ||
                    optional(c->type().name, f->name()))
                    continue;
                // A level cannot name the gameplay scene's objects: its interactables leave
                // the button empty and take the HUD's when they start. Only that case passes.
                if (hudButton && f->name() == "interactionBtn" &&
                    dynamic_cast<Interactable*>(c.get()))
                    continue;
                out.push_back(o.path() + ": " + c->type().name + "." + f->name() + " is unset");
            }
    }
    if (const auto* look = o.getComponent<CameraFollowExample>(); look && !o.getComponent<Camera>())
        out.push_back(o.path() +
                      ": CameraFollowExample turns its parent, so it belongs on the camera");
    if (const auto* alert = o.getComponent<AlertIndicator>();
        alert && alert->msg &&
        (!alert->msg->getComponent<RectTransform>() || !parentCanvas(alert->msg)))
        out.push_back(o.path() + ": AlertIndicator.msg is not a widget on a canvas");
    if (o.getComponent<Sprint>() && !o.getComponent<Button>())
        out.push_back(o.path() + ": Sprint is not on its button");
    if (const auto* hud = o.getComponent<HUD>(); hud && hud->runBtn && hud->runBtn->activeSelf())
        out.push_back(o.path() + ": HUD.runBtn starts shown, so level 1 shows it");
    if (const auto* hud = o.getComponent<HUD>())
        for (const SceneObject* b : {hud->doorOpenBtn, hud->doorCloseBtn, hud->keyUnlockBtn})
            if (b && b->activeSelf())
                out.push_back(b->path() + ": a door button starts shown, away from any door");
    // The neighbour walks through shut doors: nothing of a door may cut his walkable area.
    if (const auto* door = o.getComponent<DoorManual>()) {
        const Collider* leaf =
            door->doorPivot ? door->doorPivot->getComponentInChildren<Collider>(true) : nullptr;
        for (const Collider* c : {static_cast<const Collider*>(door->doorCollider), leaf})
            if (c && c->navBlocking && !c->isTrigger)
                out.push_back(c->object().path() + ": a door's collider blocks navigation");
    }
    if (const auto* hud = o.getComponent<HUD>();
        hud && hud->interactionBtn && hud->interactionBtn->activeSelf())
        out.push_back(o.path() + ": HUD.interactionBtn starts shown, outside every volume");
    for (const auto& child : o.children())
        inspect(*child, out, hudButton);
}

// A copy of the shipped content that a case may damage.
class ContentCopy {
public:
    ContentCopy() {
        std::filesystem::copy(kContent, dir_.path(), std::filesystem::copy_options::recursive);
    }

    void edit(const std::string& file, const std::function<void(json&)>& change) {
        const auto path = dir_.path() / file;
        json j = json::parse(std::ifstream(path));
        change(j);
        std::ofstream(path) << j.dump(1);
    }

    // Everything wrong with the gameplay scene and the levels it lists.
    std::vector<std::string> problems() {
        GameWorld world;
        world.assets().setRoot(dir_.path());
        const SceneLoader loader(world);
        std::vector<std::string> out;
        auto scene = loader.buildScene("scenes/GamePlay.json");
        if (!scene.ok()) return {scene.error};
        std::set<std::string> components;
        bool hudButton = false;
        for (const auto& root : scene.roots) {
            inspect(*root, out);
            collect(*root, components);
            if (const auto* hud = root->getComponent<HUD>(); hud && hud->interactionBtn)
                hudButton = true;
        }
        for (const char* needed :
             {"Assistant", "HUD", "HintManager", "GameManager", "LevelSpawner"})
            if (!components.count(needed)) out.push_back(std::string("the scene has no ") + needed);
        const json text = json::parse(std::ifstream(dir_.path() / "scenes/GamePlay.json"));
        for (const auto& o : text["objects"])
            for (const auto& c : o.value("components", json::array()))
                if (c.value("type", "") == "LevelSpawner")
                    for (const auto& level : c["level"]) {
                        auto built = loader.buildObject(level.get<std::string>());
                        if (!built.ok())
                            out.push_back(built.error);
                        else
                            inspect(*built.roots[0], out, hudButton);
                    }
        return out;
    }

private:
    static void collect(const SceneObject& o, std::set<std::string>& names) {
        for (const auto& c : o.components())
            names.insert(c->type().name);
        for (const auto& child : o.children())
            collect(*child, names);
    }
    TempDir dir_;
};

// The scene object named by a path of names from the scene's roots.
json& object(json& scene, const std::vector<std::string>& path) {
    json* list = &scene["objects"];
    json* found = nullptr;
    for (const auto& name : path) {
        if (found) list = &(*found)["children"];
        found = nullptr;
        for (auto& o : *list)
            if (o.value("name", "") == name) found = &o;
        if (!found) throw std::runtime_error("no object " + name);
    }
    return *found;
}

json& component(json& o, const std::string& type) {
    for (auto& c : o["components"])
        if (c.value("type", "") == type) return c;
    throw std::runtime_error("no component " + type);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

TEST(Wiring, ShippedSceneAndLevelsLeaveNothingUnset) {
    ContentCopy shipped;
    EXPECT_EQ(joined(shipped.problems()), "");
}

TEST(Wiring, EachFaultPutBackIsNamed) {
    const std::string scene = "scenes/GamePlay.json";
    struct Case {
        const char* fault;
        std::string file;
        std::function<void(json&)> change;
        std::string expected;  // a part of one problem reported
    };
    const Case cases[] = {
        {"the hiding place names no hiding point", "levels/level1.json",
         [](json& j) {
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
             json look = component(camera, "CameraFollowExample");
             auto& cs = camera["components"];
             for (size_t i = 0; i < cs.size(); ++i)
                 if (cs[i]["type"] == "CameraFollowExample") cs.erase(i);
             object(j, {"Player", "CamHolder"})["components"].push_back(look);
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
             object(j, {"HUD", "HUDITems", "DoorOpenButton"}).erase("active");
         },
         "HUD/HUDITems/DoorOpenButton: a door button starts shown"},
        {"a door's blocker cuts his way", "levels/level2.json",
         [](json& j) {
             json* blocker = &j;
             for (const char* name : {"House", "Doors", "BedroomDoor", "Blocker"})
                 for (auto& ch : (*blocker)["children"])
                     if (ch.value("name", "") == name) {
                         blocker = &ch;
                         break;
                     }
             component(*blocker, "BoxCollider").erase("navBlocking");
         },
         "Level2/House/Doors/BedroomDoor/Blocker: a door's collider blocks navigation"},
        {"Sprint sits on the player", scene,
         [](json& j) {
             json& button = object(j, {"HUD", "HUDITems", "SprintButton"});
             json sprint = component(button, "Sprint");
             auto& cs = button["components"];
             for (size_t i = 0; i < cs.size(); ++i)
                 if (cs[i]["type"] == "Sprint") cs.erase(i);
             object(j, {"Player"})["components"].push_back(sprint);
             for (auto& c : cs)
                 if (c["type"] == "Button")
                     for (const char* e : {"onDown", "onUp"})
                         c[e][0]["target"] = "Player";
         },
         "Player: Sprint is not on its button"},
        {"a button binds an operation its target lacks", scene,
         [](json& j) {
             component(object(j, {"HUD", "HUDITems", "HideButton"}),
                       "Button")["onClick"][0]["target"] = "Player";
         },
         "HUD/HUDITems/HideButton', component Button): binding to 'Player'"},
        {"a material that does not exist", "levels/level1.json",
         [](json& j) {
             std::function<bool(json&)> first = [&](json& o) {
                 if (o.contains("components"))
                     for (auto& c : o["components"])
                         if (c.contains("material")) {
                             c["material"] = "materials/nowhere.json";
                             return true;
                         }
                 if (o.contains("children"))
                     for (auto& ch : o["children"])
                         if (first(ch)) return true;
                 return false;
             };
             first(j);
         },
         "materials/nowhere.json"},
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
        EXPECT_NE(found.find(c.expected), std::string::npos) << found;
    }
}

}  // namespace
