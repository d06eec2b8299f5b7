/*
 * Turns resource paths and pattern names into GL textures and keeps them until the library is
 * destroyed. Sprite and MainTexture look in textures_, then among the failures in reported_, and
 * only then draw the picture, build its mipmap levels and upload it through Keep. The same path
 * may be held twice, under "sprite:" with clamped edges and under "main:" repeating, because the
 * wrap mode belongs to the texture. Prepare fills the same map ahead of time, drawing in parallel.
 * rendered_ stands apart and holds textures that belong to others.
 */
#include "frontend/texture_library.h"

#include <atomic>
#include <memory>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/resources/sprite.h"
#include "frontend/mip_chain.h"
#include "frontend/parallel_jobs.h"
#include "frontend/sprite_generator.h"
#include "frontend/texture_patterns.h"
#include "frontend/texture_recipe.h"

namespace frontend {

// Deletes only what Keep stored; the entries of rendered_ are left to their drawers. The GL
// context must still be current here.
TextureLibrary::~TextureLibrary() {
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
}

// Position i in `levels` becomes mipmap level i, so the full-size picture comes first and each
// next one is half as large. The new texture is left bound.
GLuint TextureLibrary::UploadLevels(const std::vector<Bitmap>& levels, bool repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t i = 0; i < levels.size(); ++i)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, levels[i].width,
                     levels[i].height, 0, GL_RGBA, GL_UNSIGNED_BYTE, levels[i].pixels.data());
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A mipmap filter on a lone level larger than one pixel would leave the texture incomplete,
    // and it would not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    levels.size() > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    return id;
}

// The texture is neither stored nor counted in bytes_, so the caller has to delete it.
GLuint TextureLibrary::Upload(const Bitmap& image, bool repeat, bool mipmaps) {
    // The levels are made here rather than by glGenerateMipmap: a software driver draws each.
    return UploadLevels(mipmaps ? MipChain(image) : std::vector<Bitmap>{image}, repeat);
}

// `levels` must not be empty, as the size is read from its first entry. Callers look the key up
// beforehand, because storing over an entry would lose the old id without deleting it.
TextureInfo TextureLibrary::Keep(const std::string& key, const std::vector<Bitmap>& levels,
                                 bool repeat) {
    TextureInfo t{UploadLevels(levels, repeat), levels.front().width, levels.front().height};
    for (const Bitmap& level : levels) bytes_ += level.pixels.size();
    textures_[key] = t;
    return t;
}

GLuint TextureLibrary::White() {
    // The "#" keys cannot clash with a picture's key, which begins with "main:" or "sprite:".
    if (auto it = textures_.find("#white"); it != textures_.end()) return it->second.id;
    Bitmap img(1, 1);
    img.Set(0, 0, {255, 255, 255, 255});
    return Keep("#white", {img}, true).id;
}

// Does the resource lookup at once and returns the drawing as a function to run later, perhaps on
// another thread. Each function owns what it needs (the sprite pointer, a copied recipe or a
// copied name), since `path` may be gone by then. An empty function means the lookup threw.
TextureLibrary::PictureMaker TextureLibrary::FindPicture(std::string_view path, std::string& why) {
    // What the game registered under the path comes first: pixels, or a generator the front end
    // draws.
    std::shared_ptr<engine::Sprite> sprite;
    try {
        sprite = engine::Resources::TryLoad<engine::Sprite>(path);
    } catch (const std::exception& e) {
        why = e.what();
        return {};
    }
    if (sprite && sprite->hasPixels())
        return [sprite](std::string&) -> std::optional<Bitmap> {
            Bitmap img(sprite->width, sprite->height);
            img.pixels = sprite->pixels;
            return img;
        };
    if (sprite && !sprite->generator.empty())
        return [recipe = sprite->generator](std::string& why) {
            return GenerateFromRecipe(recipe, &why);
        };
    // This maker is returned even for an unknown name, so such a name fails only when the maker
    // runs. `registered` just picks the message.
    return [name = std::string(path),
            registered = sprite != nullptr](std::string& why) -> std::optional<Bitmap> {
        if (std::optional<Bitmap> pattern = GeneratePattern(name)) return pattern;
        if (SpriteGenerator::Knows(name)) return SpriteGenerator::Generate(name);
        why = registered ? "its sprite has neither pixels nor a generator"
                         : "nothing is registered there and the generated art has no such picture";
        return std::nullopt;
    };
}

