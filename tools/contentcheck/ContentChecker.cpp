#include "tools/contentcheck/ContentChecker.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "ai/AlertIndicator.h"
#include "app/GameComponents.h"
#include "app/GameStatics.h"
#include "core/Constant.h"
#include "engine/anim/AnimationData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/data/JsonText.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/runtime/FrameSystems.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "player/CameraFollowExample.h"
#include "player/HUD.h"
#include "player/Sprint.h"
#include "tools/bot/BotScript.h"
#include "world/DoorManual.h"
#include "world/Interactable.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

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

/// Each line of a loader's message is one problem.
void addLines(const std::string& text, std::vector<std::string>& out) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
}

/// Content-relative paths of the files in one folder with one of `extensions`, sorted.
std::vector<std::string> filesIn(const fs::path& root, const std::string& folder,
                                 const std::set<std::string>& extensions) {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path dir = root / folder;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file(ec) && extensions.count(it->path().extension().string()))
            out.push_back(fs::relative(it->path(), root, ec).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

/// Every "tag" in a file's text that is not one of the game's tags, with its JSON pointer;
/// read from the text, so a file that does not build is checked too. The game's code finds
/// objects by these names only.
void checkTags(const nlohmann::json& j, const std::string& pointer, const std::string& file,
               std::vector<std::string>& out) {
    static const std::set<std::string> known = [] {
        std::set<std::string> s{"Untagged"};
        for (const std::string* tag : Constant::TAG::ALL)
            s.insert(*tag);
        return s;
    }();
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (key == "tag" && !(value.is_string() && known.count(value.get<std::string>())))
                out.push_back(file + ": " + pointer + "/tag: " + value.dump() +
                              " is not one of the game's tags (Constant::TAG)");
            checkTags(value, pointer + "/" + key, file, out);
        }
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            checkTags(j[i], pointer + "/" + std::to_string(i), file, out);
    }
}

/// `file` parsed as the loader reads it; false when it cannot be read or is not JSON.
bool readJson(const fs::path& file, nlohmann::json& doc) {
    std::string error;
    const auto text = BoundedFile::read(file, BoundedFile::Kind::Scene, error);
    return text && !JsonText::parse(*text, doc);
}

/// A bot script (content/scripts) read as the scripted player reads it.
std::string scriptError(World& world, const std::string& path) {
    std::string error;
    const auto text =
        BoundedFile::read(world.assets().root() / path, BoundedFile::Kind::Script, error);
    if (!text) return path + ": " + error;
    if (!BotScript::parse(*text, error)) return path + ": " + error;
    return {};
}

template <class T>
std::string loadError(World& world, const std::string& path) {
    std::string error;
    if (!world.assets().load<T>(path, error) && error.empty()) error = path + ": cannot be read";
    return error;
}

/// A model's load problem, or the first of its images that cannot be decoded: the game decodes
/// them only when it uploads them, so the check decodes each once.
std::string modelError(World& world, const std::string& path) {
    std::string error;
    const auto model = world.assets().load<Model>(path, error);
    if (!model) return error.empty() ? path + ": cannot be read" : error;
    for (const auto& image : model->images())
        if (image->decode(error).empty()) return error;
    return {};
}

/// The level files the gameplay scene's spawner lists, read from the file as it stands.
std::vector<std::string> listedLevels(const fs::path& contentRoot) {
    std::vector<std::string> out;
    nlohmann::json text;
    if (!readJson(contentRoot / ("scenes/" + Constant::SCENE::GAME_PLAY + ".json"), text) ||
        !text.is_object() || !text.contains("objects") || !text["objects"].is_array())
        return out;
    for (const auto& o : text["objects"]) {
        if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) continue;
        for (const auto& c : o["components"])
            if (c.is_object() && c.value("type", "") == "LevelSpawner" && c.contains("level") &&
                c["level"].is_array())
                for (const auto& level : c["level"])
                    if (level.is_string()) out.push_back(level.get<std::string>());
    }
    return out;
}

}  // namespace

