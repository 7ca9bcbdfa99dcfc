/*
 * Turns phrase texts into a chain of nl_sentence nodes on a reference-counted nl_mutation.
 * nl_parse_phrase cuts the text with token_nl_word, each call resuming where the last match ended,
 * and hands four canonical words to add_nl_sentence, which looks them up and appends a node with
 * its operators and scaled amount. A caller starts with nl_new_mutation, adds phrases and ends
 * with nl_release_mutation, which frees the nodes along with the last reference.
 */
#include "uicomponent/colorlibrary/cp_natlang.h"

#include <cstdio>
#include <cstring>
#include "uicomponent/colorlibrary/cp_mem.h"
#include "uicomponent/colorlibrary/cp_regions.h"

namespace {

// The line numbers the reports have always carried.
constexpr int kLineText = 247, kLineMutation = 312, kLinePhrase = 315;
constexpr int kLineSentenceMutation = 1179, kLineAdjective = 1180, kLineColor = 1181, kLineMagnitude = 1182,
              kLineAdjustment = 1183;

// The colon lets a stored "a:b:c:d" phrase split like one written with spaces.
constexpr const char* kDelimiters = " .:\n\t\r";
constexpr const char* kAllColours = "all";

struct MagnitudeRow {
    const char* magnitude;
    float amount;
};
// Compared with strcmp, so a spelling here must equal the incoming magnitude word exactly; the
// sign gives the direction.
const MagnitudeRow kMagnitudes[] = {
    {"completely", 1.0f},         {"a lot more", 0.75f},    {"a lot less", -0.75f},
    {"considerably more", 0.43f}, {"considerably less", -0.43f}, {"more", 0.3f},
    {"less", -0.3f},              {"a little more", 0.15f}, {"a little less", -0.15f},
    {"slightly more", 0.09f},     {"slightly less", -0.09f}, {"barely more", 0.04f},
    {"barely less", -0.04f},
};

void ReportNull(int line, const char* value, const char* function) {
    std::printf("cp_error ERROR %s line %d  %s==NULL\n\n", __FILE__, line, value);
    std::printf("%s", function);
    std::fflush(stdout);
}

// The signed cast makes bytes from 0x80 up negative, so they are skipped along with spaces and
// control characters.
const char* SkipBlanks(const char* text) {
    while (*text != 0 && static_cast<signed char>(*text) <= 32) ++text;
    return text;
}

const MagnitudeRow* FindMagnitude(const char* magnitude) {
    for (const MagnitudeRow& row : kMagnitudes) {
        if (std::strcmp(row.magnitude, magnitude) == 0) return &row;
    }
    return nullptr;
}

}  // namespace

// Returns the canonical form of the first entry, in list order, that begins the text and is
// followed by its end or a delimiter. With a space as delimiter, an entry "x" listed before "x y"
// would win over it, so the longer one must come first. On failure next is left alone, and the
// caller can try another list at the same place.
const char* token_nl_word(int list, const char* text, const char* delimiters, const char** next) {
    if (list < 1 || list > 5) {
        std::printf("cp_error token_nl_word - illegal list = %d\n", list);
        std::fflush(stdout);
        return nullptr;
    }
    if (text == nullptr) {
        ReportNull(kLineText, "str", "cp_error function: token_nl_word\n");
        return nullptr;
    }
    const char* at = SkipBlanks(text);
    const nl_word_list& words = nl_word_lists[list - 1];
    for (unsigned long i = 0; i < words.count; ++i) {
        const size_t length = std::strlen(words.words[i].text);
        if (std::strncmp(at, words.words[i].text, length) != 0) continue;
        const char after = at[length];
        // The end is tested first because strchr also finds the terminating zero, and stepping
        // past that would leave the text.
        if (after == 0) {
            if (next != nullptr) *next = at + length;
            return words.words[i].canonical;
        }
        if (delimiters != nullptr && std::strchr(delimiters, after) != nullptr) {
            if (next != nullptr) *next = at + length + 1;
            return words.words[i].canonical;
        }
    }
    return nullptr;
}

// Gives 0 for a stored or blank phrase, 3, 4 or 5 when the colour, magnitude or adjustment is not
// recognised, and -1 for null arguments or a failure in add_nl_sentence.
int nl_parse_phrase(nl_mutation* m, const char* phrase) {
    if (m == nullptr) {
        ReportNull(kLineMutation, "m", "cp_error function: nl_parse_phrase\n");
        return -1;
    }
    if (phrase == nullptr) {
        ReportNull(kLinePhrase, "phrase", "cp_error function: nl_parse_phrase\n");
        return -1;
    }
    const char* at = SkipBlanks(phrase);
    if (*at == 0) return 0;
    token_nl_word(5, at, kDelimiters, &at);  // "make" is optional
    // Without an adjective, at stays put and the same word is tried as the colour.
    const char* adjective = token_nl_word(1, at, kDelimiters, &at);
    if (adjective == nullptr) adjective = kAllColours;
    const char* color = token_nl_word(2, at, kDelimiters, &at);
    if (color == nullptr) return 3;
    const char* magnitude = token_nl_word(3, at, kDelimiters, &at);
    if (magnitude == nullptr) return 4;
    const char* adjustment = token_nl_word(4, at, kDelimiters, &at);
    if (adjustment == nullptr) return 5;
    return add_nl_sentence(m, adjective, color, magnitude, adjustment);
}

