// How well the neighbour's face reads at night in each room of the shipped levels: the level is
// built as the game builds it, he stands in the room facing a camera at eye height 5 m away
// (along the room's longest line through its middle), and one offscreen frame is rendered. It
// prints the mean luma (0..255, Rec. 709 weights of the stored sRGB values) of his face and of
// the rest of the picture around him, and can save each picture.
//
//   bench_room_light_meter [--level N] [--out DIR] [--size WxH] [--content DIR]
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "core/Constant.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/FrameSystems.h"
#include "engine/ui/Canvas.h"
#include "frontend/GameSession.h"
#include "frontend/render/OffscreenRenderer.h"
#include "frontend/render/PngWriter.h"
#include "frontend/render/ShaderLibrary.h"
#include "frontend/render/StaticBatches.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kDistance = 5.0f;
constexpr float kEye = 1.6f;
// Half the height of his face, metres: the box measured is this far each way from the head's
// middle.
constexpr float kFaceHalf = 0.1f;

struct Spot {
    std::string room;
    Vec3 neighbour;  // floor point
    Vec3 camera;     // floor point
};

struct Figures {
    double face = 0, background = 0;
};

double luma(const uint8_t* p) {
    return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
}

/// Each room's spot pair along its longest line (a diagonal when it is long enough), and one
/// in the front garden, beside the path to the door.
std::vector<Spot> spots(engine::World& world) {
    std::vector<Spot> out;
    engine::SceneObject* shell = nullptr;
    engine::SceneObject* rooms = nullptr;
    for (engine::SceneObject* root : world.roots())
        if (root->findChild("House/Shell")) {
            shell = root->findChild("House/Shell");
            rooms = root->findChild("House/Rooms");
        }
    if (!shell || !rooms) return out;
    float south = 1e9f;
    for (const auto& room : rooms->children()) {
        const engine::SceneObject* floor = shell->findChild(room->name() + "Floor");
        const auto* slab = floor ? floor->getComponent<engine::BoxCollider>() : nullptr;
        if (!slab) continue;
        const Vec3 c = floor->transform().position();
        const Vec3 s = slab->size * floor->transform().localScale();
        south = std::min(south, c.z - s.z / 2);
        // The longest line through the middle, shortened by half a metre at each end.
        Vec2 half(s.x / 2 - 0.5f, s.z / 2 - 0.5f);
        Vec2 dir = glm::normalize(half);
        if (glm::length(half) * 2 < kDistance) continue;
        if (half.x * 2 >= kDistance * 1.2f && half.y < half.x / 3) dir = {1, 0};
        if (half.y * 2 >= kDistance * 1.2f && half.x < half.y / 3) dir = {0, 1};
        const Vec3 step(dir.x * kDistance / 2, 0, dir.y * kDistance / 2);
        out.push_back({room->name(), Vec3(c.x, 0, c.z) - step, Vec3(c.x, 0, c.z) + step});
    }
    out.push_back({"FrontGarden", Vec3(-4.5f, 0, south - 2.5f), Vec3(0.5f, 0, south - 2.5f)});
    return out;
}

