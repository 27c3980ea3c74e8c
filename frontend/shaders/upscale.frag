// The 3D view drawn at a fraction of the screen's resolution, spread over the screen: each pixel
// takes its source texel as it is (a fetch, far cheaper than a filtered sample on a software
// rasteriser).
precision highp float;

uniform sampler2D uScene;
// Source texels per screen pixel.
uniform vec2 uScale;

out vec4 fragColor;

void main() {
    fragColor = texelFetch(uScene, ivec2(gl_FragCoord.xy * uScale), 0);
}
