#pragma once
// GL textures of the generated art, made on first use and kept for the
// session: sprites by resource path, surface patterns by name, the particle
// atlas. Needs a current context.
#include <epoxy/gl.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/bitmap.h"

namespace frontend {

struct TextureInfo {
    GLuint id = 0;
    int width = 0, height = 0;
    bool bottomUp = false;  // rows run bottom up (a picture drawn by GL)
};

// A picture a frame is about to draw: a sprite (clamped at its edges) or a
// material's main texture (repeating). `path` is read during the call only.
struct WantedPicture {
    std::string_view path;
    bool repeat = false;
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
    // Makes the pictures in `wanted` that are not kept yet, several at once on
    // the CPU's cores, and keeps them, so Sprite and MainTexture find them made.
    // A screen's first frame wants a dozen generated pictures, each milliseconds
    // of drawing. What cannot be made is left for Sprite and MainTexture to report.
    void Prepare(const std::vector<WantedPicture>& wanted);

    // GPU bytes held, for the debug panel.
    size_t bytes() const { return bytes_; }
    int count() const { return static_cast<int>(textures_.size()); }

    static GLuint Upload(const Bitmap& image, bool repeat, bool mipmaps);

  private:
    // Makes a picture's pixels. It reads nothing of the engine (the resource it
    // comes from is looked up before), so any thread may run it.
    using PictureMaker = std::function<std::optional<Bitmap>(std::string& why)>;

    static PictureMaker FindPicture(std::string_view path, std::string& why);
    static std::optional<Bitmap> Picture(std::string_view path, std::string& why);
    // `levels`: the picture and its mipmap levels (just the picture for none).
    static GLuint UploadLevels(const std::vector<Bitmap>& levels, bool repeat);
    TextureInfo Keep(const std::string& key, const std::vector<Bitmap>& levels, bool repeat);
    std::map<std::string, TextureInfo, std::less<>> textures_;
    std::set<std::string, std::less<>> reported_;
    std::map<std::string, TextureInfo, std::less<>> rendered_;
    size_t bytes_ = 0;
};

}  // namespace frontend
