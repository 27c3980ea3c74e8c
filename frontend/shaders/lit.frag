// Lit per pixel: lighting.glsl is put in front of this file when the program is built.
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;

uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uEmission;

out vec4 fragColor;

void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    vec3 rgb = base.rgb * (lightAt(vWorldPos, normalize(vNormal)) + vec3(uEmission));
    fragColor = vec4(mix(uFog.rgb, rgb, fogAt(vWorldPos)), base.a);
}
