#vertex shader
#version 330 core
// Image rectangles, with the transparent-colour modes off (0), equal (1), distance (2) and bipolar (3).
layout(location = 0) in vec3 coords;
layout(location = 1) in vec2 texcoords;
uniform mat4 MVP;
uniform mat4 OM;
out vec2 vTex;
void main() {
  gl_Position = MVP * OM * vec4(coords, 1.0);
  vTex = texcoords;
}
#fragment shader
#version 330 core
uniform sampler2D screentex;
uniform int transpmode;
uniform vec3 transpcolor;
uniform vec3 opaquecolor;
in vec2 vTex;
out vec4 FragColor;
// One step of an 8-bit channel, with room for the rounding of the texture's conversion to float.
const float Step = 1.0 / 255.0 + 1.0e-6;
void main() {
  vec4 s = texture(screentex, vTex);
  if (transpmode == 1) {
    if (all(lessThanEqual(abs(s.rgb - transpcolor), vec3(Step)))) discard;
  } else if (transpmode == 2) {
    s.a = distance(s.rgb, transpcolor) / sqrt(3.0);
  } else if (transpmode == 3) {
    vec3 d = opaquecolor - transpcolor;
    s.a = dot(s.rgb - transpcolor, d) / dot(d, d);
  }
  FragColor = s;
}
