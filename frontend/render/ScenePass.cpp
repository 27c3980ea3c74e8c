/*
 * Draws the scene one view at a time. prepare opens a frame: it updates the static batches,
 * uploads the changed ones and gathers the occluders from them. drawMeshes then culls, queues a
 * Draw with a sort key for each thing that survives, sorts the queue and draws opaque surfaces,
 * outlines and transparent surfaces in that order. gatherLights has to come before it, because
 * queued draws pick their lights from the arrays it fills. drawParticles is a separate step with
 * its own GL state. init comes before all of them, as it sets the shaders, textures and batches
 * they use.
 */
#include "frontend/render/ScenePass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Log.h"
#include "frontend/render/PrimitiveMeshBuilder.h"
#include "frontend/render/TextureCache.h"

using engine::Mat3;
using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

namespace {

Vec3 rgb(const engine::Color& c, float intensity) {
    return Vec3(c.r, c.g, c.b) * intensity;
}

// Measured to the closest point of the box, so it is 0 when the eye is inside.
float nearestDistance(const engine::BoundingBox& box, const Vec3& eye) {
    return glm::length(glm::clamp(eye, box.min, box.max) - eye);
}

// World bounds of the unit box an occluder's matrix places.
engine::BoundingBox occluderBounds(const Mat4& model) {
    return engine::BoundingBox::fromCenterSize(Vec3(0), Vec3(1)).transformed(model);
}

}  // namespace

ScenePass::ScenePass() {
    // The lists are cleared but not freed between views, so this storage is kept and reused.
    draws_.reserve(512);
    ranges_.reserve(1024);
    viewIndices_.reserve(1 << 16);
    candidates_.reserve(32);
}

ScenePass::~ScenePass() {
    // Deleting GL objects needs their context to be current, so the pass has to go before the
    // context does.
    for (const IndexBuffer& b : viewIndexBuffers_)
        glDeleteBuffers(1, &b.id);
    if (particleInstances_) glDeleteBuffers(1, &particleInstances_);
    if (particleCorners_) glDeleteBuffers(1, &particleCorners_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
}

void ScenePass::init(const ShaderLibrary& shaders, TextureCache& textures, engine::Log* log) {
    shaders_ = &shaders;
    textures_ = &textures;
    log_ = log;
    buildPrimitives();
    batches_.emplace(fallbackMaterial_, 0.0f);

    // Uniform locations belong to one program object, so those found in an earlier library must
    // not be reused.
    fetched_.fill(false);

    depthViewProjection_ = shaders.program(ShaderLibrary::Depth).uniform("uViewProjection");
    depthModel_ = shaders.program(ShaderLibrary::Depth).uniform("uModel");
    const ShaderProgram& particles = shaders.program(ShaderLibrary::Particle);
    particleViewProjection_ = particles.uniform("uViewProjection");
    particleRight_ = particles.uniform("uCameraRight");
    particleUp_ = particles.uniform("uCameraUp");
    particleCameraPos_ = particles.uniform("uCameraPos");
    particleFog_ = particles.uniform("uFog");
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleCorners_);
    glGenBuffers(1, &particleInstances_);
    glBindVertexArray(particleVao_);
    // A unit quad around its centre, in the corner order a triangle strip needs.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    const auto stride = static_cast<GLsizei>(sizeof(ParticleSimulator::Instance));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(
        1, 4, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(offsetof(ParticleSimulator::Instance, centerSize)));
    // A divisor of 1 moves this attribute on once per instance, so the four corners share one
    // centre and size. Attribute 0 has no divisor and moves on per corner.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(
        2, 4, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(offsetof(ParticleSimulator::Instance, color)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

void ScenePass::buildPrimitives() {
    // A shape's enum value is its slot in primitives_; meshFor and drawOutlines index by it.
    for (size_t i = 0; i < primitives_.size(); ++i) {
        const auto shape = static_cast<engine::PrimitiveShape>(i);
        // Lit per vertex, moving boxes and planes need vertices inside their faces too.
        if (vertexLighting_ && shape == engine::PrimitiveShape::Box)
            primitives_[i].upload(PrimitiveMeshBuilder::box(glm::ivec3(3)));
        else if (vertexLighting_ && shape == engine::PrimitiveShape::Plane)
            primitives_[i].upload(PrimitiveMeshBuilder::plane(glm::ivec2(10)));
        else
            primitives_[i].upload(PrimitiveMeshBuilder::build(shape));
    }
}

void ScenePass::setVertexLighting(bool perVertex) {
    // Before init there is nothing to rebuild and the call changes nothing, so the mode has to be
    // set after it.
    if (perVertex == vertexLighting_ || !shaders_) return;
    vertexLighting_ = perVertex;
    buildPrimitives();
    // The batches start again with the other cell size, so the uploaded meshes and the generations
    // noted for them are dropped too; the next prepare uploads everything anew.
    batches_.emplace(fallbackMaterial_, perVertex ? kVertexLightingCell : 0.0f);
    batchMeshes_.clear();
    batchGenerations_.clear();
}

size_t ScenePass::batchCount() const {
    if (!batches_) return 0;
    size_t n = 0;
    // A batch may stay in the list with no members, so its place there does not make it count.
    for (const StaticBatches::Batch& b : batches_->batches())
        n += b.members.empty() ? 0 : 1;
    return n;
}

void ScenePass::prepare(std::span<engine::MeshRenderer* const> renderers) {
    // Index buffers are handed out from the start again; each view with culled indices takes the
    // next one.
    viewsThisFrame_ = 0;
    // The list holds plain pointers to renderers, so it is good only while they live and is filled
    // again at each prepare.
    outlined_.clear();
    for (const engine::MeshRenderer* r : renderers) {
        const engine::Material* m = r->material();
        const float width = m ? m->getFloat(kOutlineWidth, 0) : 0;
        // A plane has no thickness to grow around.
        if (width > 0 && StaticBatches::drawnShape(*r) != engine::PrimitiveShape::Plane)
            outlined_.emplace_back(r, width);
    }
    batches_->update(renderers);
    const auto& batches = batches_->batches();
    // These two lists match the batches by index. The meshes are held through pointers, so they
    // keep their address when the list grows.
    while (batchMeshes_.size() < batches.size()) {
        batchMeshes_.push_back(std::make_unique<GpuMesh>());
        batchGenerations_.push_back(0);
    }
    bool changed = false;
    for (size_t i = 0; i < batches.size(); ++i) {
        // The generation tells whether a batch's mesh was rebuilt since its last upload, so an
        // unchanged level costs one comparison per batch.
        if (batchGenerations_[i] == batches[i].generation) continue;
        batchGenerations_[i] = batches[i].generation;
        batchMeshes_[i]->upload(batches[i].mesh);
        changed = true;
    }
    // Occluders are made from batch members, so the list is kept until some batch is rebuilt.
    if (changed) gatherOccluders();
}

void ScenePass::gatherOccluders() {
    occluders_.clear();
    gathered_.clear();
    for (const StaticBatches::Batch& b : batches_->batches()) {
        // What can be seen through must hide nothing; addDraw uses the same 0.999 limit to decide
        // which draws are transparent.
        if (b.members.empty() || b.material->color().a < 0.999f) continue;
        for (const engine::MeshRenderer* r : b.members) {
            // A renderer shared out among regions is a member of each of their batches, and a
            // model of one batch per material.
            // A model's box is only its bounds: it hides only the solid box its content names.
            if (r->model() ? !r->hasOccluder()
                           : StaticBatches::drawnShape(*r) != engine::PrimitiveShape::Box)
                continue;
            if (!gathered_.insert(r).second) continue;
            // Either way the matrix places a unit box. For a model that is the named box, scaled
            // to its size and moved to its centre inside the model's own space, then placed with
            // the model.
            const Mat4 model = r->model()
                                   ? r->transform().localToWorld() *
                                         glm::scale(glm::translate(Mat4(1), r->occluderCenter()),
                                                    r->occluderSize())
                                   : StaticBatches::shapeMatrix(*r);
            // The lengths of the first three columns are the box's sides in world units, whatever
            // its rotation.
            const Vec3 size(glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                            glm::length(Vec3(model[2])));
            // A wall of 4 by 3 by 0.2 counts with 12, the area of its largest side.
            const float largestFace = std::max({size.x * size.y, size.y * size.z, size.x * size.z});
            if (largestFace >= kOccluderArea)
                occluders_.push_back(
                    {model, r->model() ? occluderBounds(model) : r->worldBounds()});
        }
    }
}

// The result goes on to the queue methods as `culling`. False means that occlusion_ was not filled
// for this view, so they must not ask it.
bool ScenePass::drawOccluders(const ViewParams& view, const Mat4& viewProjection,
                              const engine::Frustum& frustum) {
    // Perspective only: there clip w is the distance in front of the eye.
    if (!occlusionCulling_ || view.planView || view.projection[2][3] == 0 ||
        view.projection[0][0] == 0)
        return false;
    // The last argument is the view's width over its height, about 1.78 for a 16:9 projection.
    occlusion_.begin(viewProjection, view.position,
                     std::abs(view.projection[1][1] / view.projection[0][0]));
    // Nearest first, and only what still shows: an occluder already hidden would change no
    // pixel, and most of a house lies behind its nearest walls.
    occluderOrder_.clear();
    for (const Occluder& o : occluders_)
        if (frustum.intersects(o.bounds))
            occluderOrder_.push_back({nearestDistance(o.bounds, view.position), &o});
    std::sort(occluderOrder_.begin(), occluderOrder_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, o] : occluderOrder_)
        if (occlusion_.visible(o->bounds)) occlusion_.addBox(o->model);
    return true;
}

