/*
 * Loads binary glTF files built in memory by GltfBuilder and checks what Model makes of them, from
 * nodes, meshes and materials to images and animations. The good toy, a Base box with an Arm box
 * above it, is the common starting point: tests read it back, damage its bytes or JSON, name it
 * from scene text or hand it to a MeshRenderer. Each file is written to a temporary folder before
 * loading, since Model reads from a path. Refusals are judged by their error text, which has to
 * name the file and the place that is wrong.
 */
#include "engine/render/Model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/runtime/FrameSystems.h"
#include "support/GltfBuilder.h"
#include "support/LoadError.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

TEST(Model, TheToyLoadsWithItsNodesMeshesMaterialsImageAndAnimation) {
    const TempDir dir;
    GltfBuilder::write(dir / "toy.glb", GltfBuilder::toy().glb());
    std::string error;
    const auto model = Model::loadAsset(dir / "toy.glb", error);
    ASSERT_TRUE(model) << error;

    ASSERT_EQ(model->nodes().size(), 2u);
    // findNode gives an index into nodes, negative when the name is missing. The two assertions
    // that follow must come before the casts to size_t, which would turn a negative index into a
    // huge one.
    const int base = model->findNode("Base"), arm = model->findNode("Arm");
    ASSERT_GE(base, 0);
    ASSERT_GE(arm, 0);
    EXPECT_EQ(model->nodes()[static_cast<size_t>(arm)].parent, base);
    EXPECT_EQ(model->roots(), std::vector<int>{base});
    // Column 3 of the rest matrix is the translation: the arm sits 1 above its parent. Its box,
    // -0.5 to 0.5 in its own space, therefore ends at 1.5 in the model's bounds.
    EXPECT_NEAR(model->nodes()[static_cast<size_t>(arm)].rest[3].y, 1, 1e-6);
    // Both boxes are parts; together they span y -0.5 to 1.5.
    ASSERT_EQ(model->parts().size(), 2u);
    EXPECT_NEAR(model->bounds().min.y, -0.5f, 1e-6);
    EXPECT_NEAR(model->bounds().max.y, 1.5f, 1e-6);

    const Model::Primitive& box = model->meshes()[0].primitives.at(0);
    EXPECT_EQ(box.vertices.size(), 8u);
    // Six faces of two triangles with three indices each make 36, while the 8 corners are shared
    // between the faces.
    EXPECT_EQ(box.indices.size(), 36u);
    // The file's x is mirrored (its corner 7 at x +0.5 is at -0.5 here). Normals were absent:
    // each corner's points out of the box, along the diagonal.
    EXPECT_NEAR(box.vertices[7].position.x, -0.5f, 1e-6);
    // Both vectors have length 1 if the normal is right, so a dot product of 1 checks its
    // direction and its length together.
    EXPECT_NEAR(glm::dot(box.vertices[7].normal, glm::normalize(Vec3(-1, 1, 1))), 1, 1e-4);
    // Triangles wind counter-clockwise seen from outside on the engine's left-handed screen, as
    // its own shapes do: the right-handed cross of their edges points inwards.
    const Vec3 a = box.vertices[box.indices[0]].position, b = box.vertices[box.indices[1]].position,
               c = box.vertices[box.indices[2]].position;
    // The box is centred on the origin, so a triangle's centroid points outwards; a negative dot
    // product means that the cross product points inwards.
    EXPECT_LT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f), 0);

    const Material& red = *model->materials()[static_cast<size_t>(box.material)];
    EXPECT_EQ(red.color(), (Color{1, 0, 0, 1}));
    EXPECT_FALSE(red.hasTexture());
    const Material& green =
        *model->materials()[static_cast<size_t>(model->meshes()[1].primitives.at(0).material)];
    ASSERT_TRUE(green.image());
    EXPECT_EQ(green.image()->width, 2);
    std::string decodeError;
    // Byte 1 is the green channel of the first pixel, so 255 shows that real pixels came out of
    // the decoder.
    EXPECT_EQ(green.image()->decode(decodeError).at(1), 255) << decodeError;

    ASSERT_EQ(model->animations().size(), 1u);
    const Model::Animation& wave = model->animations()[0];
    EXPECT_EQ(wave.name, "Wave");
    EXPECT_FLOAT_EQ(wave.length, 1);
    ASSERT_EQ(wave.tracks.size(), 1u);
    EXPECT_EQ(wave.tracks[0].node, arm);
    EXPECT_EQ(wave.tracks[0].translation.size(), 2u);
    // The two flags are kept per channel: in this one track the translation is interpolated
    // between its 2 keys while the rotation holds each key until the next.
    EXPECT_FALSE(wave.tracks[0].translationStep);
    EXPECT_TRUE(wave.tracks[0].rotationStep);
    std::string path;
    // The path starts below the first node, so the base's own name is not part of it.
    EXPECT_TRUE(model->pathBelow(base, arm, path));
    EXPECT_EQ(path, "Arm");
}

