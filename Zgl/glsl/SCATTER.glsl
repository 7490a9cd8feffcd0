#vertex shader
#version 330 core
// Simple scatter plots: one marker mesh drawn once per point, lit from a fixed direction.
layout(location = 0) in vec3 coords;
layout(location = 2) in vec3 normal;
layout(location = 3) in vec3 origin;
uniform mat4 MVP;
uniform mat4 OM;
uniform mat3 NormalMatrix;
uniform mat4 P;
uniform float size;
uniform float objscale;
uniform float minsize;
out vec3 vNormal;
void main() {
  // A ball round the projected point, in view space: round on the screen whatever the scene's axis scales, and
  // never smaller than minsize clip units across.
  vec4 c = MVP * OM * vec4(origin, 1.0);
  float s = max(size * objscale, minsize * c.w);
  gl_Position = c + P * vec4(s * coords, 0.0);
  vNormal = normal;
}
#fragment shader
#version 330 core
uniform vec3 color;
in vec3 vNormal;
out vec4 FragColor;
const vec3 D = vec3(0.57735026918962576);
void main() {
  vec3 c = clamp(color, 0.0, 1.0);
  vec3 N = normalize(vNormal);
  FragColor = vec4(clamp(0.5 * c + 0.5 * c * max(0.0, dot(N, D)), 0.0, 1.0), 1.0);
}
