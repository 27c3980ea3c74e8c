/*
 * Reads a glTF file, text or binary, into an engine Model. loadAsset reads the bytes and passes
 * them to parse, which lets TinyGLTF decode the container through callbacks that keep named files
 * inside the model's folder and leave pictures encoded, and then has ModelReader copy the result
 * into the Model. ModelReader works in a fixed order, since later steps use tables that earlier
 * ones filled, and it converts to the engine's left-handed space as it goes. The first fault it
 * finds is thrown as BadModel, which parse turns into a null result with an error text. The find
 * and path methods at the end search the finished node tree.
 */
#include "engine/render/Model.h"

#include <stb_image.h>
#include <tiny_gltf.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/BoundedFile.h"
#include "engine/core/LoadStages.h"
#include "engine/data/TextQuote.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Thrown and caught inside parse() only: the first fault ends the read with its place.
struct BadModel {
    std::string message;
};

// Being noreturn lets callers go on after a failed check without a return; the checks in
// ModelReader rely on the throw to stop before a bad index or range is used.
[[noreturn]] void fail(const std::string& message) {
    throw BadModel{message};
}

std::string inQuotes(std::string_view s) {
    return "'" + TextQuote::of(s) + "'";
}

/// Reads a whole file of at most `cap` bytes, through the bounded reader.
bool readCapped(const fs::path& file, uintmax_t cap, std::vector<uint8_t>& out,
                std::string& problem) {
    // The existence test gives missing files a plain message of their own. With an error_code,
    // exists returns false instead of throwing when the path cannot be examined, so that case is
    // reported as not found too.
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        problem = "file not found";
        return false;
    }
    const auto bytes = BoundedFile::read(
        file, static_cast<size_t>(std::min<uintmax_t>(cap, SIZE_MAX)), "a model file", problem);
    if (!bytes) return false;
    out.assign(bytes->begin(), bytes->end());
    return true;
}

// Files a .gltf names are read only from its own folder, bounded like the model itself.
struct Folder {
    fs::path root;
};

// Compares the paths as text after folding out "..", relative to the folder. With root assets/car,
// assets/car/tex/a.png gives tex/a.png and passes, while assets/car/../b.bin folds to
// assets/b.bin, gives ../b.bin and is refused. An empty root refuses everything. So does an empty
// relative path, which is what lexically_relative returns when one path is absolute and the other
// is not.
bool insideFolder(const Folder& f, const std::string& path) {
    if (f.root.empty()) return false;
    const fs::path rel = fs::path(path).lexically_normal().lexically_relative(f.root);
    return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
}

bool fileExists(const std::string& path, void* user) {
    const auto& f = *static_cast<const Folder*>(user);
    std::error_code ec;
    return insideFolder(f, path) && fs::is_regular_file(path, ec);
}

// Returned unchanged, so a name in the file is used as written, with no expansion of variables or
// home folders.
std::string expandPath(const std::string& path, void*) {
    return path;
}

// Makes the folder check itself rather than rely on fileExists having been called, then reads up
// to the size limit for a model file. Messages are appended to err, one per line; parse joins them
// later.
bool readWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                   void* user) {
    const auto& f = *static_cast<const Folder*>(user);
    std::string problem;
    if (!insideFolder(f, path)) {
        if (err) *err += "'" + path + "' is outside the model's folder\n";
        return false;
    }
    if (!readCapped(path, Model::kMaxFileBytes, *out, problem)) {
        if (err) *err += "'" + path + "': " + problem + "\n";
        return false;
    }
    return true;
}

bool writeWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&,
                    void*) {
    if (err) *err += "models are never written\n";
    return false;
}

// Checks a picture's header (PNG and what else stb reads) and keeps its bytes as they are,
// refusing absurd sizes; the pixels are decoded only where a GPU copy is made.
bool loadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void* model) {
    // An image in a buffer view is handed over before the views are checked: a view past the
    // end of its buffer would be read past the buffer's memory.
    if (const auto* in = static_cast<const tinygltf::Model*>(model); in && image->bufferView >= 0) {
        const auto view = static_cast<size_t>(image->bufferView);
        const tinygltf::BufferView* v =
            view < in->bufferViews.size() ? &in->bufferViews[view] : nullptr;
        const size_t buffer = v ? static_cast<size_t>(v->buffer) : 0;
        const size_t held = v && v->buffer >= 0 && buffer < in->buffers.size()
                                ? in->buffers[buffer].data.size()
                                : 0;
        // The offset is tested first, then the length against what is left: with 100 bytes held,
        // offset 90 and length 20 fail because 20 > 10. Adding offset and length could wrap around
        // for huge values; the subtraction cannot, since the offset is known to lie within the
        // buffer by then.
        if (!v || v->byteOffset > held || v->byteLength > held - v->byteOffset) {
            if (err)
                *err += "image " + std::to_string(index) + " is in buffer view " +
                        std::to_string(image->bufferView) +
                        ", which reaches past the end of its buffer\n";
            return false;
        }
    }
    int w = 0, h = 0, channels = 0;
    // Reads the header only, which gives the size without the cost of decoding; the pixel data
    // behind it is not looked at.
    if (!stbi_info_from_memory(bytes, size, &w, &h, &channels)) {
        if (err)
            *err += "image " + std::to_string(index) + " is not a readable picture (" +
                    (stbi_failure_reason() ? stbi_failure_reason() : "unknown format") + ")\n";
        return false;
    }
    // Sides and area are limited separately, and the area is multiplied in 64 bits because two
    // large int sides can overflow int.
    if (w <= 0 || h <= 0 || w > Model::kMaxImageSide || h > Model::kMaxImageSide ||
        static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > Model::kMaxPixels) {
        if (err)
            *err += "image " + std::to_string(index) + " is " + std::to_string(w) + "x" +
                    std::to_string(h) + ", larger than a model's texture may be\n";
        return false;
    }
    image->width = w;
    image->height = h;
    // These fields describe 8-bit RGBA pixels, but the data stored below is the encoded picture,
    // so its size is not width * height * 4. readImages copies those bytes on, and takes non-empty
    // data with a positive width and height as the sign that the picture was accepted.
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image.assign(bytes, bytes + size);
    return true;
}

