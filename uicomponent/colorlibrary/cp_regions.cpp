/*
 * Decides how strongly a colour belongs to a sentence's region and changes it by that much. The
 * find functions turn canonical words into rows of constant tables, and nl_set_ramps then fits the
 * modifier's ramps to the sentence's ranges. For each colour nl_apply_mutation walks the sentences
 * in order: region planes and ramps give a weight, the weight scales the amount, and the
 * adjustment's operator rewrites the channels for the next sentence to read. A gamut clip ends the
 * walk. The tables are constant and the only shared state, so sentences can keep plain pointers to
 * their rows.
 */
#include "uicomponent/colorlibrary/cp_regions.h"

#include <algorithm>
#include <cstring>

namespace {

// ---- colour table ------------------------------------------------------------
// Planes as r R + g G + b B + c; a factored form a(X + k) keeps its a x k.

const nl_plane kRedPlanes[] = {{4, -5, 1, 0}, {4, 1, -5, 0}};
// The first plane stays at or below 0 until G exceeds R by 0.05858 and reaches 1 at a lead of 0.2,
// since 7.07107 x (0.2 - 0.05858) = 1.
const nl_plane kGreenPlanes[] = {{-7.07107, 7.07107, 0, -7.07107 * 0.05858},
                           {1.96116, 5.88348, -7.84465, -7.84465 * 0.02252}};
const nl_plane kBluePlanes[] = {{-1, -4, 5, 0}, {-5, 1, 4, 0}};
const nl_plane kCyanPlanes[] = {{-2.5, -2.5, 5, 0}, {-5, 5, 0, 0}};
const nl_plane kMagentaPlanes[] = {{-1, -4, 5, 0}, {5, -3, -2, 0}};
const nl_plane kYellowPlanes[] = {{-2.46219, 4.10365, -1.44835, 4.10365 * 0.14369},
                            {7.5272, -6.52357, -0.88555, 7.5272 * 0.09952},
                            {41.55053, 41.55053, -80.91419, -80.91419 * 0.03899}};
// Each plane rises from 0 at a channel value of 0.7 to 1 at 0.9, so the darkest channel decides.
const nl_plane kWhitePlanes[] = {{5, 0, 0, -3.5}, {0, 5, 0, -3.5}, {0, 0, 5, -3.5}};
// Falls from 1 at a channel value of 0.3 to 0 at 0.5, so the brightest channel decides.
const nl_plane kBlackPlanes[] = {{-5, 0, 0, 2.5}, {0, -5, 0, 2.5}, {0, 0, -5, 2.5}};
// The lightness band, then per ordered pair (I, J) of channels, K the third,
// in the order (R,G), (R,B), (G,B), (G,R), (B,R), (B,G):
// 15.20072(J + 0.01023) - 12.94875I + 1.12597K and
// 12.94877J - 15.20071(I - 0.23245) - 1.12599K.
constexpr double kGrayJ1 = 15.20072, kGrayI1 = -12.94875, kGrayK1 = 1.12597, kGrayC1 = 15.20072 * 0.01023;
constexpr double kGrayJ2 = 12.94877, kGrayI2 = -15.20071, kGrayK2 = -1.12599, kGrayC2 = 15.20071 * 0.23245;
// The first two planes form a band over R + G + B: the weight rises from 0.57679 to 0.75, is full
// up to 2.25 and is gone at 2.42321. The other twelve cut off colours whose channels differ too
// much.
const nl_plane kGrayPlanes[] = {
    {5.7735, 5.7735, 5.7735, -5.7735 * 0.57679},
    {-5.7735, -5.7735, -5.7735, 5.7735 * 2.42321},
    {kGrayI1, kGrayJ1, kGrayK1, kGrayC1}, {kGrayI2, kGrayJ2, kGrayK2, kGrayC2},  // (R,G)
    {kGrayI1, kGrayK1, kGrayJ1, kGrayC1}, {kGrayI2, kGrayK2, kGrayJ2, kGrayC2},  // (R,B)
    {kGrayK1, kGrayI1, kGrayJ1, kGrayC1}, {kGrayK2, kGrayI2, kGrayJ2, kGrayC2},  // (G,B)
    {kGrayJ1, kGrayI1, kGrayK1, kGrayC1}, {kGrayJ2, kGrayI2, kGrayK2, kGrayC2},  // (G,R)
    {kGrayJ1, kGrayK1, kGrayI1, kGrayC1}, {kGrayJ2, kGrayK2, kGrayI2, kGrayC2},  // (B,R)
    {kGrayK1, kGrayJ1, kGrayI1, kGrayC1}, {kGrayK2, kGrayJ2, kGrayI2, kGrayC2},  // (B,G)
};
const nl_plane kSkintonePlanes[] = {{0, 7.07107, -7.07107, 7.07107 * 0.14142},
                              {5.88348, -7.84465, 1.96116, -7.84465 * 0.02252},
                              {-7.81404, 2.79073, 5.58146, 7.81404 * 0.62797}};
const nl_plane kYellowGreenPlanes[] = {{-1.25, 1.25, 0, 0}, {4, 1, -5, 0}};
const nl_plane kOrangePlanes[] = {{5, -5, 0, 0}, {0, 5, -5, 0}};
const nl_plane kPurplePlanes[] = {{-4, -1, 5, 0}, {5, -5, 0, 0}};
const nl_plane kPinkPlanes[] = {{-1.07833, -6.46997, 7.54829, 7.54829 * 0.02534},
                          {3.23498, 0.53916, -3.77415, 3.77415 * 0.15782},
                          {70.71068, -70.71068, 0, -70.71068 * 0.08586}};
const nl_plane kBrownPlanes[] = {{-0.93659, 7.49269, -6.5561, 7.49269 * 0.05846},
                           {6.5561, -7.49269, 0.93659, 7.49269 * 0.05846},
                           {-7.89352, 0, -6.13941, 7.89352 * 0.92669}};
const nl_plane kSkyBluePlanes[] = {{-10, 0, 10, 0},
                             {-5.83333, 5, 0.83333, 5.83333 * 0.25714},
                             {-0.5, -4.5, 5, 5 * 0.2},
                             {1.66667, 1.66667, 1.66667, -1.66667 * 0.6}};
const nl_plane kFoliageGreenPlanes[] = {{-4.11476, 5.14345, -1.02869, -5.14345 * 0.00558},
                                  {-0.35938, 3.35426, -5.75015, 5.75015 * 0.44058}};

// Yields two initializers, the pointer and the count, so a plane added to an array is counted
// without further edits. It needs a real array, because sizeof on a pointer would give a wrong
// count.
#define KQ_PLANES(planes) planes, static_cast<int>(sizeof planes / sizeof planes[0])
// The four ranges do not limit the weight; they are what nl_set_ramps stretches a modifier's
// fractions over. Lookup goes by word, but kSkyBlueRegion picks its row by index 16, so a row
// inserted before it must change that index too.
const nl_region kRegions[] = {
    {"colors", 0, 1, 0, 1, nullptr, 0},
    {"red colors", 0.0429043f, 0.9141914f, 0.1287129f, 1, KQ_PLANES(kRedPlanes)},
    {"green colors", 0.0462046f, 0.9108911f, 0.1386139f, 1, KQ_PLANES(kGreenPlanes)},
    {"blue colors", 0.0429043f, 0.9240924f, 0.1287129f, 1, KQ_PLANES(kBluePlanes)},
    {"cyan colors", 0.0891089f, 0.9306931f, 0.1584158f, 1, KQ_PLANES(kCyanPlanes)},
    {"magenta colors", 0.0990099f, 0.9438944f, 0.1584158f, 1, KQ_PLANES(kMagentaPlanes)},
    {"yellow colors", 0.029703f, 0.9933993f, 0.019802f, 1, KQ_PLANES(kYellowPlanes)},
    {"white colors", 0.8019802f, 1, 0, 0.1980198f, KQ_PLANES(kWhitePlanes)},
    {"black colors", 0, 0.3960396f, 0, 0.3960396f, KQ_PLANES(kBlackPlanes)},
    {"gray colors", 0.2244224f, 0.7755775f, 0, 0.0891089f, KQ_PLANES(kGrayPlanes)},
    {"skintone colors", 0.039604f, 0.9570957f, 0.0990099f, 0.7425743f, KQ_PLANES(kSkintonePlanes)},
    {"yellow-green colors", 0.1485149f, 0.7227723f, 0.4257426f, 1, KQ_PLANES(kYellowGreenPlanes)},
    {"orange colors", 0.1089109f, 0.8910891f, 0.2178218f, 1, KQ_PLANES(kOrangePlanes)},
    {"purple colors", 0.0990099f, 0.9108911f, 0.1881188f, 1, KQ_PLANES(kPurplePlanes)},
    {"pink colors", 0.0528053f, 0.9669967f, 0.0990099f, 1, KQ_PLANES(kPinkPlanes)},
    {"brown colors", 0.019802f, 0.5346535f, 0.039604f, 0.8613861f, KQ_PLANES(kBrownPlanes)},
    {"sky-blue colors", 0.30033f, 0.980198f, 0.0594059f, 1, KQ_PLANES(kSkyBluePlanes)},
    {"foliage-green colors", 0.0363036f, 0.9240924f, 0.1089109f, 1, KQ_PLANES(kFoliageGreenPlanes)},
};
#undef KQ_PLANES
// The "sky-blue colors" row, whose weight "sunny" reads.
const nl_region& kSkyBlueRegion = kRegions[16];

// ---- modifier table ----------------------------------------------------------

const nl_modifier kModifiers[] = {
    {"all", false, 0, {}, 0, {}},
    {"non", true, 0, {}, 0, {}},
    {"light", false, 1, {{0.5f, 0.55f}}, 0, {}},
    {"dark", false, 1, {{0.5f, 0.45f}}, 0, {}},
    {"very-light", false, 1, {{0.7f, 0.8f}}, 0, {}},
    {"very-dark", false, 1, {{0.3f, 0.2f}}, 0, {}},
    {"medium", false, 2, {{0.8f, 0.7f}, {0.3f, 0.4f}}, 0, {}},
    {"medium-light", false, 2, {{0.9f, 0.8f}, {0.5f, 0.6f}}, 0, {}},
    {"medium-dark", false, 2, {{0.7f, 0.6f}, {0.3f, 0.4f}}, 0, {}},
    {"vivid", false, 0, {}, 1, {{0.45f, 0.55f}}},
    {"moderate", false, 0, {}, 2, {{0.65f, 0.55f}, {0.35f, 0.45f}}},
    {"pale", false, 1, {{0.4f, 0.5f}}, 1, {{0.5f, 0.4f}}},
    {"brilliant", false, 1, {{0.45f, 0.55f}}, 1, {{0.35f, 0.45f}}},
    {"strong", false, 1, {{0.65f, 0.4f}}, 1, {{0.4f, 0.6f}}},
    {"very-deep", false, 1, {{0.45f, 0.35f}}, 1, {{0.45f, 0.55f}}},
    {"very-pale", false, 1, {{0.6f, 0.7f}}, 1, {{0.4f, 0.3f}}},
};

// ---- adjustment operators ----------------------------------------------------

float Mean(float r, float g, float b) { return (r + g + b) / 3.0f; }
// A NaN becomes 0, because std::max keeps its first argument when the comparison fails.
float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
// An S-curve that keeps 0, 0.5 and 1, lowers values below the middle and raises those above it:
// 0.25 becomes 0.1875 - 0.03125 = 0.15625. It turns back outside [0, 1], so callers pass a clamped
// mean.
float Smooth(float t) { return 3 * t * t - 2 * t * t * t; }

// Chroma x k, mean -> M: every channel becomes k (C - m) + M.
void ChromaMean(float& r, float& g, float& b, float k, float M) {
    // Taken before the first channel is written, since all three offsets must refer to the old
    // mean.
    const float m = Mean(r, g, b);
    r = k * (r - m) + M;
    g = k * (g - m) + M;
    b = k * (b - m) + M;
}
// Operators build their new mean from this value, because mc x (1 - mc) would change sign outside
// [0, 1]. A mean beyond the range is thereby pulled back, while the channel offsets still use the
// true mean.
float MeanClamped(float r, float g, float b) { return Clamp01(Mean(r, g, b)); }

// Blends the mean towards its S-curve and keeps the chroma. A negative y bends the other way: a
// mean of 0.25 becomes 0.23125 at y = 0.2 and 0.2875 at y = -0.4.
void ToneCurve(float& r, float& g, float& b, float y) {
    const float mc = MeanClamped(r, g, b);
    ChromaMean(r, g, b, 1, (1 - y) * mc + y * Smooth(mc));
}
// Unlike ChromaMean with a clamped target, this keeps the mean even when it lies outside [0, 1].
// At y = -1 the colour becomes a neutral gray.
void Saturation(float& r, float& g, float& b, float y) {
    const float m = Mean(r, g, b);
    r = m + (1 + y) * (r - m);
    g = m + (1 + y) * (g - m);
    b = m + (1 + y) * (b - m);
}
void Lightness(float& r, float& g, float& b, float y) {
    float* channels[] = {&r, &g, &b};
    for (float* c : channels) {
        // Lightening shrinks the distance to 1 and darkening scales towards 0, so channels in
        // range stay there for y in [-1, 1]. From 0.5, y = 1 gives 0.7 and y = -1 gives 0.25; y =
        // 0 changes nothing.
        if (y > 0) *c = 1 - (1 - *c) * (1 - 0.4f * y);
        else if (y < 0) *c = *c * (1 + 0.5f * y);
    }
}
// Chroma and mean rise together; the lift of the mean is largest at mid lightness, 0.25 y at 0.5,
// and vanishes at black and white.
void Vibrance(float& r, float& g, float& b, float y) {
    const float mc = MeanClamped(r, g, b);
    ChromaMean(r, g, b, 1 + y, mc + y * mc * (1 - mc));
}
void Warmth(float& r, float& g, float& b, float y) {
    // The three channel factors sum to zero, so the mean is kept: y = 1 adds 0.07 to red and takes
    // 0.021 from green and 0.049 from blue.
    const float k = 0.7f * y;
    r += 0.1f * k;
    g -= 0.03f * k;
    b -= 0.07f * k;
}
void HueShift(float& r, float& g, float& b, float tr, float tg, float tb, float y) {
    const float dr = r - tr, dg = g - tg, db = b - tb;
    // The difference from the target is split into its mean e and the rest. The rest shrinks by y
    // but e only by y / 2, so hue and chroma move further than lightness: at y = 1 the result is
    // the target plus e / 2 on every channel.
    const float e = Mean(dr, dg, db);
    r = tr + (1 - y) * (dr - e) + (1 - y / 2) * e;
    g = tg + (1 - y) * (dg - e) + (1 - y / 2) * e;
    b = tb + (1 - y) * (db - e) + (1 - y / 2) * e;
}

// The sign of x carries the direction, so a negative "light" acts exactly like a positive "dark".
void OpLight(float& r, float& g, float& b, float x) { Lightness(r, g, b, x); }
void OpDark(float& r, float& g, float& b, float x) { Lightness(r, g, b, -x); }
void OpVibrant(float& r, float& g, float& b, float x) { Vibrance(r, g, b, x); }
void OpDull(float& r, float& g, float& b, float x) { Vibrance(r, g, b, -x); }
// Moves the mean as Vibrance does but leaves the chroma alone.
void OpBright(float& r, float& g, float& b, float x) {
    const float mc = MeanClamped(r, g, b);
    ChromaMean(r, g, b, 1, mc + x * mc * (1 - mc));
}
void OpColorful(float& r, float& g, float& b, float x) { Saturation(r, g, b, x); }
// The full tone curve at strength x, with a slight loss of chroma of 0.02 x.
void OpContrasty(float& r, float& g, float& b, float x) {
    const float mc = MeanClamped(r, g, b);
    ChromaMean(r, g, b, 1 - 0.02f * x, (1 - x) * mc + x * Smooth(mc));
}
// The minus sign deepens the colour while its chroma grows: at x = 1 a mean of 0.5 drops to 0.25.
void OpStrong(float& r, float& g, float& b, float x) {
    const float mc = MeanClamped(r, g, b);
    ChromaMean(r, g, b, 1 + 0.24f * x, mc - x * mc * (1 - mc));
}
void OpCloudy(float& r, float& g, float& b, float x) {
    const float mc = MeanClamped(r, g, b);
    ChromaMean(r, g, b, 1 - x, mc - 0.6f * x * mc * (1 - mc));
}
// The mean is drawn towards 0.65 / 0.8 = 0.8125, so darker colours rise and lighter ones sink; at
// x = 1 black gets a mean of 0.65. OpHazy and OpSedate have the same form with resting points
// 0.625 and 0.5.
void OpFoggy(float& r, float& g, float& b, float x) {
    const float mc = MeanClamped(r, g, b);
    ChromaMean(r, g, b, 1 - 0.92f * x, (1 - 0.8f * x) * mc + 0.65f * x);
}
void OpHazy(float& r, float& g, float& b, float x) {
    const float mc = MeanClamped(r, g, b);
    ChromaMean(r, g, b, 1 - 0.8f * x, (1 - 0.8f * x) * mc + 0.5f * x);
}
void OpSedate(float& r, float& g, float& b, float x) {
    const float mc = MeanClamped(r, g, b);
    ChromaMean(r, g, b, 1 - 0.6f * x, (1 - 0.6f * x) * mc + 0.3f * x);
}
void OpZippy(float& r, float& g, float& b, float x) {
    ToneCurve(r, g, b, 0.2f * x);
    Saturation(r, g, b, 0.3f * x);
}
// Negative strengths flatten the tone curve and remove chroma; at x = 1 a fifth of the chroma is
// left.
void OpFlat(float& r, float& g, float& b, float x) {
    ToneCurve(r, g, b, -0.4f * x);
    Saturation(r, g, b, -0.8f * x);
}
void OpLively(float& r, float& g, float& b, float x) {
    ToneCurve(r, g, b, 0.2f * x);
    Saturation(r, g, b, 0.7f * x);
    // With softness 0 the mean, once clamped to [0, 1], does not move and excess chroma is scaled
    // down, so the next pass starts from a colour in range.
    cp_clip_to_gamut(r, g, b, 0);
}
void OpWarm(float& r, float& g, float& b, float x) { Warmth(r, g, b, x); }
void OpCool(float& r, float& g, float& b, float x) { Warmth(r, g, b, -x); }
// Sky pixels towards blue, all others warmed.
void OpSunny(float& r, float& g, float& b, float x) {
    // Must be read from the incoming colour, before any channel changes.
    const float s = nl_region_weight(kSkyBlueRegion, r, g, b);
    const float m = Mean(r, g, b);
    const float mc = Clamp01(m);
    const float k = 1 + 0.04f * x;
    const float M = mc + 0.7f * x * mc * (1 - mc);
    const float dr = r - m, dg = g - m, db = b - m;
    // The added offsets sum to zero for every s, so the mean ends at M. Without the factors x and
    // k they are (0.02, 0.02, -0.04) at s = 0 and (-0.04, 0.02, 0.02) at s = 1.
    r = M + k * (dr + x * (0.02f - 0.06f * s));
    g = M + k * (dg + 0.02f * x);
    b = M + k * (db + x * (0.06f * s - 0.04f));
}
// Integer tenths let the target be a template argument, which a float cannot be before C++20. Each
// instance then has the plain nl_adjust_op signature the table stores: <10, 4, 10> aims at (1,
// 0.4, 1).
template <int R, int G, int B>  // the target in tenths
void OpHue(float& r, float& g, float& b, float x) {
    HueShift(r, g, b, R / 10.0f, G / 10.0f, B / 10.0f, x);
}

// Because nl_apply_mutation runs an operator twice, x = 0.67 leaves 0.33 x 0.33, about 0.11, of
// the hue and chroma difference from the target, and 0.665 x 0.665, about 0.44, of the mean
// difference.
constexpr float kHueScale = 0.3f, kHueCompleteScale = 0.67f;
const nl_adjustment kAdjustments[] = {
    {"light", &OpLight, 1, 1},
    {"dark", &OpDark, 1, 1},
    {"vibrant", &OpVibrant, 0.4f, 1},
    {"dull", &OpDull, 0.5f, 1},
    {"bright", &OpBright, 0.5f, 1},
    {"colorful", &OpColorful, 0.27f, 1},
    {"contrasty", &OpContrasty, 0.7f, 1},
    {"strong", &OpStrong, 0.3f, 1},
    {"cloudy", &OpCloudy, 0.8f, 1},
    {"foggy", &OpFoggy, 0.73f, 1},
    {"hazy", &OpHazy, 0.73f, 1},
    {"sedate", &OpSedate, 1, 1},
    {"zippy", &OpZippy, 1, 1},
    {"flat", &OpFlat, 1, 1},
    {"lively", &OpLively, 1, 1},
    {"warm", &OpWarm, 1, 1},
    {"cool", &OpCool, 1, 1},
    {"sunny", &OpSunny, 0.7f, 1},
    {"red", &OpHue<10, 0, 0>, kHueScale, kHueCompleteScale},
    {"green", &OpHue<0, 10, 1>, kHueScale, kHueCompleteScale},
    {"blue", &OpHue<0, 0, 10>, kHueScale, kHueCompleteScale},
    {"cyan", &OpHue<0, 10, 10>, kHueScale, kHueCompleteScale},
    {"magenta", &OpHue<10, 0, 10>, kHueScale, kHueCompleteScale},
    {"yellow", &OpHue<10, 10, 0>, kHueScale, kHueCompleteScale},
    {"orange", &OpHue<10, 5, 0>, kHueScale, kHueCompleteScale},
    {"brown", &OpHue<4, 2, 0>, kHueScale, kHueCompleteScale},
    {"purple", &OpHue<5, 0, 10>, kHueScale, kHueCompleteScale},
    {"pink", &OpHue<10, 4, 10>, kHueScale, kHueCompleteScale},
    {"white", &OpHue<10, 10, 10>, 0.9f, 0.9f},
    {"black", &OpHue<0, 0, 0>, 0.9f, 0.9f},
    {"gray", &OpHue<5, 5, 5>, 0.9f, 0.9f},
};

// Linear search shared by the three tables; the member pointer picks the column holding the word
// and N comes from the array itself. The first exact match wins, and the result points into a
// constant table, so nobody frees it.
template <typename Row, size_t N>
const Row* FindRow(const Row (&rows)[N], const char* Row::*word, const char* wanted) {
    // strcmp must not be given a null pointer.
    if (wanted == nullptr) return nullptr;
    for (const Row& row : rows) {
        if (std::strcmp(row.*word, wanted) == 0) return &row;
    }
    return nullptr;
}

// Turns fractions of the lightness range into a ramp over R + G + B, hence the factor 3. "light"
// on "colors" gives start 1.5 and scale 1 / 0.15, so a sum of 1.6 yields 0.667. When to is below
// from the scale is negative and the ramp falls. The two must differ and the range must not be
// empty, or the division is by zero.
nl_ramp LightnessRamp(const nl_sentence& s, nl_ramp_fractions f) {
    const float from = s.lightness_low + f.from * (s.lightness_high - s.lightness_low);
    const float to = s.lightness_low + f.to * (s.lightness_high - s.lightness_low);
    return nl_ramp{3 * from, 1 / (3 * (to - from))};
}
// No factor 3 here, because the ramp is compared with the largest minus the smallest channel.
nl_ramp ChromaRamp(const nl_sentence& s, nl_ramp_fractions f) {
    const float from = s.chroma_low + f.from * (s.chroma_high - s.chroma_low);
    const float to = s.chroma_low + f.to * (s.chroma_high - s.chroma_low);
    return nl_ramp{from, 1 / (to - from)};
}
// A ramp lowers the weight to its value where that is smaller.
void Lower(float& weight, nl_ramp ramp, float value) {
    // Values above 1 have no effect, since the weight is at most 1; negative ones end at 0.
    const float v = (value - ramp.start) * ramp.scale;
    if (weight > v) weight = std::max(v, 0.0f);
}

}  // namespace