void ScenePass::gatherLights(std::span<engine::Light* const> lights, const Vec3& focus) {
    dirColor_ = Vec3(0);
    bool haveDirectional = false;
    candidates_.clear();
    for (engine::Light* l : lights) {
        if (l->lightType() == engine::LightType::Directional) {
            // The first directional light in the list wins. With none, dirColor_ stays black and
            // the direction keeps its old value.
            if (haveDirectional) continue;
            haveDirectional = true;
            dirToLight_ = -glm::normalize(l->transform().forward());
            dirColor_ = rgb(l->color(), l->intensity());
        } else if (l->intensity() > 0 && l->range() > 0) {
            // Lights without intensity or range stop here, which also keeps 1 / range² below from
            // dividing by zero.
            candidates_.push_back(l);
        }
    }
    // Nearest first, so with more lights than slots the ones around the viewer win.
    std::sort(candidates_.begin(), candidates_.end(), [&](engine::Light* a, engine::Light* b) {
        // Squared lengths sort the same way as lengths and need no root.
        const Vec3 da = a->transform().position() - focus, db = b->transform().position() - focus;
        return glm::dot(da, da) < glm::dot(db, db);
    });
    pointCount_ = spotCount_ = 0;
    for (engine::Light* l : candidates_) {
        const Vec3 p = l->transform().position();
        // Points and spots fill separate slots, so a crowd of near points cannot push out a spot.
        // Once a kind is full, its farther lights are dropped.
        if (l->lightType() == engine::LightType::Point && pointCount_ < kMaxPointLights) {
            // The range is kept twice: plain, for the reach test in chooseLights, and as 1 /
            // range² in w for the shader. A range of 4 gives 0.0625.
            pointRange_[static_cast<size_t>(pointCount_)] = l->range();
            pointPosRange_[static_cast<size_t>(pointCount_)] =
                Vec4(p, 1 / (l->range() * l->range()));
            pointColor_[static_cast<size_t>(pointCount_++)] = rgb(l->color(), l->intensity());
        } else if (l->lightType() == engine::LightType::Spot && spotCount_ < kMaxSpotLights) {
            // spotAngle is the full cone in degrees: 60 gives a half angle of 30 and a cosine of
            // 0.866.
            const float halfAngle = glm::radians(l->spotAngle() * 0.5f);
            spotRange_[static_cast<size_t>(spotCount_)] = l->range();
            spotPosRange_[static_cast<size_t>(spotCount_)] = Vec4(p, 1 / (l->range() * l->range()));
            spotDirCos_[static_cast<size_t>(spotCount_)] =
                Vec4(glm::normalize(l->transform().forward()), std::cos(halfAngle));
            spotColor_[static_cast<size_t>(spotCount_++)] = rgb(l->color(), l->intensity());
        }
    }
}

