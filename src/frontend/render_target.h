#pragma once
// An offscreen framebuffer: RGBA8 colour (sampled by the post pass) and a
// depth-stencil buffer. Every frame is drawn into one, on screen or not.
#include <epoxy/gl.h>

#include <string>

#include "frontend/bitmap.h"

namespace frontend {

class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)allocates at width × height when the size changed; false with a reason.
    bool Ensure(int width, int height, bool withDepth, std::string* error);
    void Bind() const;
    int width() const { return width_; }
    int height() const { return height_; }
    GLuint framebuffer() const { return fbo_; }
    GLuint colorTexture() const { return color_; }
    // The colour buffer, top row first.
    Bitmap Read() const;
    // Frees the depth buffer (the next Ensure with depth makes the target again):
    // a frame being read back and encoded no longer needs it, and memory is tight
    // on the software rasteriser.
    void DropDepth();

  private:
    void Release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool withDepth_ = false;
};

}  // namespace frontend
