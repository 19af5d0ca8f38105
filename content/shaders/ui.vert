#version 330 core
// Interface vertices arrive in screen pixels (origin bottom left) with uvs in atlas texels, or in fractions of
// their own texture (page 2: raw images); with WORLD_SPACE they are in a world-space canvas's own plane, taken
// to the clip space of the camera drawing it.
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPage;

#ifdef WORLD_SPACE
uniform mat4 uCanvasToClip;
#else
uniform vec2 uScreenSize;
#endif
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
#ifdef WORLD_SPACE
  gl_Position = uCanvasToClip * vec4(aPosition, 0.0, 1.0);
#else
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
#endif
}