// The whole canonical word is needed: "red colors" is found, "red" is not.
const nl_region* nl_find_region(const char* color) { return FindRow(kRegions, &nl_region::color, color); }
const nl_modifier* nl_find_modifier(const char* adjective) {
    return FindRow(kModifiers, &nl_modifier::adjective, adjective);
}
const nl_adjustment* nl_find_adjustment(const char* adjustment) {
    return FindRow(kAdjustments, &nl_adjustment::adjustment, adjustment);
}

float nl_region_weight(const nl_region& region, float r, float g, float b) {
    // Starting at 1 caps the result and gives a region without planes full weight. The smallest
    // plane decides, so a colour must satisfy all of them: for red colors (0.5, 0.4, 0.4) gives
    // 0.4 on both planes, and a neutral gray gives 0.
    double weight = 1;
    for (int i = 0; i < region.plane_count; ++i) {
        const nl_plane& p = region.planes[i];
        weight = std::min(weight, p.r * r + p.g * g + p.b * b + p.c);
    }
    return static_cast<float>(std::max(0.0, weight));
}

// Needs modifier_op and the four range values of the sentence to be set already, and has to run
// again if any of them changes.
void nl_set_ramps(nl_sentence& sentence) {
    const nl_modifier& modifier = *sentence.modifier_op;
    // Only a filler for unused slots. Used as a ramp it would yield 0 and wipe out the weight, so
    // nl_sentence_weight checks the ramp counts before reading one.
    const nl_ramp none{0, 0};
    sentence.lightness_ramp1 = modifier.lightness_ramps > 0 ? LightnessRamp(sentence, modifier.lightness[0]) : none;
    sentence.lightness_ramp2 = modifier.lightness_ramps > 1 ? LightnessRamp(sentence, modifier.lightness[1]) : none;
    sentence.chroma_ramp1 = modifier.chroma_ramps > 0 ? ChromaRamp(sentence, modifier.chroma[0]) : none;
    sentence.chroma_ramp2 = modifier.chroma_ramps > 1 ? ChromaRamp(sentence, modifier.chroma[1]) : none;
}

