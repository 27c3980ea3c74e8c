// A soft round spot; additive, so particles need no sorting.
precision highp float;

in vec2 vLocal;
in vec4 vColor;
in vec3 vWorldPos;

uniform vec3 uCameraPos;
uniform vec4 uFog;

out vec4 fragColor;

void main() {
    float r = length(vLocal);
    float a = vColor.a * (1.0 - smoothstep(0.3, 1.0, r));
    float fogDist = length(vWorldPos - uCameraPos) * uFog.a;
    a *= exp(-fogDist * fogDist);
    fragColor = vec4(vColor.rgb * a, a);
}
