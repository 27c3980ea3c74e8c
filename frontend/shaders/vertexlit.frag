// Lit per vertex (mesh.vert built with VERTEX_LIGHTING): the cheapest lit surface, for software
// rasterisers. TEXTURED is defined for materials with a texture; the others skip the sample.
precision highp float;

in vec2 vUv;
in vec3 vLight;
in float vFog;

uniform vec4 uColor;
uniform float uEmission;
uniform vec4 uFog;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif

out vec4 fragColor;

void main() {
#ifdef TEXTURED
    vec4 base = uColor * texture(uTexture, vUv);
#else
    vec4 base = uColor;
#endif
    fragColor = vec4(mix(uFog.rgb, base.rgb * (vLight + vec3(uEmission)), vFog), base.a);
}