std::optional<Bitmap> TextureLibrary::Picture(std::string_view path, std::string& why) {
    PictureMaker make = FindPicture(path, why);
    if (!make) return std::nullopt;
    return make(why);
}

void TextureLibrary::Prepare(const std::vector<WantedPicture>& wanted) {
    struct Job {
        std::string key;
        bool repeat = false;
        PictureMaker make;
        std::vector<Bitmap> levels;
    };
    std::vector<Job> jobs;
    std::set<std::string, std::less<>> queued;
    std::string key;  // one buffer: every frame asks, and nearly every picture is kept already
    for (const WantedPicture& w : wanted) {
        if (w.path.empty()) continue;
        // Must match the keys built in Sprite and MainTexture, or they would not find the prepared
        // texture and would draw it again.
        key.assign(w.repeat ? "main:" : "sprite:").append(w.path);
        // textures_ is filled only after this loop, so `queued` is what stops a picture listed
        // twice from being drawn and uploaded twice.
        if (textures_.count(key) || reported_.count(key) || queued.count(key)) continue;
        std::string why;
        if (PictureMaker make = FindPicture(w.path, why)) {
            queued.insert(key);
            jobs.push_back({key, w.repeat, std::move(make), {}});
        }
    }
    // The drawing and the mipmap levels run side by side; the GL calls stay on this thread,
    // which uploads each picture as soon as it is made so that few are held in memory at once.
    std::unique_ptr<std::atomic<bool>[]> made(new std::atomic<bool>[jobs.size()]);
    for (size_t i = 0; i < jobs.size(); ++i) made[i] = false;
    // vector<bool> packs its flags into shared words, so it suits one thread only; the flags the
    // workers set are separate atomics.
    std::vector<bool> handed(jobs.size(), false);  // this thread's own
    RunParallel(
        jobs.size(),
        [&jobs, &made](size_t i) {
            std::string why;
            if (std::optional<Bitmap> img = jobs[i].make(why))
                jobs[i].levels = MipChain(std::move(*img));
            // Set last, and on failure too. The release here pairs with the acquire below, so a
            // thread that sees true also sees the finished levels.
            made[i].store(true, std::memory_order_release);
        },
        4,
        [&] {
            // Jobs finish in any order, so each pass looks at all of them, and `handed` keeps one
            // from being uploaded again.
            for (size_t i = 0; i < jobs.size(); ++i) {
                if (handed[i] || !made[i].load(std::memory_order_acquire)) continue;
                // Empty levels mean the maker failed; Keep could not read a size from them.
                if (!jobs[i].levels.empty()) Keep(jobs[i].key, jobs[i].levels, jobs[i].repeat);
                jobs[i].levels = {};
                handed[i] = true;
            }
        });
}

TextureInfo TextureLibrary::Sprite(std::string_view path) {
    std::string key = "sprite:" + std::string(path);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    if (reported_.count(key)) return {};
    std::string why;
    std::optional<Bitmap> img = Picture(path, why);
    if (!img) {
        engine::Log::Error("FRONTEND", "no picture for sprite '{}': {}", path, why);
        // Stops later calls from repeating both the log line and the failed drawing.
        reported_.insert(key);
        return {};
    }
    return Keep(key, MipChain(std::move(*img)), false);
}

void TextureLibrary::SetRendered(const std::string& name, TextureInfo texture) {
    rendered_[name] = texture;
}

void TextureLibrary::ForgetRendered(std::string_view name) {
    // The find comes first because erasing by string_view needs C++23, while the map's std::less<>
    // already allows the lookup.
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
    return Keep(key, MipChain(std::move(*img)), true).id;
}

GLuint TextureLibrary::ParticleAtlas() {
    if (auto it = textures_.find("#particles"); it != textures_.end()) return it->second.id;
    // Clamped, so the first and last shapes do not bleed into each other across the outer edges.
    return Keep("#particles", MipChain(GenerateParticleAtlas()), false).id;
}

}  // namespace frontend
