#pragma once
// What the canonical words of the colour phrases do to a colour: per color
// word a fuzzy region of the RGB cube (its planes) with its lightness and
// chroma ranges, per adjective a modifier narrowing or inverting the
// region's weight, per adjustment an operator changing a colour by a signed
// amount; and the application of a whole mutation to one colour, with the
// overflow guard and the soft gamut clip.
//
// Colours are three floats, nominally in [0, 1]; all functions are pure and
// allocate nothing.
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/colorlibrary/cp_natlang.h"

// r R + g G + b B + c.
struct nl_plane {
    double r, g, b, c;
};
// The weight of a colour is max(0, min(1, every plane)); 1 without planes.
struct nl_region {
    const char* color;
    float lightness_low, lightness_high, chroma_low, chroma_high;
    const nl_plane* planes;
    int plane_count;
};
// Ramps as fractions of the region's ranges: v is 0 at from and 1 at to.
struct nl_ramp_fractions {
    float from, to;
};
struct nl_modifier {
    const char* adjective;
    bool invert;  // the weight becomes 1 - weight
    int lightness_ramps;
    nl_ramp_fractions lightness[2];
    int chroma_ramps;
    nl_ramp_fractions chroma[2];
};
typedef void (*nl_adjust_op)(float& r, float& g, float& b, float x);
struct nl_adjustment {
    const char* adjustment;
    nl_adjust_op apply;
    float scale;           // applied to an amount within (-0.99, 0.99)
    float complete_scale;  // applied to any other ("completely")
};

// The rows of a canonical word; null for a word the table does not hold.
const nl_region* nl_find_region(const char* color);
const nl_modifier* nl_find_modifier(const char* adjective);
const nl_adjustment* nl_find_adjustment(const char* adjustment);

// The region's weight of a colour, before any modifier.
float nl_region_weight(const nl_region& region, float r, float g, float b);
// The ramps of a modifier over a region's ranges, as a sentence keeps them.
void nl_set_ramps(nl_sentence& sentence);
// The weight a sentence gives a colour: its region's, narrowed by its modifier.
float nl_sentence_weight(const nl_sentence& sentence, float r, float g, float b);

// Applies every sentence (each with a positive weight twice, the overflow
// guard after each of the fourth, eighth, ... sentence's two passes), then
// the gamut clip with softness; answers the number of sentences.
int nl_apply_mutation(float& r, float& g, float& b, const nl_mutation* mutation, float softness);
// Channels beyond +-100000 are pulled towards the mean.
void cp_guard_overflow(float& r, float& g, float& b);
// Brings a colour outside [0, 1] back: the extreme channel lands exactly on
// the violated bound, the mean moves by softness of the full shift.
void cp_clip_to_gamut(float& r, float& g, float& b, float softness);
// The clip of a colour given as a mean and the three offsets from it (in r,
// g, b on entry; the colour on return).
void cp_clip_offsets(float& r, float& g, float& b, float mean, float softness);
