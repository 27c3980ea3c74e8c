// Flat colour times texture, with the same fog as lit surfaces.
precision highp float;

in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;

uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform vec4 uFog;

out vec4 fragColor;

void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    float fogDist = length(vWorldPos - uCameraPos) * uFog.a;
    fragColor = vec4(mix(uFog.rgb, base.rgb, exp(-fogDist * fogDist)), base.a);
}
