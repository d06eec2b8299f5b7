/*
 * Holds a material's named colours, floats, texture slots and keywords in separate sorted maps and
 * a set. Setters go through one helper that creates a missing entry, while getters look up without
 * inserting, so reading leaves the material unchanged. A missing colour or float is logged as an
 * error and reads as a neutral value; a missing texture slot quietly reads as an untextured one.
 */
#include "engine/render/material.h"

#include "engine/core/log.h"

namespace engine {

namespace {
// Looks up by string_view first, so a std::string is built only when the key is new. A new entry
// starts at its type's default; an existing one is returned untouched for the caller to overwrite.
template <class Map>
auto Slot(Map& map, std::string_view key) -> typename Map::mapped_type& {
    auto it = map.find(key);
    if (it == map.end()) it = map.emplace(std::string(key), typename Map::mapped_type{}).first;
    return it->second;
}
}  // namespace

Material::Material(std::string shader) : shader_(std::move(shader)) {}

// A texture slot counts as soon as it exists, even if only its offset or scale was set.
bool Material::HasProperty(std::string_view property) const {
    return colors_.find(property) != colors_.end() || floats_.find(property) != floats_.end() ||
           textures_.find(property) != textures_.end();
}

void Material::SetColor(std::string_view property, Color value) {
    Slot(colors_, property) = value;
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    if (it != colors_.end()) return it->second;
    Log::Error("RENDER", "material '{}' (shader '{}') has no colour '{}'", name, shader_, property);
    return Color::clear();
}

void Material::SetFloat(std::string_view property, float value) {
    Slot(floats_, property) = value;
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    if (it != floats_.end()) return it->second;
    Log::Error("RENDER", "material '{}' (shader '{}') has no float '{}'", name, shader_, property);
    return 0.0f;
}

// Only the name is replaced: an offset or scale set earlier stays in the slot, so the setters can
// run in either order.
void Material::SetTexture(std::string_view property, std::string texture) {
    Slot(textures_, property).texture = std::move(texture);
}

std::string Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it != textures_.end() ? it->second.texture : std::string();
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    Slot(textures_, property).offset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    auto it = textures_.find(property);
    return it != textures_.end() ? it->second.offset : Vector2{0, 0};
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    Slot(textures_, property).scale = scale;
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    auto it = textures_.find(property);
    return it != textures_.end() ? it->second.scale : Vector2{1, 1};
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywords_.find(keyword);
    if (it != keywords_.end()) keywords_.erase(it);
}

}  // namespace engine