void ContentChecker::inspect(const SceneObject& o, std::vector<std::string>& out, bool hudButton) {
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
                // A renderer that draws a model and names no material uses the model's own.
                if (f->name() == "material")
                    if (const auto* r = dynamic_cast<const MeshRenderer*>(c.get()); r && r->model())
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

std::vector<std::string> ContentChecker::wiring(const SceneLoader& loader,
                                                const fs::path& contentRoot) {
    const std::string scenePath = "scenes/" + Constant::SCENE::GAME_PLAY + ".json";
    auto scene = loader.buildScene(scenePath);
    if (!scene.ok()) return {scene.error};
    std::vector<std::string> out;
    std::set<std::string> components;
    bool hudButton = false;
    const std::function<void(const SceneObject&)> collect = [&](const SceneObject& o) {
        for (const auto& c : o.components())
            components.insert(c->type().name);
        for (const auto& child : o.children())
            collect(*child);
    };
    // Each problem named by its file, then the object path.
    const auto inFile = [&out](const std::string& file, std::vector<std::string>&& found) {
        for (std::string& p : found)
            out.push_back(file + ": " + p);
    };
    for (const auto& root : scene.roots) {
        std::vector<std::string> found;
        inspect(*root, found);
        inFile(scenePath, std::move(found));
        collect(*root);
        if (const auto* hud = root->getComponent<HUD>(); hud && hud->interactionBtn)
            hudButton = true;
    }
    for (const char* needed : {"Assistant", "HUD", "HintManager", "GameManager", "LevelSpawner"})
        if (!components.count(needed))
            out.push_back(scenePath + ": the scene has no " + std::string(needed));
    for (const std::string& level : listedLevels(contentRoot)) {
        auto built = loader.buildObject(level);
        if (!built.ok()) {
            addLines(built.error, out);
            continue;
        }
        std::vector<std::string> found;
        inspect(*built.roots[0], found, hudButton);
        inFile(level, std::move(found));
    }
    return out;
}

ContentChecker::Report ContentChecker::check(const fs::path& contentRoot) {
    Report report;
    std::error_code ec;
    if (!fs::is_directory(contentRoot, ec)) {
        report.problems.push_back(contentRoot.string() + ": not a content folder");
        return report;
    }
    resetGameStatics();
    Engine engine(frameSystems());
    registerGameComponents(engine.registry());
    World world(engine);
    world.assets().setRoot(contentRoot);
    const SceneLoader loader(world);
    auto& out = report.problems;

    bool gameplayBuilt = false;
    std::set<std::string> sceneNames;
    for (const std::string* scene : Constant::SCENE::ALL)
        sceneNames.insert("scenes/" + *scene + ".json");
    for (const std::string& name : sceneNames)
        if (!fs::is_regular_file(contentRoot / name, ec))
            out.push_back(name + ": missing (the game loads this scene)");

    // Object files: each built by the loader, then its tags.
    struct Objects {
        const char* folder;
        bool scene;
    };
    for (const Objects& f :
         {Objects{"scenes", true}, Objects{"levels", false}, Objects{"prefabs", false}}) {
        for (const std::string& path : filesIn(contentRoot, f.folder, {".json"})) {
            ++report.files;
            if (f.scene && !sceneNames.count(path))
                out.push_back(path + ": not a scene the game loads (Constant::SCENE)");
            auto built = f.scene ? loader.buildScene(path) : loader.buildObject(path);
            if (!built.ok())
                addLines(built.error, out);
            else if (path == "scenes/" + Constant::SCENE::GAME_PLAY + ".json")
                gameplayBuilt = true;
            // Read as the loader reads it (bounded, depth-limited); the loader reported problems.
            if (nlohmann::json text; readJson(contentRoot / path, text))
                checkTags(text, "", path, out);
        }
    }
    // Assets, each by the loader the game reads it with.
    struct Assets {
        const char* folder;
        const char* extension;
        std::string (*load)(World&, const std::string&);
    };
    const Assets assets[] = {
        {"anim", ".json", &loadError<AnimationData>},
        {"materials", ".json", &loadError<Material>},
        {"models", ".glb", &modelError},
        {"models", ".gltf", &modelError},
        {"sounds", ".wav", &loadError<AudioClip>},
        {"sprites", ".png", &loadError<Sprite>},
        {"scripts", ".txt", &scriptError},
    };
    for (const Assets& a : assets)
        for (const std::string& path : filesIn(contentRoot, a.folder, {a.extension})) {
            ++report.files;
            if (std::string error = a.load(world, path); !error.empty()) out.push_back(error);
        }
    // The wiring of the gameplay scene with its levels; a scene or level that does not build
    // has been reported above.
    if (gameplayBuilt) {
        for (std::string& p : wiring(loader, contentRoot))
            out.push_back(std::move(p));
    } else {
        // Without the scene, each level that builds on its own is still checked, as the
        // shipped scene places it (its HUD hands the levels its interaction button).
        for (const std::string& level : listedLevels(contentRoot))
            if (auto built = loader.buildObject(level); built.ok()) {
                std::vector<std::string> found;
                inspect(*built.roots[0], found, true);
                for (std::string& p : found)
                    out.push_back(level + ": " + p);
            }
    }
    // A file's problem is also told by each file that uses it: each line once, in order.
    std::set<std::string> seen;
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&seen](const std::string& p) { return !seen.insert(p).second; }),
              out.end());
    return report;
}