const GpuMesh& ScenePass::meshFor(const engine::MeshRenderer& r) {
    return primitives_[static_cast<size_t>(StaticBatches::drawnShape(r))];
}

// Tests each primitive of the model by itself, so a large model partly in view costs only the
// parts that may show.
void ScenePass::queueModel(const engine::MeshRenderer& r, const ViewParams& view,
                           const engine::Frustum& frustum, bool culling) {
    const engine::Model& model = *r.model();
    // Laid out as the model is, by mesh and then by primitive, so one pair of indices finds both
    // the data and its GPU mesh.
    const ModelMeshes::Meshes& gpu = modelMeshes_.get(r.model());
    const Mat4& world = r.transform().localToWorld();
    // The renderer's own material, when it has one, stands in for the model's.
    const engine::Material* own = r.replacingMaterial();
    auto queuePart = [&](int meshIndex, const Mat4& transform) {
        const engine::Model::Mesh& mesh = model.meshes()[static_cast<size_t>(meshIndex)];
        for (size_t p = 0; p < mesh.primitives.size(); ++p) {
            const engine::Model::Primitive& prim = mesh.primitives[p];
            const engine::BoundingBox box = prim.bounds.transformed(transform);
            if (!frustum.intersects(box) || hiddenByOccluders(box, culling)) continue;
            const engine::Material* m =
                own ? own : model.materials()[static_cast<size_t>(prim.material)].get();
            // Model primitives share mesh key 6 and batches share 7, since the sort key has only
            // three bits for it; built-in shapes pass their slot number.
            addDraw(m, *gpu[static_cast<size_t>(meshIndex)][p], 6, transform, box,
                    nearestDistance(box, view.position), view);
        }
    };
    const int node = r.nodeIndex();
    // With no node named, the whole model is drawn from its parts, each with its own transform.
    // Otherwise just that node's mesh is drawn, placed by the renderer's transform alone. A
    // negative index or a node without a mesh queues nothing.
    if (r.node().empty()) {
        for (const engine::Model::Part& part : model.parts())
            queuePart(part.mesh, world * part.transform);
    } else if (node >= 0 && model.nodes()[static_cast<size_t>(node)].mesh >= 0) {
        queuePart(model.nodes()[static_cast<size_t>(node)].mesh, world);
    }
}

const ScenePass::MeshUniforms& ScenePass::uniformsOf(int program) {
    const auto at = static_cast<size_t>(program);
    MeshUniforms& u = uniforms_[at];
    if (fetched_[at]) return u;
    // Looked up on the program's first use, which builds it if it is not yet.
    fetched_[at] = true;
    const ShaderProgram& prog = shaders_->mesh(program);
    // GL ignores a location of -1, so programs that lack some of these uniforms can still share
    // the code that sets them.
    u.viewProjection = prog.uniform("uViewProjection");
    u.model = prog.uniform("uModel");
    u.normalMatrix = prog.uniform("uNormalMatrix");
    u.color = prog.uniform("uColor");
    u.texture = prog.uniform("uTexture");
    u.emission = prog.uniform("uEmission");
    u.cameraPos = prog.uniform("uCameraPos");
    u.ambient = prog.uniform("uAmbient");
    u.dirToLight = prog.uniform("uDirToLight");
    u.dirColor = prog.uniform("uDirColor");
    u.pointPosRange = prog.uniform("uPointPosRange");
    u.pointColor = prog.uniform("uPointColor");
    u.spotPosRange = prog.uniform("uSpotPosRange");
    u.spotDirCos = prog.uniform("uSpotDirCos");
    u.spotColor = prog.uniform("uSpotColor");
    u.fog = prog.uniform("uFog");
    return u;
}

// The program must be in use already: glUniform calls write to the current program, while
// `program` only picks the locations.
void ScenePass::setViewUniforms(int program, const ViewParams& view, const Mat4& viewProjection) {
    const MeshUniforms& u = uniformsOf(program);
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(u.cameraPos, 1, &view.position[0]);
    glUniform4f(u.fog, view.fogColor.r, view.fogColor.g, view.fogColor.b, view.fogDensity);
    // Texture unit 0 is the one beginOpaqueState makes active and drawQueued binds textures to.
    glUniform1i(u.texture, 0);
    if (program == ShaderLibrary::kUnlitMesh) return;
    glUniform3fv(u.ambient, 1, &view.ambient[0]);
    // A plan view gets a fixed grey light in place of the scene's. The vector points towards the
    // light, so (0, 1, 0) lights surfaces from straight above.
    const Vec3 down(0, 1, 0), plan(0.35f);
    glUniform3fv(u.dirToLight, 1, view.planView ? &down[0] : &dirToLight_[0]);
    glUniform3fv(u.dirColor, 1, view.planView ? &plan[0] : &dirColor_[0]);
}

