// The `physics` peer workload: the house walls, 1,000 static trigger cubes and 50 capsule movers
// sliding along the walls, then 1,000 rays per step. The same work runs twice in this process,
// once through engine::PhysicsScene and once through raw Bullet calls (same shapes, same sweep
// and slide algorithm, same rays), and both sets of figures are printed side by side. The raw
// run slides with the engine's own SlidePlanes.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>

#include "bench/BenchFigures.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/SlidePlanes.h"

// --- Heap counting: every operator new and every Bullet allocation -------------------------------

namespace {
// Relaxed ordering is enough because the value is a plain tally that guards no other data.
std::atomic<long> gAllocations{0};

// Calls malloc directly instead of operator new, so an allocation that comes through Bullet's hook
// is counted once and not twice.
void* countedMalloc(size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void countedFree(void* p) {
    std::free(p);
}
}  // namespace

// g++ takes the replacement pair below for a mismatched new/delete: it is the pair itself.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for exhausted memory here, so a request for
    // zero bytes asks for one.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kWarmupSteps = 60;
constexpr int kMeasuredSteps = 600;
// These steps follow the measured ones and keep moving the movers, but their step times are not
// recorded; with kRays they give 300 x 1,000 = 300,000 timed rays.
constexpr int kRaySteps = 300;
constexpr int kRays = 1000;
constexpr int kMovers = 50;
// Gap in metres that a mover keeps from the surface it hits, measured along the sweep.
constexpr float kSkin = 0.01f;
constexpr int kIterations = 4;
constexpr float kMoverRadius = 0.3f;
// Length of the part between the two round caps. The whole capsule is 1.0 + 2 x 0.3 = 1.6 m tall,
// so one centred at y = 1 reaches from 0.2 to 1.8.
constexpr float kMoverCylinder = 1.0f;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0, Clock::time_point t1) {
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

struct Lcg {
    std::uint32_t s;
    float next() {
        s = 1664525u * s + 1013904223u;
        return static_cast<float>(static_cast<double>(s) / 4294967296.0);
    }
};

struct Wall {
    glm::vec3 centre;
    glm::vec3 size;
};

// Builds 200 panels, each 2 m long and 3 m high: 4 x 20 = 80 round the outside, and on the four
// inner lines of both directions 15 of 20 each, which is 2 x 4 x 15 = 120.
std::vector<Wall> houseWalls() {
    std::vector<Wall> walls;
    const glm::vec3 alongX{2.f, 3.f, 0.2f};
    const glm::vec3 alongZ{0.2f, 3.f, 2.f};
    for (int i = 0; i < 20; ++i) {
        const float t = -19.f + 2.f * static_cast<float>(i);
        walls.push_back({{-19.9f, 1.5f, t}, alongZ});
        walls.push_back({{19.9f, 1.5f, t}, alongZ});
        walls.push_back({{t, 1.5f, -19.9f}, alongX});
        walls.push_back({{t, 1.5f, 19.9f}, alongX});
    }
    const float lines[4] = {-12.f, -4.f, 4.f, 12.f};
    for (int l = 0; l < 4; ++l) {
        for (int i = 0; i < 20; ++i) {
            const int span = i / 4;
            // Drops one panel in each span of four, the second or the third by turns, so that
            // doors of neighbouring lines are staggered. For l = 0, span 0 skips i = 1 (t = -17, a
            // gap from -18 to -16) and span 1 skips i = 6 (t = -7).
            if (i % 4 == 1 + (l + span) % 2) continue;  // the door of this span
            const float t = -19.f + 2.f * static_cast<float>(i);
            walls.push_back({{lines[l], 1.5f, t}, alongZ});
            walls.push_back({{t, 1.5f, lines[l]}, alongX});
        }
    }
    return walls;
}

// A 40 x 25 lattice, 1 m apart in x and 1.6 m in z, reaching from -19.5 to 19.5 and from -19.2 to
// 19.2. The centres lie at y = 1, the height of the movers' centres, so a mover passing through
// the lattice meets the cubes.
std::vector<glm::vec3> triggerCubes() {
    std::vector<glm::vec3> cubes;
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 25; ++j) {
            cubes.push_back(
                {-19.5f + static_cast<float>(i), 1.f, -19.2f + 1.6f * static_cast<float>(j)});
        }
    }
    return cubes;
}

