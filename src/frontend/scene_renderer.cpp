/*
 * Draws a RenderFrame into a target with OpenGL. Init must succeed first, as it builds the shader
 * programs and the shared vertex arrays. Draw then computes the view-projection matrix that all
 * its passes share and runs them in a fixed order: sky, opaque meshes, outlines, transparent
 * meshes, trails, particles and blur. Mesh buffers are uploaded on first use, kept under the draw
 * call's key, refilled when its version changes and deleted after a long time unused. Trails and
 * particles are rebuilt on the CPU each time and share one streaming buffer.
 */
#include "frontend/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "frontend/shaders.h"

namespace frontend {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;

namespace {

// Counted in Draw calls, not in time: a mesh last drawn in frame 10 is deleted in frame 311.
constexpr uint64_t kEvictAfterFrames = 300;

// The scene's vertex with one more normal, used to push the outline shell outwards.
struct GpuVertex {
    MeshVertex v;
    Vector3 outlineNormal;
};
// Upload places the outline normal at offset sizeof(MeshVertex), so padding between the two would
// make the shader read the wrong floats.
static_assert(sizeof(GpuVertex) == sizeof(MeshVertex) + sizeof(Vector3),
              "vertex layout is packed floats");

// The inverse transpose of the model's 3×3 part, for normals under non-uniform scale.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
    Matrix4x4 inv = m.inverse();
    // Writes the transpose of the inverse in column-major order, so DrawMesh can pass it to OpenGL
    // without asking for a transpose.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[c * 3 + r] = inv(c, r);
}

// The clip-space w of the model's origin, which under a perspective projection grows with the
// distance along the view direction. It serves only to sort, so a large mesh is ordered by its
// origin and not by its nearest point.
float ViewDepth(const Matrix4x4& viewProjection, const Matrix4x4& model) {
    Vector3 centre{model(0, 3), model(1, 3), model(2, 3)};
    float w = viewProjection(3, 0) * centre.x + viewProjection(3, 1) * centre.y +
              viewProjection(3, 2) * centre.z + viewProjection(3, 3);
    return w;
}

}  // namespace

// The OpenGL context must still be current here, as the buffers and arrays belong to it.
SceneRenderer::~SceneRenderer() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (streamVao_) glDeleteVertexArrays(1, &streamVao_);
    if (streamVbo_) glDeleteBuffers(1, &streamVbo_);
}

