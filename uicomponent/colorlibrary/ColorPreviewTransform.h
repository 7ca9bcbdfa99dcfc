#pragma once
// The colour library's preview transform: turns the untouched pixels of the
// colour-adjustment preview into the adjusted ones, through a hue-sector
// correction table, six slider adjustments and the user's colour phrases.
//
// This build carries no colour adjustment yet: cp_adjust_pixels copies the
// source pixels to the output and says so in the debug log.
#include "uicomponent/KqGuiApi.h"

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
// pointer) may each be null.
typedef void (*ColorPreviewTransform)(const unsigned char* const source[3], unsigned char* const destination[3],
                                      int stride, int count, int rowWidth, int rowPadding, const float* table,
                                      const float* sliders, const char* const* phrases);

KQGUI_API void cp_adjust_pixels(const unsigned char* const source[3], unsigned char* const destination[3], int stride,
                                int count, int rowWidth, int rowPadding, const float* table, const float* sliders,
                                const char* const* phrases);