// The 8 m grid puts the first 25 movers midway between the inner wall lines at -12, -4, 4 and 12,
// and the other 25 stand 2 m further along x and z. For k = 7 the start is (0, 1, -8); for k = 32
// it is (2, 1, -6).
glm::vec3 moverStart(int k) {
    const int r = k % 25;
    glm::vec3 p{-16.f + 8.f * static_cast<float>(r % 5), 1.f,
                -16.f + 8.f * static_cast<float>(r / 5)};
    if (k >= 25) p += glm::vec3(2.f, 0.f, 2.f);
    return p;
}

// Depends on k and n alone, so both runs ask for identical motion whatever happened in earlier
// steps. Headings of successive movers differ by the golden angle and turn at 0.8 rad/s; the speed
// of 4 m/s makes 0.0667 m per step.
glm::vec3 moverDisplacement(int k, int n) {
    const float a = 2.39996323f * static_cast<float>(k) + 0.8f * static_cast<float>(n) / 60.f;
    return 4.f * glm::vec3(std::cos(a), 0.f, std::sin(a)) * kDt;
}

struct Ray {
    glm::vec3 from;
    glm::vec3 to;
};

std::vector<Ray> peerRays() {
    Lcg lcg{1};
    std::vector<Ray> rays;
    // Draws x, y and z in separate statements, which fixes the order in which the generator's
    // values are used. Heights stay between 0.1 and 2.9, within the 3 m walls.
    auto point = [&lcg] {
        glm::vec3 p;
        p.x = -20.f + 40.f * lcg.next();
        p.y = 0.1f + 2.8f * lcg.next();
        p.z = -20.f + 40.f * lcg.next();
        return p;
    };
    for (int i = 0; i < kRays; ++i) {
        const glm::vec3 from = point();
        const glm::vec3 to = point();
        rays.push_back({from, to});
    }
    return rays;
}

struct Figures {
    double stepMs = 0;     // movers plus physics step, median
    double moversMs = 0;   // movers alone, median
    double physicsMs = 0;  // physics step alone, median
    // Trigger entries and exits are summed over the measured steps alone.
    long entries = 0;
    long exits = 0;
    double rayUs = 0;
    double hitPercent = 0;
    // Left at zero by runLoop; the caller fills it in from the movers' final positions.
    float heightDrift = 0;  // movers' largest distance from y = 1
    long allocations = 0;   // heap allocations over the measured steps and the ray steps
};

// The whole frame loop, shared by both runs: `move(k, n)` moves mover k at step n, `step()` runs
// the physics step and returns {entries, exits}, `cast(ray)` returns whether it hit.
template <class Move, class Step, class Cast>
Figures runLoop(Move move, Step step, Cast cast, const std::vector<Ray>& rays) {
    Figures f;
    std::vector<double> total;
    std::vector<double> movers;
    std::vector<double> physics;
    // Reserved up front so that recording a time does not allocate, which would be counted among
    // the run's own allocations.
    total.reserve(kMeasuredSteps);
    movers.reserve(kMeasuredSteps);
    physics.reserve(kMeasuredSteps);
    double rayMs = 0;
    long hits = 0;
    long allocationsAtStart = 0;
    // Steps 0 to 59 warm up, 60 to 659 are measured and 660 to 959 also cast rays. The movers and
    // the physics step run in all three phases, so successive ray batches meet a changing scene.
    for (int n = 0; n < kWarmupSteps + kMeasuredSteps + kRaySteps; ++n) {
        // Taken when warm-up ends, which leaves out scene building and the first growth of
        // buffers.
        if (n == kWarmupSteps) allocationsAtStart = gAllocations.load();
        if (n >= kWarmupSteps + kMeasuredSteps) {
            const auto r0 = Clock::now();
            for (const Ray& ray : rays)
                hits += cast(ray) ? 1 : 0;
            // Added up before t0 is read, so ray time stays out of the step times.
            rayMs += msSince(r0, Clock::now());
        }
        const auto t0 = Clock::now();
        for (int k = 0; k < kMovers; ++k)
            move(k, n);
        const auto t1 = Clock::now();
        const auto [entries, exits] = step();
        const auto t2 = Clock::now();
        // Events of the warm-up are discarded too, among them the entries for pairs that already
        // overlap at the first step.
        if (n >= kWarmupSteps && n < kWarmupSteps + kMeasuredSteps) {
            total.push_back(msSince(t0, t2));
            movers.push_back(msSince(t0, t1));
            physics.push_back(msSince(t1, t2));
            f.entries += entries;
            f.exits += exits;
        }
    }
    // Read before the medians are worked out, so nothing allocated from here on is included.
    f.allocations = gAllocations.load() - allocationsAtStart;
    f.stepMs = bench::median(total);
    f.moversMs = bench::median(movers);
    f.physicsMs = bench::median(physics);
    // Mean over all rays, in microseconds: 600 ms in total would give 600 x 1000 / 300,000 = 2.
    f.rayUs = rayMs * 1000.0 / (static_cast<double>(kRaySteps) * kRays);
    f.hitPercent = 100.0 * static_cast<double>(hits) / (static_cast<double>(kRaySteps) * kRays);
    return f;
}

