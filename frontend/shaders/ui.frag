// One program per kind of quad, chosen by a define (a software rasteriser runs every branch of
// a shader for every pixel): FLAT a plain colour, TEXT coverage in the texture's red channel,
// SHAPE a disc or (vMode 3) a ring drawn from the quad's uv, otherwise an image (texture times
// colour).
precision highp float;

in vec2 vUv;
in vec4 vColor;
in float vMode;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
#if defined(FLAT)
    fragColor = vColor;
#elif defined(TEXT)
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
#elif defined(SHAPE)
    float r = length(vUv * 2.0 - 1.0);
    float edge = max(fwidth(r), 1e-3);
    float a = 1.0 - smoothstep(1.0 - edge, 1.0, r);
    if (vMode > 2.5) a *= smoothstep(0.78 - edge, 0.78, r);
    fragColor = vec4(vColor.rgb, vColor.a * a);
#else
    fragColor = vColor * texture(uTexture, vUv);
#endif
}
