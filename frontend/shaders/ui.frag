// Modes: 0 image (texture times colour), 1 text (coverage in the red channel), 2 disc,
// 3 ring (discs and rings are drawn from the quad's uv, no texture), 4 flat colour.
precision highp float;

in vec2 vUv;
in vec4 vColor;
in float vMode;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
    if (vMode > 3.5) {
        fragColor = vColor;
    } else if (vMode < 0.5) {
        fragColor = vColor * texture(uTexture, vUv);
    } else if (vMode < 1.5) {
        fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
    } else {
        float r = length(vUv * 2.0 - 1.0);
        float edge = max(fwidth(r), 1e-3);
        float a = 1.0 - smoothstep(1.0 - edge, 1.0, r);
        if (vMode > 2.5) a *= smoothstep(0.78 - edge, 0.78, r);
        fragColor = vec4(vColor.rgb, vColor.a * a);
    }
}
