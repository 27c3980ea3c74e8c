// Lit per vertex (mesh.vert built with VERTEX_LIGHTING): the cheapest lit surface, for software
// rasterisers. The vertex program has lit and fogged the colour already; TEXTURED (defined in
// both programs for materials with a texture) leaves the texture to multiply in here.
precision highp float;

in vec4 vShade;
#ifdef TEXTURED
in vec2 vUv;
in vec3 vFogAdd;
uniform sampler2D uTexture;
#endif

out vec4 fragColor;

void main() {
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
    fragColor = vec4(vShade.rgb * texel.rgb + vFogAdd, vShade.a * texel.a);
#else
    fragColor = vShade;
#endif
}
