#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Description.h"
#include "engine/nav/NavPath.h"
#include "engine/physics/ColliderBody.h"

namespace engine {

class NavigationSystem;

/// Walks its object over the walkable area toward a destination, along the shortest path around
/// obstacles, at `speed` (reached at `acceleration`), turning toward its motion at
/// `angularSpeed`; moves in scaled time in step 5 of the frame. The remaining distance is known
/// as soon as a destination is set. Moving the object by other code teleports the agent
/// (destination kept, path replanned), noticed at its next move or call. Enabling it places it
/// on the nearest walkable point with no path until a destination is set. The colliders on its
/// object and below it belong to it and follow it. The walkable area is baked for the
/// navigation system's agent size (NavigationSystem::setBakeSettings), not for `radius` and
/// `height`.
class NavAgent : public Component, public ColliderBody {
public:
    float speed = 3.5f;
    /// Degrees per second.
    float angularSpeed = 120;
    /// Metres per second squared; 0 or less starts at full speed.
    float acceleration = 8;
    float stoppingDistance = 0;
    float radius = 0.3f;
    float height = 1.8f;
    bool updateRotation = true;

    /// Plans a path to the walkable point nearest `target`; false when nothing is walkable or
    /// the agent is not active and enabled.
    bool setDestination(const Vec3& target);
    const Vec3& destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    /// Length of the rest of the path; 0 without a path.
    float remainingDistance() const;
    /// Within the stopping distance of the end of the path.
    bool arrived() const;
    void resetPath();
    Vec3 velocity() const { return velocity_; }
    const NavPath& path() const { return path_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    static void describe(Description<NavAgent>& d);

private:
    friend class NavigationSystem;
    /// Places the agent if its enabling is still to be honoured, and notices a teleport.
    void settle(NavigationSystem& nav);
    /// Puts the agent on the walkable point nearest where it is.
    bool place(NavigationSystem& nav);
    void advance(NavigationSystem& nav, float dt);
    void replan(NavigationSystem& nav);
    /// The mesh was baked again: stay on it and keep the path valid.
    void meshChanged(NavigationSystem& nav);
    void writePosition(const Vec3& p);
    void turnToward(const Vec3& direction, float dt);
    void check(ReadContext& ctx);

    Vec3 destination_{0};
    Vec3 velocity_{0};
    Vec3 lastWritten_{0};
    NavPath path_;
    size_t corner_ = 0;
    float currentSpeed_ = 0;
    int agentIndex_ = -1;
    bool hasPath_ = false;
    bool placePending_ = false;
};

}  // namespace engine
