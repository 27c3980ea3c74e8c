// Depth only: the first pass lays down the nearest surface so lighting runs once per pixel.
precision highp float;

out vec4 fragColor;

void main() {
    fragColor = vec4(0.0);
}
