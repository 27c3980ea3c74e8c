#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Description.h"
#include "engine/nav/NavPath.h"

namespace engine {

class NavigationSystem;

/// Walks its object over the walkable area toward a destination, along the shortest path around
/// obstacles, at `speed`, turning at `angularSpeed`; moves in scaled time in step 5 of the frame.
/// The remaining distance is known as soon as a destination is set. Moving the object by other
/// code teleports the agent (destination kept, path replanned); enabling it places it on the
/// nearest walkable point with no path until a destination is set.
class NavAgent : public Component {
public:
    float speed = 3.5f;
    /// Degrees per second.
    float angularSpeed = 120;
    float acceleration = 8;
    float stoppingDistance = 0;
    float radius = 0.3f;
    float height = 1.8f;
    bool updateRotation = true;

    /// Plans a path to the walkable point nearest `target`; false when nothing is walkable.
    bool setDestination(const Vec3& target);
    const Vec3& destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    /// Never pending: the path is planned when the destination is set.
    bool pathPending() const { return false; }
    /// Length of the rest of the path; 0 without a path.
    float remainingDistance() const;
    /// Within the stopping distance of the end of the path.
    bool arrived() const;
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped);
    void resetPath();
    /// Puts the agent at the walkable point nearest `position`, keeping its destination.
    bool warp(const Vec3& position);
    Vec3 velocity() const { return velocity_; }
    const NavPath& path() const { return path_; }

    void onEnable() override;
    void onDisable() override;
    static void describe(Description<NavAgent>& d);

private:
    friend class NavigationSystem;
    void advance(float dt);
    void replan();

    Vec3 destination_{0};
    Vec3 velocity_{0};
    Vec3 lastWritten_{0};
    NavPath path_;
    size_t corner_ = 0;
    bool hasPath_ = false;
    bool stopped_ = false;
};

}  // namespace engine
