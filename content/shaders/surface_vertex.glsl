// The vertex stage of lit surfaces, one instance per object (the model matrix arrives per instance, so
// copies of a mesh share one draw call): world position, normal, colour and uv for the fragment stage.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;

void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  // The inverse transpose keeps normals square to their faces under non-uniform scale.
  vNormal = transpose(inverse(mat3(aModel))) * aNormal;
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