const char* typeName(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return "SCALAR";
        case TINYGLTF_TYPE_VEC2:
            return "VEC2";
        case TINYGLTF_TYPE_VEC3:
            return "VEC3";
        case TINYGLTF_TYPE_VEC4:
            return "VEC4";
        case TINYGLTF_TYPE_MAT2:
            return "MAT2";
        case TINYGLTF_TYPE_MAT3:
            return "MAT3";
        case TINYGLTF_TYPE_MAT4:
            return "MAT4";
        default:
            return "an unknown type";
    }
}

const char* componentName(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            return "byte";
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return "unsigned byte";
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return "short";
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return "unsigned short";
        case TINYGLTF_COMPONENT_TYPE_INT:
            return "int";
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            return "unsigned int";
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return "float";
        default:
            return "an unknown component type";
    }
}

// An absent property arrives as an empty vector and takes the fallback, as does one of any other
// wrong length. Finiteness is checked later, in readNodes.
Vec3 vec3Of(const std::vector<double>& v, Vec3 fallback) {
    if (v.size() != 3) return fallback;
    return Vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
}

// Files are right-handed (+Y up, +Z the model's front); the engine is left-handed (it looks along
// +Z with +X to the right). Mirroring X keeps up and front: positions, normals and translations
// negate x and rotations turn the other way about y and z. The mirror and the change of
// handedness cancel out, so triangles keep their order and still wind counter-clockwise on
// screen.
Vec3 mirrored(const Vec3& v) {
    return {-v.x, v.y, v.z};
}

// A turn of +90 degrees about y, (0.707, 0, 0.707, 0) in w, x, y, z order, becomes (0.707, 0,
// -0.707, 0), which is -90 degrees; a turn about x is unchanged. Scale needs no such step, since
// mirroring x both before and after a scale along the axes gives the same scale.
Quat mirrored(const Quat& q) {
    return {q.w, q.x, -q.y, -q.z};
}

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

/// Turns a parsed file into a Model, checking every index and range it follows.
class ModelReader {
public:
    ModelReader(const tinygltf::Model& in, Model& out, const std::string& source)
        : in_(in), out_(out), source_(source) {}

