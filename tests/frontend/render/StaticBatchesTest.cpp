#include "engine/runtime/FrameSystems.h"
#include "frontend/render/StaticBatches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "support/GltfBuilder.h"
#include "support/TempDir.h"

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::Vec3;

namespace {

struct Scene {
    engine::World world{engine::frameSystems()};
    Material fallback;
    std::shared_ptr<Material> wall = std::make_shared<Material>(Color::white());
    std::shared_ptr<Material> wood = std::make_shared<Material>(Color::red());
    std::vector<MeshRenderer*> list;

    MeshRenderer& add(const char* name, const std::shared_ptr<Material>& m, Vec3 position,
                      Vec3 scale = Vec3(1)) {
        engine::SceneObject& o = world.createObject(name);
        o.transform().setLocalPosition(position);
        o.transform().setLocalScale(scale);
        auto& r = o.addComponent<MeshRenderer>();
        r.setMaterial(m);
        list.push_back(&r);
        return r;
    }
    void frames(StaticBatches& b, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i)
            b.update(list);
    }
    bool loose(const StaticBatches& b, const MeshRenderer& r) const {
        return std::find(b.loose().begin(), b.loose().end(), &r) != b.loose().end();
    }
    static size_t members(const StaticBatches& b) {
        size_t n = 0;
        for (const auto& batch : b.batches())
            n += batch.members.size();
        return n;
    }
};

constexpr uint32_t kSettle = StaticBatches::kSettleFrames;

}  // namespace

TEST(StaticBatches, MergesWhatStaysPutPerMaterialInWorldSpace) {
    Scene s;
    s.add("a", s.wall, Vec3(0.5f, 0, 0.5f));
    s.add("b", s.wall, Vec3(3, 0, 1), Vec3(2));
    s.add("c", s.wood, Vec3(1, 3, 1));
    s.add("bare", nullptr, Vec3(2, 0, 2));
    // The same material further along the ground is merged on its own, so views can cull it.
    s.add("far", s.wall, Vec3(2, 0, 2 + StaticBatches::kRegionSize));
    StaticBatches b(s.fallback, 0);

    s.frames(b, kSettle);
    EXPECT_EQ(b.loose().size(), 5u) << "nothing merges before it has settled";
    s.frames(b, 1);
    EXPECT_TRUE(b.loose().empty());
    ASSERT_EQ(b.batches().size(), 4u) << "one per material and region, the fallback included";

    for (const auto& batch : b.batches()) {
        const bool walls = batch.material == s.wall.get() && batch.bounds.min.z < 2;
        EXPECT_EQ(batch.members.size(), walls ? 2u : 1u);
        EXPECT_EQ(batch.mesh.indices.size(), batch.members.size() * 36u) << "whole boxes";
        // The merged vertices sit where the renderers are, and fill their bounds.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : batch.mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], batch.bounds.min[i], 1e-4f);
            EXPECT_NEAR(hi[i], batch.bounds.max[i], 1e-4f);
        }
        if (walls) {
            EXPECT_NEAR(batch.bounds.min.x, 0.0f, 1e-5f);
            EXPECT_NEAR(batch.bounds.max.x, 4.0f, 1e-5f) << "the second wall is twice as big";
        }
    }
    EXPECT_TRUE(std::any_of(b.batches().begin(), b.batches().end(),
                            [&](const auto& batch) { return batch.material == &s.fallback; }));
}

TEST(StaticBatches, WhatMovesChangesOrGoesLeavesAtOnceAndTheBatchIsRebuilt) {
    Scene s;
    MeshRenderer& door = s.add("door", s.wall, Vec3(0.5f));
    MeshRenderer& wall = s.add("wall", s.wall, Vec3(2, 0, 0.5f));
    MeshRenderer& item = s.add("item", s.wall, Vec3(3.5f, 0, 0.5f));
    StaticBatches b(s.fallback, 0);
    s.frames(b, kSettle + 1);
    ASSERT_EQ(Scene::members(b), 3u);
    const auto& batch = b.batches()[0];
    uint32_t generation = batch.generation;

    struct Case {
        const char* what;
        std::function<void()> change;
        MeshRenderer* leaving;
    };
    auto glass = std::make_shared<Material>(Color{1, 1, 1, 0.5f});
    const std::vector<Case> cases = {
        {"moved", [&] { door.transform().setLocalPosition(Vec3(0, 0, 1)); }, &door},
        {"material swapped", [&] { wall.setMaterial(s.wood); }, &wall},
        {"turned transparent", [&] { wall.setMaterial(glass); }, &wall},
        {"shape changed", [&] { item.setShape(engine::PrimitiveShape::Sphere); }, &item},
    };
    for (const Case& c : cases) {
        c.change();
        s.frames(b, 1);
        EXPECT_TRUE(s.loose(b, *c.leaving)) << c.what << ": drawn on its own the same frame";
        EXPECT_EQ(std::count(batch.members.begin(), batch.members.end(), c.leaving), 0) << c.what;
        EXPECT_NE(batch.generation, generation) << c.what << ": the merged mesh is rebuilt";
        generation = batch.generation;
        EXPECT_EQ(batch.mesh.indices.size(), batch.members.size() * 36u) << c.what;
        // Put back as it was, it settles and joins again (after a longer wait: it has moved
        // since it was merged).
        door.transform().setLocalPosition(Vec3(0.5f));
        wall.setMaterial(s.wall);
        item.setShape(engine::PrimitiveShape::Box);
        s.frames(b, kSettle + 1);
        EXPECT_TRUE(s.loose(b, *c.leaving)) << c.what;
        s.frames(b, StaticBatches::kMaxSettleFrames);
        EXPECT_EQ(batch.members.size(), 3u) << c.what;
        generation = batch.generation;
    }

    // Dropped from the list (disabled or destroyed): forgotten without being read again.
    s.list.erase(std::find(s.list.begin(), s.list.end(), &item));
    s.frames(b, 1);
    EXPECT_EQ(batch.members.size(), 2u);
    EXPECT_EQ(batch.mesh.indices.size(), 2u * 36u);
    s.list.clear();
    s.frames(b, 1);
    EXPECT_TRUE(batch.members.empty());
    EXPECT_TRUE(batch.mesh.indices.empty());
}

