#vertex shader
#version 330 core
// Per-vertex colours lit by the view's light and three fixed fill lights.
layout(location = 0) in vec3 coords;
layout(location = 1) in vec3 color;
layout(location = 2) in vec3 normal;
uniform mat4 MVP;
uniform mat4 OM;
uniform mat3 NormalMatrix;
out vec3 vColor;
out vec3 vPos;
out vec3 vNormal;
void main() {
  vec4 p = OM * vec4(coords, 1.0);
  gl_Position = MVP * p;
  vPos = p.xyz;
  vNormal = NormalMatrix * normal;
  vColor = color;
}
#fragment shader
#version 330 core
uniform vec3 eye;
uniform vec3 lightpos;
in vec3 vColor;
in vec3 vPos;
in vec3 vNormal;
out vec4 FragColor;
float term(float x) { return max(0.0, x); }
// x^32 by squaring: exact for the exponent, and cheaper than pow's exp and log where shaders run in software.
float pow32(float x) {
  float y = x * x;
  y *= y;
  y *= y;
  y *= y;
  return y * y;
}
vec3 fill(vec3 k, vec3 N, vec3 d, float w) { return k * term(dot(N, -normalize(d))) * w; }
void main() {
  vec3 c = clamp(vColor, 0.0, 1.0);
  vec3 N = normalize(vNormal);
  vec3 L = normalize(vPos - lightpos);
  vec3 V = normalize(eye - vPos);
  vec3 R = reflect(L, N);
  vec3 W = mix(c, vec3(1.0), 0.2);
  vec3 r = 0.30 * c + 0.50 * c * term(dot(N, -L)) + 0.20 * W * pow32(term(dot(V, R)));
  r += fill(c, N, vec3(1.0, -0.5, -0.2), 0.05);
  r += fill(c, N, vec3(0.5, 0.4, 0.9), 0.04);
  r += fill(c, N, vec3(0.4, 0.3, -0.5), 0.07);
  FragColor = vec4(clamp(r, 0.0, 1.0), 1.0);
}
