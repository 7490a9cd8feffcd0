#vertex shader
#version 330 core
// The view's post-processing pass over its rendered image.
layout(location = 0) in vec2 coords;
layout(location = 1) in vec2 texcoords;
out vec2 vTex;
void main() {
  gl_Position = vec4(coords, 0.0, 1.0);
  vTex = texcoords;
}
#fragment shader
#version 330 core
uniform sampler2D screentex;
uniform bool ppgreyscale;
uniform bool ppinvert;
uniform bool ppflipv;
uniform bool ppfliph;
uniform bool ppbinary;
uniform bool ppspectra;
uniform bool ppedgedetect;
uniform bool ppsharpen;
uniform bool ppblur;
uniform bool ppunderwater;
uniform float t;
in vec2 vTex;
out vec4 FragColor;
const float d = 1.0 / 1024.0;
// The nine neighbours row by row from the top: (−d, +d), (0, +d), (+d, +d), (−d, 0) … (+d, −d).
const vec2 Offsets[9] = vec2[9](vec2(-d, d), vec2(0.0, d), vec2(d, d), vec2(-d, 0.0), vec2(0.0, 0.0),
                                vec2(d, 0.0), vec2(-d, -d), vec2(0.0, -d), vec2(d, -d));
const float EdgeKernel[9] = float[9](-1.0, -1.0, -1.0, -1.0, 8.0, -1.0, -1.0, -1.0, -1.0);
const float SharpenKernel[9] = float[9](0.0, -1.0, 0.0, -1.0, 5.0, -1.0, 0.0, -1.0, 0.0);
// exp(−k²/(2σ²)) for k = 0 … 3 with σ² = 2^(−1/4), normalised so that g(−3) … g(3) sum to 1.
const float Gauss[4] = float[4](0.4350776721847233, 0.2400677114025328, 0.04033059418647263, 0.002062858318632836);
vec3 Convolve3(vec2 tc, float k[9]) {
  vec3 s = vec3(0.0);
  for (int i = 0; i < 9; ++i) s += k[i] * texture(screentex, tc + Offsets[i]).rgb;
  return s;
}
void main() {
  vec2 tc = vTex;
  if (ppfliph) tc.x = 1.0 - tc.x;
  if (ppflipv) tc.y = 1.0 - tc.y;
  if (ppunderwater) {
    tc = 0.98 * tc + vec2(0.01, 0.01);
    tc.x += 0.010 * sin(50.0 * tc.y + t);
    tc.y += 0.005 * sin(53.0 * tc.x + t);
  }
  vec4 c;
  if (ppedgedetect) {
    c = vec4(Convolve3(tc, EdgeKernel), 1.0);
  } else if (ppsharpen) {
    c = vec4(Convolve3(tc, SharpenKernel), 1.0);
  } else if (ppblur) {
    vec2 texel = 1.0 / vec2(textureSize(screentex, 0));
    vec3 s = vec3(0.0);
    for (int i = -3; i <= 3; ++i)
      for (int j = -3; j <= 3; ++j) s += Gauss[abs(i)] * Gauss[abs(j)] * texture(screentex, tc + vec2(i, j) * texel).rgb;
    c = vec4(s, 1.0);
  } else {
    c = texture(screentex, tc);
  }
  const vec3 Luma = vec3(0.2126, 0.7152, 0.0722);
  if (ppinvert) c = vec4(1.0 - c.rgb, 1.0);
  if (ppgreyscale) c = vec4(vec3(dot(c.rgb, Luma)), 1.0);
  if (ppbinary) c = vec4(vec3(dot(c.rgb, Luma) > 0.5 ? 1.0 : 0.0), 1.0);
  if (ppspectra) {
    vec2 p = gl_FragCoord.xy;
    c.rgb *= vec3(abs(sin(p.x / 256.0)), abs(sin(p.y / 256.0)), abs(sin((p.x + p.y) / (256.0 * sqrt(2.0)))));
  }
  FragColor = c;
}
