/*
 * Owns a framebuffer with an RGBA8 colour texture and, on request, a depth-stencil buffer. Ensure
 * creates or replaces them, Bind directs drawing into them and Read copies the colour out. A
 * failed Ensure leaves everything released, so a nonzero fbo_ afterwards stands for a complete
 * target. Ensure may leave framebuffer 0 bound, so Bind belongs after it. The GL context must be
 * current throughout, also on destruction.
 */
#include "frontend/render_target.h"

#include <cstring>

namespace frontend {

RenderTarget::~RenderTarget() {
    Release();
}

void RenderTarget::Release() {
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (color_) glDeleteTextures(1, &color_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    // Zeroed names make a second Release do nothing.
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool RenderTarget::Ensure(int width, int height, bool withDepth, std::string* error) {
    // An unchanged request keeps the same texture and its contents; any change rebuilds
    // everything.
    if (fbo_ && width == width_ && height == height_ && withDepth == withDepth_) return true;
    Release();
    if (width <= 0 || height <= 0) {
        if (error) *error = "render target size must be positive";
        return false;
    }
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, and GL's default minifying filter expects mipmaps, without which the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth_);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Release();
        if (error) *error = "framebuffer incomplete (status " + std::to_string(status) + ")";
        return false;
    }
    width_ = width;
    height_ = height;
    withDepth_ = withDepth;
    return true;
}

void RenderTarget::DropDepth() {
    if (!depth_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // Detached while fbo_ is bound, since GL detaches a deleted renderbuffer by itself only from
    // the bound framebuffer.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth_);
    depth_ = 0;
    // Recorded so that a later Ensure asking for depth rebuilds the target.
    withDepth_ = false;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

Bitmap RenderTarget::Read() const {
    Bitmap img(width_, height_);
    // Without a framebuffer the size is 0×0, so the result is an empty bitmap.
    if (!fbo_) return img;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom up; pictures top down.
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends inwards; with height 5, rows 0 and 4 and rows 1 and 3 trade places
    // and row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = &img.pixels[y * row];
        uint8_t* b = &img.pixels[(height_ - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return img;
}

}  // namespace frontend