// Stops at the first program that fails to build, before any vertex array exists.
bool SceneRenderer::Init(std::string* error) {
    if (!lit_.Build("lit", shaders::kLitVertex, shaders::kLitFragment, error)) return false;
    if (!sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!billboard_.Build("billboard", shaders::kBillboardVertex, shaders::kBillboardFragment,
                          error))
        return false;
    if (!blur_.Build("blur", shaders::kBlurVertex, shaders::kBlurFragment, error)) return false;
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    // The array buffer must be bound before the attribute pointers are set, because each pointer
    // remembers the buffer bound at that moment. StreamDraw can then replace the contents without
    // describing the layout again.
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    const GLsizei stride = sizeof(BillboardVertex);
    // Nine floats a vertex: position at float 0, uv at 3, colour at 5.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// Fills a mesh's buffers from its geometry. The OpenGL names are made once and kept, so a version
// change replaces only the contents.
void SceneRenderer::Upload(GpuMesh& mesh, const MeshGeometry& g) {
    if (!mesh.vao) {
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glGenBuffers(1, &mesh.ibo);
    }
    // Triangles are wound so the geometric normal agrees with the vertex normals:
    // generated meshes then cull the same way whatever order their builder used.
    std::vector<uint32_t> indices;
    indices.reserve(g.indices.size());
    const size_t n = g.vertices.size();
    for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        uint32_t a = g.indices[i], b = g.indices[i + 1], c = g.indices[i + 2];
        // A triangle that points outside the vertices is dropped whole.
        if (a >= n || b >= n || c >= n) continue;
        const MeshVertex &va = g.vertices[a], &vb = g.vertices[b], &vc = g.vertices[c];
        Vector3 face = Vector3::Cross(vb.position - va.position, vc.position - va.position);
        Vector3 normals = va.normal + vb.normal + vc.normal;
        // With corners (0,0,0), (1,0,0), (0,0,1) the cross product is (0,-1,0); upward normals sum
        // to (0,3,0), the dot product is -3, and the last two corners swap. A dot product of zero
        // keeps the order given.
        if (Vector3::Dot(face, normals) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // Outline normals: the mean normal of every vertex at the same place (to a tenth of a
    // millimetre).
    std::map<std::tuple<long, long, long>, Vector3> shared;
    auto place = [](Vector3 p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                               std::lround(p.z * 1e4f));
    };
    // At a cube's corner three vertices with different normals share a place, and their sum points
    // along the diagonal. All three then move together, so the shell does not tear open at hard
    // edges.
    for (const MeshVertex& v : g.vertices) shared[place(v.position)] += v.normal;
    std::vector<GpuVertex> vertices;
    vertices.reserve(n);
    for (const MeshVertex& v : g.vertices) {
        Vector3 o = shared[place(v.position)].normalized();
        // Opposite normals at one place, as on a two-sided sheet, cancel to nearly nothing; the
        // vertex's own normal is used then. A proper unit vector has a squared length of 1, well
        // above the limit.
        if (o.sqrMagnitude() < 0.5f) o = v.normal;
        vertices.push_back({v, o});
    }
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(GpuVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so this must happen while mesh.vao
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(GpuVertex);
    auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    // Offsets within MeshVertex also hold for GpuVertex because `v` is its first member.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, at(sizeof(MeshVertex)));
    glBindVertexArray(0);
    // Counts the triangles that were kept, which can be fewer than the geometry lists.
    mesh.indexCount = static_cast<GLsizei>(indices.size());
}

// Finds or uploads the buffers for a draw call. Without geometry to upload it falls back on an
// older version if there is one, else returns null and the caller skips the draw.
SceneRenderer::GpuMesh* SceneRenderer::Mesh(const DrawCall& call) {
    auto it = meshes_.find(call.meshKey);
    if (it == meshes_.end() || it->second.version != call.meshVersion) {
        if (!call.geometry) return it == meshes_.end() ? nullptr : &it->second;
        GpuMesh& m = meshes_[call.meshKey];
        Upload(m, *call.geometry);
        m.version = call.meshVersion;
        it = meshes_.find(call.meshKey);
    }
    // Marks the mesh as used, which keeps EvictUnused away from it.
    it->second.lastFrame = frame_;
    return &it->second;
}

// The part of the uniforms that the mesh and billboard programs share. It reads viewProjection_,
// so Draw must have set that for this frame.
void SceneRenderer::SetSceneUniforms(GlProgram& p, const RenderFrame& f) {
    p.Set("uViewProjection", viewProjection_);
    p.Set("uCameraPosition", f.camera.position);
    p.Set("uFog", f.fog.enabled ? 1 : 0);
    p.Set("uFogColor", f.fog.color);
    p.Set("uFogRange", f.fog.start, f.fog.end);
}

// Needs lit_ in use with its scene and light uniforms set. Every material uniform is written on
// each call, since the program keeps the values of the previous mesh.
void SceneRenderer::DrawMesh(const DrawCall& call, const GpuMesh& mesh, TextureLibrary& textures,
                             bool outline) {
    const DrawMaterial& m = call.material;
    lit_.Set("uModel", call.model);
    float normal[9];
    NormalMatrix(call.model, normal);
    glUniformMatrix3fv(lit_.Location("uNormalMatrix"), 1, GL_FALSE, normal);
    lit_.Set("uOutline", outline ? m.outline : 0.0f);
    lit_.Set("uOutlinePass", outline ? 1 : 0);
    lit_.Set("uOutlineColor", m.outlineColor);
    lit_.Set("uColor", m.color);
    lit_.Set("uEmission", m.emission);
    lit_.Set("uTiling", m.tiling.x, m.tiling.y);
    lit_.Set("uOffset", m.offset.x, m.offset.y);
    lit_.Set("uUnlit", m.unlit ? 1 : 0);
    lit_.Set("uVertexGlow", m.vertexGlow ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.MainTexture(m.mainTexture));
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++lastDrawCalls_;
}

void SceneRenderer::Draw(const RenderFrame& f, RenderTarget& target, TextureLibrary& textures) {
    ++frame_;
    lastDrawCalls_ = 0;
    target.Bind();
    // A frame that names its own ratio keeps it whatever the target's shape.
    const float ratio = f.widthOverHeight > 0.0f ? f.widthOverHeight
                                                 : static_cast<float>(target.width()) /
                                                       static_cast<float>(target.height());
    viewProjection_ = ProjectionMatrix(f.camera, ratio) * ViewMatrix(f.camera);

    // Clearing obeys both the scissor box and the depth mask, so either one left over from earlier
    // drawing would leave old pixels or depths behind.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // A picture keeps the background's alpha, so it can have a see-through backdrop; the screen is
    // cleared opaque.
    glClearColor(f.camera.background.r, f.camera.background.g, f.camera.background.b,
                 f.picture ? f.camera.background.a : 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // 1. Sky behind everything.
    glDisable(GL_BLEND);
    if (f.sky.enabled) {
        // With the depth test off nothing is written to the depth buffer either, so the sky can
        // never hide a mesh.
        glDisable(GL_DEPTH_TEST);
        sky_.Use();
        sky_.Set("uInverseViewProjection", viewProjection_.inverse());
        sky_.Set("uTop", f.sky.top);
        sky_.Set("uBottom", f.sky.bottom);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    // 2. Opaque meshes, then their outline shells (front faces culled so only the rim shows).
    glEnable(GL_DEPTH_TEST);
    // Equal depths must pass: a mesh with several materials is drawn again at exactly the same
    // depth, and a strict test would reject the later passes.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // y up, z forward, x right: outward faces wind clockwise on screen
    lit_.Use();
    SetSceneUniforms(lit_, f);
    lit_.Set("uMainTex", 0);
    Vector3 toLight = f.light.direction.normalized();
    lit_.Set("uLightDirection", toLight);
    lit_.Set("uLightColor", f.light.color * f.light.intensity);
    lit_.Set("uAmbient", f.light.ambient);
    std::vector<std::pair<float, const DrawCall*>> transparent;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (const DrawCall& call : f.draws) {
        if (call.material.transparent) {
            // The pointers stay good because the frame's draw list does not change during Draw.
            transparent.push_back({ViewDepth(viewProjection_, call.model), &call});
            continue;
        }
        if (GpuMesh* mesh = Mesh(call)) DrawMesh(call, *mesh, textures, false);
    }
    // The shells come after all opaque meshes because the depths already written hide them
    // wherever a mesh covers them.
    glCullFace(GL_FRONT);
    for (const DrawCall& call : f.draws)
        if (!call.material.transparent && call.material.outline > 0)
            if (GpuMesh* mesh = Mesh(call)) DrawMesh(call, *mesh, textures, true);
    glCullFace(GL_BACK);

    // 3. Transparent meshes, far to near, blended over what is there.
    std::sort(transparent.begin(), transparent.end(),
              [](auto& a, auto& b) { return a.first > b.first; });
    glEnable(GL_BLEND);
    // Alpha uses its own factors so that coverage adds up: two layers of 0.5 over an empty picture
    // give 0.5, then 0.75. The colour factors would give only 0.25 after the first.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by opaque ones but do not write depth, so they cannot
    // cut away what is blended later.
    glDepthMask(GL_FALSE);
    for (auto& [depth, call] : transparent)
        if (GpuMesh* mesh = Mesh(*call)) DrawMesh(*call, *mesh, textures, false);

    // 4. Trails and particles: depth tested, not written.
    glDisable(GL_CULL_FACE);
    // Trails set no blend mode and rely on the one chosen for transparent meshes, so they must
    // come before the particles, which change it.
    DrawTrails(f, textures);
    DrawBillboards(f, textures);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (f.motionBlur > 0) MotionBlur(target, std::min(f.motionBlur, 1.0f));
    glBindVertexArray(0);
    EvictUnused();
}

// Sends one batch of vertices through the shared buffer. Giving the buffer new storage each time
// lets the driver finish an earlier draw from the old one.
void SceneRenderer::StreamDraw(const std::vector<BillboardVertex>& v, GLenum mode) {
    if (v.empty()) return;
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(BillboardVertex)),
                 v.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(v.size()));
    ++lastDrawCalls_;
}

void SceneRenderer::DrawTrails(const RenderFrame& f, TextureLibrary& textures) {
    if (f.trails.empty()) return;
    billboard_.Use();
    SetSceneUniforms(billboard_, f);
    billboard_.Set("uAtlas", 0);
    billboard_.Set("uAdditive", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.White());
    std::vector<BillboardVertex> v;
    for (const TrailRibbon& t : f.trails) {
        const size_t n = t.points.size();
        // The last point looks back to the one before it, so a single point has no direction to
        // use.
        if (n < 2) continue;
        std::vector<BillboardVertex> strip;
        for (size_t i = 0; i < n; ++i) {
            const TrailPoint& p = t.points[i];
            Vector3 along = i + 1 < n ? t.points[i + 1].position - p.position
                                      : p.position - t.points[i - 1].position;
            Vector3 toCamera = f.camera.position - p.position;
            // The side vector is at right angles to both the trail and the line to the camera,
            // which turns the ribbon's flat face to the viewer. Half the width goes to each side.
            Vector3 side = Vector3::Cross(along, toCamera).normalized() * (p.width / 2);
            const Color& c = p.color;
            Vector3 a = p.position - side, b = p.position + side;
            strip.push_back({a.x, a.y, a.z, 0, 0, c.r, c.g, c.b, c.a});
            strip.push_back({b.x, b.y, b.z, 0, 0, c.r, c.g, c.b, c.a});
        }
        // Strips joined into one triangle list.
        for (size_t i = 0; i + 3 < strip.size(); i += 2)
            v.insert(v.end(), {strip[i], strip[i + 1], strip[i + 2], strip[i + 1], strip[i + 3],
                               strip[i + 2]});
    }
    // Three points make six strip vertices, two quads and so twelve list vertices. Separate
    // triangles let all ribbons share one draw with nothing joining them.
    StreamDraw(v, GL_TRIANGLES);
}

void SceneRenderer::DrawBillboards(const RenderFrame& f, TextureLibrary& textures) {
    if (f.billboards.empty()) return;
    billboard_.Use();
    SetSceneUniforms(billboard_, f);
    billboard_.Set("uAtlas", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.ParticleAtlas());
    Vector3 right = f.camera.rotation * Vector3::right();
    Vector3 up = f.camera.rotation * Vector3::up();
    Vector3 forward = f.camera.rotation * Vector3::forward();
    // Far to near, so covering particles (smoke) blend correctly over each other.
    std::vector<const Billboard*> order;
    for (const Billboard& b : f.billboards) order.push_back(&b);
    std::sort(order.begin(), order.end(), [&](const Billboard* a, const Billboard* b) {
        return Vector3::Dot(a->position - f.camera.position, forward) >
               Vector3::Dot(b->position - f.camera.position, forward);
    });
    // Covering particles go first and glowing ones second, so smoke does not darken a flame even
    // when it is nearer.
    for (int additive = 0; additive < 2; ++additive) {
        std::vector<BillboardVertex> v;
        for (const Billboard* b : order) {
            if (b->additive != (additive == 1)) continue;
            float cell = static_cast<float>(static_cast<int>(b->shape));
            // The atlas is a row of four equal cells picked by the shape's value: value 2 covers u
            // from 0.5 to 0.75.
            float u0 = cell / 4.0f, u1 = (cell + 1) / 4.0f;
            float rad = b->rotationDeg * 3.14159265f / 180.0f;
            float cs = std::cos(rad) * b->size / 2, sn = std::sin(rad) * b->size / 2;
            // Half-size axes turned within the camera's plane. At 90 degrees and size 2, rx
            // becomes up and ry becomes minus right, a counter-clockwise turn.
            Vector3 rx = right * cs + up * sn, ry = up * cs - right * sn;
            Vector3 p = b->position;
            const Color& c = b->color;
            BillboardVertex tl{0, 0, 0, u0, 0, c.r, c.g, c.b, c.a}, tr = tl, bl = tl, br = tl;
            auto place = [](BillboardVertex& vx, Vector3 q, float u, float vv) {
                vx.x = q.x, vx.y = q.y, vx.z = q.z, vx.u = u, vx.v = vv;
            };
            place(tl, p - rx + ry, u0, 0);
            place(tr, p + rx + ry, u1, 0);
            place(bl, p - rx - ry, u0, 1);
            place(br, p + rx - ry, u1, 1);
            v.insert(v.end(), {tl, tr, bl, tr, br, bl});
        }
        billboard_.Set("uAdditive", additive);
        // The additive pass only adds light, while the other also covers what lies behind.
        if (additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        StreamDraw(v, GL_TRIANGLES);
    }
}

// Lays a half-size copy of the finished image back over it with the given strength. The copy is
// needed because a texture cannot be sampled reliably while it is being drawn to.
void SceneRenderer::MotionBlur(RenderTarget& target, float strength) {
    std::string error;
    // The lower bound keeps a one-pixel target from asking for an empty copy. If the copy cannot
    // be made, the image stays unblurred.
    if (!blurCopy_.Ensure(std::max(1, target.width() / 2), std::max(1, target.height() / 2), false,
                          &error))
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, blurCopy_.framebuffer());
    // A linear blit averages while shrinking, which already softens the copy.
    glBlitFramebuffer(0, 0, target.width(), target.height(), 0, 0, blurCopy_.width(),
                      blurCopy_.height(), GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // The blit redirected drawing to the copy, so the target must be bound again.
    target.Bind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Zero and one for alpha leave the target's own alpha as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    blur_.Use();
    blur_.Set("uCopy", 0);
    blur_.Set("uStrength", strength);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, blurCopy_.colorTexture());
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
}

// An evicted mesh is no loss: if it is drawn again, Mesh finds no entry and uploads it from the
// draw call's geometry.
void SceneRenderer::EvictUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastFrame > kEvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // Erasing returns the next entry, so the loop steps forward itself only when nothing
            // was removed.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace frontend
