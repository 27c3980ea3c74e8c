/*
 * Builds a glTF model in memory as a JSON tree and one block of binary data, then packs both into
 * a GLB. view() appends data and accessor() describes it; each returns the index by which later
 * JSON refers to it. toy() uses them to make a complete model, and glb() adds the buffer size and
 * chunk framing. Both parts are public, so a test can alter either between toy() and glb().
 */
#pragma once
// Small glTF 2.0 models made in code, so a test can break one field of a known-good file.
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct GltfBuilder {
    // Needs no "buffers" entry: glb() writes one into its copy, replacing any set here.
    nlohmann::json json;
    // The contents of buffer 0. Data is only appended by view(), so offsets already recorded stay
    // valid.
    std::vector<uint8_t> bin;

    /// Appends raw bytes as a new buffer view (4-byte aligned); returns its index.
    template <class T>
    int view(const std::vector<T>& values) {
        // The padding goes in before the offset is taken: after a view of 5 bytes, three zeros
        // follow and the next view starts at 8. It belongs to neither view's byteLength.
        while (bin.size() % 4)
            bin.push_back(0);
        const size_t offset = bin.size();
        bin.resize(offset + values.size() * sizeof(T));
        // Copies memory as it stands, so T must be trivially copyable, and the host must be
        // little-endian to match glTF.
        std::memcpy(bin.data() + offset, values.data(), values.size() * sizeof(T));
        json["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
        return static_cast<int>(json["bufferViews"].size() - 1);
    }

    // `count` is in elements, not numbers: 24 floats of type VEC3 are 8. Component type 5126 is
    // float and 5123 is unsigned short.
    int accessor(int bufferView, int componentType, size_t count, const char* type) {
        json["accessors"].push_back({{"bufferView", bufferView},
                                     {"componentType", componentType},
                                     {"count", count},
                                     {"type", type}});
        return static_cast<int>(json["accessors"].size() - 1);
    }

    /// "Toy": node "Base" (a unit box in red) with child "Arm" one unit above it (a unit box,
    /// white with a green 2x2 texture). Animation "Wave" moves Arm from x 0 to x 2 over one
    /// second (LINEAR) and turns it 90 degrees about y at 0.5 s (STEP).
    static GltfBuilder toy() {
        GltfBuilder b;
        b.json = {{"asset", {{"version", "2.0"}}}};
        std::vector<float> positions, uvs;
        for (int i = 0; i < 8; ++i) {
            // The bits of i pick the corner: 5 is binary 101, giving x 1, y 0, z 1 and the
            // position (0.5, -0.5, 0.5). Texture coordinates ignore z, so corners 1 and 5 share
            // (1, 0).
            const float x = float(i & 1), y = float((i >> 1) & 1), z = float((i >> 2) & 1);
            positions.insert(positions.end(), {x - 0.5f, y - 0.5f, z - 0.5f});
            uvs.insert(uvs.end(), {x, y});
        }
        // Two triangles per face, in the order -z, +z, -x, +x, -y, +y. They wind counter-clockwise
        // seen from outside, which glTF takes as the front.
        const std::vector<uint16_t> indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6,
                                               0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5,
                                               0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7};
        // The JSON below names accessors by the numbers noted here, so a new one must go after the
        // last or those references shift.
        b.accessor(b.view(positions), 5126, 8, "VEC3");  // 0
        // glTF requires bounds on a POSITION accessor; they must match the corners above.
        b.json["accessors"][0]["min"] = {-0.5, -0.5, -0.5};
        b.json["accessors"][0]["max"] = {0.5, 0.5, 0.5};
        b.accessor(b.view(uvs), 5126, 8, "VEC2");                                   // 1
        b.accessor(b.view(indices), 5123, indices.size(), "SCALAR");                // 2
        b.accessor(b.view(std::vector<float>{0, 1}), 5126, 2, "SCALAR");            // 3
        // An animated translation replaces the node's own, so both keys repeat Arm's y of 1.
        // Halfway through, x is 1.
        b.accessor(b.view(std::vector<float>{0, 1, 0, 2, 1, 0}), 5126, 2, "VEC3");  // 4
        b.accessor(b.view(std::vector<float>{0, 0.5f}), 5126, 2, "SCALAR");         // 5
        // The sine and cosine of 45 degrees, half the turn: quaternions are stored x, y, z, w, so
        // 90 degrees about y is (0, h, 0, h).
        const float h = 0.70710678f;
        b.accessor(b.view(std::vector<float>{0, 0, 0, 1, 0, h, 0, h}), 5126, 2, "VEC4");  // 6

        std::vector<uint8_t> png;
        const uint8_t green[16] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
        stbi_write_png_to_func(
            [](void* ctx, void* data, int size) {
                // The writer takes a plain function pointer, so the lambda cannot capture and
                // receives the vector through ctx.
                auto* out = static_cast<std::vector<uint8_t>*>(ctx);
                out->insert(out->end(), static_cast<uint8_t*>(data),
                            static_cast<uint8_t*>(data) + size);
            },
            &png, 2, 2, 4, green, 8);
        // The image becomes view 7 and has no accessor, since images refer to a buffer view
        // directly.
        const int image = b.view(png);
        b.json["images"] = {{{"bufferView", image}, {"mimeType", "image/png"}}};
        // The outermost braces make the list; without them this would be a single object.
        b.json["textures"] = {{{"source", 0}}};
        b.json["materials"] = {
            {{"name", "Red"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}},
            {{"name", "Green"},
             {"pbrMetallicRoughness",
              {{"baseColorFactor", {1, 1, 1, 1}}, {"baseColorTexture", {{"index", 0}}}}}}};
        // Both meshes share the same geometry and differ only in material.
        const nlohmann::json attributes = {{"POSITION", 0}, {"TEXCOORD_0", 1}};
        b.json["meshes"] = {
            {{"name", "BaseBox"},
             {"primitives", {{{"attributes", attributes}, {"indices", 2}, {"material", 0}}}}},
            {{"name", "ArmBox"},
             {"primitives", {{{"attributes", attributes}, {"indices", 2}, {"material", 1}}}}}};
        b.json["nodes"] = {{{"name", "Base"}, {"mesh", 0}, {"children", {1}}},
                           {{"name", "Arm"}, {"mesh", 1}, {"translation", {0, 1, 0}}}};
        // Only Base is listed; Arm is reached as its child.
        b.json["scenes"] = {{{"nodes", {0}}}};
        b.json["scene"] = 0;
        b.json["animations"] = {
            {{"name", "Wave"},
             {"samplers",
              {{{"input", 3}, {"output", 4}, {"interpolation", "LINEAR"}},
               {{"input", 5}, {"output", 6}, {"interpolation", "STEP"}}}},
             {"channels",
              {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}},
               {{"sampler", 1}, {"target", {{"node", 1}, {"path", "rotation"}}}}}}}};
        return b;
    }

    /// The binary form: header, JSON chunk, BIN chunk.
    std::vector<uint8_t> glb() const {
        nlohmann::json j = json;
        // The size is taken before padding: with 5 bytes of data this says 5, while the chunk
        // length below says 8.
        j["buffers"] = {{{"byteLength", bin.size()}}};
        std::string text = j.dump();
        // GLB chunks must end on 4 bytes; JSON is filled with spaces, which parsers skip, and
        // binary data with zeros.
        while (text.size() % 4)
            text.push_back(' ');
        std::vector<uint8_t> body = bin;
        while (body.size() % 4)
            body.push_back(0);
        std::vector<uint8_t> out;
        auto u32 = [&out](uint32_t v) {
            // Lowest byte first, as GLB requires on any host: 12 becomes 12, 0, 0, 0.
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        out.insert(out.end(), {'g', 'l', 'T', 'F'});
        u32(2);
        // The whole file: a 12-byte header, then an 8-byte header for each chunk and its padded
        // contents. With 100 bytes of text and 40 of data it is 168.
        u32(static_cast<uint32_t>(12 + 8 + text.size() + 8 + body.size()));
        u32(static_cast<uint32_t>(text.size()));
        out.insert(out.end(), {'J', 'S', 'O', 'N'});
        out.insert(out.end(), text.begin(), text.end());
        u32(static_cast<uint32_t>(body.size()));
        out.insert(out.end(), {'B', 'I', 'N', 0});
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

    // Takes any bytes, so a test can also write a GLB it has cut short or altered.
    static void write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
};