// Images are decoded only where a GPU copy is made: a picture whose header is whole loads with
// its model, and its damaged data shows when it is decoded, named by its model and index.
TEST(Model, AnImageIsDecodedOnlyWhenAskedAndItsDamageIsNamedThen) {
    std::vector<uint8_t> bytes = GltfBuilder::toy().glb();
    const uint8_t signature[] = {0x89, 'P', 'N', 'G'};
    // The picture is embedded in the binary file, so its place is found by the first bytes of the
    // PNG signature and not by a fixed offset.
    const auto png =
        std::search(bytes.begin(), bytes.end(), std::begin(signature), std::end(signature));
    ASSERT_NE(png, bytes.end());
    // Past the signature and the header chunk: the pixels' chunk.
    const auto data = static_cast<size_t>(png - bytes.begin()) + 33;
    // The 33 bytes skipped are the 8 of the signature and the 25 of the header chunk (length 4,
    // type 4, data 13, checksum 4). The 12 bytes changed are the next chunk's length, type and
    // first data bytes. XOR with a non-zero value is sure to alter each of them, while the width
    // in the header stays readable.
    for (size_t i = data; i < data + 12 && i < bytes.size(); ++i)
        bytes[i] ^= 0x5a;
    const TempDir dir;
    GltfBuilder::write(dir / "toy.glb", bytes);
    std::string error;
    const auto model = Model::loadAsset(dir / "toy.glb", error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->images().size(), 1u);
    const TextureImage& image = *model->images()[0];
    // The size is known from the header alone, and the image still holds its encoded bytes, so
    // loading has not needed the damaged pixels.
    EXPECT_EQ(image.width, 2);
    EXPECT_FALSE(image.encoded.empty());
    // A failed decode returns an empty result and puts the reason in error, which was left over
    // from the successful load until now.
    EXPECT_TRUE(image.decode(error).empty());
    EXPECT_NE(error.find("toy.glb#image0"), std::string::npos) << error;
    EXPECT_NE(error.find("cannot be decoded"), std::string::npos) << error;
}

