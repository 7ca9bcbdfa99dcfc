// The colour phrase parser: phrases to sentences as a table of cases, the
// word matcher, the vocabulary against the word meanings, the reports of
// null arguments on standard output, and the mutation's references.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include "uicomponent/colorlibrary/cp_mem.h"
#include "uicomponent/colorlibrary/cp_natlang.h"
#include "uicomponent/colorlibrary/cp_regions.h"

namespace color_phrase_parser_test {

namespace {

int SentenceCount(const nl_mutation* m) {
    int count = 0;
    for (const nl_sentence* s = m->first; s != nullptr; s = s->next) ++count;
    return count;
}

// The report lines of a call, from standard output.
template <typename Call>
std::string Printed(Call call) {
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

std::string NullReport(const char* file, int line, const char* value, const char* second) {
    return std::string("uicomponent/colorlibrary/") + file + " line " + std::to_string(line) + "  " + value +
           "==NULL\n\n" + second;
}

}  // namespace

TEST(ColorPhraseParserTest, PhrasesGiveTheirSentences) {
    struct Case {
        const char* phrase;
        int result;
        // The sentence when one is added (null adjective: none is).
        const char* adjective;
        const char* color;
        const char* magnitude;
        const char* adjustment;
        float amount;  // after the adjustment's scaling
    } cases[] = {
        {"Make light reds a little more colorful", 0, "light", "red colors", "a little more", "colorful", 0.15f * 0.27f},
        {"reds more warm", 0, "all", "red colors", "more", "warm", 0.3f},
        {"light:red colors:a lot more:vivid", 0, "light", "red colors", "a lot more", "vibrant", 0.75f * 0.4f},
        {":red colors:more:bright", 0, "all", "red colors", "more", "bright", 0.3f * 0.5f},
        {"all colors except skin tones slightly less vibrant", 0, "non", "skintone colors", "slightly less", "vibrant",
         -0.09f * 0.4f},
        {"Make light reds more warm and bright", 0, "light", "red colors", "more", "warm", 0.3f},
        {"make very-dark sky blues moderately less sunny.", 0, "very-dark", "sky-blue colors", "less", "sunny",
         -0.3f * 0.7f},
        {"\x81\xE9 \tgrays completely white", 0, "all", "gray colors", "completely", "white", 0.9f},
        {"all except pinks\ta lot less\rred\n", 0, "non", "pink colors", "a lot less", "red", -0.75f * 0.3f},
        {"Make reds", 4, nullptr, nullptr, nullptr, nullptr, 0},
        {"Make light", 3, nullptr, nullptr, nullptr, nullptr, 0},
        {"Make reds more", 5, nullptr, nullptr, nullptr, nullptr, 0},
        {"", 0, nullptr, nullptr, nullptr, nullptr, 0},
        {" \t\r\n ", 0, nullptr, nullptr, nullptr, nullptr, 0},
        {"Make REDS more warm", 3, nullptr, nullptr, nullptr, nullptr, 0},
        {"Make reds, more warm", 3, nullptr, nullptr, nullptr, nullptr, 0},
        {"light::reds more warm", 3, nullptr, nullptr, nullptr, nullptr, 0},
        {"Make red more warm", 3, nullptr, nullptr, nullptr, nullptr, 0},   // no partial words
        {"Make reds more warmer", 5, nullptr, nullptr, nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase);
        nl_mutation* m = nl_new_mutation();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(nl_parse_phrase(m, c.phrase), c.result);
        if (c.adjective == nullptr) {
            EXPECT_EQ(m->first, nullptr);
        } else if (m->first != nullptr) {
            const nl_sentence& s = *m->first;
            EXPECT_STREQ(s.adjective, c.adjective);
            EXPECT_STREQ(s.color, c.color);
            EXPECT_STREQ(s.magnitude, c.magnitude);
            EXPECT_STREQ(s.adjustment, c.adjustment);
            EXPECT_FLOAT_EQ(s.amount, c.amount);
            EXPECT_EQ(s.next, nullptr);
            EXPECT_EQ(s.membership_op, nl_find_region(c.color));
            EXPECT_EQ(s.modifier_op, nl_find_modifier(c.adjective));
            EXPECT_EQ(s.adjustment_op, nl_find_adjustment(c.adjustment));
        } else {
            ADD_FAILURE() << "no sentence";
        }
        nl_release_mutation(m);
    }
}

TEST(ColorPhraseParserTest, SentencesAreAppendedInPhraseOrder) {
    nl_mutation* m = nl_new_mutation();
    EXPECT_EQ(nl_parse_phrase(m, "reds more warm"), 0);
    EXPECT_EQ(nl_parse_phrase(m, "Make blues"), 4);  // adds nothing
    EXPECT_EQ(nl_parse_phrase(m, "greens less cool"), 0);
    ASSERT_EQ(SentenceCount(m), 2);
    EXPECT_STREQ(m->first->color, "red colors");
    EXPECT_STREQ(m->first->next->color, "green colors");
    nl_release_mutation(m);
}

TEST(ColorPhraseParserTest, TheMatcherTakesWholeEntriesAndOneDelimiter) {
    struct Case {
        int list;
        const char* text;
        const char* delimiters;
        const char* canonical;  // null: no match
        int consumed;           // bytes up to next; -1 leaves next alone
    } cases[] = {
        {2, "  reds:more", " :", "red colors", 7},
        {2, "reds::more", ":", "red colors", 5},          // the second ":" stays
        {2, "reds", nullptr, "red colors", 4},            // the end of the text qualifies
        {2, "reds more", nullptr, nullptr, -1},           // no delimiter set: only the end
        {2, "skin-tone colors more", " ", "skintone colors", 17},
        {4, "reds more", " ", nullptr, -1},               // "red" is no part of "reds"
        {4, "vivid", " ", "vibrant", 5},
        {1, "vivid reds", " ", "vivid", 6},               // the same word, another list
        {1, ":reds", ":", "all", 1},                      // the empty entry at a delimiter
        {1, "", ":", "all", 0},                           // and at the end
        {1, "reds", ":", nullptr, -1},
        {1, "all colors except reds", " ", "non", 18},
        {1, "all reds", " ", "all", 4},
        {3, "moderately more warm", " ", "more", 16},
        {5, "Make reds", " ", "Make", 5},
        {5, "MAKE reds", " ", nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.list) + " " + c.text);
        const char* next = nullptr;
        const char* word = token_nl_word(c.list, c.text, c.delimiters, &next);
        if (c.canonical == nullptr) {
            EXPECT_EQ(word, nullptr);
        } else {
            EXPECT_STREQ(word, c.canonical);
        }
        if (c.consumed < 0) EXPECT_EQ(next, nullptr);
        else EXPECT_EQ(next, c.text + c.consumed);
        EXPECT_EQ(token_nl_word(c.list, c.text, c.delimiters, nullptr) == nullptr, c.canonical == nullptr);
    }
}

// Every accepted form finds its canonical word, and every canonical word
// has its meaning: a sentence is built from it.
TEST(ColorPhraseParserTest, EveryWordOfTheListsHasItsMeaning) {
    const char* defaults[4] = {"all", "colors", "more", "warm"};
    for (int list = 1; list <= 4; ++list) {
        const nl_word_list& words = nl_word_lists[list - 1];
        for (unsigned long i = 0; i < words.count; ++i) {
            const nl_word& word = words.words[i];
            SCOPED_TRACE(std::to_string(list) + " " + word.text);
            const char* next = nullptr;
            EXPECT_STREQ(token_nl_word(list, word.text, " ", &next), word.canonical);
            const char* slots[4] = {defaults[0], defaults[1], defaults[2], defaults[3]};
            slots[list - 1] = word.canonical;
            nl_mutation* m = nl_new_mutation();
            EXPECT_EQ(add_nl_sentence(m, slots[0], slots[1], slots[2], slots[3]), 0);
            EXPECT_EQ(SentenceCount(m), 1);
            nl_release_mutation(m);
        }
    }
    EXPECT_EQ(nl_word_lists[0].count + nl_word_lists[1].count + nl_word_lists[2].count + nl_word_lists[3].count +
                  nl_word_lists[4].count,
              115u);
}

TEST(ColorPhraseParserTest, NullArgumentsAndIllegalListsAreReported) {
    nl_mutation* m = nl_new_mutation();
    const char* const kSentence = "cp_error funtion: add_nl_sentence\n";
    struct Case {
        const char* name;
        std::function<int()> call;
        std::string report;  // the end of the printed text
    } cases[] = {
        {"no mutation", [] { return nl_parse_phrase(nullptr, "reds more warm"); },
         NullReport("cp_natlang.cpp", 312, "m", "cp_error function: nl_parse_phrase\n")},
        {"no phrase", [&] { return nl_parse_phrase(m, nullptr); },
         NullReport("cp_natlang.cpp", 315, "phrase", "cp_error function: nl_parse_phrase\n")},
        {"no text", [] { return token_nl_word(2, nullptr, " ", nullptr) == nullptr ? -1 : 0; },
         NullReport("cp_natlang.cpp", 247, "str", "cp_error function: token_nl_word\n")},
        {"sentence without mutation", [] { return add_nl_sentence(nullptr, "all", "colors", "more", "warm"); },
         NullReport("cp_natlang.cpp", 1179, "mutation", kSentence)},
        {"no adjective", [&] { return add_nl_sentence(m, nullptr, "colors", "more", "warm"); },
         NullReport("cp_natlang.cpp", 1180, "adjective", kSentence)},
        {"no color", [&] { return add_nl_sentence(m, "all", nullptr, "more", "warm"); },
         NullReport("cp_natlang.cpp", 1181, "color", kSentence)},
        {"no magnitude", [&] { return add_nl_sentence(m, "all", "colors", nullptr, "warm"); },
         NullReport("cp_natlang.cpp", 1182, "magnitude", kSentence)},
        {"no adjustment", [&] { return add_nl_sentence(m, "all", "colors", "more", nullptr); },
         NullReport("cp_natlang.cpp", 1183, "adjustment", kSentence)},
        {"list 0", [] { return token_nl_word(0, "reds", " ", nullptr) == nullptr ? -1 : 0; },
         "cp_error token_nl_word - illegal list = 0\n"},
        {"list 6", [] { return token_nl_word(6, "reds", " ", nullptr) == nullptr ? -1 : 0; },
         "cp_error token_nl_word - illegal list = 6\n"},
        // Words the tables do not hold build no sentence.
        {"unknown word", [&] { return add_nl_sentence(m, "all", "reddish", "more", "warm"); },
         "cp_error add_nl_sentence - unknown color \"reddish\"\n"},
        {"no memory", [] { return cp_malloc(-1) == nullptr ? -1 : 0; },
         NullReport("cp_mem.cpp", 78, "v", "cp_error cp_malloc failure (-1 byte request)\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int result = 0;
        const std::string printed = Printed([&] { result = c.call(); });
        EXPECT_EQ(result, -1);
        ASSERT_GE(printed.size(), c.report.size()) << printed;
        EXPECT_EQ(printed.substr(printed.size() - c.report.size()), c.report) << printed;
        EXPECT_EQ(printed.rfind("cp_error ", 0), 0u) << printed;
        if (c.report.find("==NULL") != std::string::npos) {
            EXPECT_EQ(printed.rfind("cp_error ERROR ", 0), 0u) << printed;
        }
    }
    EXPECT_EQ(m->first, nullptr);
    nl_release_mutation(m);
}

TEST(ColorPhraseParserTest, AReleaseDropsOneReferenceUntilTheLast) {
    nl_mutation* m = nl_new_mutation();
    EXPECT_EQ(m->references, 1);
    ASSERT_EQ(nl_parse_phrase(m, "reds more warm"), 0);
    m->references = 2;
    nl_release_mutation(m);
    EXPECT_EQ(m->references, 1);
    EXPECT_STREQ(m->first->color, "red colors");  // still whole
    nl_release_mutation(m);                       // frees it (the leak check would tell otherwise)
    nl_release_mutation(nullptr);
    cp_free(nullptr);
}

}  // namespace color_phrase_parser_test
