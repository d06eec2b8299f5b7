#pragma once
// GL textures of the generated art, made on first use and kept for the
// session: sprites by resource path, surface patterns by name, the particle
// atlas. Needs a current context.
#include <epoxy/gl.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "frontend/bitmap.h"

namespace frontend {

struct TextureInfo {
    GLuint id = 0;
    int width = 0, height = 0;
};

class TextureLibrary {
public:
    TextureLibrary() = default;
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // An opaque white pixel: the texture of untextured materials and plain images.
    GLuint White();
    // The generated sprite at `path`; id 0 for an unknown path (reported once per path).
    TextureInfo Sprite(std::string_view path);
    // A main texture: a pattern name or a sprite path; white when it is neither (reported once).
    GLuint MainTexture(std::string_view name);
    GLuint ParticleAtlas();

    // GPU bytes held, for the debug panel.
    size_t bytes() const { return bytes_; }
    int count() const { return static_cast<int>(textures_.size()); }

    static GLuint Upload(const Bitmap& image, bool repeat, bool mipmaps);

private:
    TextureInfo Keep(const std::string& key, const Bitmap& image, bool repeat, bool mipmaps);
    std::map<std::string, TextureInfo, std::less<>> textures_;
    std::set<std::string, std::less<>> reported_;
    size_t bytes_ = 0;
};

}  // namespace frontend