// --- Through the engine -----------------------------------------------------------------------

Figures runEngine(const std::vector<Ray>& rays) {
    constexpr int kWallLayer = 0;
    constexpr int kTriggerLayer = 1;
    constexpr int kMoverLayer = 2;
    engine::PhysicsScene scene;
    scene.setGravity({0.f, 0.f, 0.f});
    // Movers pass through one another, as in the raw run, where a mover's mask holds the trigger
    // group alone and its sweep accepts walls alone.
    scene.setLayersMeet(kMoverLayer, kMoverLayer, false);
    for (const Wall& w : houseWalls()) {
        engine::ColliderDesc d;
        d.shape = engine::ColliderShape::box(w.size);
        d.position = w.centre;
        d.layer = kWallLayer;
        scene.addCollider(d);
    }
    // Ids run on from the cubes to the movers: 1 to 1000, then 1001 to 1050.
    std::uint64_t user = 1;
    for (const glm::vec3& c : triggerCubes()) {
        engine::ColliderDesc d;
        d.shape = engine::ColliderShape::box(glm::vec3(0.5f));
        d.position = c;
        d.trigger = true;
        d.layer = kTriggerLayer;
        d.userId = user++;
        scene.addCollider(d);
    }
    std::vector<engine::ColliderId> movers;
    for (int k = 0; k < kMovers; ++k) {
        engine::ColliderDesc d;
        // The full height is passed here, 1.6 m, whereas btCapsuleShape in the raw run takes the
        // cylinder part, 1.0 m. Both describe the same capsule.
        d.shape = engine::ColliderShape::capsule(kMoverRadius, kMoverCylinder + 2.f * kMoverRadius);
        d.position = moverStart(k);
        d.layer = kMoverLayer;
        d.userId = user++;
        movers.push_back(scene.addCollider(d));
    }
    engine::MoveSettings settings;
    settings.skin = kSkin;
    settings.maxIterations = kIterations;
    settings.groundProbe = 0.f;  // height is locked and there is no floor
    settings.stepHeight = 0.f;

    Figures f = runLoop(
        [&](int k, int n) {
            scene.moveCharacter(movers[static_cast<std::size_t>(k)], moverDisplacement(k, n),
                                settings);
        },
        [&] {
            scene.step(kDt);
            long entries = 0;
            long exits = 0;
            for (const engine::TriggerEvent& e : scene.triggerEvents()) {
                if (e.dropped) continue;
                (e.phase == engine::TriggerPhase::Enter ? entries : exits) += 1;
            }
            return std::pair{entries, exits};
        },
        [&](const Ray& ray) {
            engine::SceneRayHit hit;
            const glm::vec3 d = ray.to - ray.from;
            // The distance between the end points is the reach, so the cast covers the same
            // segment as rayTest in the raw run.
            return scene.raycast(ray.from, d, glm::length(d), 0xFFFFFFFFu, hit);
        },
        rays);
    // Looks at the positions once, after the last step.
    for (const engine::ColliderId m : movers) {
        f.heightDrift = std::max(f.heightDrift, std::abs(scene.colliderPosition(m).y - 1.f));
    }
    return f;
}

// --- Raw Bullet -------------------------------------------------------------------------------

constexpr int kWallGroup = 1;
// The groups are single bits, so that they can also serve as masks. Bullet pairs two objects when
// each one's mask contains the other's group, which here leaves mover against trigger as the one
// kind of pair.
constexpr int kTriggerGroup = 2;
constexpr int kMoverGroup = 4;

