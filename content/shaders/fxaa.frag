#version 330 core
// Fast approximate anti-aliasing, the quality path of FXAA 3.11: find where luma changes sharply, tell whether
// the edge runs along rows or columns, walk along it both ways to where it ends, and move this pixel's lookup
// across the edge by how near it is to the nearer end (or by a sub-pixel blend for detail a pixel wide). The
// source's bilinear filtering does the blending.
in vec2 vUv;

uniform sampler2D uTexture;  // the camera's picture so far
uniform vec2 uTexelSize;     // 1 / its size in pixels

out vec4 fragColor;

// Contrast an edge needs: of the brightest luma around, and at the least (dark areas).
const float EDGE_THRESHOLD = 0.166;
const float EDGE_THRESHOLD_MIN = 0.0833;
// How much single-pixel detail is softened (0 none, 1 fully).
const float SUBPIXEL = 0.75;
const int SEARCH_STEPS = 10;
const float STEP_LENGTH[SEARCH_STEPS] = float[SEARCH_STEPS](1.0, 1.5, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 4.0, 8.0);

float Luma(vec3 rgb) { return dot(rgb, vec3(0.299, 0.587, 0.114)); }
float LumaAt(vec2 uv) { return Luma(textureLod(uTexture, uv, 0.0).rgb); }
float LumaNear(vec2 offset) { return LumaAt(vUv + offset * uTexelSize); }

void main() {
  vec4 centre = textureLod(uTexture, vUv, 0.0);
  float lumaM = Luma(centre.rgb);
  float lumaUp = LumaNear(vec2(0.0, 1.0));
  float lumaDown = LumaNear(vec2(0.0, -1.0));
  float lumaLeft = LumaNear(vec2(-1.0, 0.0));
  float lumaRight = LumaNear(vec2(1.0, 0.0));
  float lumaMax = max(max(max(lumaUp, lumaDown), max(lumaLeft, lumaRight)), lumaM);
  float lumaMin = min(min(min(lumaUp, lumaDown), min(lumaLeft, lumaRight)), lumaM);
  float range = lumaMax - lumaMin;
  if (range < max(EDGE_THRESHOLD_MIN, lumaMax * EDGE_THRESHOLD)) {
    fragColor = centre;
    return;
  }
  float lumaUpLeft = LumaNear(vec2(-1.0, 1.0));
  float lumaUpRight = LumaNear(vec2(1.0, 1.0));
  float lumaDownLeft = LumaNear(vec2(-1.0, -1.0));
  float lumaDownRight = LumaNear(vec2(1.0, -1.0));

  // Detail a pixel wide: how far the centre stands out from its neighbours' weighted average.
  float average = (2.0 * (lumaUp + lumaDown + lumaLeft + lumaRight) + lumaUpLeft + lumaUpRight + lumaDownLeft +
                   lumaDownRight) / 12.0;
  float standsOut = clamp(abs(average - lumaM) / range, 0.0, 1.0);
  float eased = (-2.0 * standsOut + 3.0) * standsOut * standsOut;
  float subpixelOffset = eased * eased * SUBPIXEL;

  // Second differences across columns and across rows: the larger says the edge runs along rows.
  float acrossRows = abs(lumaUpLeft - 2.0 * lumaLeft + lumaDownLeft) + 2.0 * abs(lumaUp - 2.0 * lumaM + lumaDown) +
                     abs(lumaUpRight - 2.0 * lumaRight + lumaDownRight);
  float acrossColumns = abs(lumaUpLeft - 2.0 * lumaUp + lumaUpRight) + 2.0 * abs(lumaLeft - 2.0 * lumaM + lumaRight) +
                        abs(lumaDownLeft - 2.0 * lumaDown + lumaDownRight);
  bool alongRows = acrossRows >= acrossColumns;

  // The neighbours across the edge, below and above (or left and right); step towards the steeper one.
  float lumaBefore = alongRows ? lumaDown : lumaLeft;
  float lumaAfter = alongRows ? lumaUp : lumaRight;
  float gradientBefore = abs(lumaBefore - lumaM);
  float gradientAfter = abs(lumaAfter - lumaM);
  bool towardsBefore = gradientBefore >= gradientAfter;
  float gradient = max(gradientBefore, gradientAfter);
  float stepAcross = alongRows ? uTexelSize.y : uTexelSize.x;
  if (towardsBefore) stepAcross = -stepAcross;
  float lumaPairAverage = 0.5 * (lumaM + (towardsBefore ? lumaBefore : lumaAfter));

  // Walk along the edge, half a pixel across it, both ways, until the luma leaves the pair's average.
  vec2 onEdge = vUv;
  if (alongRows) onEdge.y += 0.5 * stepAcross;
  else onEdge.x += 0.5 * stepAcross;
  vec2 stepAlong = alongRows ? vec2(uTexelSize.x, 0.0) : vec2(0.0, uTexelSize.y);
  vec2 endBack = onEdge - stepAlong * STEP_LENGTH[0];
  vec2 endAhead = onEdge + stepAlong * STEP_LENGTH[0];
  float lumaBack = LumaAt(endBack) - lumaPairAverage;
  float lumaAhead = LumaAt(endAhead) - lumaPairAverage;
  float gradientScaled = 0.25 * gradient;
  bool doneBack = abs(lumaBack) >= gradientScaled;
  bool doneAhead = abs(lumaAhead) >= gradientScaled;
  for (int i = 1; i < SEARCH_STEPS; ++i) {
    if (doneBack && doneAhead) break;
    if (!doneBack) {
      endBack -= stepAlong * STEP_LENGTH[i];
      lumaBack = LumaAt(endBack) - lumaPairAverage;
      doneBack = abs(lumaBack) >= gradientScaled;
    }
    if (!doneAhead) {
      endAhead += stepAlong * STEP_LENGTH[i];
      lumaAhead = LumaAt(endAhead) - lumaPairAverage;
      doneAhead = abs(lumaAhead) >= gradientScaled;
    }
  }

  // Nearer end: this pixel moves across the edge by how much of the half-span it lies from that end, if the
  // edge there bends the right way.
  float distanceBack = alongRows ? vUv.x - endBack.x : vUv.y - endBack.y;
  float distanceAhead = alongRows ? endAhead.x - vUv.x : endAhead.y - vUv.y;
  bool backIsNearer = distanceBack < distanceAhead;
  float nearest = min(distanceBack, distanceAhead);
  bool centreBelowPair = lumaM - lumaPairAverage < 0.0;
  bool goodSpan = ((backIsNearer ? lumaBack : lumaAhead) < 0.0) != centreBelowPair;
  float edgeOffset = goodSpan ? 0.5 - nearest / (distanceBack + distanceAhead) : 0.0;
  float offset = max(edgeOffset, subpixelOffset);

  vec2 uv = vUv;
  if (alongRows) uv.y += offset * stepAcross;
  else uv.x += offset * stepAcross;
  fragColor = vec4(textureLod(uTexture, uv, 0.0).rgb, centre.a);
}
