#pragma once
// The colour phrase parser. A phrase of a small English vocabulary,
// "[make] [adjective] color magnitude adjustment" (such as "Make light reds a
// little more colorful", or the stored form "light:red colors:a little
// more:colorful"), becomes one sentence of a mutation: a colour region, a
// modifier narrowing it by lightness or chroma, a signed amount and an
// adjustment operator (their meaning is in cp_regions.h).
//
// Free functions over plain records: errors are return values and lines on
// standard output beginning "cp_error"; every block comes from cp_malloc.
// Words are compared byte for byte, case counting.
#include "uicomponent/ground/KqGuiApi.h"

struct nl_region;
struct nl_modifier;
struct nl_adjustment;

// An accepted form of a word and the canonical word it stands for.
struct nl_word {
    const char* text;
    const char* canonical;
};
struct nl_word_list {
    const nl_word* words;
    unsigned long count;
};
// Lists 1 to 5 at indexes 0 to 4: adjective, color, magnitude, adjustment,
// verb (generated from rows/ColorPhraseWords.tsv).
extern const nl_word_list nl_word_lists[5];

// A modifier ramp: v = (value - start) x scale. Lightness ramps run over the
// channel sum R + G + B (start three times the ramp's start lightness, scale
// the reciprocal of three times its width), chroma ramps over the chroma.
struct nl_ramp {
    float start;
    float scale;
};

struct nl_sentence {
    float amount;  // signed, after the adjustment's amount scaling
    float lightness_low, lightness_high, chroma_low, chroma_high;
    nl_ramp lightness_ramp1, lightness_ramp2;
    nl_ramp chroma_ramp1, chroma_ramp2;
    // The canonical words (constant strings of the library).
    const char* adjective;
    const char* color;
    const char* magnitude;
    const char* adjustment;
    // The rows of the modifier, colour and adjustment tables that act.
    const nl_modifier* modifier_op;
    const nl_region* membership_op;
    const nl_adjustment* adjustment_op;
    nl_sentence* next;
};

struct nl_mutation {
    unsigned short references;  // 1 after creation
    nl_sentence* first;         // applied in list order; null when empty
};

// The canonical word of the first entry of list (1 to 5) found at the head
// of text after its leading bytes up to 32 (as signed chars, so also every
// byte from 0x80) and followed by the end of the text or one of delimiters
// (null: none); null without one. next, when given, gets the position after
// the entry and one delimiter; without a match it is left alone.
const char* token_nl_word(int list, const char* text, const char* delimiters, const char** next);
// Appends the sentence of one phrase: 0 (also for a blank phrase, which adds
// nothing), 3 no color word, 4 no magnitude, 5 no adjustment, -1 a null
// argument or a failed add_nl_sentence. Text after the adjustment is ignored.
int nl_parse_phrase(nl_mutation* m, const char* phrase);
// Appends a sentence of four canonical words: 0, or -1 for a null argument,
// a word its table does not hold, or no memory (nothing is appended then).
int add_nl_sentence(nl_mutation* mutation, const char* adjective, const char* color,
                              const char* magnitude, const char* adjustment);
// A mutation with one reference and no sentences; null without memory.
nl_mutation* nl_new_mutation();
// Drops one reference; the last frees the sentences and the mutation. Null is
// ignored.
void nl_release_mutation(nl_mutation* mutation);
void nl_free_sentences(nl_sentence* first);
