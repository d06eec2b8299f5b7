#include "frontend/texture_library.h"

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/resources/sprite.h"
#include "frontend/mip_chain.h"
#include "frontend/sprite_generator.h"
#include "frontend/texture_patterns.h"
#include "frontend/texture_recipe.h"

namespace frontend {

TextureLibrary::~TextureLibrary() {
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
}

GLuint TextureLibrary::Upload(const Bitmap& image, bool repeat, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    if (!mipmaps) return id;
    // Made here rather than by glGenerateMipmap: a software driver draws each level.
    Bitmap level = HalfSize(image);
    for (GLint i = 1; !level.empty(); ++i) {
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.pixels.data());
        if (level.width == 1 && level.height == 1) break;
        level = HalfSize(level);
    }
    return id;
}

TextureInfo TextureLibrary::Keep(const std::string& key, const Bitmap& image, bool repeat,
                                 bool mipmaps) {
    TextureInfo t{Upload(image, repeat, mipmaps), image.width, image.height};
    bytes_ += image.pixels.size() * (mipmaps ? 4 : 3) / 3;
    textures_[key] = t;
    return t;
}

GLuint TextureLibrary::White() {
    if (auto it = textures_.find("#white"); it != textures_.end()) return it->second.id;
    Bitmap img(1, 1);
    img.Set(0, 0, {255, 255, 255, 255});
    return Keep("#white", img, true, false).id;
}

std::optional<Bitmap> TextureLibrary::Picture(std::string_view path, std::string& why) {
    // What the game registered under the path comes first: pixels, or a generator the front end
    // draws.
    std::shared_ptr<engine::Sprite> sprite;
    try {
        sprite = engine::Resources::TryLoad<engine::Sprite>(path);
    } catch (const std::exception& e) {
        why = e.what();
        return std::nullopt;
    }
    if (sprite && sprite->hasPixels()) {
        Bitmap img(sprite->width, sprite->height);
        img.pixels = sprite->pixels;
        return img;
    }
    if (sprite && !sprite->generator.empty()) return GenerateFromRecipe(sprite->generator, &why);
    if (std::optional<Bitmap> pattern = GeneratePattern(path)) return pattern;
    if (SpriteGenerator::Knows(path)) return SpriteGenerator::Generate(path);
    why = sprite ? "its sprite has neither pixels nor a generator"
                 : "nothing is registered there and the generated art has no such picture";
    return std::nullopt;
}

TextureInfo TextureLibrary::Sprite(std::string_view path) {
    std::string key = "sprite:" + std::string(path);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    if (reported_.count(key)) return {};
    std::string why;
    std::optional<Bitmap> img = Picture(path, why);
    if (!img) {
        engine::Log::Error("FRONTEND", "no picture for sprite '{}': {}", path, why);
        reported_.insert(key);
        return {};
    }
    return Keep(key, *img, false, true);
}

void TextureLibrary::SetRendered(const std::string& name, TextureInfo texture) {
    rendered_[name] = texture;
}

void TextureLibrary::ForgetRendered(std::string_view name) {
    if (auto it = rendered_.find(name); it != rendered_.end()) rendered_.erase(it);
}

TextureInfo TextureLibrary::Rendered(std::string_view name) const {
    auto it = rendered_.find(name);
    return it == rendered_.end() ? TextureInfo{} : it->second;
}

GLuint TextureLibrary::MainTexture(std::string_view name) {
    if (name.empty()) return White();
    std::string key = "main:" + std::string(name);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.id;
    if (reported_.count(key)) return White();
    std::string why;
    std::optional<Bitmap> img = Picture(name, why);
    if (!img) {
        engine::Log::Error("FRONTEND", "main texture '{}': {}; drawn white", name, why);
        reported_.insert(key);
        return White();
    }
    return Keep(key, *img, true, true).id;
}

GLuint TextureLibrary::ParticleAtlas() {
    if (auto it = textures_.find("#particles"); it != textures_.end()) return it->second.id;
    return Keep("#particles", GenerateParticleAtlas(), false, true).id;
}

}  // namespace frontend
