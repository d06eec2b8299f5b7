#pragma once
// GL textures of the generated art, made on first use and kept for the
// session: sprites by resource path, surface patterns by name, the particle
// atlas. Needs a current context.
#include <epoxy/gl.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "frontend/bitmap.h"

namespace frontend {

struct TextureInfo {
    GLuint id = 0;
    int width = 0, height = 0;
    bool bottomUp = false;  // rows run bottom up (a picture drawn by GL)
};

class TextureLibrary {
  public:
    TextureLibrary() = default;
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // An opaque white pixel: the texture of untextured materials and plain images.
    GLuint White();
    // The picture at `path`: the Sprite resource registered there (its pixels,
    // or its generator, see texture_recipe.h), else a pattern or a catalogue
    // picture of that name. Id 0 when there is none (reported once per path).
    TextureInfo Sprite(std::string_view path);
    // The same picture, repeating, for a material's main texture; white when there is none.
    GLuint MainTexture(std::string_view name);
    GLuint ParticleAtlas();

    // A picture the front end draws every frame (a camera's target), shown by an
    // image whose renderTexture names it. The texture stays its drawer's; Forget
    // drops the name before the texture goes.
    void SetRendered(const std::string& name, TextureInfo texture);
    void ForgetRendered(std::string_view name);
    // Id 0 when no picture of that name is drawn.
    TextureInfo Rendered(std::string_view name) const;

    // GPU bytes held, for the debug panel.
    size_t bytes() const { return bytes_; }
    int count() const { return static_cast<int>(textures_.size()); }

    static GLuint Upload(const Bitmap& image, bool repeat, bool mipmaps);

  private:
    static std::optional<Bitmap> Picture(std::string_view path, std::string& why);
    TextureInfo Keep(const std::string& key, const Bitmap& image, bool repeat, bool mipmaps);
    std::map<std::string, TextureInfo, std::less<>> textures_;
    std::set<std::string, std::less<>> reported_;
    std::map<std::string, TextureInfo, std::less<>> rendered_;
    size_t bytes_ = 0;
};

}  // namespace frontend