btVector3 bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Closest-hit callback for the movers' sweeps. The base class gets dummy end points because
// convexSweepTest receives the real transforms itself. The owner sets `self` and `dir` and resets
// the hit state before a sweep.
struct RawSweep : btCollisionWorld::ClosestConvexResultCallback {
    RawSweep() : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Replaces the usual group and mask test with a look at the group. Walls have mask 0, so
        // the default test would reject them.
        return (proxy->m_collisionFilterGroup & kWallGroup) != 0 && proxy->m_clientObject != self;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // Bullet may report the normal in the hit object's own frame; it is rotated into the world
        // before being compared with `dir`.
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        // Ignores surfaces the sweep runs along or away from. Sliding along z beside a wall with
        // normal +x gives a dot product of 0, which is rejected, while heading straight into it
        // gives -1, which is kept. Returning the current closest fraction leaves the sweep's limit
        // unchanged.
        if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
    const btCollisionObject* self = nullptr;
    // Must be of unit length, since the threshold above is compared with a cosine.
    btVector3 dir{0, 0, 0};
};

struct RawRay : btCollisionWorld::ClosestRayResultCallback {
    RawRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Tests the group alone, so walls and movers stop a ray and trigger cubes do not.
        return (proxy->m_collisionFilterGroup & kTriggerGroup) == 0;
    }
};