void ScenePass::chooseLights(Draw& d, const engine::BoundingBox& box, bool planView) const {
    d.points = d.spots = 0;
    // With both counts at 0, a plan view is lit by the ambient and the fixed directional light
    // alone.
    if (planView) return;
    // A light reaches the mesh when its sphere of range touches the mesh's bounds.
    auto reaches = [&box](const Vec4& posRange, float range) {
        const Vec3 p(posRange);
        // For a light inside the box this is the light's own position, so the distance is 0 and it
        // reaches. A box that ends at x = 2 and a light at x = 5 with range 3 give 9 < 9, so just
        // touching is not enough.
        const Vec3 closest = glm::clamp(p, box.min, box.max);
        const Vec3 d = p - closest;
        return glm::dot(d, d) < range * range;
    };
    const int maxPoints =
        vertexLighting_ ? ShaderLibrary::kVertexPointLights : ShaderLibrary::kMaxPointLights;
    const int maxSpots =
        vertexLighting_ ? ShaderLibrary::kVertexSpotLights : ShaderLibrary::kMaxSpotLights;
    // The lights are stored nearest to the focus of gatherLights first. When more reach the mesh
    // than fit, those near the focus are kept, not those nearest to the mesh.
    for (int i = 0; i < pointCount_ && d.points < maxPoints; ++i)
        if (reaches(pointPosRange_[static_cast<size_t>(i)], pointRange_[static_cast<size_t>(i)]))
            d.point[d.points++] = static_cast<uint8_t>(i);
    for (int i = 0; i < spotCount_ && d.spots < maxSpots; ++i)
        if (reaches(spotPosRange_[static_cast<size_t>(i)], spotRange_[static_cast<size_t>(i)]))
            d.spot[d.spots++] = static_cast<uint8_t>(i);
}

void ScenePass::setDrawLights(const Draw& d) {
    const MeshUniforms& u = uniformsOf(d.program);
    // The per-vertex program reads every slot: the ones this draw does not use stay black.
    const bool allSlots = d.program >= ShaderLibrary::kVertexLit;
    // Per pixel, the program was picked by these same two counts, so nothing beyond them is sent.
    const int points = allSlots ? ShaderLibrary::kVertexPointLights : d.points;
    const int spots = allSlots ? ShaderLibrary::kVertexSpotLights : d.spots;
    if (points > 0) {
        for (int i = 0; i < d.points; ++i) {
            drawVec4a_[static_cast<size_t>(i)] = pointPosRange_[d.point[static_cast<size_t>(i)]];
            drawVec3_[static_cast<size_t>(i)] = pointColor_[d.point[static_cast<size_t>(i)]];
        }
        // Only the colours of unused slots are cleared; the positions sent with them are left over
        // from earlier draws. The spots below work the same way.
        for (int i = d.points; i < points; ++i)
            drawVec3_[static_cast<size_t>(i)] = Vec3(0);
        glUniform4fv(u.pointPosRange, points, &drawVec4a_[0][0]);
        glUniform3fv(u.pointColor, points, &drawVec3_[0][0]);
    }
    if (spots > 0) {
        for (int i = 0; i < d.spots; ++i) {
            drawVec4a_[static_cast<size_t>(i)] = spotPosRange_[d.spot[static_cast<size_t>(i)]];
            drawVec4b_[static_cast<size_t>(i)] = spotDirCos_[d.spot[static_cast<size_t>(i)]];
            drawVec3_[static_cast<size_t>(i)] = spotColor_[d.spot[static_cast<size_t>(i)]];
        }
        for (int i = d.spots; i < spots; ++i)
            drawVec3_[static_cast<size_t>(i)] = Vec3(0);
        glUniform4fv(u.spotPosRange, spots, &drawVec4a_[0][0]);
        glUniform4fv(u.spotDirCos, spots, &drawVec4b_[0][0]);
        glUniform3fv(u.spotColor, spots, &drawVec3_[0][0]);
    }
}

