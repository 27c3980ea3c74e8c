// Lit and unlit meshes. World space is left-handed (+z forward); the matrices come from the
// engine's cameras. Built with VERTEX_LIGHTING (and lighting.glsl in front), it also lights and
// fogs each vertex for vertexlit.frag.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;

uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;

// The depth pre-pass and the lit pass must put every vertex at exactly the same depth.
invariant gl_Position;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
#ifdef VERTEX_LIGHTING
out vec3 vLight;
out float vFog;
#endif

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
#ifdef VERTEX_LIGHTING
    vLight = lightAt(world.xyz, normalize(vNormal));
    vFog = fogAt(world.xyz);
#endif
    gl_Position = uViewProjection * world;
}
