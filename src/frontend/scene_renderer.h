#pragma once
// Draws a RenderFrame with OpenGL: sky or background, lit meshes with their
// outlines, transparent meshes back to front, trails, then particles. A post
// pass copies the picture out, blurred when motion blur is on.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/gl_program.h"
#include "frontend/render_frame.h"
#include "frontend/render_target.h"
#include "frontend/texture_library.h"

namespace frontend {

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the programs; false with the reason.
    bool Init(std::string* error);
    // Replaces the contents of `target` (which needs a depth buffer) with the frame.
    void Draw(const RenderFrame& frame, RenderTarget& target, TextureLibrary& textures);
    // Copies the colour of `scene` into `out`, with the radial blur of strength `blur` (0..1).
    void Post(const RenderTarget& scene, float blur, RenderTarget& out);

    int cachedMeshes() const { return static_cast<int>(meshes_.size()); }
    int lastDrawCalls() const { return lastDrawCalls_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        uint64_t version = 0;
        uint64_t lastFrame = 0;
    };
    struct BillboardVertex {
        float x, y, z, u, v, r, g, b, a;
    };
    GpuMesh* Mesh(const DrawCall& call);
    void Upload(GpuMesh& mesh, const MeshGeometry& geometry);
    void DrawMesh(const DrawCall& call, const GpuMesh& mesh, TextureLibrary& textures, bool outline);
    void SetSceneUniforms(GlProgram& program, const RenderFrame& frame);
    void DrawTrails(const RenderFrame& frame, TextureLibrary& textures);
    void DrawBillboards(const RenderFrame& frame, TextureLibrary& textures);
    void StreamDraw(const std::vector<BillboardVertex>& vertices, GLenum mode);
    void EvictUnused();

    GlProgram lit_, sky_, billboard_, post_;
    GLuint emptyVao_ = 0;
    GLuint streamVao_ = 0, streamVbo_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    engine::Matrix4x4 viewProjection_;
    uint64_t frame_ = 0;
    int lastDrawCalls_ = 0;
};

}  // namespace frontend
