/*
 * Recolours pixel planes one pixel at a time. cp_adjust_pixels first gathers the phrases into one
 * nl_mutation, then takes a pixel from bytes to floats, through cp_apply_correction,
 * cp_apply_sliders and nl_apply_mutation in that order, and back through cp_channel_byte. Each
 * stage changes r, g and b in place and starts from the previous result, so changing the order
 * changes the picture. A stage without its input is skipped alone.
 */
#include "uicomponent/colorlibrary/ColorPreviewTransform.h"

#include "uicomponent/colorlibrary/cp_natlang.h"
#include "uicomponent/colorlibrary/cp_regions.h"

namespace {

constexpr float kByteToChannel = 0.00392156862745098f;
constexpr float kPhraseSoftness = 0.3f, kSliderSoftness = 0.3f;

// The table's vertices: pure red, green, blue, cyan, magenta, yellow.
enum CorrectionVertex { kVertexRed, kVertexGreen, kVertexBlue, kVertexCyan, kVertexMagenta, kVertexYellow };
enum CorrectionChannel { kChannelR, kChannelG, kChannelB };

// A hue sector: the result is the base channel x (1, 1, 1) + (first high -
// first low) x primary vertex + (second high - second low) x secondary.
struct CorrectionSector {
    CorrectionChannel base, firstHigh, firstLow;
    CorrectionVertex primary;
    CorrectionChannel secondHigh, secondLow;
    CorrectionVertex secondary;
};
// Row order must match the numbers CorrectionSectorOf returns. For (0.8, 0.5, 0.2) row 0 applies:
// base 0.2, plus 0.8 - 0.5 = 0.3 of red, plus 0.5 - 0.2 = 0.3 of yellow; with pure vertices that
// gives back (0.8, 0.5, 0.2).
const CorrectionSector kCorrectionSectors[6] = {
    {kChannelB, kChannelR, kChannelG, kVertexRed, kChannelG, kChannelB, kVertexYellow},    // G <= R, B <= G
    {kChannelG, kChannelR, kChannelB, kVertexRed, kChannelB, kChannelG, kVertexMagenta},   // G <= R, B <= R
    {kChannelG, kChannelB, kChannelR, kVertexBlue, kChannelR, kChannelG, kVertexMagenta},  // G <= R otherwise
    {kChannelB, kChannelG, kChannelR, kVertexGreen, kChannelR, kChannelB, kVertexYellow},  // G > R, B <= R
    {kChannelR, kChannelG, kChannelB, kVertexGreen, kChannelB, kChannelR, kVertexCyan},    // G > R, B <= G
    {kChannelR, kChannelB, kChannelG, kVertexBlue, kChannelG, kChannelR, kVertexCyan},     // G > R otherwise
};

int CorrectionSectorOf(const float c[3]) {
    if (c[kChannelG] <= c[kChannelR]) return c[kChannelB] <= c[kChannelG] ? 0 : c[kChannelB] <= c[kChannelR] ? 1 : 2;
    return c[kChannelB] <= c[kChannelR] ? 3 : c[kChannelB] <= c[kChannelG] ? 4 : 5;
}

}  // namespace

void cp_apply_correction(float& r, float& g, float& b, const float* table) {
    if (table == nullptr) return;
    const float k = table[0];
    // The midtone term is zero at 0 and 1, so black and white stay fixed, while k = 0.4 moves 0.5
    // to 0.6. The sector is chosen from these moved values, not from the inputs.
    float c[3] = {r + k * r * (1 - r), g + k * g * (1 - g), b + k * b * (1 - b)};
    const CorrectionSector& sector = kCorrectionSectors[CorrectionSectorOf(c)];
    const float first = c[sector.firstHigh] - c[sector.firstLow];
    const float second = c[sector.secondHigh] - c[sector.secondLow];
    // Entry 0 is the midtone amount, so vertex v starts at 1 + 3 * v; yellow, the last, uses
    // entries 16 to 18.
    const float* p = table + 1 + 3 * sector.primary;
    const float* s = table + 1 + 3 * sector.secondary;
    r = c[sector.base] + first * p[0] + second * s[0];
    g = c[sector.base] + first * p[1] + second * s[1];
    b = c[sector.base] + first * p[2] + second * s[2];
}

