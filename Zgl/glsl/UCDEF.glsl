#vertex shader
#version 330 core
// One colour, unlit.
layout(location = 0) in vec3 coords;
uniform mat4 MVP;
uniform mat4 OM;
void main() {
  gl_Position = MVP * OM * vec4(coords, 1.0);
}
#fragment shader
#version 330 core
uniform vec3 color;
out vec4 FragColor;
void main() {
  FragColor = vec4(clamp(color, 0.0, 1.0), 1.0);
}
