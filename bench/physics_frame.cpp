// A typical level's physics and navigation frame, through the components: a 20 x 20 m house of
// 40 wall and furniture boxes on a floor, 30 trigger volumes, one navigation agent walking a
// patrol route, one character mover walking and sliding round the rooms, and a vision scan of
// 9 rays every 0.2 s. Prints ms per frame over 600 frames after 60 warm-up frames (1/60 s, one
// fixed step of 0.02 s in most frames), the first frame (which bakes the walkable area) and the
// allocations made per measured frame. Run without arguments.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/BenchFigures.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/FrameSystems.h"

namespace {
std::atomic<uint64_t> gAllocations{0};
}  // namespace

// Not inlined: a call site that saw malloc and free paired with new and delete would warn.
[[gnu::noinline]] void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// s = 1664525 s + 1013904223 mod 2^32, u = s / 2^32.
struct Lcg {
    uint32_t s;
    float u() {
        s = 1664525u * s + 1013904223u;
        return float(s / 4294967296.0);
    }
};

int gTriggerEvents = 0;

class TriggerCounter : public Component {
public:
    void onTriggerEnter(Collider&) override { ++gTriggerEvents; }
    void onTriggerExit(Collider&) override { ++gTriggerEvents; }
};

// Walks the route, on to the next point as soon as it arrives.
class Patrol : public Component {
public:
    std::vector<Vec3> route;
    size_t next = 0;
    int legs = 0;
    void start() override { agent_ = getComponent<NavAgent>(); }
    void update() override {
        if (agent_->hasPath() && !agent_->arrived()) return;
        agent_->setDestination(route[next]);
        next = (next + 1) % route.size();
        ++legs;
    }

private:
    NavAgent* agent_ = nullptr;
};

// Walks a slowly turning heading with gravity, sliding along whatever it meets.
class Walker : public Component {
public:
    void start() override { mover_ = getComponent<CharacterMover>(); }
    void update() override {
        const float dt = world().time().deltaTime();
        heading_ += 0.8f * dt;
        const Vec3 dir(std::cos(heading_), 0, std::sin(heading_));
        mover_->move(dir * 3.0f * dt + Vec3(0, -2.0f * dt, 0));
    }

private:
    CharacterMover* mover_ = nullptr;
    float heading_ = 0.3f;
};

// Every 0.2 s, a fan of rays from the eyes toward the player.
class VisionScan : public Component {
public:
    SceneObject* target = nullptr;
    int hits = 0;
    int rays = 0;
    void update() override {
        timer_ += world().time().deltaTime();
        if (timer_ < 0.2f) return;
        timer_ -= 0.2f;
        PhysicsSystem& physics = world().system<PhysicsSystem>();
        const Vec3 eye = transform().position();
        const Vec3 aim = target->transform().position() + Vec3(0, 1.6f, 0) - eye;
        for (int i = -4; i <= 4; ++i) {
            const Vec3 d = glm::angleAxis(glm::radians(5.0f * i), kUp) * aim;
            RaycastHit hit;
            ++rays;
            if (physics.raycast(eye, d, 15, hit)) ++hits;
        }
    }

private:
    float timer_ = 0;
};

void box(World& w, Vec3 lo, Vec3 hi, bool trigger = false) {
    SceneObject& o = w.createObject(trigger ? "Volume" : "Box");
    o.transform().setPosition((lo + hi) * 0.5f);
    auto& c = o.addComponent<BoxCollider>();
    c.setSize(hi - lo);
    if (trigger) {
        c.setTrigger(true);
        o.addComponent<TriggerCounter>();
    }
}

struct House {
    World world{frameSystems()};
    int boxes = 0;
    int triggers = 0;
    NavAgent* agent = nullptr;
    Patrol* patrol = nullptr;
    VisionScan* scan = nullptr;
    CharacterMover* player = nullptr;