// All four words are resolved before anything is allocated, so a failed call leaves the mutation
// unchanged.
int add_nl_sentence(nl_mutation* mutation, const char* adjective, const char* color, const char* magnitude,
                    const char* adjustment) {
    const char* const kFunction = "cp_error funtion: add_nl_sentence\n";
    if (mutation == nullptr) return ReportNull(kLineSentenceMutation, "mutation", kFunction), -1;
    if (adjective == nullptr) return ReportNull(kLineAdjective, "adjective", kFunction), -1;
    if (color == nullptr) return ReportNull(kLineColor, "color", kFunction), -1;
    if (magnitude == nullptr) return ReportNull(kLineMagnitude, "magnitude", kFunction), -1;
    if (adjustment == nullptr) return ReportNull(kLineAdjustment, "adjustment", kFunction), -1;

    const nl_region* region = nl_find_region(color);
    const nl_modifier* modifier = nl_find_modifier(adjective);
    const MagnitudeRow* amount = FindMagnitude(magnitude);
    const nl_adjustment* operation = nl_find_adjustment(adjustment);
    const struct {
        bool known;
        const char* slot;
        const char* word;
    } checks[] = {{region != nullptr, "color", color},
                  {modifier != nullptr, "adjective", adjective},
                  {amount != nullptr, "magnitude", magnitude},
                  {operation != nullptr, "adjustment", adjustment}};
    for (const auto& check : checks) {
        if (!check.known) {
            std::printf("cp_error add_nl_sentence - unknown %s \"%s\"\n", check.slot, check.word);
            std::fflush(stdout);
            return -1;
        }
    }

    nl_sentence* sentence = static_cast<nl_sentence*>(cp_malloc(sizeof(nl_sentence)));
    if (sentence == nullptr) return -1;
    *sentence = nl_sentence{};
    // Walking the address of each link treats an empty list like a filled one and keeps the
    // sentences in the order added.
    nl_sentence** end = &mutation->first;
    while (*end != nullptr) end = &(*end)->next;
    *end = sentence;
    sentence->amount = 0;
    // The four texts come from the matched rows, not from the arguments.
    sentence->adjective = modifier->adjective;
    sentence->color = region->color;
    sentence->magnitude = amount->magnitude;
    sentence->adjustment = operation->adjustment;
    sentence->next = nullptr;
    // The colour before the adjective (its ramps span the region's ranges),
    // the magnitude before the adjustment (which scales it).
    sentence->membership_op = region;
    sentence->lightness_low = region->lightness_low;
    sentence->lightness_high = region->lightness_high;
    sentence->chroma_low = region->chroma_low;
    sentence->chroma_high = region->chroma_high;
    sentence->modifier_op = modifier;
    nl_set_ramps(*sentence);
    sentence->amount = amount->amount;
    sentence->adjustment_op = operation;
    // "completely" (1.0) falls outside the open range and takes complete_scale; "a lot more"
    // (0.75) takes scale.
    const bool complete = !(sentence->amount > -0.99f && sentence->amount < 0.99f);
    sentence->amount *= complete ? operation->complete_scale : operation->scale;
    return 0;
}

nl_mutation* nl_new_mutation() {
    nl_mutation* mutation = static_cast<nl_mutation*>(cp_malloc(sizeof(nl_mutation)));
    if (mutation == nullptr) return nullptr;
    // The creator holds the first reference and gives it up with nl_release_mutation.
    mutation->references = 1;
    mutation->first = nullptr;
    return mutation;
}

void nl_free_sentences(nl_sentence* first) {
    while (first != nullptr) {
        // The link must be read before the node that holds it is freed.
        nl_sentence* next = first->next;
        cp_free(first);
        first = next;
    }
}

void nl_release_mutation(nl_mutation* mutation) {
    if (mutation == nullptr) return;
    // A count of 2 drops to 1 and the sentences stay; at 1 the list and the mutation are freed.
    if (mutation->references >= 2) {
        --mutation->references;
        return;
    }
    nl_free_sentences(mutation->first);
    cp_free(mutation);
}