void cp_apply_sliders(float& r, float& g, float& b, const float* sliders) {
    if (sliders == nullptr) return;
    const float lightness = sliders[0], contrast = sliders[1], saturation = sliders[2];
    const float m = static_cast<float>((static_cast<double>(r) + g + b) / 3);
    // Lightness and contrast act on the mean alone. The contrast curve is zero at 0, 0.5 and 1:
    // contrast 1 takes 0.25 to about 0.156, and -0.5 takes it to about 0.344.
    float f = m + lightness * (m - m * m);
    // Negative contrast uses twice the curve of positive contrast.
    if (contrast < -0.001f) f += contrast * f * (f * (6 - 4 * f) - 2);
    else if (contrast > 0.001f) f += contrast * f * (f * (3 - 2 * f) - 1);
    float gain = 1 + saturation;
    // Saturation 0.2 gives gain 1.8, -0.2 gives 0.8, and -1 removes the offsets, leaving a grey.
    if (gain > 1) gain *= 1.5f;
    float dr = gain * (r - m), dg = gain * (g - m), db = gain * (b - m);
    r = dr + f;
    g = dg + f;
    b = db + f;
    const auto inside = [](float c) { return c >= 0 && c <= 1; };
    if (!inside(r) || !inside(g) || !inside(b)) {
        // The call leaves finished channels in dr, dg and db, so f must not be added again.
        cp_clip_offsets(dr, dg, db, f, kSliderSoftness);
        r = dr, g = dg, b = db;
    }
    // These curves keep 0 and 1 fixed, and a positive value darkens: 0.4 moves 0.5 to 0.4.
    r += (r * r - r) * sliders[3];
    g += (g * g - g) * sliders[4];
    b += (b * b - b) * sliders[5];
}

unsigned char cp_channel_byte(float channel) {
    // Mend: outside [0, 1] the float conversion would wrap or be undefined.
    if (!(channel > 0)) return 0;  // also NaN
    if (channel >= 1) return 255;
    // The cast truncates, so adding 0.5 rounds: 0.5 becomes 128.
    return static_cast<unsigned char>(static_cast<int>(255 * channel + 0.5f));
}

void cp_adjust_pixels(const unsigned char* const source[3], unsigned char* const destination[3], int stride,
                      int count, int rowWidth, int rowPadding, const float* table, const float* sliders,
                      const char* const* phrases) {
    if (source == nullptr || destination == nullptr || count <= 0 || rowWidth <= 0) return;
    nl_mutation* mutation = nullptr;
    if (phrases != nullptr && phrases[0] != nullptr) {
        mutation = nl_new_mutation();
        for (const char* const* phrase = phrases; mutation != nullptr && *phrase != nullptr; ++phrase) {
            nl_parse_phrase(mutation, *phrase);
        }
    }
    const unsigned char* in[3] = {source[0], source[1], source[2]};
    unsigned char* out[3] = {destination[0], destination[1], destination[2]};
    for (int pixel = 0; pixel < count; ++pixel) {
        // All three channels are read before any is written, so source and destination may be the
        // same planes.
        float r = *in[0] * kByteToChannel, g = *in[1] * kByteToChannel, b = *in[2] * kByteToChannel;
        cp_apply_correction(r, g, b, table);
        cp_apply_sliders(r, g, b, sliders);
        if (mutation != nullptr) nl_apply_mutation(r, g, b, mutation, kPhraseSoftness);
        *out[0] = cp_channel_byte(r);
        *out[1] = cp_channel_byte(g);
        *out[2] = cp_channel_byte(b);
        for (int plane = 0; plane < 3; ++plane) {
            in[plane] += stride;
            out[plane] += stride;
        }
        // With rowWidth 4 and count 8, padding is skipped after the fourth pixel but not after the
        // eighth.
        if ((pixel + 1) % rowWidth == 0 && pixel + 1 < count) {
            for (int plane = 0; plane < 3; ++plane) {
                in[plane] += rowPadding;
                out[plane] += rowPadding;
            }
        }
    }
    nl_release_mutation(mutation);
}
