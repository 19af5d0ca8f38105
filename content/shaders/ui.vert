#version 330 core
// Interface vertices arrive in screen pixels (origin bottom left) with uvs in atlas texels, or in fractions of
// their own texture (page 2: raw images).
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPage;

uniform vec2 uScreenSize;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;

out vec2 vUv;
out vec4 vColor;
flat out float vPage;

void main() {
  // The atlases grow while the game runs, so texels become fractions here, against their current size.
  vec2 atlasSize = aPage < 0.5 ? vec2(textureSize(uSprites, 0)) : vec2(textureSize(uGlyphs, 0));
  vUv = aPage > 1.5 ? aUv : aUv / atlasSize;
  vColor = aColor;
  vPage = aPage;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