class RawScene {
public:
    RawScene() {
        // Limits the refresh of bounding boxes to active objects. The walls and cubes are put to
        // sleep in addStatic and keep the box they got on insertion; the movers are kept active.
        world_.setForceUpdateAllAabbs(false);
        // Same margins as the engine gives these boxes.
        wallX_.setMargin(0.025f);
        wallZ_.setMargin(0.025f);
        cube_.setMargin(0.04f);
        for (const Wall& w : houseWalls()) {
            addStatic(w.size.x > w.size.z ? &wallX_ : &wallZ_, w.centre, kWallGroup, 0, false);
        }
        for (const glm::vec3& c : triggerCubes()) {
            addStatic(&cube_, c, kTriggerGroup, kMoverGroup, true);
        }
        for (int k = 0; k < kMovers; ++k) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&capsule_);
            // A new btCollisionObject is flagged static; clearing the flags makes the mover a
            // non-static object.
            o->setCollisionFlags(0);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(moverStart(k))));
            // Keeps the mover active, so its bounding box follows it at each step and its pairs
            // with sleeping cubes are still processed: Bullet skips a pair when both objects are
            // inactive.
            o->forceActivationState(DISABLE_DEACTIVATION);
            // The index is the object's place in objects_: walls 0 to 199, cubes 200 to 1199,
            // movers 1200 to 1249. step() builds its pair keys from it.
            o->setUserIndex(static_cast<int>(objects_.size()));
            world_.addCollisionObject(o.get(), kMoverGroup, kTriggerGroup);
            movers_.push_back(o.get());
            objects_.push_back(std::move(o));
        }
        current_.reserve(1024);
        previous_.reserve(1024);
        diff_.reserve(1024);
    }

    // Takes the objects out while they still exist. objects_ is declared after world_ and so is
    // destroyed first, and the world's destructor visits whatever objects it still holds.
    ~RawScene() {
        for (auto& o : objects_)
            world_.removeCollisionObject(o.get());
    }

    // Sweeps the capsule along what is left of the motion, stops short of the hit, and lets
    // SlidePlanes turn the rest along the surface, at most kIterations times. Only the transform
    // is written; the broadphase sees the new place at the next step().
    void move(int k, const glm::vec3& displacement) {
        btCollisionObject* mover = movers_[static_cast<std::size_t>(k)];
        btTransform t = mover->getWorldTransform();
        btVector3 position = t.getOrigin();
        const btVector3 disp = bt(displacement);
        sweep_.self = mover;
        btVector3 remaining = disp;
        // Lives for one call, so planes met in this move carry over between its iterations but not
        // into the next move.
        engine::SlidePlanes planes;
        for (int iteration = 0; iteration < kIterations; ++iteration) {
            const float length = remaining.length();
            // Also keeps the division below away from a zero length.
            if (length < 1e-6f) break;
            const btVector3 dir = remaining / length;
            sweep_.dir = dir;
            // The callback is reused, so the last hit must be wiped: an old fraction below 1 would
            // cut this sweep short and make hasHit() report a hit that did not happen.
            sweep_.m_closestHitFraction = 1.f;
            sweep_.m_hitCollisionObject = nullptr;
            const btTransform from(t.getBasis(), position);
            // Reaches kSkin beyond the motion so that a wall just past its end is noticed and the
            // gap is kept.
            const btTransform to(t.getBasis(), position + dir * (length + kSkin));
            world_.convexSweepTest(&capsule_, from, to, sweep_, 0.f);
            if (!sweep_.hasHit()) {
                position += remaining;
                break;
            }
            // Turns the fraction of the lengthened sweep into a distance and takes off the skin.
            // With length 0.0667 the sweep is 0.0767 long; a hit at 0.5 allows 0.0383 - 0.01 =
            // 0.0283. A hit at 0.1 would give -0.0023, and the clamp makes that 0, so a mover
            // already inside the skin is not pushed back.
            const float advance =
                std::clamp(sweep_.m_closestHitFraction * (length + kSkin) - kSkin, 0.f, length);
            position += dir * advance;
            if (advance >= length) break;
            const btVector3 n = sweep_.m_hitNormalWorld;
            // The flag is true for normals within about 45 degrees of straight up, as cos 45 is
            // 0.7071. The displacement first asked for goes along with the current direction.
            remaining = bt(
                planes.slide(toGlm(dir), length, advance, toGlm(n), n.y() >= 0.7071f, toGlm(disp)));
        }
        t.setOrigin(position);
        mover->setWorldTransform(t);
    }

    // Finds the mover and cube pairs that touch now and compares them with those of the previous
    // step. Both lists are sorted keys, so two set differences yield the exits and the entries.
    std::pair<long, long> step() {
        world_.performDiscreteCollisionDetection();
        current_.clear();
        btBroadphasePairArray& pairs =
            broadphase_.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            const btBroadphasePair& pair = pairs[i];
            // Without an algorithm the pair has had no narrow-phase test and holds no contacts to
            // read.
            if (!pair.m_algorithm) continue;
            // getAllContactManifolds appends, so the array is emptied first; resize(0) keeps its
            // storage for the next pair.
            manifolds_.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds_);
            bool touching = false;
            for (int m = 0; m < manifolds_.size() && !touching; ++m) {
                for (int c = 0; c < manifolds_[m]->getNumContacts(); ++c) {
                    // Bullet also keeps contact points for shapes that are close but still apart,
                    // with a positive distance; those do not count as touching.
                    if (manifolds_[m]->getContactPoint(c).getDistance() <= 0.f) touching = true;
                }
            }
            if (!touching) continue;
            auto a = static_cast<std::uint64_t>(
                static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)
                    ->getUserIndex());
            auto b = static_cast<std::uint64_t>(
                static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)
                    ->getUserIndex());
            // Putting the smaller index first gives a pair the same key whichever proxy comes
            // first. Cube 200 and mover 1200 give (200 << 32) | 1200.
            if (a > b) std::swap(a, b);
            current_.push_back((a << 32) | b);
        }
        // set_difference needs sorted input; previous_ is already in order because it was current_
        // one step earlier.
        std::sort(current_.begin(), current_.end());
        // Exits first, then entries, as events would be delivered.
        diff_.clear();
        std::set_difference(previous_.begin(), previous_.end(), current_.begin(), current_.end(),
                            std::back_inserter(diff_));
        const auto exits = static_cast<long>(diff_.size());
        std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                            std::back_inserter(diff_));
        // diff_ holds the exits by now, so they are subtracted. From {A, B} to {B, C} it grows
        // from 1 to 2, which makes one exit and one entry.
        const auto entries = static_cast<long>(diff_.size()) - exits;
        // Swapping hands this step's pairs on without copying and lets both buffers keep their
        // capacity.
        std::swap(previous_, current_);
        return {entries, exits};
    }

    bool cast(const Ray& ray) {
        const btVector3 from = bt(ray.from);
        const btVector3 to = bt(ray.to);
        // A fresh callback for each ray starts with no hit, so there is nothing to reset as there
        // is in move().
        RawRay callback(from, to);
        world_.rayTest(from, to, callback);
        return callback.hasHit();
    }

    float heightDrift() const {
        float drift = 0.f;
        for (const btCollisionObject* m : movers_) {
            drift = std::max(drift, std::abs(m->getWorldTransform().getOrigin().y() - 1.f));
        }
        return drift;
    }