float nl_sentence_weight(const nl_sentence& sentence, float r, float g, float b) {
    float weight = nl_region_weight(*sentence.membership_op, r, g, b);
    const nl_modifier& modifier = *sentence.modifier_op;
    // Inversion applies to the region alone and so comes before the ramps, which can then only
    // lower the result.
    if (modifier.invert) weight = 1 - weight;
    const float sum = r + g + b;
    const float chroma = std::max({r, g, b}) - std::min({r, g, b});
    // Two ramps of opposite slope make a band: "medium" on "colors" has full weight from lightness
    // 0.4 to 0.7 and none below 0.3 or above 0.8.
    if (modifier.lightness_ramps > 0) Lower(weight, sentence.lightness_ramp1, sum);
    if (modifier.lightness_ramps > 1) Lower(weight, sentence.lightness_ramp2, sum);
    if (modifier.chroma_ramps > 0) Lower(weight, sentence.chroma_ramp1, chroma);
    if (modifier.chroma_ramps > 1) Lower(weight, sentence.chroma_ramp2, chroma);
    return weight;
}

int nl_apply_mutation(float& r, float& g, float& b, const nl_mutation* mutation, float softness) {
    int count = 0;
    for (const nl_sentence* s = mutation != nullptr ? mutation->first : nullptr; s != nullptr; s = s->next, ++count) {
        // Measured once on the colour the previous sentence left, so both passes use the same x
        // even if the first pass moves the colour out of the region.
        const float weight = nl_sentence_weight(*s, r, g, b);
        // Written as a negation so that a NaN weight is skipped too. The loop step still runs, so
        // a skipped sentence counts for the guard's rhythm and the returned number.
        if (!(weight > 0)) continue;
        const float x = s->amount * weight;
        const bool guard = count % 4 == 3;
        for (int pass = 0; pass < 2; ++pass) {
            // The second pass works on the result of the first: "light" with x = 1 takes a channel
            // from 0.5 to 0.7 and then to 0.82.
            s->adjustment_op->apply(r, g, b, x);
            if (guard) cp_guard_overflow(r, g, b);
        }
    }
    // Runs even for a null or empty mutation, so a colour out of range is still clipped while the
    // answer is 0.
    cp_clip_to_gamut(r, g, b, softness);
    return count;
}

