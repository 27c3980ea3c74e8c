/*
 * Checks which material a MeshRenderer draws with and which world-space box it reports. A shared
 * material stays in use until materialInstance is first called; from then on material returns a
 * private copy, until setMaterial replaces it. The bounds come from the shape and the object's
 * whole chain of transforms, and are cached, so the last test moves a parent between two reads.
 */
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/runtime/FrameSystems.h"

using namespace engine;

namespace {

TEST(MeshRenderer, MaterialInstanceIsCopiedOnFirstUseAndLeavesTheSharedOneIntact) {
    World world{frameSystems()};
    auto shared = std::make_shared<Material>(Color::red());
    shared->setFloat("_OutlineWidth", 0.1f);
    auto& first = world.createObject("a").addComponent<MeshRenderer>();
    auto& second = world.createObject("b").addComponent<MeshRenderer>();
    first.setMaterial(shared);
    second.setMaterial(shared);
    EXPECT_EQ(first.material(), shared.get());
    EXPECT_FALSE(first.hasMaterialInstance());

    // This call is what makes the copy, so it changes what material returns for this renderer. The
    // reference is used only up to the setMaterial call below, which drops the instance.
    Material& mine = first.materialInstance();
    EXPECT_NE(&mine, shared.get());
    EXPECT_EQ(&first.materialInstance(), &mine) << "made once, then reused";
    EXPECT_FLOAT_EQ(mine.getFloat("_OutlineWidth"), 0.1f) << "starts as a copy";
    EXPECT_EQ(mine.color(), Color::red());

    mine.setFloat("_OutlineWidth", 0.5f);
    mine.setColor(Color::yellow());
    EXPECT_EQ(first.material(), &mine);
    EXPECT_FLOAT_EQ(first.material()->getFloat("_OutlineWidth"), 0.5f);
    EXPECT_FLOAT_EQ(shared->getFloat("_OutlineWidth"), 0.1f);
    EXPECT_EQ(shared->color(), Color::red());
    // The second renderer still points at the shared material, so edits made through the first
    // one's instance do not reach it.
    EXPECT_EQ(second.material(), shared.get());

    // Swapping the material at run time drops the instance.
    auto other = std::make_shared<Material>(Color::black());
    first.setMaterial(other);
    EXPECT_FALSE(first.hasMaterialInstance());
    EXPECT_EQ(first.material(), other.get());
}

TEST(MeshRenderer, InstanceWithoutSharedMaterialIsADefaultOne) {
    World world{frameSystems()};
    auto& r = world.createObject("a").addComponent<MeshRenderer>();
    EXPECT_EQ(r.material(), nullptr);
    // With nothing to copy, the instance starts from a default white material, and material stops
    // being null from here on.
    r.materialInstance().setFloat("_OutlineWidth", 2);
    ASSERT_NE(r.material(), nullptr);
    EXPECT_EQ(r.material()->color(), Color::white());
    EXPECT_FLOAT_EQ(r.material()->getFloat("_OutlineWidth"), 2);
}

TEST(MeshRenderer, WorldBoundsFollowShapeAndTransform) {
    struct Case {
        const char* name;
        PrimitiveShape shape;
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
        BoundingBox expect;
    };
    // The expected boxes follow from the unrotated sizes. The capsule is 1 wide and 2 tall:
    // scaling x by 2 gives half sizes (1, 1, 0.5), and around (1, 2, 3) that spans x 0 to 2, y 1
    // to 3 and z 2.5 to 3.5. The plane is 10 by 10 with no thickness, so its min and max y are
    // equal.
    const Case cases[] = {
        {"unit box",
         PrimitiveShape::Box,
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}},
        {"moved, scaled capsule",
         PrimitiveShape::Capsule,
         {1, 2, 3},
         {0, 0, 0},
         {2, 1, 1},
         {{0, 1, 2.5f}, {2, 3, 3.5f}}},
        {"plane", PrimitiveShape::Plane, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {{-5, 0, -5}, {5, 0, 5}}},
        // A cylinder lying on its side: 2 tall along x once rolled by 90 degrees.
        {"rolled cylinder",
         PrimitiveShape::Cylinder,
         {0, 0, 0},
         {0, 0, 90},
         {1, 1, 1},
         {{-1, -0.5f, -0.5f}, {1, 0.5f, 0.5f}}},
    };
    for (const Case& c : cases) {
        World world{frameSystems()};
        SceneObject& o = world.createObject("o");
        o.transform().setLocal(c.position, quatFromEuler(c.euler), c.scale);
        auto& r = o.addComponent<MeshRenderer>();
        r.setShape(c.shape);
        const BoundingBox b = r.worldBounds();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.min[i], c.expect.min[i], 1e-5) << c.name << " min " << i;
            EXPECT_NEAR(b.max[i], c.expect.max[i], 1e-5) << c.name << " max " << i;
        }
    }

    // The cache notices a moved parent.
    World world{frameSystems()};
    SceneObject& parent = world.createObject("parent");
    SceneObject& child = parent.createChild("child");
    auto& r = child.addComponent<MeshRenderer>();
    // This read fills the cache before the parent moves; without it the second read would be a
    // first computation and could not show a stale box.
    EXPECT_NEAR(r.worldBounds().center().x, 0, 1e-6);
    // The child's own local transform is untouched, so the change has to be noticed through its
    // parent.
    parent.transform().setPosition({10, 0, 0});
    EXPECT_NEAR(r.worldBounds().center().x, 10, 1e-6);
}

}  // namespace
