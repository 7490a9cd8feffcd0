#vertex shader
#version 330 core
// Text rectangles: placed in the scene, or laid out in clip space around the projected origin facing the screen.
layout(location = 0) in vec3 coords;
layout(location = 1) in vec2 texcoords;
uniform mat4 MVP;
uniform mat4 OM;
uniform int AnchorPoint;
uniform bool FaceScreen;
uniform float aspect;
uniform vec2 displacement;
uniform float size;
uniform vec2 viewport;
out vec2 vTex;
const vec3 AnchorDeltas3[9] = vec3[9](vec3(0.0, 0.0, 0.0), vec3(0.0, -0.5, 0.0), vec3(0.0, -1.0, 0.0),
                                      vec3(-0.5, 0.0, 0.0), vec3(-0.5, -0.5, 0.0), vec3(-0.5, -1.0, 0.0),
                                      vec3(-1.0, 0.0, 0.0), vec3(-1.0, -0.5, 0.0), vec3(-1.0, -1.0, 0.0));
const vec2 AnchorDeltas2[9] = vec2[9](vec2(0.0, 0.0), vec2(-0.5, 0.0), vec2(-1.0, 0.0), vec2(0.0, 0.5),
                                      vec2(-0.5, 0.5), vec2(-1.0, 0.5), vec2(0.0, 1.0), vec2(-0.5, 1.0),
                                      vec2(-1.0, 1.0));
void main() {
  int a = clamp(AnchorPoint, 0, 8);
  if (FaceScreen) {
    // Laid out in normalised device units round the projected origin (size is the quad's height there), so that
    // the text keeps its size on the screen at any distance.
    // The corner goes to a pixel's edge, so that each texel lands on one pixel and the text stays sharp.
    vec4 p = MVP * OM * vec4(0.0, 0.0, 0.0, 1.0);
    vec2 extent = vec2(aspect, 1.0) * size;
    vec2 corner = p.xy / p.w + (vec2(0.0, -1.0) + AnchorDeltas2[a]) * extent + displacement;
    if (viewport.x > 0.0 && viewport.y > 0.0)
      corner = floor((corner * 0.5 + 0.5) * viewport + 0.5) / viewport * 2.0 - 1.0;
    p.xy = (corner + texcoords * extent) * p.w;
    gl_Position = p;
  } else {
    gl_Position = MVP * OM * vec4(size * (coords + AnchorDeltas3[a]), 1.0);
  }
  vTex = texcoords;
}
#fragment shader
#version 330 core
uniform sampler2D screentex;
uniform vec3 color;
uniform float opacity;
in vec2 vTex;
out vec4 FragColor;
void main() {
  vec4 s = texture(screentex, vTex) * opacity + vec4(color, 0.0);
  // No fragment, so no depth or stencil value, where the text is fully transparent.
  if (s.a == 0.0) discard;
  FragColor = s;
}
