#pragma once
// GLSL 3.30 sources of the renderer's programs.
namespace frontend::shaders {

// Meshes: a directional light over an ambient term, the main texture tinted
// by _Color, _EmissionColor added after lighting, linear fog by distance.
// The outline pass reuses it: vertices pushed out on screen along normals
// averaged over every face meeting at the vertex (so the shell of a faceted
// box stays closed), by _Outline times the projection's scale, a width that
// stays the same whatever the distance; drawn in the outline colour with
// front faces culled so only the rim shows.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aOutlineNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform float uOutline;
uniform int uVertexGlow;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform vec3 uLightDirection;
uniform vec4 uLightColor;
uniform vec4 uAmbient;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShaded;
void main() {
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = n;
    vUv = aUv;
    vColor = aColor;
    // Generated models are flat-faced and untextured: lit per vertex exactly as the
    // fragments would be, so their fragments only pass the colour on.
    vShaded = vec4(0.0);
    if (uVertexGlow == 1) {
        vec4 base = uColor * aColor;
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        diffuse = diffuse * 0.8 + 0.2 * (dot(n, -uLightDirection) * 0.5 + 0.5);
        vec3 rgb = base.rgb * (uAmbient.rgb + uLightColor.rgb * diffuse) + uEmission.rgb;
        rgb = mix(rgb, base.rgb * 1.1, clamp(aUv.x, 0.0, 1.0));
        if (uFog == 1) {
            float d = length(world.xyz - uCameraPosition);
            float f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
            rgb = mix(uFogColor.rgb, rgb, f);
        }
        vShaded = vec4(rgb, base.a);
    }
    vec4 clip = uViewProjection * world;
    if (uOutline > 0.0) {
        vec2 push = (uViewProjection * vec4(normalize(uNormalMatrix * aOutlineNormal), 0.0)).xy;
        clip.xy += push * uOutline * clip.w;
    }
    gl_Position = clip;
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShaded;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform vec2 uTiling;
uniform vec2 uOffset;
uniform vec3 uLightDirection;
uniform vec4 uLightColor;
uniform vec4 uAmbient;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform int uUnlit;
uniform int uOutlinePass;
uniform vec4 uOutlineColor;
uniform int uVertexGlow;
out vec4 fragColor;
void main() {
    if (uVertexGlow == 1 && uOutlinePass == 0) {
        fragColor = vShaded;
        return;
    }
    vec4 base = texture(uMainTex, vUv * uTiling + uOffset) * uColor * vColor;
    vec3 rgb;
    if (uOutlinePass == 1) {
        rgb = uOutlineColor.rgb;
        base.a = uOutlineColor.a;
    } else if (uUnlit == 1) {
        rgb = base.rgb + uEmission.rgb;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        // Half-Lambert keeps the shadow side readable in the flat style.
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        diffuse = diffuse * 0.8 + 0.2 * (dot(n, -uLightDirection) * 0.5 + 0.5);
        rgb = base.rgb * (uAmbient.rgb + uLightColor.rgb * diffuse) + uEmission.rgb;
    }
    if (uFog == 1) {
        float d = length(vWorld - uCameraPosition);
        float f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        rgb = mix(uFogColor.rgb, rgb, f);
    }
    fragColor = vec4(rgb, base.a);
}
)";

// The sky: a gradient from _Color2 at the horizon to _Color1 overhead, drawn
// behind everything as one triangle covering the screen.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
    vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float t = smoothstep(-0.05, 0.55, dir.y);
    fragColor = vec4(mix(uBottom.rgb, uTop.rgb, t), 1.0);
}
)";

// Particles and trails: camera-facing quads and ribbons built on the CPU,
// textured from a small atlas of soft shapes, fogged like the meshes.
inline constexpr const char* kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kBillboardFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    vec4 c = texture(uAtlas, vUv) * vColor;
    if (uFog == 1) {
        float d = length(vWorld - uCameraPosition);
        float f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        c.rgb = uAdditive == 1 ? c.rgb * f : mix(uFogColor.rgb, c.rgb, f);
    }
    fragColor = c;
}
)";

// Motion blur, drawn over the finished scene in place: samples of a
// half-size copy along the line to the screen centre, blended in more
// strongly towards the edges, so the edges streak and the middle stays sharp.
inline constexpr const char* kBlurVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uCopy;
uniform float uStrength;
out vec4 fragColor;
void main() {
    vec2 toCentre = vec2(0.5) - vUv;
    float edge = clamp(length(toCentre) * 2.0, 0.0, 1.0);
    vec2 stepUv = toCentre * uStrength * 0.12 / 12.0;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 12; ++i) sum += texture(uCopy, vUv + stepUv * float(i)).rgb;
    fragColor = vec4(sum / 12.0, clamp(uStrength * edge * 1.5, 0.0, 1.0));
}
)";

}  // namespace frontend::shaders
