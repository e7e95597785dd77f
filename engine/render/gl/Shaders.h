/*
 * Holds four vertex and fragment pairs: lit meshes, depth only, sky and particles. The mesh and
 * depth programs agree on position at location 0 and the model matrix from location 2, so one
 * vertex array can feed both, while particles give locations 0 to 2 other meanings and need their
 * own. Fog is eased for meshes but linear for particles: a quarter of the way into the range it is
 * about 0.16 against 0.25. Additive particles write alpha 0, so blending with factors one and one
 * minus source alpha keeps the whole background and adds the colour.
 */
#pragma once

// GLSL 3.30 sources of the renderer's programs.
namespace engine::gl::shaders {

// Instanced meshes: position and uv per vertex, the model matrix per instance (locations 2 to 5).
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vUv = aUv;
  gl_Position = uViewProj * world;
}
)";

// Flat shading from screen-space derivatives (one normal per face, the low-poly look), hemisphere
// ambient, one sun with a filtered shadow map, linear fog.
inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
uniform vec4 uColor;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform vec4 uTextureTransform;  // scale xy, offset zw
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform float uShadowStrength;
uniform float uShadowTexel;  // world size of one shadow-map texel
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 oColor;

float Lit(vec3 n) {
  // Offsetting along the normal keeps faces from shadowing themselves.
  vec4 l = uLightViewProj * vec4(vWorld + n * uShadowTexel * 1.5, 1.0);
  vec3 c = l.xyz / l.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  // One filtered tap: the sampler compares 2×2 texels and blends them, softening edges over a texel.
  return texture(uShadowMap, vec3(c.xy, c.z - 0.0008));
}

void main() {
  vec3 toCamera = uCameraPosition - vWorld;
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (dot(n, toCamera) < 0.0) n = -n;
  vec4 albedo = uColor;
  if (uHasTexture != 0) albedo *= texture(uTexture, vUv * uTextureTransform.xy + uTextureTransform.zw);
  float facing = dot(n, -uLightDirection);
  float direct = max(facing, 0.0);
  if (uShadows != 0 && facing > 0.0) direct *= mix(1.0, Lit(n), uShadowStrength);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 color = albedo.rgb * (ambient + uLightColor * direct);
  if (uFog != 0) {
    float f = clamp((length(toCamera) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    color = mix(color, uFogColor, f * f * (3.0 - 2.0 * f));
  }
  oColor = vec4(color, albedo.a);
}
)";

// Transforms positions just as the mesh vertex shader does but needs no uv. When it fills the
// shadow map, uViewProj has to be the matrix that the mesh fragment shader gets as uLightViewProj,
// or its lookups land on the wrong texels.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * aModel * vec4(aPosition, 1.0); }
)";

// Declares no colour output; the depth of each fragment is still written by the fixed pipeline
// after the empty main.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// A full-screen triangle; each pixel takes the sky colour of its view direction.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The vertex shader's ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), so vNdc runs
// from -1 to 1 over the screen. Each pixel is unprojected to the far plane, and its direction from
// the camera gives up, from -1 to 1. The exponents below 1 make the colour leave the horizon
// quickly: at up = 0.1 the mix is already about 0.28 towards uTop, and at -0.1 about 0.40 towards
// uBottom. Branching on the sign keeps the base of pow from being negative, where its result is
// undefined.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 oColor;
void main() {
  vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  float up = dir.y;
  vec3 color = up >= 0.0 ? mix(uHorizon, uTop, pow(up, 0.55)) : mix(uHorizon, uBottom, pow(-up, 0.4));
  oColor = vec4(color, 1.0);
}
)";

// Camera-facing particle quads; corners per vertex, centre, size and colour per instance.
inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
out float vDistance;
void main() {
  vec4 view = uView * vec4(aCentreSize.xyz, 1.0);
  view.xy += aCorner * aCentreSize.w * 0.5;
  vCorner = aCorner;
  vColor = aColor;
  vDistance = length(view.xyz);
  gl_Position = uProjection * view;
}
)";

// Soft round sprites, written premultiplied so one blend function serves alpha and additive particles.
inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in float vDistance;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uAdditive;
out vec4 oColor;
void main() {
  float r = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
  if (a <= 0.002) discard;
  vec3 color = vColor.rgb * (1.15 - 0.3 * r);
  if (uFog != 0) {
    float f = clamp((vDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  oColor = vec4(color * a, uAdditive != 0 ? 0.0 : a);
}
)";

}  // namespace engine::gl::shaders
