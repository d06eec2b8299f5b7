#pragma once
// Puts a finished frame on the window: one triangle over the window's
// framebuffer reading the frame's colour texture texel for texel. A software
// GL's framebuffer blit between the frame's RGBA and the window's own pixel
// format compiles several shaders of its own on the first present, about a
// sixth of the time to the first frame; this pass costs one small program.
// Needs a current context.
#include <epoxy/gl.h>

#include <string>

#include "frontend/gl_program.h"

namespace frontend {

class PresentPass {
  public:
    PresentPass() = default;
    ~PresentPass();
    PresentPass(const PresentPass&) = delete;
    PresentPass& operator=(const PresentPass&) = delete;

    // Compiles the program; false with the reason.
    bool Init(std::string* error);
    // Draws `color` (width × height texels, bottom row first, as GL keeps it)
    // over the framebuffer bound now, stretched to its width × height pixels
    // by the nearest texel. Leaves blending, depth, culling and scissor off.
    void Draw(GLuint color, int width, int height, int toWidth, int toHeight);

  private:
    GlProgram program_;
    GLuint vao_ = 0;
};

}  // namespace frontend