    House() {
        World& w = world;
        box(w, Vec3(-10, -0.2f, -10), Vec3(10, 0, 10));  // floor
        const float h = 2.5f, t = 0.1f;
        // Outer walls.
        box(w, Vec3(-10, 0, -10), Vec3(10, h, -10 + 2 * t));
        box(w, Vec3(-10, 0, 10 - 2 * t), Vec3(10, h, 10));
        box(w, Vec3(-10, 0, -10), Vec3(-10 + 2 * t, h, 10));
        box(w, Vec3(10 - 2 * t, 0, -10), Vec3(10, h, 10));
        // Inner walls on x = 0 and z = 0, a 1.2 m door in each half: four rooms.
        for (int s : {-1, 1}) {
            const float a = s < 0 ? -10.0f : 0.0f, b = a + 10;
            const float d0 = a + 4.4f, d1 = a + 5.6f;
            box(w, Vec3(-t, 0, a), Vec3(t, h, d0));
            box(w, Vec3(-t, 0, d1), Vec3(t, h, b));
            box(w, Vec3(a, 0, -t), Vec3(d0, h, t));
            box(w, Vec3(d1, 0, -t), Vec3(b, h, t));
        }
        boxes = 12;
        // Furniture, 7 pieces per room, kept clear of the doors and the room's centre.
        Lcg rng{2};
        const Vec2 centres[4] = {{-5, -5}, {5, -5}, {-5, 5}, {5, 5}};
        for (int i = 0; boxes < 40; ++i) {
            const Vec2 c = centres[i % 4];
            const float sx = 0.5f + 1.0f * rng.u(), sz = 0.5f + 1.0f * rng.u();
            const float ox = (2 * rng.u() - 1) * (4.2f - sx / 2);
            const float oz = (2 * rng.u() - 1) * (4.2f - sz / 2);
            if (std::abs(ox) < 1.5f && std::abs(oz) < 1.5f) continue;
            const Vec3 lo(c.x + ox - sx / 2, 0, c.y + oz - sz / 2);
            box(w, lo, lo + Vec3(sx, 0.5f + rng.u(), sz));
            ++boxes;
        }
        // Trigger volumes: waypoints, interactables, doors and room volumes.
        Lcg trng{5};
        while (triggers < 30) {
            const Vec3 at(-9 + 18 * trng.u(), 0, -9 + 18 * trng.u());
            const float s = 0.5f + 1.5f * trng.u();
            box(w, at - Vec3(s / 2, 0, s / 2), at + Vec3(s / 2, 2, s / 2), true);
            ++triggers;
        }

        // The neighbour: an agent with a solid body, a hearing sphere and eyes.
        SceneObject& n = w.createObject("Neighbour");
        n.transform().setPosition(Vec3(-5, 0, -5));
        agent = &n.addComponent<NavAgent>();
        patrol = &n.addComponent<Patrol>();
        patrol->route = {Vec3(5, 0, -5), Vec3(5, 0, 5), Vec3(-5, 0, 5), Vec3(-5, 0, -5)};
        SceneObject& bodyObject = w.createObject("Body", &n);
        auto& body = bodyObject.addComponent<CapsuleCollider>();
        body.setSize(0.3f, 1.8f);
        body.setCenter(Vec3(0, 0.9f, 0));
        auto& hearing = n.addComponent<SphereCollider>();
        hearing.radius = 1.5f;
        hearing.setTrigger(true);
        SceneObject& eyes = w.createObject("Eyes", &n);
        eyes.transform().setLocalPosition(Vec3(0, 1.7f, 0.1f));
        scan = &eyes.addComponent<VisionScan>();

        // The player: a mover with a camera collider that the volumes react to.
        SceneObject& p = w.createObject("Player");
        p.transform().setPosition(Vec3(5, 0.01f, 3));
        player = &p.addComponent<CharacterMover>();
        player->setCenter(Vec3(0, 0.9f, 0));
        p.addComponent<Walker>();
        SceneObject& cam = w.createObject("PlayerCam", &p);
        cam.transform().setLocalPosition(Vec3(0, 1.6f, 0));
        cam.addComponent<SphereCollider>().radius = 0.2f;
        scan->target = &p;
    }
};

}  // namespace

int main() {
    House house;
    World& w = house.world;
    const auto t0 = Clock::now();
    w.step();
    const double first = bench::millis(Clock::now() - t0);
    for (int i = 1; i < 60; ++i)
        w.step();

    constexpr int kFrames = 600;
    std::vector<double> times;
    times.reserve(kFrames);
    const int events0 = gTriggerEvents;
    const int rays0 = house.scan->rays;
    const uint64_t allocations0 = gAllocations.load();
    double total = 0;
    for (int i = 0; i < kFrames; ++i) {
        const auto s = Clock::now();
        w.step();
        times.push_back(bench::millis(Clock::now() - s));
        total += times.back();
    }
    const uint64_t allocations = gAllocations.load() - allocations0;

    const double worst = *std::max_element(times.begin(), times.end());

    std::printf("house: %d boxes and a floor, %d trigger volumes, 1 agent, 1 mover\n", house.boxes,
                house.triggers);
    std::printf("first frame (bakes):  %.2f ms; bakes in all: %llu\n", first,
                static_cast<unsigned long long>(w.system<NavigationSystem>().bakeCount()));
    std::printf("frame:                %.4f ms median, %.4f ms mean, %.4f ms worst (%d frames)\n",
                bench::median(times), total / kFrames, worst, kFrames);
    std::printf("allocations:          %.2f per frame\n", double(allocations) / kFrames);
    std::printf("trigger events:       %d;  rays: %d;  patrol legs: %d\n", gTriggerEvents - events0,
                house.scan->rays - rays0, house.patrol->legs);
    const Vec3 p = house.player->transform().position();
    std::printf("player at (%.2f, %.2f, %.2f), grounded %d; agent remaining %.2f m\n", p.x, p.y,
                p.z, int(house.player->isGrounded()), house.agent->remainingDistance());
    return 0;
}
