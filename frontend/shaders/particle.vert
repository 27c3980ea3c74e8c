// Camera-facing quads, one instance per particle.
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec2 vLocal;
out vec4 vColor;
out vec3 vWorldPos;

void main() {
    vec3 world = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenterSize.w;
    vLocal = aCorner * 2.0;
    vColor = aColor;
    vWorldPos = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
