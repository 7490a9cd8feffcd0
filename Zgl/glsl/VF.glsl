#vertex shader
#version 330 core
// 3D vector fields: one arrow mesh along +z, shifted along its axis, then oriented and scaled per element.
layout(location = 0) in vec3 coords;
layout(location = 2) in vec3 normal;
layout(location = 3) in vec3 origin;
layout(location = 4) in vec3 trc1;
layout(location = 5) in vec3 trc2;
layout(location = 6) in vec3 trc3;
layout(location = 7) in vec3 color;
uniform mat4 MVP;
uniform mat4 OM;
uniform mat3 NormalMatrix;
uniform float size;
uniform vec2 displacement;
out vec3 vNormal;
out vec3 vColor;
void main() {
  mat3 A = mat3(trc1, trc2, trc3);
  gl_Position = MVP * OM * vec4(origin + size * (A * (coords + vec3(0.0, 0.0, displacement.x))), 1.0);
  vNormal = NormalMatrix * normal;
  vColor = color;
}
#fragment shader
#version 330 core
uniform vec3 color;
uniform bool AttribColors;
in vec3 vNormal;
in vec3 vColor;
out vec4 FragColor;
const vec3 D = vec3(0.57735026918962576);
void main() {
  vec3 c = clamp(AttribColors ? vColor : color, 0.0, 1.0);
  vec3 N = normalize(vNormal);
  // The darkening of faces turned away along −z; a negative cosine darkens nothing.
  float dark = pow(max(0.0, dot(N, vec3(0.0, 0.0, -1.0))), 64.0);
  FragColor = vec4(clamp(0.5 * c + 0.5 * c * max(0.0, dot(N, D)) - 0.05 * c * dark, 0.0, 1.0), 1.0);
}