void cp_guard_overflow(float& r, float& g, float& b) {
    constexpr float kLimit = 100000;
    // Ordinary colours, including those moderately outside [0, 1], leave here unchanged.
    if (std::min({r, g, b}) >= -kLimit && std::max({r, g, b}) <= kLimit) return;
    const float m = Mean(r, g, b);
    r = m + ((r - m) - m) * 0.01f;
    g = m + ((g - m) - m) * 0.01f;
    b = m + ((b - m) - m) * 0.01f;
}

namespace {

// Steps 2 to 7 of the clip, on a mean and offsets.
void ClipAround(double mean, double d[3], float softness, float& r, float& g, float& b) {
    const double mc = std::min(1.0, std::max(0.0, mean));
    const double u = std::max({d[0], d[1], d[2]}), v = std::min({d[0], d[1], d[2]});
    // w is the shift of the mean that would bring the extreme channel onto its bound, negative
    // when the top exceeds 1: mc = 0.8 and u = 0.4 give -0.2.
    double w = mc + u > 1 ? 1 - u - mc : 0;
    // A spread above 1 fits at no mean, so the offsets are first scaled to a spread of exactly 1.
    // The shift then puts the lowest channel on 0 and the highest on 1, replacing any w found
    // above.
    if (u - v >= 1) {
        const double scale = 1 / (u - v);
        for (int i = 0; i < 3; ++i) d[i] *= scale;
        w = -(mc + v * scale);
    } else if (mc + v < 0) {
        // Cannot overwrite a shift for the upper bound: with a spread below 1 only one of the two
        // bounds can be exceeded.
        w = -v - mc;
    }
    // Shifts within a millionth are added whole without scaling. The threshold also keeps the
    // divisors below above zero when mc is exactly 1 or 0.
    if (w < -0.000001) {
        const double shifted = softness * w;
        // The part of the shift that softness withholds is made up by shrinking the offsets. With
        // mc = 0.8, u = 0.4, w = -0.2 and softness 0.5 the mean moves to 0.7, the scale is 0.3 /
        // 0.4 = 0.75 and the top lands on 0.7 + 0.3 = 1.
        const double scale = (1 - mc - shifted) / (1 - mc - w);
        for (int i = 0; i < 3; ++i) d[i] *= scale;
        w = shifted;
    } else if (w > 0.000001) {
        const double shifted = softness * w;
        // The mirror case at 0: mc = 0.2, v = -0.4 and softness 0.5 give a mean of 0.3, a scale of
        // 0.75 and a lowest channel of 0.
        const double scale = (mc + shifted) / (mc + w);
        for (int i = 0; i < 3; ++i) d[i] *= scale;
        w = shifted;
    }
    r = static_cast<float>(mc + w + d[0]);
    g = static_cast<float>(mc + w + d[1]);
    b = static_cast<float>(mc + w + d[2]);
}

}  // namespace

void cp_clip_offsets(float& r, float& g, float& b, float mean, float softness) {
    // Copied first, because r, g and b are both the input offsets and the output colour.
    double d[3] = {r, g, b};
    ClipAround(mean, d, softness, r, g, b);
}

void cp_clip_to_gamut(float& r, float& g, float& b, float softness) {
    // A NaN fails both comparisons and so counts as outside.
    const auto inside = [](float c) { return c >= 0 && c <= 1; };
    // Colours already in range return bit for bit, without rounding through mean and offsets.
    if (inside(r) && inside(g) && inside(b)) return;
    const float m = static_cast<float>((static_cast<double>(r) + g + b) / 3);
    // The offsets are taken from the already rounded mean, so mean plus offset still gives back
    // the original channel.
    double d[3] = {static_cast<double>(r) - m, static_cast<double>(g) - m, static_cast<double>(b) - m};
    ClipAround(m, d, softness, r, g, b);
}
