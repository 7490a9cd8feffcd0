#vertex shader
#version 330 core
// Per-vertex colours, unlit.
layout(location = 0) in vec3 coords;
layout(location = 1) in vec3 color;
uniform mat4 MVP;
uniform mat4 OM;
out vec3 vColor;
void main() {
  gl_Position = MVP * OM * vec4(coords, 1.0);
  vColor = color;
}
#fragment shader
#version 330 core
in vec3 vColor;
out vec4 FragColor;
void main() {
  FragColor = vec4(clamp(vColor, 0.0, 1.0), 1.0);
}
