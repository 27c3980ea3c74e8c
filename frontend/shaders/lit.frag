// Forward lighting: ambient, one directional light, the point and spot lights that reach this
// mesh, distance fog. POINT_LIGHTS and SPOT_LIGHTS are defined when the program is built (one
// program per count): loops of a constant length run much faster on software rasterisers than
// loops bounded by a uniform.
precision highp float;

#ifndef POINT_LIGHTS
#define POINT_LIGHTS 0
#endif
#ifndef SPOT_LIGHTS
#define SPOT_LIGHTS 0
#endif

in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;

uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uEmission;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
// Direction towards the directional light, and its colour times intensity.
uniform vec3 uDirToLight;
uniform vec3 uDirColor;
#if POINT_LIGHTS > 0
// xyz position, w one over the squared range.
uniform vec4 uPointPosRange[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
#if SPOT_LIGHTS > 0
uniform vec4 uSpotPosRange[SPOT_LIGHTS];
// xyz the direction the spot shines along, w the cosine of its half angle.
uniform vec4 uSpotDirCos[SPOT_LIGHTS];
uniform vec3 uSpotColor[SPOT_LIGHTS];
#endif
// rgb fog colour, a density (0 turns fog off).
uniform vec4 uFog;

out vec4 fragColor;

void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient + uDirColor * max(dot(n, uDirToLight), 0.0);
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uPointPosRange[i].xyz - vWorldPos;
        float d2 = dot(d, d);
        float x = max(1.0 - d2 * uPointPosRange[i].w, 0.0);
        float ndl = max(dot(n, d), 0.0) * inversesqrt(max(d2, 1e-8));
        light += uPointColor[i] * (ndl * x * x);
    }
#endif
#if SPOT_LIGHTS > 0
    for (int i = 0; i < SPOT_LIGHTS; ++i) {
        vec3 d = uSpotPosRange[i].xyz - vWorldPos;
        float d2 = dot(d, d);
        float x = max(1.0 - d2 * uSpotPosRange[i].w, 0.0);
        float inv = inversesqrt(max(d2, 1e-8));
        // Full strength a quarter of the way in from the cone's edge.
        float edge = uSpotDirCos[i].w;
        float cone = clamp((dot(-d, uSpotDirCos[i].xyz) * inv - edge) * 4.0 / max(1.0 - edge, 1e-3),
                           0.0, 1.0);
        float ndl = max(dot(n, d), 0.0) * inv;
        light += uSpotColor[i] * (ndl * cone * x * x);
    }
#endif
    vec3 rgb = base.rgb * (light + vec3(uEmission));
    float fogDist = length(vWorldPos - uCameraPos) * uFog.a;
    rgb = mix(uFog.rgb, rgb, exp(-fogDist * fogDist));
    fragColor = vec4(rgb, base.a);
}
