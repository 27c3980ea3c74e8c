// Forward lighting: ambient, one directional light, point and spot lights, distance fog.
precision highp float;

const int kMaxPointLights = 8;
const int kMaxSpotLights = 4;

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
uniform int uPointCount;
// xyz position, w range.
uniform vec4 uPointPosRange[kMaxPointLights];
uniform vec3 uPointColor[kMaxPointLights];
uniform int uSpotCount;
uniform vec4 uSpotPosRange[kMaxSpotLights];
// xyz the direction the spot shines along, w the cosine of its half angle.
uniform vec4 uSpotDirCos[kMaxSpotLights];
uniform vec3 uSpotColor[kMaxSpotLights];
// rgb fog colour, a density (0 turns fog off).
uniform vec4 uFog;

out vec4 fragColor;

float falloff(float dist, float range) {
    float x = clamp(1.0 - (dist * dist) / max(range * range, 1e-4), 0.0, 1.0);
    return x * x;
}

void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient + uDirColor * max(dot(n, uDirToLight), 0.0);
    for (int i = 0; i < kMaxPointLights; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPosRange[i].xyz - vWorldPos;
        float dist = length(d);
        float lambert = max(dot(n, d / max(dist, 1e-4)), 0.0);
        light += uPointColor[i] * lambert * falloff(dist, uPointPosRange[i].w);
    }
    for (int i = 0; i < kMaxSpotLights; ++i) {
        if (i >= uSpotCount) break;
        vec3 d = uSpotPosRange[i].xyz - vWorldPos;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float cosAngle = dot(-l, uSpotDirCos[i].xyz);
        float outer = uSpotDirCos[i].w;
        float cone = smoothstep(outer, mix(outer, 1.0, 0.25), cosAngle);
        light += uSpotColor[i] * max(dot(n, l), 0.0) * cone * falloff(dist, uSpotPosRange[i].w);
    }
    vec3 rgb = base.rgb * (light + vec3(uEmission));
    float fogDist = length(vWorldPos - uCameraPos) * uFog.a;
    rgb = mix(uFog.rgb, rgb, exp(-fogDist * fogDist));
    fragColor = vec4(rgb, base.a);
}
