#include "frontend/render/OcclusionBuffer.h"

#include <gtest/gtest.h>

using engine::BoundingBox;
using engine::Mat4;
using engine::Vec3;

namespace {

constexpr float kAspect = 16.0f / 9.0f;

// The eye 1.6 m up at the origin looking along +z, as the game's cameras do (left-handed).
struct View {
    Vec3 eye{0, 1.6f, 0};
    Vec3 forward{0, 0, 1};
    Mat4 viewProjection() const {
        return glm::perspectiveLH_NO(glm::radians(60.0f), kAspect, 0.1f, 100.0f) *
               glm::lookAtLH(eye, eye + forward, Vec3(0, 1, 0));
    }
};

Mat4 boxModel(Vec3 centre, Vec3 size) {
    return glm::scale(glm::translate(Mat4(1), centre), size);
}

BoundingBox around(Vec3 centre, Vec3 size) {
    return BoundingBox::fromCenterSize(centre, size);
}

// A wall 2.8 m high across the view 5 m ahead, with a door 1 m wide in the middle.
void drawWallWithDoor(OcclusionBuffer& buffer) {
    buffer.addBox(boxModel({-5.5f, 1.4f, 5}, {10, 2.8f, 0.2f}));
    buffer.addBox(boxModel({5.5f, 1.4f, 5}, {10, 2.8f, 0.2f}));
    buffer.addBox(boxModel({0, 2.45f, 5}, {1, 0.7f, 0.2f}));  // over the door
}

}  // namespace

TEST(OcclusionBuffer, HidesOnlyWhatIsWhollyBehindTheWall) {
    struct Case {
        const char* what;
        BoundingBox box;
        bool visible;
    } cases[] = {
        {"a cupboard behind the wall", around({-2.5f, 1, 8}, {1, 2, 0.6f}), false},
        {"a room's worth of furniture behind it", around({3.5f, 1, 9}, {4, 2, 4}), false},
        {"a box seen through the door", around({0, 0.5f, 9}, {0.4f, 1, 0.4f}), true},
        {"a box behind the wall that reaches the door", around({-1, 0.5f, 8}, {1.2f, 1, 1}), true},
        {"a box in front of the wall", around({-2.5f, 1, 3}, {1, 2, 1}), true},
        {"a wardrobe taller than the wall", around({-2.5f, 2, 8}, {1, 4, 1}), true},
        {"the wall itself", around({-5.5f, 1.4f, 5}, {10, 2.8f, 0.2f}), true},
        {"a box lying on the wall's face", around({-2.5f, 1, 4.85f}, {1, 1, 0.1f}), true},
        {"a box around the eye", around({0, 1.5f, 0}, {1, 1, 1}), true},
        {"a box behind the eye", around({0, 1, -4}, {1, 1, 1}), false},
    };
    OcclusionBuffer buffer;
    const View view;
    buffer.begin(view.viewProjection(), view.eye, kAspect);
    drawWallWithDoor(buffer);
    for (const Case& c : cases)
        EXPECT_EQ(buffer.visible(c.box), c.visible) << c.what;
}

TEST(OcclusionBuffer, DrawsTheNearestDepthOfEachPixel) {
    OcclusionBuffer buffer;
    const View view;
    buffer.begin(view.viewProjection(), view.eye, kAspect);
    EXPECT_EQ(buffer.width(), OcclusionBuffer::kWidth);
    EXPECT_EQ(buffer.height(), 144) << "the view's aspect";
    drawWallWithDoor(buffer);
    // A pillar in front of the wall, right of the door: nearer wins, whatever the order.
    buffer.addBox(boxModel({1.5f, 1.4f, 3}, {0.5f, 2.8f, 0.5f}));
    const int midY = buffer.height() / 2;
    EXPECT_EQ(buffer.inverseDepth(buffer.width() / 2, midY), 0.0f) << "the door is open";
    // The wall's near face is 4.9 m away, straight ahead as well as off to the side.
    EXPECT_NEAR(1 / buffer.inverseDepth(buffer.width() / 4, midY), 4.9f, 0.01f);
    EXPECT_NEAR(1 / buffer.inverseDepth(buffer.width() / 20, midY), 4.9f, 0.01f);
    // The pillar's face towards the eye is 2.75 m ahead.
    const int pillarX =
        static_cast<int>((0.5f + 1.5f / 2.75f / std::tan(glm::radians(30.0f)) / kAspect * 0.5f) *
                         static_cast<float>(buffer.width()));
    EXPECT_NEAR(1 / buffer.inverseDepth(pillarX, midY), 2.75f, 0.01f);
}