// Each case breaks one thing of the good toy; the load fails with a message naming the file
// and the place.
TEST(Model, BadFilesAreRejectedWithTheirPlaceNamed) {
    using J = nlohmann::json;
    struct Case {
        const char* name;
        std::function<void(GltfBuilder&)> breakIt;
        // Each of these fragments has to appear in the message; their order does not matter.
        std::vector<std::string> words;
        // Cut the file to this many bytes (0: whole).
        size_t truncate = 0;
    };
    // A case changes as little as it can, so that the intended check is the one that fails. In the
    // node cycle, Arm is already a child of Base, and listing node 0 as a child of Arm closes the
    // loop.
    const Case cases[] = {
        {"bad buffer view",
         [](GltfBuilder& b) { b.json["accessors"][0]["bufferView"] = 99; },
         {"node 'Base'", "POSITION", "buffer view 99", "does not exist"}},
        {"view past its buffer",
         [](GltfBuilder& b) { b.json["bufferViews"][2]["byteLength"] = 1000000; },
         {"buffer view 2", "past the end of buffer 0"}},
        {"image view past its buffer",
         [](GltfBuilder& b) {
             // The image's view index is looked up in the JSON, so the case keeps hitting the
             // right view if the toy's layout changes.
             b.json["bufferViews"][b.json["images"][0]["bufferView"].get<int>()]["byteLength"] =
                 1000000;
         },
         {"image 0", "reaches past the end of its buffer"}},
        {"accessor past its view",
         [](GltfBuilder& b) { b.json["accessors"][0]["byteOffset"] = 64; },
         {"node 'Base'", "accessor 0", "reads past the end of buffer view 0"}},
        {"absurd count",
         [](GltfBuilder& b) { b.json["accessors"][2]["count"] = 4000000000u; },
         {"accessor 2", "4000000000 elements"}},
        {"index past the vertices",
         [](GltfBuilder& b) {
             // Both vertex attributes shrink to 4 together, so their counts still agree and the
             // fault left is in the indices, which refer to corners up to 7.
             b.json["accessors"][0]["count"] = 4;
             b.json["accessors"][1]["count"] = 4;
         },
         {"node 'Base'", "index", "past its 4 vertices"}},
        {"wrong component type",
         [](GltfBuilder& b) { b.json["accessors"][0]["componentType"] = 5121; },
         {"POSITION", "unsigned byte components, not float"}},
        {"wrong element type",
         [](GltfBuilder& b) { b.json["accessors"][1]["type"] = "VEC3"; },
         {"TEXCOORD_0", "holds VEC3, not VEC2"}},
        {"unknown node in an animation",
         [](GltfBuilder& b) { b.json["animations"][0]["channels"][1]["target"]["node"] = 42; },
         {"animation 'Wave' channel 1", "node 42 does not exist"}},
        {"animation input of the wrong type",
         [](GltfBuilder& b) { b.json["animations"][0]["samplers"][0]["input"] = 4; },
         {"animation 'Wave'", "node 'Arm' translation", "holds VEC3, not SCALAR"}},
        {"texture missing",
         [](GltfBuilder& b) { b.json["textures"][0]["source"] = 3; },
         {"material 1 'Green'", "names image 3, which does not exist"}},
        {"texture file missing",
         [](GltfBuilder& b) {
             // Replacing the whole image entry also drops its buffer view, so the picture can come
             // only from a file that is not in the temporary folder.
             b.json["images"][0] = J{{"uri", "missing.png"}};
         },
         {"missing.png"}},
        {"unknown mesh",
         [](GltfBuilder& b) { b.json["nodes"][1]["mesh"] = 7; },
         {"node 'Arm'", "mesh 7 does not exist"}},
        {"node cycle",
         [](GltfBuilder& b) { b.json["nodes"][1]["children"] = {0}; },
         {"node 'Base'", "is its own ancestor"}},
        {"truncated file", [](GltfBuilder&) {}, {"toy.glb"}, 200},
        {"not a model",
         [](GltfBuilder& b) {
             // The container around it is still written as usual; it is the JSON inside that does
             // not describe a model, as asset has to be an object.
             b.json = J{{"asset", 2}};
         },
         {"toy.glb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GltfBuilder b = GltfBuilder::toy();
        // The JSON has to be broken before glb() turns it into bytes, whereas truncation works on
        // the finished bytes and comes after.
        c.breakIt(b);
        std::vector<uint8_t> bytes = b.glb();
        if (c.truncate) bytes.resize(c.truncate);
        const TempDir dir;
        GltfBuilder::write(dir / "toy.glb", bytes);
        std::string error;
        EXPECT_FALSE(Model::loadAsset(dir / "toy.glb", error));
        EXPECT_NE(error.find("toy.glb"), std::string::npos) << error;
        for (const std::string& w : c.words)
            EXPECT_NE(error.find(w), std::string::npos) << "missing '" << w << "' in: " << error;
    }

    std::string error;
    // Nothing is written for this path: a missing file gets its own message, with the path as the
    // caller gave it.
    EXPECT_FALSE(Model::loadAsset("no/such/toy.glb", error));
    EXPECT_NE(error.find("no/such/toy.glb: file not found"), std::string::npos) << error;
}

TEST(Model, ContentNamesAModelAndNodeAndBadOnesFailTheLoad) {
    const TempDir dir;
    GltfBuilder::write(dir / "models/toy.glb", GltfBuilder::toy().glb());
    // Builds a one-object scene whose MeshRenderer ends with the given keys, and returns the load
    // error or no value on success. The world is new for each call, so no result depends on a
    // model cached by an earlier one. The component types and the content root have to be set
    // before the scene is built, which needs both.
    auto load = [&](const std::string& fragment) -> std::optional<std::string> {
        World world{frameSystems()};
        registerRenderComponents(world.registry());
        world.assets().setRoot(dir.path());
        const SceneLoader loader(world);
        auto built = loader.buildSceneFromText(
            R"({ "objects": [ { "name": "Toy", "components": [ { "type": "MeshRenderer", )" +
                fragment + " } ] } ] }",
            "scene.json");
        if (!built.ok()) return built.error;
        return std::nullopt;
    };
    // A node name is optional: this scene picks one node, the next one leaves the name out and
    // uses the whole model.
    EXPECT_EQ(load(R"("model": "models/toy.glb", "node": "Arm")"), std::nullopt);
    EXPECT_EQ(load(R"("model": "models/toy.glb")"), std::nullopt);
    expectLoadError(R"("model": "models/toy.glb", "node": "Leg")",
                    {"scene.json", "Toy", "node", "models/toy.glb has no node 'Leg'"}, load);
    expectLoadError(R"("model": "models/gone.glb")",
                    {"scene.json", "models/gone.glb", "file not found"}, load);
    // A node is looked up inside a model, so naming one without the other is refused and not
    // ignored.
    expectLoadError(R"("node": "Arm")", "names node 'Arm' but no model", load);
    // The solid box a model hides things behind: sizes from 0 up, within the content range.
    EXPECT_EQ(load(R"("model": "models/toy.glb", "occluderCenter": [0, 1, 0],)"
                   R"( "occluderSize": [1, 2, 0.2])"),
              std::nullopt);
    expectLoadError(R"("model": "models/toy.glb", "occluderSize": [1, -2, 0.2])",
                    {"scene.json", "Toy", "occluderSize", "must be from 0 to 100000"}, load);
    expectLoadError(R"("model": "models/toy.glb", "occluderCenter": [0, 1e9, 0])",
                    {"scene.json", "Toy", "occluderCenter", "at most 100000"}, load);
}

TEST(Model, ARendererOfAModelTakesItsBoundsFromTheModelOrItsNode) {
    const TempDir dir;
    GltfBuilder::write(dir / "toy.glb", GltfBuilder::toy().glb());
    std::string error;
    std::shared_ptr<const Model> model = Model::loadAsset(dir / "toy.glb", error);
    ASSERT_TRUE(model) << error;
    World world{frameSystems()};
    SceneObject& o = world.createObject("toy");
    o.transform().setPosition({10, 0, 0});
    auto& r = o.addComponent<MeshRenderer>();
    r.setModel(model);
    // The object moves the toy along x only: the top stays at 1.5, and the left side is 10 - 0.5 =
    // 9.5.
    EXPECT_NEAR(r.worldBounds().max.y, 1.5f, 1e-6);
    EXPECT_NEAR(r.worldBounds().min.x, 9.5f, 1e-6);
    r.setModel(model, "Arm");
    EXPECT_EQ(r.nodeIndex(), model->findNode("Arm"));
    // The arm's offset of 1 inside the model is left out here; had it been kept, the top would
    // still be at 1.5.
    EXPECT_NEAR(r.worldBounds().max.y, 0.5f, 1e-6) << "the node's mesh in the object's space";
}

}  // namespace