private:
    void addStatic(btCollisionShape* shape, glm::vec3 centre, int group, int mask, bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        // Must come before addCollisionObject, which computes the bounding box from the transform;
        // a sleeping object's box is not refreshed afterwards.
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(centre)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->forceActivationState(ISLAND_SLEEPING);
        o->setUserIndex(static_cast<int>(objects_.size()));
        world_.addCollisionObject(o.get(), group, mask);
        objects_.push_back(std::move(o));
    }

    // Declaration order matters from here to world_: the dispatcher points to the configuration,
    // and the world to all three, so they must be built before it and destroyed after it.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_{&dispatcher_, &broadphase_, &config_};
    // btBoxShape takes half extents, so these are the 2 x 3 x 0.2 m panels and, below, the 0.5 m
    // cubes.
    btBoxShape wallX_{btVector3(1.f, 1.5f, 0.1f)};
    btBoxShape wallZ_{btVector3(0.1f, 1.5f, 1.f)};
    btBoxShape cube_{btVector3(0.25f, 0.25f, 0.25f)};
    btCapsuleShape capsule_{kMoverRadius, kMoverCylinder};
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<btCollisionObject*> movers_;
    RawSweep sweep_;
    btManifoldArray manifolds_;
    std::vector<std::uint64_t> current_;
    std::vector<std::uint64_t> previous_;
    std::vector<std::uint64_t> diff_;
};

// The scene is complete before runLoop starts.
Figures runRaw(const std::vector<Ray>& rays) {
    auto scene = std::make_unique<RawScene>();
    Figures f = runLoop([&](int k, int n) { scene->move(k, moverDisplacement(k, n)); },
                        [&] { return scene->step(); },
                        [&](const Ray& ray) { return scene->cast(ray); }, rays);
    f.heightDrift = scene->heightDrift();
    return f;
}

// Each time is minimised separately, so the step, mover and physics figures may come from
// different runs. Allocations take the larger count, so that one run's extra allocations still
// show. The remaining figures are those of `a`.
Figures best(const Figures& a, const Figures& b) {
    Figures f = a;
    f.stepMs = std::min(a.stepMs, b.stepMs);
    f.moversMs = std::min(a.moversMs, b.moversMs);
    f.physicsMs = std::min(a.physicsMs, b.physicsMs);
    f.rayUs = std::min(a.rayUs, b.rayUs);
    f.allocations = std::max(a.allocations, b.allocations);
    return f;
}

}  // namespace

int main() {
    // Has to come before the first Bullet object is made, so that its allocations are counted and
    // memory is freed by the partner of the function that supplied it.
    btAlignedAllocSetCustom(&countedMalloc, &countedFree);
    const std::vector<Ray> rays = peerRays();
    // Alternate the runs and keep each side's better median: the host's noise hits both alike.
    const Figures raw1 = runRaw(rays);
    const Figures ours1 = runEngine(rays);
    const Figures raw2 = runRaw(rays);
    const Figures ours2 = runEngine(rays);
    const Figures raw = best(raw1, raw2);
    const Figures ours = best(ours1, ours2);

    std::printf(
        "physics peer workload: 200 walls, 1000 trigger cubes, 50 movers; %d + %d steps of "
        "1/60 s, then %d steps of %d rays\n",
        kWarmupSteps, kMeasuredSteps, kRaySteps, kRays);
    std::printf("%-34s %12s %12s %8s\n", "", "engine", "raw Bullet", "ratio");
    auto row = [](const char* name, double a, double b) {
        // The ratio is engine over raw, so above 1 means the engine took longer: 0.30 against 0.24
        // prints 1.25. A raw figure of zero prints 0 instead of dividing.
        std::printf("%-34s %12.4f %12.4f %8.2f\n", name, a, b, b > 0 ? a / b : 0.0);
    };
    row("ms per step, movers + step (median)", ours.stepMs, raw.stepMs);
    row("  ms movers (median)", ours.moversMs, raw.moversMs);
    row("  ms physics step (median)", ours.physicsMs, raw.physicsMs);
    row("us per ray", ours.rayUs, raw.rayUs);
    std::printf("%-34s %12ld %12ld\n", "trigger entries (measured steps)", ours.entries,
                raw.entries);
    std::printf("%-34s %12ld %12ld\n", "trigger exits (measured steps)", ours.exits, raw.exits);
    std::printf("%-34s %12.1f %12.1f\n", "ray hits (%)", ours.hitPercent, raw.hitPercent);
    std::printf("%-34s %12.2g %12.2g\n", "movers' largest |y - 1| (m)", ours.heightDrift,
                raw.heightDrift);
    std::printf("%-34s %12ld %12ld\n", "heap allocations after warm-up", ours.allocations,
                raw.allocations);
    return 0;
}
