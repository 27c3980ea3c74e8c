// Lit and unlit meshes. World space is left-handed (+z forward); the matrices come from the
// engine's cameras. Built with VERTEX_LIGHTING (and lighting.glsl in front), it also lights and
// fogs each vertex for vertexlit.frag: untextured, the whole colour is done here.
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
uniform vec4 uColor;
uniform float uEmission;
out vec4 vShade;
#ifdef TEXTURED
// Textured: vShade is the lit colour already faded by the fog, which vFogAdd then adds.
out vec3 vFogAdd;
#endif
#endif

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
#ifdef VERTEX_LIGHTING
    vec3 lit = uColor.rgb * (lightAt(world.xyz, normalize(vNormal)) + vec3(uEmission));
    float fog = fogAt(world.xyz);
#ifdef TEXTURED
    vShade = vec4(lit * fog, uColor.a);
    vFogAdd = uFog.rgb * (1.0 - fog);
#else
    vShade = vec4(mix(uFog.rgb, lit, fog), uColor.a);
#endif
#endif
    gl_Position = uViewProjection * world;
}