    // The order matters: materials look up images_, meshes need defaultMaterial_ and take node
    // names for messages, the scene needs node parents and mesh bounds, and animations refer to
    // nodes. The node count is checked before readNodes allocates for it.
    void read() {
        if (in_.nodes.size() > Model::kMaxNodes)
            fail(std::to_string(in_.nodes.size()) + " nodes, more than a model may have");
        readImages();
        readMaterials();
        readNodes();
        readMeshes();
        readScene();
        readAnimations();
    }

private:
    // Values of an accessor as floats, `want` components each (normalised integers scaled).
    std::vector<float> floats(int index, int wantType, bool allowNormalized,
                              const std::string& where) {
        const tinygltf::Accessor& a = accessor(index, where);
        if (a.type != wantType)
            fail(where + ": accessor " + std::to_string(index) + " holds " + typeName(a.type) +
                 ", not " + typeName(wantType));
        const bool isFloat = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
        // Integers pass when the caller allows them and the accessor is marked normalised, but the
        // 32-bit integer types are refused even then.
        if (!isFloat &&
            !(allowNormalized && a.normalized && a.componentType != TINYGLTF_COMPONENT_TYPE_INT &&
              a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
            fail(where + ": accessor " + std::to_string(index) + " holds " +
                 componentName(a.componentType) + (a.normalized ? " (normalised)" : "") +
                 " components, not float");
        const int n = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        // Filled with zeros, which is the value of an accessor without a buffer view. accessor()
        // has already limited the count, so the size asked for here is bounded.
        std::vector<float> out(a.count * static_cast<size_t>(n), 0.0f);
        const uint8_t* base = nullptr;
        size_t stride = 0;
        span(a, index, where, base, stride);
        if (!base) return out;
        for (size_t i = 0; i < a.count; ++i) {
            const uint8_t* e = base + i * stride;
            for (int c = 0; c < n; ++c) {
                float v = 0;
                switch (a.componentType) {
                    case TINYGLTF_COMPONENT_TYPE_FLOAT:
                        v = load<float>(e, c);
                        break;
                    case TINYGLTF_COMPONENT_TYPE_BYTE:
                        // Signed values run one step further below zero: -128 / 127 is about
                        // -1.008, so the result is held at -1. A byte of 64 gives about 0.504.
                        v = std::max(load<int8_t>(e, c) / 127.0f, -1.0f);
                        break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                        v = load<uint8_t>(e, c) / 255.0f;
                        break;
                    case TINYGLTF_COMPONENT_TYPE_SHORT:
                        v = std::max(load<int16_t>(e, c) / 32767.0f, -1.0f);
                        break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                        v = load<uint16_t>(e, c) / 65535.0f;
                        break;
                    default:
                        break;
                }
                if (!std::isfinite(v))
                    fail(where + ": accessor " + std::to_string(index) +
                         " holds a value that is "
                         "not a finite number");
                // Elements are packed without the file's stride: component 1 of element 2 in a
                // VEC3 accessor lands at 2 * 3 + 1 = 7.
                out[i * static_cast<size_t>(n) + static_cast<size_t>(c)] = v;
            }
        }
        return out;
    }

    // Widens 8-, 16- and 32-bit indices to 32 bits. An accessor without a buffer view gives
    // indices that are all 0. The values are not compared with a vertex count here; readPrimitive
    // does that.
    std::vector<uint32_t> indices(int index, const std::string& where) {
        const tinygltf::Accessor& a = accessor(index, where);
        if (a.type != TINYGLTF_TYPE_SCALAR)
            fail(where + ": index accessor " + std::to_string(index) + " holds " +
                 typeName(a.type) + ", not SCALAR");
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
            a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            fail(where + ": index accessor " + std::to_string(index) + " holds " +
                 componentName(a.componentType) + " components, not unsigned byte, short or int");
        std::vector<uint32_t> out(a.count, 0);
        const uint8_t* base = nullptr;
        size_t stride = 0;
        span(a, index, where, base, stride);
        if (!base) return out;
        for (size_t i = 0; i < a.count; ++i) {
            const uint8_t* e = base + i * stride;
            out[i] = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ? load<uint8_t>(e, 0)
                     : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT
                         ? load<uint16_t>(e, 0)
                         : load<uint32_t>(e, 0);
        }
        return out;
    }

    template <class T>
    static T load(const uint8_t* element, int component) {
        // Copied by bytes because an element may start at an address not aligned for T, where
        // reading through a cast pointer would be undefined behaviour.
        T v;
        std::memcpy(&v, element + static_cast<size_t>(component) * sizeof(T), sizeof(T));
        return v;
    }

    // floats and indices both fetch their accessor here first, so its index, sparse storage and
    // element count are settled before a vector is sized from the count.
    const tinygltf::Accessor& accessor(int index, const std::string& where) const {
        if (index < 0 || static_cast<size_t>(index) >= in_.accessors.size())
            fail(where + ": accessor " + std::to_string(index) + " does not exist (the file has " +
                 std::to_string(in_.accessors.size()) + ")");
        const tinygltf::Accessor& a = in_.accessors[static_cast<size_t>(index)];
        if (a.sparse.isSparse)
            fail(where + ": accessor " + std::to_string(index) + " is sparse, which is not read");
        if (a.count > Model::kMaxElements)
            fail(where + ": accessor " + std::to_string(index) + " claims " +
                 std::to_string(a.count) + " elements, more than a model may have");
        return a;
    }

    // Where an accessor's elements start and how far apart they lie; null for no buffer view
    // (all zeros). Every byte it will read lies inside its buffer view and buffer.
    void span(const tinygltf::Accessor& a, int index, const std::string& where,
              const uint8_t*& base, size_t& stride) const {
        const std::string what = where + ": accessor " + std::to_string(index);
        // Both functions return -1 for numbers they do not know, so the results must be refused
        // before their product is used as an unsigned element size.
        const int componentSize =
            tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        if (componentSize <= 0 || components <= 0)
            fail(what + " has an unknown component type or element type");
        base = nullptr;
        // base stays null here and for a count of 0 below; callers test it before they use the
        // stride, which this path leaves alone.
        if (a.bufferView < 0) return;
        if (static_cast<size_t>(a.bufferView) >= in_.bufferViews.size())
            fail(what + " names buffer view " + std::to_string(a.bufferView) +
                 ", which does not exist (the file has " + std::to_string(in_.bufferViews.size()) +
                 ")");
        const tinygltf::BufferView& v = in_.bufferViews[static_cast<size_t>(a.bufferView)];
        const std::string view = "buffer view " + std::to_string(a.bufferView);
        if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= in_.buffers.size())
            fail(what + ": " + view + " names buffer " + std::to_string(v.buffer) +
                 ", which does not exist");
        const auto& data = in_.buffers[static_cast<size_t>(v.buffer)].data;
        const uint64_t element = static_cast<uint64_t>(componentSize) * components;
        if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
            fail(what + ": " + view + " (bytes " + std::to_string(v.byteOffset) + " to " +
                 std::to_string(static_cast<uint64_t>(v.byteOffset) + v.byteLength) +
                 ") runs past the end of buffer " + std::to_string(v.buffer) + " (" +
                 std::to_string(data.size()) + " bytes)");
        // A stride of 0 in the file means tightly packed, so elements lie one element size apart:
        // 12 bytes for a VEC3 of floats.
        stride = v.byteStride ? v.byteStride : static_cast<size_t>(element);
        if (stride < element)
            fail(what + ": " + view + "'s stride " + std::to_string(stride) +
                 " is shorter than one element (" + std::to_string(element) + " bytes)");
        if (a.count == 0) return;
        // The last element needs its own bytes but no full stride after it: 3 elements of 12 bytes
        // with stride 16 from byte 4 end at 4 + 16 * 2 + 12 = 48. With a count of 0, count - 1
        // would wrap around, which the return above prevents.
        const uint64_t end = static_cast<uint64_t>(a.byteOffset) + stride * (a.count - 1) + element;
        if (a.byteOffset > v.byteLength || end > v.byteLength)
            fail(what + " (" + std::to_string(a.count) + " elements from byte " +
                 std::to_string(a.byteOffset) + ") reads past the end of " + view + " (" +
                 std::to_string(v.byteLength) + " bytes)");
        base = data.data() + v.byteOffset + a.byteOffset;
    }

    void readImages() {
        for (size_t i = 0; i < in_.images.size(); ++i) {
            const tinygltf::Image& im = in_.images[i];
            // The null keeps images_ at the same positions as the file's images, which textures
            // refer to by number.
            if (im.image.empty() || im.width <= 0 || im.height <= 0) {
                images_.push_back(nullptr);  // reported if a material uses it
                continue;
            }
            auto t = std::make_shared<TextureImage>();
            t->name = source_ + "#image" + std::to_string(i);
            t->width = im.width;
            t->height = im.height;
            t->encoded = im.image;
            images_.push_back(t);
        }
        // The model lists just the pictures that could be read, so its positions can differ from
        // the file's: with image 0 missing, image 1 comes first.
        for (const auto& t : images_)
            if (t) out_.images_.push_back(t);
    }

    void readMaterials() {
        for (size_t i = 0; i < in_.materials.size(); ++i) {
            const tinygltf::Material& src = in_.materials[i];
            const std::string where = "material " + std::to_string(i) +
                                      (src.name.empty() ? "" : " " + inQuotes(src.name));
            auto m = std::make_shared<Material>();
            const auto& f = src.pbrMetallicRoughness.baseColorFactor;
            Color c = Color::white();
            if (f.size() == 4) c = {float(f[0]), float(f[1]), float(f[2]), float(f[3])};
            if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) ||
                !std::isfinite(c.a))
                fail(where + ": the base colour is not made of finite numbers");
            // Only blended materials are drawn see-through; masked ones draw opaque.
            if (src.alphaMode != "BLEND") c.a = 1;
            m->setColor(c);
            const int tex = src.pbrMetallicRoughness.baseColorTexture.index;
            if (tex >= 0) {
                if (static_cast<size_t>(tex) >= in_.textures.size())
                    fail(where + ": base colour texture " + std::to_string(tex) +
                         " does not exist (the file has " + std::to_string(in_.textures.size()) +
                         ")");
                const int source = in_.textures[static_cast<size_t>(tex)].source;
                if (source < 0 || static_cast<size_t>(source) >= images_.size())
                    fail(where + ": texture " + std::to_string(tex) + " names image " +
                         std::to_string(source) + ", which does not exist");
                const auto& image = images_[static_cast<size_t>(source)];
                if (!image) {
                    // The fault is raised here, so an unreadable picture that no material uses
                    // does not stop this step. A data: URI is left out of the message because it
                    // holds the whole encoded picture.
                    const std::string& uri = in_.images[static_cast<size_t>(source)].uri;
                    fail(where + ": texture image " + std::to_string(source) +
                         (uri.empty() || uri.rfind("data:", 0) == 0 ? std::string()
                                                                    : " (" + inQuotes(uri) + ")") +
                         " is missing or cannot be read");
                }
                m->setImage(image);
            }
            out_.materials_.push_back(std::move(m));
        }
        // Primitives without a material draw with this white one.
        defaultMaterial_ = static_cast<int>(out_.materials_.size());
        // Added last, so the file's material numbers stay valid as positions in materials_; with 2
        // materials in the file the default has index 2.
        out_.materials_.push_back(std::make_shared<Material>());
    }

    void readNodes() {
        out_.nodes_.resize(in_.nodes.size());
        for (size_t i = 0; i < in_.nodes.size(); ++i) {
            const tinygltf::Node& src = in_.nodes[i];
            Model::Node& n = out_.nodes_[i];
            // An unnamed node is called after its number, so the one at index 3 becomes node3 and
            // findNode can still reach it.
            n.name = src.name.empty() ? "node" + std::to_string(i) : src.name;
            const std::string where = "node " + inQuotes(n.name);
            if (src.mesh >= 0 && static_cast<size_t>(src.mesh) >= in_.meshes.size())
                fail(where + ": mesh " + std::to_string(src.mesh) +
                     " does not exist (the file has " + std::to_string(in_.meshes.size()) + ")");
            n.mesh = src.mesh;
            if (src.matrix.size() == 16) {
                Mat4 m;
                // The file stores the matrix by columns, as glm does: k = 12, 13 and 14 fill
                // m[3][0..2], the translation.
                for (int k = 0; k < 16; ++k)
                    m[k / 4][k % 4] = static_cast<float>(src.matrix[static_cast<size_t>(k)]);
                Vec3 skew;
                Vec4 perspective;
                if (!glm::decompose(m, n.scale, n.rotation, n.translation, skew, perspective))
                    fail(where + ": its matrix is not a translation, rotation and scale");
            } else {
                n.translation = vec3Of(src.translation, Vec3(0));
                n.scale = vec3Of(src.scale, Vec3(1));
                // The file orders a quaternion x, y, z, w, while the Quat constructor takes w
                // first.
                if (src.rotation.size() == 4)
                    n.rotation = Quat(float(src.rotation[3]), float(src.rotation[0]),
                                      float(src.rotation[1]), float(src.rotation[2]));
            }
            n.translation = mirrored(n.translation);
            n.rotation = mirrored(n.rotation);
            // Checked before the division, so a zero rotation is refused and one of another length
            // is scaled to 1. A NaN component shows in the length.
            const float len = glm::length(n.rotation);
            if (!finite(n.translation) || !finite(n.scale) || !std::isfinite(len) || len < 1e-6f)
                fail(where + ": its translation, rotation or scale is not usable");
            n.rotation /= len;
            for (int child : src.children) {
                if (child < 0 || static_cast<size_t>(child) >= in_.nodes.size())
                    fail(where + ": child " + std::to_string(child) + " does not exist");
                if (static_cast<size_t>(child) == i) fail(where + " is its own child");
                n.children.push_back(child);
            }
        }
        // A second pass, because a child may be listed before its parent. A node named twice as a
        // child, even by the same parent, fails here.
        for (size_t i = 0; i < out_.nodes_.size(); ++i)
            for (int child : out_.nodes_[i].children) {
                Model::Node& c = out_.nodes_[static_cast<size_t>(child)];
                if (c.parent >= 0)
                    fail("node " + inQuotes(c.name) + " has two parents, " +
                         inQuotes(out_.nodes_[static_cast<size_t>(c.parent)].name) + " and " +
                         inQuotes(out_.nodes_[i].name));
                c.parent = static_cast<int>(i);
            }
        // One parent each and no cycle: every chain of parents ends within the node count.
        for (size_t i = 0; i < out_.nodes_.size(); ++i) {
            // In a cycle the walk up goes on until the step count exceeds the node count, and
            // fails. readScene relies on this: it starts from nodes without a parent, so it would
            // not reach a cycle and would leave the rest matrices of its nodes uncomputed.
            int p = out_.nodes_[i].parent;
            for (size_t steps = 0; p >= 0; ++steps, p = out_.nodes_[static_cast<size_t>(p)].parent)
                if (steps > out_.nodes_.size())
                    fail("node " + inQuotes(out_.nodes_[i].name) + " is its own ancestor");
        }
    }

    void readMeshes() {
        // Name meshes in messages by a node that uses them, as content names nodes.
        std::vector<std::string> user(in_.meshes.size());
        for (const Model::Node& n : out_.nodes_)
            if (n.mesh >= 0 && user[static_cast<size_t>(n.mesh)].empty())
                user[static_cast<size_t>(n.mesh)] = n.name;
        // Vertices and indices are summed over the whole model, since each accessor may be within
        // its limit while many primitives together are not. The check runs after each primitive,
        // so reading stops at the one that goes too far.
        uint64_t total = 0;
        for (size_t i = 0; i < in_.meshes.size(); ++i) {
            const tinygltf::Mesh& src = in_.meshes[i];
            Model::Mesh mesh;
            mesh.name = src.name;
            const std::string where =
                (user[i].empty() ? std::string() : "node " + inQuotes(user[i]) + ", ") + "mesh " +
                std::to_string(i) + (src.name.empty() ? "" : " " + inQuotes(src.name));
            bool first = true;
            for (size_t p = 0; p < src.primitives.size(); ++p) {
                Model::Primitive prim;
                if (!readPrimitive(src.primitives[p], where + " primitive " + std::to_string(p),
                                   prim))
                    continue;
                total += prim.vertices.size() + prim.indices.size();
                if (total > 4 * Model::kMaxElements)
                    fail(where + ": the model's meshes hold more than a model may have");
                mesh.bounds = first ? prim.bounds
                                    : BoundingBox{glm::min(mesh.bounds.min, prim.bounds.min),
                                                  glm::max(mesh.bounds.max, prim.bounds.max)};
                first = false;
                mesh.primitives.push_back(std::move(prim));
            }
            out_.meshes_.push_back(std::move(mesh));
        }
    }

    // False for a primitive of points or lines, which draws nothing here.
    bool readPrimitive(const tinygltf::Primitive& src, const std::string& where,
                       Model::Primitive& prim) {
        // Returning false drops the primitive, while an unknown mode is a fault. A mesh made of
        // points and lines alone ends up with no primitives, and readScene leaves it out of the
        // parts.
        if (src.mode == TINYGLTF_MODE_POINTS || src.mode == TINYGLTF_MODE_LINE ||
            src.mode == TINYGLTF_MODE_LINE_LOOP || src.mode == TINYGLTF_MODE_LINE_STRIP)
            return false;
        if (src.mode != TINYGLTF_MODE_TRIANGLES && src.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
            src.mode != TINYGLTF_MODE_TRIANGLE_FAN)
            fail(where + ": unknown drawing mode " + std::to_string(src.mode));
        auto attribute = [&](const char* name) {
            auto it = src.attributes.find(name);
            return it == src.attributes.end() ? -1 : it->second;
        };
        const int position = attribute("POSITION");
        if (position < 0) fail(where + ": it has no POSITION attribute");
        // Normalised integers are not allowed for positions, so they must be stored as floats. The
        // vertex count taken from here is what NORMAL and TEXCOORD_0 must match.
        const std::vector<float> p =
            floats(position, TINYGLTF_TYPE_VEC3, false, where + " POSITION");
        const size_t count = p.size() / 3;
        prim.vertices.resize(count);
        for (size_t v = 0; v < count; ++v)
            prim.vertices[v].position = mirrored(Vec3(p[v * 3], p[v * 3 + 1], p[v * 3 + 2]));
        const int normal = attribute("NORMAL");
        if (normal >= 0) {
            const std::vector<float> n =
                floats(normal, TINYGLTF_TYPE_VEC3, true, where + " NORMAL");
            if (n.size() != p.size())
                fail(where + ": NORMAL has " + std::to_string(n.size() / 3) +
                     " elements, POSITION " + std::to_string(count));
            for (size_t v = 0; v < count; ++v) {
                const Vec3 nv(n[v * 3], n[v * 3 + 1], n[v * 3 + 2]);
                const float len = glm::length(nv);
                // Scaled to length 1; a normal too short to divide by becomes straight up instead
                // of NaN.
                prim.vertices[v].normal = len > 1e-8f ? mirrored(nv / len) : Vec3(0, 1, 0);
            }
        }
        const int uv = attribute("TEXCOORD_0");
        if (uv >= 0) {
            const std::vector<float> t =
                floats(uv, TINYGLTF_TYPE_VEC2, true, where + " TEXCOORD_0");
            if (t.size() / 2 != count)
                fail(where + ": TEXCOORD_0 has " + std::to_string(t.size() / 2) +
                     " elements, POSITION " + std::to_string(count));
            for (size_t v = 0; v < count; ++v)
                prim.vertices[v].uv = Vec2(t[v * 2], t[v * 2 + 1]);
        }
        std::vector<uint32_t> order;
        if (src.indices >= 0) {
            order = indices(src.indices, where + " indices");
            // smoothNormals uses these numbers to index the vertices without checking, so each one
            // is compared with the vertex count first.
            for (uint32_t i : order)
                if (i >= count)
                    fail(where + ": index " + std::to_string(i) + " is past its " +
                         std::to_string(count) + " vertices");
        } else {
            order.resize(count);
            for (size_t v = 0; v < count; ++v)
                order[v] = static_cast<uint32_t>(v);
        }
        triangles(src.mode, order, prim.indices);
        // Must follow triangles, as it reads the finished index list along with the positions,
        // which are already mirrored.
        if (normal < 0) smoothNormals(prim);
        if (src.material >= 0 && static_cast<size_t>(src.material) >= in_.materials.size())
            fail(where + ": material " + std::to_string(src.material) +
                 " does not exist (the file has " + std::to_string(in_.materials.size()) + ")");
        prim.material = src.material >= 0 ? src.material : defaultMaterial_;
        prim.bounds = {Vec3(0), Vec3(0)};
        // Starting from the first vertex keeps the origin out of the box of a mesh that lies away
        // from it; a primitive with no vertices keeps the zero box.
        if (!prim.vertices.empty()) {
            prim.bounds = {prim.vertices[0].position, prim.vertices[0].position};
            for (const Model::Vertex& v : prim.vertices) {
                prim.bounds.min = glm::min(prim.bounds.min, v.position);
                prim.bounds.max = glm::max(prim.bounds.max, v.position);
            }
        }
        return true;
    }

    static void triangles(int mode, const std::vector<uint32_t>& in, std::vector<uint32_t>& out) {
        if (mode == TINYGLTF_MODE_TRIANGLES) {
            // Indices left over after the last whole triangle are dropped: for 8 of them, 8 / 3 *
            // 3 = 6 are kept.
            out.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(in.size() / 3 * 3));
            return;
        }
        // A strip or fan of n indices gives n - 2 triangles, and fewer than three indices give
        // none. For 0, 1, 2, 3 a fan gives (0, 1, 2) and (0, 2, 3). A strip gives (0, 1, 2) and
        // (2, 1, 3): every second triangle swaps its first two corners, or it would wind the other
        // way and face backwards.
        for (size_t i = 2; i < in.size(); ++i) {
            if (mode == TINYGLTF_MODE_TRIANGLE_FAN)
                out.insert(out.end(), {in[0], in[i - 1], in[i]});
            else if (i % 2 == 0)
                out.insert(out.end(), {in[i - 2], in[i - 1], in[i]});
            else
                out.insert(out.end(), {in[i - 1], in[i - 2], in[i]});
        }
    }

    // A file without normals gets each vertex the sum of its faces' normals.
    static void smoothNormals(Model::Primitive& prim) {
        // The cross products are added before scaling, and their length is twice the triangle's
        // area, so larger faces count for more. Summing goes by vertex number: two vertices at the
        // same place under different numbers keep separate normals, which can leave a hard edge
        // there.
        std::vector<Vec3> sum(prim.vertices.size(), Vec3(0));
        for (size_t i = 0; i + 2 < prim.indices.size(); i += 3) {
            const uint32_t a = prim.indices[i], b = prim.indices[i + 1], c = prim.indices[i + 2];
            // Counter-clockwise on the engine's left-handed screen: the outward side is the
            // left-handed one.
            const Vec3 n = glm::cross(prim.vertices[c].position - prim.vertices[a].position,
                                      prim.vertices[b].position - prim.vertices[a].position);
            // With a at the origin, b at (1, 0, 0) and c at (0, 1, 0), n is (0, 0, -1): towards a
            // viewer who looks along +z and sees the corners counter-clockwise.
            sum[a] += n;
            sum[b] += n;
            sum[c] += n;
        }
        for (size_t v = 0; v < sum.size(); ++v) {
            const float len = glm::length(sum[v]);
            // A vertex that no triangle uses, or whose faces cancel out, has no direction of its
            // own and points up.
            prim.vertices[v].normal = len > 1e-12f ? sum[v] / len : Vec3(0, 1, 0);
        }
    }

    void readScene() {
        std::vector<int>& roots = out_.roots_;
        // The file's default scene is used, or scene 0 when none is named. Without scenes, the
        // nodes that have no parent are the roots.
        if (!in_.scenes.empty()) {
            const int s = in_.defaultScene >= 0 ? in_.defaultScene : 0;
            if (static_cast<size_t>(s) >= in_.scenes.size())
                fail("the default scene " + std::to_string(s) + " does not exist");
            for (int n : in_.scenes[static_cast<size_t>(s)].nodes) {
                if (n < 0 || static_cast<size_t>(n) >= out_.nodes_.size())
                    fail("scene " + std::to_string(s) + " names node " + std::to_string(n) +
                         ", which does not exist");
                if (out_.nodes_[static_cast<size_t>(n)].parent >= 0)
                    fail("scene " + std::to_string(s) + " lists node " +
                         inQuotes(out_.nodes_[static_cast<size_t>(n)].name) +
                         " as a root, but it has a parent");
                roots.push_back(n);
            }
        } else {
            for (size_t i = 0; i < out_.nodes_.size(); ++i)
                if (out_.nodes_[i].parent < 0) roots.push_back(static_cast<int>(i));
        }
        // Rest matrices of every node, parents first; the parts are the default scene's.
        std::vector<int> stack;
        std::vector<bool> inScene(out_.nodes_.size(), false);
        for (size_t i = 0; i < out_.nodes_.size(); ++i)
            if (out_.nodes_[i].parent < 0) stack.push_back(static_cast<int>(i));
        for (int r : roots)
            inScene[static_cast<size_t>(r)] = true;
        while (!stack.empty()) {
            // A node's children are pushed when the node itself is popped, so the parent's rest
            // matrix and inScene flag are final before a child reads them.
            const auto i = static_cast<size_t>(stack.back());
            stack.pop_back();
            Model::Node& n = out_.nodes_[i];
            // Scale applies first, then rotation, then translation: with scale 2, no rotation and
            // translation (5, 0, 0), the point (1, 0, 0) goes to (7, 0, 0).
            const Mat4 local = glm::translate(Mat4(1), n.translation) * glm::mat4_cast(n.rotation) *
                               glm::scale(Mat4(1), n.scale);
            n.rest =
                n.parent >= 0 ? out_.nodes_[static_cast<size_t>(n.parent)].rest * local : local;
            if (n.parent >= 0) inScene[i] = inScene[static_cast<size_t>(n.parent)];
            for (int c : n.children)
                stack.push_back(c);
        }
        bool first = true;
        for (size_t i = 0; i < out_.nodes_.size(); ++i) {
            const Model::Node& n = out_.nodes_[i];
            if (!inScene[i] || n.mesh < 0) continue;
            const Model::Mesh& mesh = out_.meshes_[static_cast<size_t>(n.mesh)];
            if (mesh.primitives.empty()) continue;
            out_.parts_.push_back({static_cast<int>(i), n.mesh, n.rest});
            const BoundingBox b = mesh.bounds.transformed(n.rest);
            out_.bounds_ = first ? b
                                 : BoundingBox{glm::min(out_.bounds_.min, b.min),
                                               glm::max(out_.bounds_.max, b.max)};
            first = false;
        }
    }

    void readAnimations() {
        for (size_t i = 0; i < in_.animations.size(); ++i) {
            const tinygltf::Animation& src = in_.animations[i];
            Model::Animation anim;
            anim.name = src.name.empty() ? "animation" + std::to_string(i) : src.name;
            const std::string where = "animation " + inQuotes(anim.name);
            for (size_t c = 0; c < src.channels.size(); ++c) {
                const tinygltf::AnimationChannel& ch = src.channels[c];
                const std::string cw = where + " channel " + std::to_string(c);
                if (ch.target_path == "weights") continue;  // morph weights are not played
                if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= out_.nodes_.size())
                    fail(cw + ": node " + std::to_string(ch.target_node) +
                         " does not exist (the file has " + std::to_string(out_.nodes_.size()) +
                         ")");
                if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= src.samplers.size())
                    fail(cw + ": sampler " + std::to_string(ch.sampler) + " does not exist");
                const tinygltf::AnimationSampler& s = src.samplers[static_cast<size_t>(ch.sampler)];
                const std::string& nodeName = out_.nodes_[static_cast<size_t>(ch.target_node)].name;
                const std::string nw =
                    cw + " (node " + inQuotes(nodeName) + " " + ch.target_path + ")";
                // Channels of one node share a track. The pointer is found anew for each channel,
                // since push_back may move the tracks.
                Model::NodeTrack* track = nullptr;
                for (auto& t : anim.tracks)
                    if (t.node == ch.target_node) track = &t;
                if (!track) {
                    anim.tracks.push_back({});
                    track = &anim.tracks.back();
                    track->node = ch.target_node;
                }
                const std::vector<float> times =
                    floats(s.input, TINYGLTF_TYPE_SCALAR, false, nw + " input");
                if (times.empty()) fail(nw + ": the sampler has no keys");
                for (size_t k = 0; k < times.size(); ++k)
                    if (times[k] < 0 || (k > 0 && times[k] <= times[k - 1]))
                        fail(nw + ": key times must be 0 or more and increase");
                const bool step = s.interpolation == "STEP";
                const bool cubic = s.interpolation == "CUBICSPLINE";
                // An empty name counts as linear. CUBICSPLINE is accepted, but just its values are
                // kept below, with the step flag off.
                if (!step && !cubic && s.interpolation != "LINEAR" && !s.interpolation.empty())
                    fail(nw + ": unknown interpolation " + inQuotes(s.interpolation));
                const bool rotation = ch.target_path == "rotation";
                if (!rotation && ch.target_path != "translation" && ch.target_path != "scale")
                    fail(nw + ": unknown target path " + inQuotes(ch.target_path));
                const int n = rotation ? 4 : 3;
                const std::vector<float> values =
                    floats(s.output, rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, rotation,
                           nw + " output");
                const size_t perKey = cubic ? 3 : 1;
                if (values.size() != times.size() * perKey * static_cast<size_t>(n))
                    fail(nw + ": " + std::to_string(values.size() / static_cast<size_t>(n)) +
                         " output values for " + std::to_string(times.size()) + " key times");
                // A cubic spline's keys are (in-tangent, value, out-tangent): take the values.
                const size_t offset = cubic ? 1 : 0;
                for (size_t k = 0; k < times.size(); ++k) {
                    // For key 1 of a cubic translation the index is (1 * 3 + 1) * 3 = 12, past the
                    // three triples of key 0 and the in-tangent of key 1.
                    const float* v = &values[(k * perKey + offset) * static_cast<size_t>(n)];
                    if (rotation) {
                        Quat q(v[3], v[0], v[1], v[2]);
                        const float len = glm::length(q);
                        if (len < 1e-6f) fail(nw + ": a rotation key is zero");
                        track->rotation.push_back({times[k], mirrored(q / len)});
                    } else {
                        auto& keys = ch.target_path == "scale" ? track->scale : track->translation;
                        const Vec3 value(v[0], v[1], v[2]);
                        keys.push_back(
                            {times[k], ch.target_path == "scale" ? value : mirrored(value)});
                    }
                }
                bool& stepFlag = rotation                    ? track->rotationStep
                                 : ch.target_path == "scale" ? track->scaleStep
                                                             : track->translationStep;
                stepFlag = step;
                const size_t filled = rotation                    ? track->rotation.size()
                                      : ch.target_path == "scale" ? track->scale.size()
                                                                  : track->translation.size();
                // A second channel for the same node and path appends to the keys of the first: 3
                // keys and then 2 make 5, not 2, and the file is refused.
                if (filled != times.size())
                    fail(nw + ": node " + inQuotes(nodeName) + " has two " + ch.target_path +
                         " channels");
                anim.length = std::max(anim.length, times.back());
            }
            // Keeps the length above zero, also for an animation whose last key is at time 0 or
            // whose channels were all skipped.
            anim.length = std::max(anim.length, 1e-3f);
            out_.animations_.push_back(std::move(anim));
        }
    }

    // The reader keeps references, so the parsed file, the model and the source name must outlive
    // it; parse uses it as a temporary within one statement.
    const tinygltf::Model& in_;
    Model& out_;
    const std::string& source_;
    std::vector<std::shared_ptr<const TextureImage>> images_;
    int defaultMaterial_ = 0;
};