/// Yaw and pitch (degrees) that turn +z toward `d`.
Vec3 facing(const Vec3& d) {
    const float yaw = std::atan2(d.x, d.z) * 57.29578f;
    const float pitch = -std::atan2(d.y, std::hypot(d.x, d.z)) * 57.29578f;
    return {pitch, yaw, 0};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> levels = {1, 2};
    std::string outDir;
    std::filesystem::path content = TIPTOE_CONTENT_DIR;
    int width = 960, height = 540;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--level")
            levels = {std::atoi(argv[i + 1])};
        else if (a == "--content")
            content = argv[i + 1];
        else if (a == "--out")
            outDir = argv[i + 1];
        else if (a == "--size" && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2)
            continue;
        else {
            std::cerr << "usage: bench_room_light_meter [--level N] [--out DIR] [--size WxH] "
                         "[--content DIR]\n";
            return 2;
        }
    }
    if (!outDir.empty()) std::filesystem::create_directories(outDir);
    const auto shaders = ShaderLibrary::defaultFolder(std::filesystem::path(argv[0]).parent_path());
    std::printf("%-6s %-12s %10s %12s %8s\n", "level", "room", "face luma", "around luma", "ratio");
    for (const int level : levels) {
        engine::Engine engine(engine::frameSystems());
        engine.assets().setRoot(content);
        registerGameComponents(engine.registry());
        Options options;
        options.headless = true;
        options.level = level;
        options.quiet = true;
        options.width = width;
        options.height = height;
        GameSession::resetStatics(options);
        GameSession session(engine, options);
        std::string error;
        OffscreenRenderer offscreen;
        if (!session.start(error) || !offscreen.create(width, height, error) ||
            !offscreen.attach(session.world(), shaders, error)) {
            std::cerr << "level " << level << ": " << error << "\n";
            return 1;
        }
        engine::World& world = session.world();
        world.step();
        // Only the house, him and the meter's camera: no interface, no player, nothing moving.
        for (engine::Canvas* c : world.findObjectsOfType<engine::Canvas>())
            c->object().setActive(false);
        engine::Camera* playerCamera = engine::Camera::main(world);
        const engine::Color night =
            playerCamera ? playerCamera->clearColor() : engine::Color{0, 0, 0, 1};
        for (engine::Camera* c : world.findObjectsOfType<engine::Camera>())
            c->object().setActive(false);
        if (engine::SceneObject* player = world.find(Constant::TAG::PLAYER))
            player->setActive(false);
        engine::SceneObject* neighbour = world.find("Neighbour");
        engine::SceneObject* head =
            neighbour ? neighbour->findChild("NeighbourBody/Hips/Body/Head") : nullptr;
        if (!head) {
            std::cerr << "level " << level << ": no neighbour's head\n";
            return 1;
        }
        for (const auto& c : neighbour->components())
            c->setEnabled(false);
        world.time().setTimeScale(0);
        engine::SceneObject& eye = world.createObject("LightMeterCamera");
        eye.setTag(Constant::TAG::MAIN_CAMERA);
        auto& camera = eye.addComponent<engine::Camera>();
        camera.setFieldOfView(65);
        camera.setClipPlanes(0.05f, 100);
        camera.setClearColor(night);

        for (const Spot& s : spots(world)) {
            neighbour->transform().setPosition(s.neighbour);
            neighbour->transform().setEulerAngles(facing(s.camera - s.neighbour));
            world.step();  // his body's pose follows the root
            const Vec3 face = head->transform().position();
            const Vec3 from = s.camera + Vec3(0, kEye, 0);
            eye.transform().setPosition(from);
            eye.transform().setEulerAngles(facing(face - from));
            for (int i = 0; i < 2 * static_cast<int>(StaticBatches::kSettleFrames); ++i)
                world.step();
            std::vector<uint8_t> rgb;
            offscreen.readRgb(rgb);
            const Vec2 screen(width, height);
            const Vec3 c = camera.worldToScreenPoint(face, screen);
            const float r =
                std::abs(camera.worldToScreenPoint(face + Vec3(0, kFaceHalf, 0), screen).y - c.y);
            const Vec3 feet = camera.worldToScreenPoint(s.neighbour, screen);
            // Screen y grows upward here; the picture's rows run top first.
            Figures f;
            long faceN = 0, backN = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const float sy = static_cast<float>(height - 1 - y);
                    const double l = luma(&rgb[(static_cast<size_t>(y) * width + x) * 3]);
                    const float dx = std::abs(x - c.x);
                    if (dx <= r && std::abs(sy - c.y) <= r) {
                        f.face += l;
                        ++faceN;
                    } else if (dx > 4 * r || sy > c.y + 2 * r || sy < feet.y - r) {
                        // Off his body: the room around and behind him.
                        f.background += l;
                        ++backN;
                    }
                }
            f.face /= std::max(faceN, 1L);
            f.background /= std::max(backN, 1L);
            std::printf("%-6d %-12s %10.1f %12.1f %8.2f\n", level, s.room.c_str(), f.face,
                        f.background, f.face / std::max(f.background, 0.5));
            if (!outDir.empty()) {
                const std::string file =
                    outDir + "/level" + std::to_string(level) + "-" + s.room + ".png";
                if (!PngWriter::write(file, width, height, rgb, error)) std::cerr << error << "\n";
            }
        }
    }
    return 0;
}
