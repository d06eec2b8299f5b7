/*
 * Stretches a colour texture over the bound framebuffer with a single triangle. Init must succeed
 * before Draw, as it builds the program and creates the vertex array that Draw binds.
 */
#include "frontend/present_pass.h"

namespace frontend {

namespace {

// Vertices 0, 1 and 2 land on (-1,-1), (3,-1) and (-1,3); the part inside the clip square fills
// the viewport.
constexpr const char* kVertex = R"(#version 330 core
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The texel under each pixel's centre, as a nearest-filtered blit picks it.
constexpr const char* kFragment = R"(#version 330 core
uniform sampler2D uFrame;
uniform vec2 uScale;
out vec4 fragColor;
void main() {
    ivec2 size = textureSize(uFrame, 0);
    ivec2 t = clamp(ivec2(floor(gl_FragCoord.xy * uScale)), ivec2(0), size - 1);
    fragColor = texelFetch(uFrame, t, 0);
}
)";

}  // namespace

PresentPass::~PresentPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool PresentPass::Init(std::string* error) {
    if (!program_.Build("present", kVertex, kFragment, error)) return false;
    // The array stays empty, but a core profile needs one bound to draw.
    if (!vao_) glGenVertexArrays(1, &vao_);
    return true;
}

void PresentPass::Draw(GLuint color, int width, int height, int toWidth, int toHeight) {
    if (toWidth <= 0 || toHeight <= 0) return;
    glViewport(0, 0, toWidth, toHeight);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    program_.Use();
    program_.Set("uFrame", 0);
    // Texels per window pixel: 960 over 1920 gives 0.5, so pixel 101, centred at 101.5, reads
    // texel 50.
    program_.Set("uScale", static_cast<float>(width) / static_cast<float>(toWidth),
                 static_cast<float>(height) / static_cast<float>(toHeight));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace frontend