void ScenePass::depthPrepass(const Mat4& viewProjection) {
    glUseProgram(shaders_->program(ShaderLibrary::Depth).id());
    glUniformMatrix4fv(depthViewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
    // Colour writes go off for this pass and must come back on at its end, or the shading after it
    // would leave no picture.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    const GpuMesh* mesh = nullptr;
    // draws_ has to be sorted by now, or stopping at the first transparent draw would miss opaque
    // ones.
    for (const Draw& d : draws_) {
        if (d.key >> 63) break;  // transparent draws come last and lay no depth
        // Comparing the mesh is enough: within one view, draws that share a mesh also agree on
        // which index buffer they use.
        if (d.mesh != mesh) {
            mesh = d.mesh;
            bindMesh(d);
        }
        glUniformMatrix4fv(depthModel_, 1, GL_FALSE, &d.model[0][0]);
        drawGeometry(d);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// `box` serves to choose lights and to sort transparent draws, `nearest` to sort opaque ones. A
// rangeCount of 0 means the whole mesh; otherwise the draw covers that many entries of ranges_
// from firstRange on.
void ScenePass::addDraw(const engine::Material* m, const GpuMesh& mesh, uint64_t meshKey,
                        const Mat4& model, const engine::BoundingBox& box, float nearest,
                        const ViewParams& view, uint32_t firstRange, uint32_t rangeCount) {
    Draw d{};
    d.model = model;
    // The draw keeps addresses, so the material and the mesh must stay in place until the view is
    // drawn.
    d.material = m;
    d.mesh = &mesh;
    d.firstRange = firstRange;
    d.rangeCount = rangeCount;
    d.texture = textures_->get(*m, log_);
    if (m->shader() == "unlit") {
        d.program = ShaderLibrary::kUnlitMesh;
    } else {
        chooseLights(d, box, view.planView);
        if (vertexLighting_)
            d.program =
                !m->hasTexture() ? ShaderLibrary::kVertexLit : ShaderLibrary::kVertexLitTextured;
        else
            d.program = static_cast<uint8_t>(ShaderLibrary::litIndex(d.points, d.spots));
    }
    const bool transparent = m->color().a < 0.999f;
    // Transparent draws sort by their centres; opaque ones by their nearest point, so the
    // region the viewer stands in comes first.
    const float dist = transparent ? glm::length(box.center() - view.position) : nearest;
    // Distance as a share of the far clip, in 21 bits: 50 of 100 gives 1048575. Everything past
    // the far clip gets the top value, and the lower bound of 1 keeps a tiny farClip from blowing
    // up the division.
    const auto depth = static_cast<uint64_t>(
        std::clamp(dist / std::max(view.farClip, 1.0f), 0.0f, 1.0f) * float((1u << 21) - 1));
    // These bits only bring equal materials together. Two materials may share them without harm,
    // because drawQueued compares the pointers themselves before it skips an update.
    const uint64_t materialBits = (reinterpret_cast<uintptr_t>(m) >> 4) & 0xFFFFF;
    // Opaque: program 58-62, texture 44-57, material 24-43, mesh 21-23, depth 0-20 (per vertex:
    // depth 42-62, program 37-41). Transparent: far to near 42-62, then program 37-41.
    // Lit per vertex, with no pre-pass: strictly front to back, so hidden surfaces fail the depth
    // test before any shading (state changes cost little next to shading).
    if (transparent)
        d.key = (1ull << 63) | ((((1ull << 21) - 1) - depth) << 42) | (uint64_t(d.program) << 37);
    else if (vertexLighting_)
        d.key = (depth << 42) | (uint64_t(d.program) << 37);
    else
        d.key = (uint64_t(d.program) << 58) | ((uint64_t(d.texture) & 0x3FFF) << 44) |
                (materialBits << 24) | ((meshKey & 7) << 21) | depth;
    draws_.push_back(d);
}

// Appends the pieces that survive to ranges_ and returns their number. `nearest` becomes the
// distance to the closest one, and `hidden` says whether occlusion, rather than the frustum,
// dropped any.
uint32_t ScenePass::visiblePieces(const StaticBatches::Batch& batch, const engine::Frustum& frustum,
                                  bool culling, const Vec3& eye, float& nearest, bool& hidden) {
    // ranges_ is shared by the batches of a view, and earlier draws refer to it by position, so
    // the sort below must not reach in front of this mark.
    const size_t first = ranges_.size();
    hidden = false;
    for (const StaticBatches::Piece& p : batch.pieces) {
        if (!frustum.intersects(p.bounds)) continue;
        if (culling && !occlusion_.visible(p.bounds)) {
            hidden = true;
            continue;
        }
        ranges_.push_back({p.firstIndex, p.indexCount, nearestDistance(p.bounds, eye)});
    }
    // Nearest member first, so what stands behind it in the same batch fails the depth test.
    std::sort(ranges_.begin() + static_cast<std::ptrdiff_t>(first), ranges_.end(),
              [](const Range& a, const Range& b) { return a.distance < b.distance; });
    nearest = ranges_.size() > first ? ranges_[first].distance : 0;
    return static_cast<uint32_t>(ranges_.size() - first);
}

// Copies the triangles that may show into viewIndices_ and rewrites the ranges from `first` on to
// point there instead of into the batch's own indices. Such a draw must bind the view's index
// buffer. False means that no triangle was left.
bool ScenePass::cullTriangles(const StaticBatches::Batch& batch, uint32_t first) {
    const std::vector<MeshVertex>& vertices = batch.mesh.vertices;
    const std::vector<MeshIndex>& indices = batch.mesh.indices;
    bool any = false;
    for (size_t r = first; r < ranges_.size(); ++r) {
        Range& range = ranges_[r];
        const auto kept = static_cast<uint32_t>(viewIndices_.size());
        for (uint32_t i = range.firstIndex; i < range.firstIndex + range.indexCount; i += 3) {
            const MeshIndex a = indices[i], b = indices[i + 1], c = indices[i + 2];
            // Batch vertices are already in world space, so they are tested without a matrix;
            // queueBatches draws them with an identity matrix for the same reason.
            if (occlusion_.visible(vertices[a].position, vertices[b].position,
                                   vertices[c].position))
                viewIndices_.insert(viewIndices_.end(), {a, b, c});
            else
                ++occludedTriangles_;
        }
        // If viewIndices_ held 300 entries and 5 of the range's triangles stay, the range becomes
        // 300 with a count of 15. A range may also end up with a count of 0.
        range.firstIndex = kept;
        range.indexCount = static_cast<uint32_t>(viewIndices_.size()) - kept;
        any = any || range.indexCount > 0;
    }
    return any;
}

void ScenePass::uploadViewIndices() {
    // Nothing to upload means that no draw of this view uses the shared buffer, as queueBatches
    // sets viewIndices only after cullTriangles kept something.
    if (viewIndices_.empty()) return;
    // Each such view in a frame has a buffer of its own, so a later view does not overwrite
    // indices the GPU may still be reading for an earlier one. The buffers are kept for the next
    // frames.
    if (viewsThisFrame_ == viewIndexBuffers_.size()) {
        viewIndexBuffers_.emplace_back();
        glGenBuffers(1, &viewIndexBuffers_.back().id);
    }
    IndexBuffer& buffer = viewIndexBuffers_[viewsThisFrame_++];
    viewIndexBuffer_ = buffer.id;
    const size_t bytes = viewIndices_.size() * sizeof(MeshIndex);
    // Through the array binding: the element binding belongs to whichever vertex array is bound.
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id);
    // Growing to at least twice the old size keeps a slowly rising count from reallocating each
    // time.
    if (bytes > buffer.capacity) {
        buffer.capacity = std::max(bytes, buffer.capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer.capacity), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), viewIndices_.data());
}

void ScenePass::bindMesh(const Draw& d) const {
    if (d.viewIndices)
        d.mesh->bind(viewIndexBuffer_);
    else
        d.mesh->bind();
}

void ScenePass::drawGeometry(const Draw& d) const {
    if (d.rangeCount == 0) {
        d.mesh->draw();
        return;
    }
    // Ranges that follow on in the index buffer go in one call.
    uint32_t first = ranges_[d.firstRange].firstIndex, count = 0;
    // Ranges (0, 30), (30, 12) and (60, 6) become two calls: 42 indices from 0 and 6 from 60.
    // Ranges rewritten by cullTriangles lie end to end, so they take a single call.
    for (uint32_t i = d.firstRange; i < d.firstRange + d.rangeCount; ++i) {
        const Range& r = ranges_[i];
        if (r.firstIndex != first + count) {
            d.mesh->draw(first, count);
            first = r.firstIndex;
            count = 0;
        }
        count += r.indexCount;
    }
    d.mesh->draw(first, count);
}

// Also counts each refusal, so the figure mixes whole batches, loose renderers and single model
// primitives.
bool ScenePass::hiddenByOccluders(const engine::BoundingBox& box, bool culling) {
    if (!culling || occlusion_.visible(box)) return false;
    ++occludedDraws_;
    return true;
}

void ScenePass::queueBatches(const ViewParams& view, const engine::Frustum& frustum, bool culling) {
    const auto& batches = batches_->batches();
    for (size_t i = 0; i < batches.size(); ++i) {
        const StaticBatches::Batch& b = batches[i];
        if (b.members.empty() || !frustum.intersects(b.bounds) ||
            hiddenByOccluders(b.bounds, culling))
            continue;
        // The plan view draws whole batches; a camera only the members it may see.
        if (view.planView) {
            addDraw(b.material, *batchMeshes_[i], 7, Mat4(1), b.bounds,
                    nearestDistance(b.bounds, view.position), view);
            continue;
        }
        float nearest = 0;
        bool someHidden = false;
        // Taken before visiblePieces appends, so it marks where this batch's ranges begin.
        const auto first = static_cast<uint32_t>(ranges_.size());
        const uint32_t count =
            visiblePieces(b, frustum, culling, view.position, nearest, someHidden);
        // Then triangle by triangle: the far end of a floor or ceiling seen through a doorway
        // is mostly behind the wall around it.
        if (count == 0 || (culling && !cullTriangles(b, first))) {
            // A batch whose pieces were all merely outside the frustum does not count as occluded.
            // The ranges cullTriangles emptied stay in the list, but no draw refers to them.
            if (someHidden || count > 0) ++occludedDraws_;
            continue;
        }
        addDraw(b.material, *batchMeshes_[i], 7, Mat4(1), b.bounds, nearest, view, first, count);
        // Follows `culling` exactly, because cullTriangles has then pointed the ranges into the
        // view's index buffer; with the batch's own buffer they would pick the wrong triangles.
        draws_.back().viewIndices = culling;
    }
}

void ScenePass::queueLooseRenderers(const ViewParams& view, const engine::Frustum& frustum,
                                    bool culling) {
    for (const engine::MeshRenderer* r : batches_->loose()) {
        const engine::BoundingBox& box = r->worldBounds();
        if (!frustum.intersects(box) || hiddenByOccluders(box, culling)) continue;
        // Shrunk to a point (a part hidden at scale 0, such as a face not shown): nothing to draw.
        if (box.max == box.min) continue;
        if (r->model()) {
            // The whole model has passed the tests by its bounds; queueModel repeats them for each
            // primitive.
            queueModel(*r, view, frustum, culling);
            continue;
        }
        // addDraw reads the material without a null test, so a renderer with none gets the
        // fallback.
        const engine::Material* m = r->material() ? r->material() : &fallbackMaterial_;
        const GpuMesh& mesh = meshFor(*r);
        addDraw(m, mesh, static_cast<uint64_t>(&mesh - primitives_.data()),
                StaticBatches::shapeMatrix(*r), box, nearestDistance(box, view.position), view);
    }
}

void ScenePass::beginOpaqueState(bool planView) const {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // The plan view cuts through walls; their insides show where they stand.
    if (planView)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Matches the order orientTriangles gives the built-in shapes; the other setting would cull
    // their outsides.
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
}

// Walks a stretch of the sorted queue and sends GL mostly what differs from the draw before.
// Returns whether it switched blending on, which the caller then has to switch off.
bool ScenePass::drawQueued(const ViewParams& view, const Mat4& viewProjection, size_t begin,
                           size_t end) {
    int program = -1;
    const engine::Material* material = nullptr;
    const GpuMesh* mesh = nullptr;
    GLuint texture = 0;
    bool blending = false;
    // One bit per program whose view uniforms this call has set. Uniform values stay with their
    // program, so coming back to it needs no repeat. 32 bits cover programs 0 to 31, as do the
    // key's five.
    uint32_t viewSet = 0;
    for (size_t i = begin; i < end; ++i) {
        const Draw& d = draws_[i];
        const bool transparent = (d.key >> 63) != 0;
        if (transparent != blending) {
            blending = transparent;
            if (blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                // Transparent surfaces are tested against depth but do not write it, so they do
                // not cut away one another.
                glDepthMask(GL_FALSE);
            }
        }
        if (d.program != program) {
            program = d.program;
            glUseProgram(shaders_->mesh(program).id());
            if (!(viewSet & (1u << program))) {
                setViewUniforms(program, view, viewProjection);
                viewSet |= 1u << program;
            }
            // The colour lives in the program's uniforms, so after a switch it has to be sent
            // again even for the same material.
            material = nullptr;
        }
        const MeshUniforms& u = uniformsOf(program);
        if (d.texture != texture) {
            texture = d.texture;
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        if (d.material != material) {
            material = d.material;
            const engine::Color& c = material->color();
            glUniform4f(u.color, c.r, c.g, c.b, c.a);
            if (u.emission >= 0) glUniform1f(u.emission, material->getFloat("_Emission", 0));
        }
        if (d.mesh != mesh) {
            mesh = d.mesh;
            bindMesh(d);
        }
        // Lights depend on where the mesh stands, so two draws with the same program and material
        // may still need different ones.
        setDrawLights(d);
        // The inverse transpose keeps normals upright on unevenly scaled surfaces: a scale of 2
        // along x halves a normal's x part.
        const Mat3 normal = glm::transpose(glm::inverse(Mat3(d.model)));
        glUniformMatrix4fv(u.model, 1, GL_FALSE, &d.model[0][0]);
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, &normal[0][0]);
        drawGeometry(d);
        ++drawCalls_;
    }
    return blending;
}

void ScenePass::drawMeshes(const ViewParams& view) {
    const Mat4 viewProjection = view.projection * view.view;
    const engine::Frustum frustum = engine::Frustum::fromViewProjection(viewProjection);
    // Cleared together: draws refer to ranges by position, and ranges to viewIndices_, so a
    // leftover of one would mislead the others.
    draws_.clear();
    ranges_.clear();
    viewIndices_.clear();
    const bool culling = drawOccluders(view, viewProjection, frustum);
    // The Moving layer leaves out the static batches and the Still layer the loose renderers; with
    // any other value both are queued.
    if (view.layer != ViewParams::Layer::Moving) queueBatches(view, frustum, culling);
    if (view.layer != ViewParams::Layer::Still) queueLooseRenderers(view, frustum, culling);
    std::sort(draws_.begin(), draws_.end(),
              [](const Draw& a, const Draw& b) { return a.key < b.key; });
    // Has to follow the queueing, which fills viewIndices_, and come before the first draw that
    // binds the view's buffer.
    uploadViewIndices();

    beginOpaqueState(view.planView);
    // Lighting is the expensive part: with the nearest depth laid first, it runs once a pixel
    // however the material order overlaps. The plan view is small and skips it.
    const bool prepass = !view.planView && !vertexLighting_;
    if (prepass) {
        depthPrepass(viewProjection);
        // The shading pass meets the very depth it laid itself, so equal must pass; with GL_LESS
        // the opaque surfaces would vanish. Depth is final by now and needs no more writes.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
    }
    // Bit 63 outweighs the rest of the key, so the sorted queue ends with the transparent draws
    // and a binary search finds the first of them.
    const auto firstTransparent =
        static_cast<size_t>(std::partition_point(draws_.begin(), draws_.end(),
                                                 [](const Draw& d) { return (d.key >> 63) == 0; }) -
                            draws_.begin());
    drawQueued(view, viewProjection, 0, firstTransparent);
    // Outlines before the transparent draws, so glass in front of one still covers it.
    drawOutlines(view, viewProjection, frustum, prepass);
    const bool blending = drawQueued(view, viewProjection, firstTransparent, draws_.size());
    if (blending) glDisable(GL_BLEND);
    // Put back for whatever draws next; glClear obeys the depth mask as well.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glBindVertexArray(0);
}

void ScenePass::drawOutlines(const ViewParams& view, const Mat4& viewProjection,
                             const engine::Frustum& frustum, bool prepass) {
    if (outlined_.empty() || view.planView) return;
    const int program = ShaderLibrary::kUnlitMesh;
    const MeshUniforms& u = uniformsOf(program);
    glUseProgram(shaders_->mesh(program).id());
    // The unlit program may not have been used in this view yet, so its view uniforms are set
    // here.
    setViewUniforms(program, view, viewProjection);
    glBindTexture(GL_TEXTURE_2D, textures_->white());
    // The hull's far side, drawn where nothing nearer is: a rim around the silhouette.
    glCullFace(GL_FRONT);
    // After a pre-pass, writes are off and equal depth passes. The outlines need the opposite, so
    // that transparent surfaces behind them fail the test; the end of this method restores the
    // pre-pass settings.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    const Mat3 normal(1);
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, &normal[0][0]);
    // Each model outlined in this view marks its pixels in the stencil with a value of its own.
    int stencilRef = 0;
    for (const auto& [r, width] : outlined_) {
        engine::BoundingBox box = r->worldBounds();
        // The hull stands out of the bounds by `width`, so a rim can be in view when the object
        // itself is not.
        box.min -= Vec3(width);
        box.max += Vec3(width);
        if (!frustum.intersects(box)) continue;
        // prepare lists a renderer only when it has a material with an outline width, hence no
        // null test.
        const engine::Color& outline = r->material()->outlineColor();
        glUniform4f(u.color, outline.r, outline.g, outline.b, 1);
        if (r->model()) {
            // The stencil has 8 bits and 0 stands for unmarked, so models take 1 to 255 in turn.
            // Before the first, the 256th and so on it is cleared and the values start again at 1.
            if (stencilRef % 255 == 0) {
                // glClear touches only the bits this mask lets through.
                glStencilMask(0xFF);
                glClear(GL_STENCIL_BUFFER_BIT);
            }
            drawModelHull(*r, width, u.model, stencilRef % 255 + 1);
            ++stencilRef;
            continue;
        }
        const engine::PrimitiveShape shape = StaticBatches::drawnShape(*r);
        // The unit shape is 1 across (capsules and cylinders 2 tall): grow each axis so the
        // hull stands `width` out of the shape's world-space sides.
        const Vec3 extent(
            1,
            shape == engine::PrimitiveShape::Capsule || shape == engine::PrimitiveShape::Cylinder
                ? 2.0f
                : 1.0f,
            1);
        const Mat4 model = StaticBatches::shapeMatrix(*r);
        Vec3 grow(1);
        for (int i = 0; i < 3; ++i) {
            // An axis 2 units long with a width of 0.1 grows by 1 + 0.2 / 2 = 1.1 to 2.2, which is
            // 0.1 on each side. A side of almost no length is left alone to avoid dividing by it.
            const float size = glm::length(Vec3(model[i])) * extent[i];
            grow[i] = size > 1e-6f ? 1 + 2 * width / size : 1;
        }
        const Mat4 hull = glm::scale(model, grow);
        glUniformMatrix4fv(u.model, 1, GL_FALSE, &hull[0][0]);
        const GpuMesh& mesh = primitives_[static_cast<size_t>(shape)];
        mesh.bind();
        mesh.draw();
        ++drawCalls_;
        ++outlineDraws_;
    }
    glCullFace(GL_BACK);
    // The transparent draws come next and expect the state that drawMeshes set up after its
    // pre-pass.
    if (prepass) {
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
    }
}

