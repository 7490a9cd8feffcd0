#vertex shader
#version 330 core
// The infinite plane: one colour fading to transparent at distance 100 from the plane's own origin.
layout(location = 0) in vec3 coords;
uniform mat4 MVP;
uniform mat4 OM;
uniform vec3 eye;
out vec3 vCoords;
void main() {
  gl_Position = MVP * OM * vec4(coords, 1.0);
  vCoords = coords;
}
#fragment shader
#version 330 core
uniform vec3 color;
in vec3 vCoords;
out vec4 FragColor;
void main() {
  FragColor = vec4(clamp(color, 0.0, 1.0), max(1.0 - length(vCoords) / 100.0, 0.0));
}