TEST(OcclusionBuffer, WallsThatPassTheEyeAndFloorsThatStartUnderItStillCount) {
    OcclusionBuffer buffer;
    const View view;
    buffer.begin(view.viewProjection(), view.eye, kAspect);
    // A corridor wall on the left from behind the eye to far ahead: cut at the near plane, it
    // still hides the room beyond it.
    buffer.addBox(boxModel({-1, 1.4f, 5}, {0.2f, 2.8f, 20}));
    EXPECT_FALSE(buffer.visible(around({-3, 1, 6}, {2, 2, 2}))) << "the room left of the corridor";
    EXPECT_TRUE(buffer.visible(around({0, 1, 6}, {0.5f, 0.5f, 0.5f}))) << "in the corridor";

    // A wall filling the whole view 0.9 m ahead hides a floor that runs from behind the eye to
    // far ahead: the floor only comes into sight 2.8 m out.
    buffer.begin(view.viewProjection(), view.eye, kAspect);
    buffer.addBox(boxModel({0, 1.4f, 1}, {20, 2.8f, 0.2f}));
    EXPECT_FALSE(buffer.visible(around({0, -0.1f, 5}, {20, 0.2f, 30})));
    buffer.begin(view.viewProjection(), view.eye, kAspect);
    EXPECT_TRUE(buffer.visible(around({0, -0.1f, 5}, {20, 0.2f, 30}))) << "nothing drawn";
}

TEST(OcclusionBuffer, LeavesOutTrianglesBehindTheWallTurnedAwayOrOutOfView) {
    // Each wound counter-clockwise as the eye sees it unless said otherwise.
    struct Case {
        const char* what;
        Vec3 a, b, c;
        bool visible;
    } cases[] = {
        {"behind the wall", {-3, 0.5f, 8}, {-2, 0.5f, 8}, {-2.5f, 1.5f, 8}, false},
        {"seen through the door", {-0.2f, 0.5f, 9}, {0.2f, 0.5f, 9}, {0, 1, 9}, true},
        {"behind the wall reaching the door",
         {-1.5f, 0.5f, 8},
         {0, 0.5f, 8},
         {-0.7f, 1.2f, 8},
         true},
        {"in front of the wall", {-3, 0.5f, 3}, {-2, 0.5f, 3}, {-2.5f, 1.5f, 3}, true},
        {"in front of the wall, turned away",
         {-3, 0.5f, 3},
         {-2.5f, 1.5f, 3},
         {-2, 0.5f, 3},
         false},
        {"on the wall's face", {-3, 0.5f, 4.9f}, {-2, 0.5f, 4.9f}, {-2.5f, 1.5f, 4.9f}, true},
        {"reaching behind the eye", {1, 0.5f, 3}, {-1, 0.5f, 3}, {0, 1, -1}, true},
        {"far off to the left", {-40, 0.5f, 3}, {-39, 0.5f, 3}, {-39.5f, 1.5f, 3}, false},
    };
    OcclusionBuffer buffer;
    const View view;
    buffer.begin(view.viewProjection(), view.eye, kAspect);
    drawWallWithDoor(buffer);
    for (const Case& c : cases)
        EXPECT_EQ(buffer.visible(c.a, c.b, c.c), c.visible) << c.what;
}
