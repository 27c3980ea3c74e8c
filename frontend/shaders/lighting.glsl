// Lighting shared by the per-pixel and the per-vertex programs: ambient, one directional light,
// the point and spot lights that reach the mesh, and distance fog. POINT_LIGHTS and SPOT_LIGHTS
// are defined when a program is built: loops of a constant length run much faster on software
// rasterisers than loops bounded by a uniform.
precision highp float;

#ifndef POINT_LIGHTS
#define POINT_LIGHTS 0
#endif
#ifndef SPOT_LIGHTS
#define SPOT_LIGHTS 0
#endif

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

// Light arriving at a surface point with unit normal n.
vec3 lightAt(vec3 pos, vec3 n) {
    vec3 light = uAmbient + uDirColor * max(dot(n, uDirToLight), 0.0);
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uPointPosRange[i].xyz - pos;
        float d2 = dot(d, d);
        float x = max(1.0 - d2 * uPointPosRange[i].w, 0.0);
        float ndl = max(dot(n, d), 0.0) * inversesqrt(max(d2, 1e-8));
        light += uPointColor[i] * (ndl * x * x);
    }
#endif
#if SPOT_LIGHTS > 0
    for (int i = 0; i < SPOT_LIGHTS; ++i) {
        vec3 d = uSpotPosRange[i].xyz - pos;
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
    return light;
}

// How much of the surface shows through the fog: exp(-(distance * density)^2), without a root.
float fogAt(vec3 pos) {
    vec3 e = pos - uCameraPos;
    return exp2(-1.442695 * dot(e, e) * uFog.a * uFog.a);
}
