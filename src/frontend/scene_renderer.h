#pragma once
// Draws a RenderFrame with OpenGL: sky or background, lit meshes with their
// outlines, transparent meshes back to front, trails, then particles; motion
// blur is applied over the result in place, so one full-size target is all a
// frame needs (memory matters on the software rasteriser).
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
    // Replaces the contents of `target` (which needs a depth buffer) with the
    // frame, motion blur included.
    void Draw(const RenderFrame& frame, RenderTarget& target, TextureLibrary& textures);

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
    void DrawMesh(const DrawCall& call, const GpuMesh& mesh, TextureLibrary& textures,
                  bool outline);
    void SetSceneUniforms(GlProgram& program, const RenderFrame& frame);
    void DrawTrails(const RenderFrame& frame, TextureLibrary& textures);
    void DrawBillboards(const RenderFrame& frame, TextureLibrary& textures);
    void StreamDraw(const std::vector<BillboardVertex>& vertices, GLenum mode);
    void EvictUnused();
    void MotionBlur(RenderTarget& target, float strength);

    GlProgram lit_, sky_, billboard_, blur_;
    RenderTarget blurCopy_;
    GLuint emptyVao_ = 0;
    GLuint streamVao_ = 0, streamVbo_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    engine::Matrix4x4 viewProjection_;
    uint64_t frame_ = 0;
    int lastDrawCalls_ = 0;
};

}  // namespace frontend
