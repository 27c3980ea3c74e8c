// UI quads in screen pixels (origin bottom-left, y up).
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;

uniform vec2 uScreenSize;

out vec2 vUv;
out vec4 vColor;
out float vMode;

void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