// A thing that hops now and then (a marker stepping along a trail) joins once, and from its
// second hop on waits longer each time, so its batch is not rebuilt at every hop; left alone
// long enough it joins again.
TEST(StaticBatches, WhatKeepsHoppingStopsRebuildingItsBatch) {
    Scene s;
    s.add("wall", s.wall, Vec3(2, 0, 0.5f));
    MeshRenderer& marker = s.add("marker", s.wall, Vec3(0.5f));
    StaticBatches b(s.fallback, 0);
    s.frames(b, kSettle + 1);
    const uint64_t before = b.rebuilds();
    constexpr int kHops = 50;
    constexpr uint32_t kEvery = 2 * kSettle - 2;  // still long enough to merge at first
    for (int hop = 0; hop < kHops; ++hop) {
        marker.transform().setLocalPosition(Vec3(0.5f + 0.1f * static_cast<float>(hop % 2), 0, 0));
        s.frames(b, kEvery);
    }
    EXPECT_LE(b.rebuilds() - before, 6u) << "rebuilds over " << kHops << " hops";
    EXPECT_TRUE(s.loose(b, marker));
    s.frames(b, StaticBatches::kMaxSettleFrames + 1);
    EXPECT_FALSE(s.loose(b, marker)) << "still for long, it is merged again";
}

TEST(StaticBatches, CutsLargeFacesIntoCellsAndKeepsMirroredBoxesFacingOut) {
    Scene s;
    // 4 x 1 x 0.1 m: cells of 1 m give 4 x 1 x 1 cells; x faces 1 quad, y and z faces 4 each.
    s.add("shelf", s.wall, Vec3(2, 0, 1), Vec3(4, 1, 0.1f));
    s.add("mirrored", s.wood, Vec3(1, 5, 1), Vec3(-1, 1, 1));
    StaticBatches b(s.fallback, 1.0f);
    s.frames(b, kSettle + 1);
    ASSERT_EQ(b.batches().size(), 2u);
    for (const auto& batch : b.batches()) {
        if (batch.material == s.wall.get()) {
            EXPECT_EQ(batch.mesh.indices.size(), 2u * 2u * (1u + 4u + 4u) * 3u);
            continue;
        }
        // A unit cube: each triangle, seen from outside, must wind counter-clockwise (its
        // cross product points inwards in this left-handed world).
        const Vec3 centre = batch.bounds.center();
        for (size_t i = 0; i < batch.mesh.indices.size(); i += 3) {
            const Vec3 a = batch.mesh.vertices[batch.mesh.indices[i]].position;
            const Vec3 c = batch.mesh.vertices[batch.mesh.indices[i + 1]].position;
            const Vec3 d = batch.mesh.vertices[batch.mesh.indices[i + 2]].position;
            const Vec3 outward = (a + c + d) / 3.0f - centre;
            EXPECT_LT(glm::dot(glm::cross(c - a, d - a), outward), 0) << "triangle " << i / 3;
            EXPECT_GT(glm::dot(batch.mesh.vertices[batch.mesh.indices[i]].normal, outward), 0);
        }
    }
}