std::shared_ptr<Model> Model::loadAsset(const std::filesystem::path& file, std::string& error) {
    const LoadStages::Scope stage("models");
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!readCapped(file, kMaxFileBytes, bytes, problem)) {
        error = file.string() + ": " + problem;
        return nullptr;
    }
    // A bare file name has no parent path; "." is passed in its place, since insideFolder refuses
    // everything under an empty root.
    return parse(bytes, file.string(), file.parent_path().empty() ? "." : file.parent_path(),
                 error);
}

std::shared_ptr<Model> Model::parse(std::span<const uint8_t> bytes, const std::string& source,
                                    const std::filesystem::path& folder, std::string& error) {
    tinygltf::TinyGLTF loader;
    // Normalised because insideFolder normalises the path it compares with this one. An empty
    // folder stays empty, so a model parsed without one cannot pull in other files.
    Folder root{folder.empty() ? fs::path() : folder.lexically_normal()};
    // The callbacks keep the address of root, and the image loader that of in, so both must live
    // until loading ends.
    loader.SetFsCallbacks({&fileExists, &expandPath, &readWholeFile, &writeWholeFile, &root});
    tinygltf::Model in;
    loader.SetImageLoader(&loadImage, &in);
    std::string err, warn;
    // The first four bytes tell the binary form; the size is tested first so that a shorter input
    // is not read past its end.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    // The loader takes the size as unsigned int, and a larger number would be cut off by the cast
    // below.
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) {
        error = source + ": the file is too large";
        return nullptr;
    }
    const auto size = static_cast<unsigned int>(bytes.size());
    bool ok = false;
    try {
        // The base folder is only used for files the model names.
        const std::string base = root.root.string();
        ok = binary
                 ? loader.LoadBinaryFromMemory(&in, &err, &warn, bytes.data(), size, base)
                 : loader.LoadASCIIFromString(
                       &in, &err, &warn, reinterpret_cast<const char*>(bytes.data()), size, base);
    } catch (const std::exception& e) {
        err = e.what();
        ok = false;
    }
    if (!ok) {
        // The loader's text may hold several lines and end in a break; it is made into one line,
        // so two lines "a" and "b" become "a;b".
        while (!err.empty() && (err.back() == '\n' || err.back() == ' '))
            err.pop_back();
        for (char& c : err)
            if (c == '\n') c = ';';
        error = source + ": " + (err.empty() ? std::string("not a glTF 2.0 file") : err);
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    try {
        // The model is local until this ends, so on a fault the partly filled object is dropped
        // and the caller gets null.
        ModelReader(in, *model, source).read();
    } catch (const BadModel& bad) {
        error = source + ": " + bad.message;
        return nullptr;
    } catch (const std::bad_alloc&) {
        error = source + ": the file asks for more memory than there is";
        return nullptr;
    }
    return model;
}

// Names need not be unique in a file; the first match in file order wins, and -1 means there is
// none.
int Model::findNode(std::string_view name) const {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Model::findAnimation(std::string_view name) const {
    for (size_t i = 0; i < animations_.size(); ++i)
        if (animations_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Climbs from `node` to `from`, putting each name in front of the path and leaving out `from`
// itself. With Hips above Spine above Arm, going from Hips to Arm gives Spine/Arm, and a negative
// `from` gives the whole path, Hips/Spine/Arm. When both are the same node the path is empty and
// the result true. If `from` is not an ancestor, the path is cleared and the result is false.
// `node` must be below the node count, as it is used as an index unchecked.
bool Model::pathBelow(int from, int node, std::string& path) const {
    path.clear();
    for (int n = node; n >= 0; n = nodes_[static_cast<size_t>(n)].parent) {
        if (n == from) return true;
        const std::string& name = nodes_[static_cast<size_t>(n)].name;
        path = path.empty() ? name : name + "/" + path;
    }
    if (from < 0) return true;
    path.clear();
    return false;
}

}  // namespace engine
