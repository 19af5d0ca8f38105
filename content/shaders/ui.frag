#version 330 core
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
uniform sampler2D uTexture;

in vec2 vUv;
in vec4 vColor;
flat in float vPage;

out vec4 fragColor;

void main() {
  if (vPage < 0.5) {
    fragColor = texture(uSprites, vUv) * vColor;
  } else if (vPage > 1.5) {
    fragColor = texture(uTexture, vUv) * vColor;
  } else {
    // Glyphs are distance fields: 0.5 is the outline. The edge is smoothed over about one screen pixel,
    // whatever size the letter is drawn at.
    float distance = texture(uGlyphs, vUv).r;
    float width = max(fwidth(distance) * 0.75, 1e-3);
    float coverage = smoothstep(0.5 - width, 0.5 + width, distance);
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
  }
}
