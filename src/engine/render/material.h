#pragma once
// Shader properties by name, as the game's code and content bind them:
// colours "_Color", "_Color1", "_Color2", "_Outline" and "_EmissionColor",
// floats, and textures such as "_MainTex" with their offset and scale.
// Materials are shared: every renderer that holds one sees a change to it
// (MeshRenderer::material() makes a renderer its own copy first).
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace engine {

class Material {
  public:
    // A texture slot: which texture, and how it is laid over the uvs.
    struct TextureSlot {
        std::string
            texture;  // a resource path ("Roads/Asphalt1") or a generated pattern id; empty = none
        Vector2 offset{0, 0};  // added to the uvs, in texture repeats
        Vector2 scale{1, 1};   // repeats per uv unit
    };

    explicit Material(std::string shader = "Standard");
    // A new material with the shader, properties and keywords of `other`.
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    std::string name;

    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    // True when the material has a colour, float or texture of that name.
    bool HasProperty(std::string_view property) const;

    void SetColor(std::string_view property, Color value);
    // The colour; a missing property logs an error naming it and reads clear (0, 0, 0, 0).
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    // The float; a missing property logs an error naming it and reads 0.
    float GetFloat(std::string_view property) const;

    void SetTexture(std::string_view property, std::string texture);
    // Empty when the slot has no texture (not an error: untextured is a valid state).
    std::string GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureScale(std::string_view property) const;

    // The main colour and texture, "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }
    std::string mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::string texture) { SetTexture("_MainTex", std::move(texture)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }

    void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const {
        return keywords_.count(std::string(keyword)) > 0;
    }

    // Everything set, for the front end and the debug panel.
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, TextureSlot, std::less<>>& textures() const { return textures_; }
    const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

  private:
    std::string shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
};

}  // namespace engine