// Draws the model twice: first in place, to mark its visible pixels in the stencil with `ref`,
// then grown, with those pixels left out, so that just the rim remains. `modelUniform` belongs to
// the program already in use, and `ref` must differ from marks still in the stencil.
void ScenePass::drawModelHull(const engine::MeshRenderer& r, float width, GLint modelUniform,
                              int ref) {
    const engine::Model& model = *r.model();
    const ModelMeshes::Meshes& gpu = modelMeshes_.get(r.model());
    // The model's own meshes grown about the centre of its bounds, `width` out on every side.
    const engine::BoundingBox& bounds = r.worldBounds();
    // Bounds 2 units wide with a width of 0.05 give 1 + 0.1 / 2 = 1.05. A flat axis keeps 1.
    Vec3 grow(1);
    for (int i = 0; i < 3; ++i)
        if (bounds.size()[i] > 1e-6f) grow[i] = 1 + 2 * width / bounds.size()[i];
    const Vec3 c = bounds.center();
    const Mat4& placed = r.transform().localToWorld();
    // Read from the right: place the model, move the centre of its bounds to the origin, grow it,
    // move it back. Growing about the model's own origin would push the rim to one side wherever
    // that is not the centre.
    const Mat4 about = glm::translate(Mat4(1), c) * glm::scale(Mat4(1), grow) *
                       glm::translate(Mat4(1), -c) * placed;
    auto drawMeshes = [&](const Mat4& to, bool hull) {
        auto drawMesh = [&](int meshIndex, const Mat4& transform) {
            const Mat4 m = to * transform;
            glUniformMatrix4fv(modelUniform, 1, GL_FALSE, &m[0][0]);
            for (const auto& mesh : gpu[static_cast<size_t>(meshIndex)]) {
                mesh->bind();
                mesh->draw();
                ++drawCalls_;
                if (hull) ++outlineDraws_;
            }
        };
        // The same choice as in queueModel; the two have to change together, or the outline would
        // not fit what was drawn.
        const int node = r.nodeIndex();
        if (r.node().empty()) {
            for (const engine::Model::Part& part : model.parts())
                drawMesh(part.mesh, part.transform);
        } else if (node >= 0 && model.nodes()[static_cast<size_t>(node)].mesh >= 0) {
            drawMesh(model.nodes()[static_cast<size_t>(node)].mesh, Mat4(1));
        }
    };
    // The model's visible pixels (its front faces at the depth the opaque pass left) take `ref`.
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glStencilFunc(GL_ALWAYS, ref, 0xFF);
    // The mark is written only where the depth test passes too, so parts of the model behind
    // something nearer stay unmarked.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    drawMeshes(placed, false);
    // The hull everywhere else.
    glStencilFunc(GL_NOTEQUAL, ref, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // From here the colour, depth and culling state is again what drawOutlines set, which the next
    // outline in its loop relies on.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glCullFace(GL_FRONT);
    drawMeshes(about, true);
    glDisable(GL_STENCIL_TEST);
}

// Draws all particles in one instanced call. The view's right and up vectors go to the shader, so
// the instances carry just a centre, a size and a colour.
void ScenePass::drawParticles(const std::vector<ParticleSimulator::Instance>& particles,
                              const ViewParams& view) {
    if (particles.empty()) return;
    const Mat4 viewProjection = view.projection * view.view;
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    const size_t bytes = particles.size() * sizeof(ParticleSimulator::Instance);
    if (bytes > particleCapacity_) {
        particleCapacity_ = std::max(bytes, particleCapacity_ * 2);
        // This replaces the storage but not the buffer's name, so the attribute pointers set in
        // init stay good.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particles.data());
    glUseProgram(shaders_->program(ShaderLibrary::Particle).id());
    glUniformMatrix4fv(particleViewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(particleRight_, 1, &view.right[0]);
    glUniform3fv(particleUp_, 1, &view.up[0]);
    glUniform3fv(particleCameraPos_, 1, &view.position[0]);
    glUniform4f(particleFog_, view.fogColor.r, view.fogColor.g, view.fogColor.b, view.fogDensity);
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by nearer surfaces but do not hide one another.
    glDepthMask(GL_FALSE);
    // Not switched back on at the end; beginOpaqueState sets face culling again for the next view.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Adding gives the same sum in any order, so the instances need no sorting by distance.
    glBlendFunc(GL_ONE, GL_ONE);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}
