#pragma once
// The colour library's preview transform: turns the untouched pixels of the
// colour-adjustment preview into the adjusted ones, through a hue-sector
// correction table, six slider adjustments and the user's colour phrases
// (cp_natlang.h, cp_regions.h). A call keeps nothing: the phrases are parsed
// once per call, the per-pixel path allocates nothing.
#include "uicomponent/ground/KqGuiApi.h"

// 19 coefficients: the midtone amount, then the RGB that pure red, green,
// blue, cyan, magenta and yellow are mapped to.
typedef float cp_correction_table[19];
// Lightness, contrast, saturation, red, green and blue curve: each a slider
// position divided by the control's scale.
typedef float cp_slider_values[6];

// source and destination: the red, green and blue byte of the first pixel.
// stride: bytes from one pixel to the next; count pixels in rows of
// rowWidth, each row followed by rowPadding bytes in every plane that are
// neither read nor written. table, sliders and phrases (ended by a null
// pointer; a null first entry means none) may each be null. Phrases that do
// not parse add nothing. Every channel is clamped to [0, 1] (NaN as 0)
// before it becomes a byte.
typedef void (*ColorPreviewTransform)(const unsigned char* const source[3], unsigned char* const destination[3],
                                      int stride, int count, int rowWidth, int rowPadding, const float* table,
                                      const float* sliders, const char* const* phrases);

void cp_adjust_pixels(const unsigned char* const source[3], unsigned char* const destination[3], int stride,
                                int count, int rowWidth, int rowPadding, const float* table, const float* sliders,
                                const char* const* phrases);

// The slider stage for one colour; null sliders leave it unchanged.
void cp_apply_sliders(float& r, float& g, float& b, const float* sliders);
// The correction-table stage for one colour: the midtone amount, then the
// interpolation between the vertices of the colour's hue sector.
void cp_apply_correction(float& r, float& g, float& b, const float* table);
// A channel as a byte: clamped to [0, 1], NaN as 0, then rounded.
unsigned char cp_channel_byte(float channel);