TEST(StaticBatches, SharesALongRendererOutAmongTheRegionsItCrosses) {
    const float region = StaticBatches::kRegionSize;
    // Lit per vertex (cells of 1 m) and per pixel (faces cut only where they cross regions).
    for (const float cellSize : {1.0f, 0.0f}) {
        Scene s;
        // A floor three regions long, and a chair on it that stays whole.
        MeshRenderer& floor =
            s.add("floor", s.wall, Vec3(1.5f * region, 0, 2), Vec3(3 * region, 0.2f, 4));
        s.add("chair", s.wood, Vec3(region - 0.2f, 0.5f, 1), Vec3(1));
        StaticBatches b(s.fallback, cellSize);
        s.frames(b, kSettle + 1);
        ASSERT_TRUE(b.loose().empty()) << cellSize;

        size_t floorBatches = 0, chairBatches = 0, triangles = 0;
        for (const auto& batch : b.batches()) {
            if (batch.material != s.wall.get()) {
                ++chairBatches;
                EXPECT_EQ(batch.mesh.indices.size(), 36u) << "the chair's whole box";
                continue;
            }
            ++floorBatches;
            triangles += batch.mesh.indices.size() / 3;
            ASSERT_EQ(batch.members.size(), 1u);
            // Each share lies in its own region, its bounds only around what it draws.
            const float lo = static_cast<float>(batch.regionX) * region;
            EXPECT_GE(batch.bounds.min.x, lo - 1e-4f) << cellSize;
            EXPECT_LE(batch.bounds.max.x, lo + region + 1e-4f) << cellSize;
            for (const MeshVertex& v : batch.mesh.vertices) {
                EXPECT_GE(v.position.x, batch.bounds.min.x - 1e-5f);
                EXPECT_LE(v.position.x, batch.bounds.max.x + 1e-5f);
            }
        }
        EXPECT_EQ(floorBatches, 3u) << cellSize;
        EXPECT_EQ(chairBatches, 1u) << "the chair crosses into the next region but stays whole";
        // Cells: 12 x 1 x 4 of 1 m, or 3 x 1 x 1 of a region; every one of them drawn once.
        const size_t x = cellSize > 0 ? 12 : 3, z = cellSize > 0 ? 4 : 1;
        EXPECT_EQ(triangles, 2 * 2 * (x * z + x + z)) << cellSize;

        // Moved, it leaves every share at once.
        floor.transform().setLocalPosition(Vec3(1.5f * region, 1, 2));
        s.frames(b, 1);
        EXPECT_TRUE(s.loose(b, floor));
        for (const auto& batch : b.batches()) {
            if (batch.material == s.wall.get()) {
                EXPECT_TRUE(batch.members.empty()) << cellSize;
            }
        }
    }
}

TEST(StaticBatches, AModelThatStaysPutJoinsOneBatchPerMaterialWithItsPartsInWorldSpace) {
    const TempDir dir;
    GltfBuilder::write(dir / "toy.glb", GltfBuilder::toy().glb());
    std::string error;
    std::shared_ptr<const engine::Model> model = engine::Model::loadAsset(dir / "toy.glb", error);
    ASSERT_TRUE(model) << error;
    Scene s;
    MeshRenderer& whole = s.add("whole", nullptr, Vec3(1, 0, 1));
    whole.setMaterial(nullptr);
    whole.setModel(model);
    MeshRenderer& arm = s.add("arm", nullptr, Vec3(1, 5, 1));
    arm.setMaterial(nullptr);
    arm.setModel(model, "Arm");
    StaticBatches b(s.fallback, 0);
    s.frames(b, kSettle + 1);
    EXPECT_FALSE(s.loose(b, whole));
    EXPECT_FALSE(s.loose(b, arm));
    const engine::Material* red = model->materials()[0].get();
    const engine::Material* green = model->materials()[1].get();
    size_t seen = 0;
    for (const auto& batch : b.batches()) {
        if (batch.members.empty()) continue;
        ++seen;
        if (batch.material == red) {
            // The base alone: one box of 8 corners around (1, 0, 1).
            EXPECT_EQ(batch.members, std::vector<const MeshRenderer*>{&whole});
            EXPECT_EQ(batch.mesh.vertices.size(), 8u);
            EXPECT_NEAR(batch.bounds.center().y, 0, 1e-5);
        } else {
            EXPECT_EQ(batch.material, green);
            // The whole model's arm one unit up, and the arm alone at its object (y 5).
            EXPECT_EQ(batch.members.size(), 2u);
            EXPECT_EQ(batch.mesh.indices.size(), 72u);
            EXPECT_NEAR(batch.bounds.min.y, 0.5f, 1e-5);
            EXPECT_NEAR(batch.bounds.max.y, 5.5f, 1e-5);
        }
    }
    EXPECT_EQ(seen, 2u);

    // Drawn with a material of its own, the whole model is one member of that material's batch.
    whole.setMaterial(s.wood);
    s.frames(b, 2 * kSettle + 1);  // it was merged before, so it waits twice as long
    size_t woodIndices = 0;
    for (const auto& batch : b.batches())
        if (batch.material == s.wood.get()) woodIndices += batch.mesh.indices.size();
    EXPECT_EQ(woodIndices, 72u);
    EXPECT_EQ(s.members(b), 2u);
}
