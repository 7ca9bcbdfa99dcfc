// What the colour words do: region weights narrowed by the modifiers, the
// amount scaling of the adjustments, the operators on sample colours, each
// sentence acting twice, the overflow guard's rhythm and the gamut clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "uicomponent/colorlibrary/cp_natlang.h"
#include "uicomponent/colorlibrary/cp_regions.h"

namespace color_regions_test {

namespace {

struct Colour {
    float r, g, b;
};

// A mutation of the given phrases, released with the object.
struct Mutation {
    explicit Mutation(const std::vector<const char*>& phrases) : m(nl_new_mutation()) {
        for (const char* phrase : phrases) EXPECT_EQ(nl_parse_phrase(m, phrase), 0) << phrase;
    }
    ~Mutation() { nl_release_mutation(m); }
    Colour Apply(Colour c, float softness = 0.3f) const {
        nl_apply_mutation(c.r, c.g, c.b, m, softness);
        return c;
    }
    nl_mutation* m;
};

float Weight(const char* adjective, const char* color, Colour c) {
    nl_mutation* m = nl_new_mutation();
    EXPECT_EQ(add_nl_sentence(m, adjective, color, "more", "warm"), 0);
    const float weight = nl_sentence_weight(*m->first, c.r, c.g, c.b);
    nl_release_mutation(m);
    return weight;
}

float Mean(Colour c) { return (c.r + c.g + c.b) / 3; }

}  // namespace

TEST(ColorRegionsTest, RegionsWeighColoursAndModifiersNarrowThem) {
    // The red range's lightness: 0.0429043 to 0.9141914, its 50 % point
    // 0.47855, its 55 % point 0.52211.
    struct Case {
        const char* adjective;
        const char* color;
        Colour colour;
        float weight;
    } cases[] = {
        {"all", "red colors", {1, 0, 0}, 1},
        {"all", "green colors", {1, 0, 0}, 0},
        {"all", "gray colors", {0.5f, 0.5f, 0.5f}, 1},
        {"all", "red colors", {0.5f, 0.5f, 0.5f}, 0},
        {"all", "blue colors", {0, 0, 1}, 1},
        {"all", "yellow colors", {1, 1, 0}, 1},
        {"all", "white colors", {1, 1, 1}, 1},
        {"all", "black colors", {0, 0, 0}, 1},
        {"all", "colors", {0.2f, 0.7f, 0.1f}, 1},
        {"non", "red colors", {1, 0, 0}, 0},
        {"non", "red colors", {0, 1, 0}, 1},
        {"light", "red colors", {0.95f, 0.2f, 0.2f}, 0},   // mean 0.45
        {"light", "red colors", {1, 0.3f, 0.3f}, 1},       // mean 0.533
        {"light", "red colors", {1, 0.2505f, 0.2505f}, 0.5f},  // mean 0.50033, half-way up the ramp
        {"dark", "red colors", {0.8f, 0.1f, 0.1f}, 1},
        {"dark", "red colors", {1, 0.3f, 0.3f}, 0},
        {"vivid", "colors", {1, 0, 0}, 1},                 // chroma 1
        {"vivid", "colors", {0.6f, 0.4f, 0.4f}, 0},        // chroma 0.2
        {"pale", "colors", {0.9f, 0.8f, 0.8f}, 1},         // light, chroma 0.1
        {"pale", "colors", {1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.adjective) + " " + c.color);
        EXPECT_NEAR(Weight(c.adjective, c.color, c.colour), c.weight, 0.01f);
    }
    // Through a phrase.
    Mutation except({"all colors except reds more warm"});
    EXPECT_EQ(nl_sentence_weight(*except.m->first, 1, 0, 0), 0);
    EXPECT_EQ(nl_sentence_weight(*except.m->first, 0, 1, 0), 1);
}

TEST(ColorRegionsTest, AdjustmentsScaleTheirAmount) {
    struct Case {
        const char* phrase;
        float amount;
    } cases[] = {
        {"reds completely red", 0.67f},        {"reds a lot more red", 0.225f},
        {"reds completely vivid", 1.0f},       {"reds more colorful", 0.081f},
        {"grays completely white", 0.9f},      {"colors a lot less dull", -0.375f},
        {"colors slightly more light", 0.09f}, {"colors completely sunny", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase);
        Mutation m({c.phrase});
        EXPECT_FLOAT_EQ(m.m->first->amount, c.amount);
    }
}

TEST(ColorRegionsTest, OperatorsMoveColoursTheirWay) {
    const Colour grey{0.5f, 0.5f, 0.5f}, red{0.8f, 0.3f, 0.3f}, sky{0.2f, 0.4f, 0.7f};
    // Every sentence with a positive weight acts twice: warm with 0.3 adds
    // 2 x 0.1 x 0.7 x 0.3 to red.
    Colour c = Mutation({"colors more warm"}).Apply(grey);
    EXPECT_NEAR(c.r, 0.5f + 2 * 0.021f, 1e-6);
    EXPECT_NEAR(c.g, 0.5f - 2 * 0.0063f, 1e-6);
    EXPECT_NEAR(c.b, 0.5f - 2 * 0.0147f, 1e-6);
    // A weight of 0 leaves the colour alone.
    c = Mutation({"greens completely red"}).Apply(grey);
    EXPECT_EQ(c.r, 0.5f);
    EXPECT_EQ(c.b, 0.5f);
    // The hue shifts draw towards their target.
    c = Mutation({"colors completely red"}).Apply(grey);
    EXPECT_GT(c.r, 0.8f);
    EXPECT_LT(c.g, 0.3f);
    // Vivid reds get more chroma around a kept mean; dull ones less.
    c = Mutation({"reds a lot more vivid"}).Apply(red);
    EXPECT_GT(c.r - c.g, 0.5f);
    c = Mutation({"reds a lot more dull"}).Apply(red);
    EXPECT_LT(c.r - c.g, 0.5f);
    // Sunny pushes the sky towards blue and warms the rest.
    c = Mutation({"colors a little more sunny"}).Apply(sky);
    EXPECT_GT(c.b - c.r, sky.b - sky.r);
    c = Mutation({"colors completely sunny"}).Apply(grey);
    EXPECT_GT(c.r, c.b);
    // Lighter and darker.
    EXPECT_GT(Mean(Mutation({"colors more lighter"}).Apply(grey)), 0.55f);
    EXPECT_LT(Mean(Mutation({"colors more darker"}).Apply(grey)), 0.45f);
}

TEST(ColorRegionsTest, LivelyEndsInAClipThatKeepsTheMean) {
    const nl_adjustment* lively = nl_find_adjustment("lively");
    ASSERT_NE(lively, nullptr);
    Colour c{1, 0.2f, 0.6f};
    lively->apply(c.r, c.g, c.b, 1);
    // The tone curve moved the mean 0.6 to 0.8 x 0.6 + 0.2 S(0.6); the
    // saturation pushed red over 1, and the clip of softness 0 kept the mean.
    EXPECT_NEAR(Mean(c), 0.8f * 0.6f + 0.2f * (3 * 0.36f - 2 * 0.216f), 1e-5);
    EXPECT_FLOAT_EQ(std::max({c.r, c.g, c.b}), 1.0f);
    EXPECT_GE(std::min({c.r, c.g, c.b}), 0.0f);
}

TEST(ColorRegionsTest, TheClipLandsOnTheViolatedBound) {
    struct Case {
        Colour in;
        float softness;
        Colour out;
    } cases[] = {
        {{1.2f, 0.5f, 0.5f}, 0.3f, {1.0f, 0.51f, 0.51f}},
        {{0.5f, 0.6f, 0.7f}, 0.3f, {0.5f, 0.6f, 0.7f}},                 // inside: unchanged
        {{-0.2f, 0.5f, 0.5f}, 0, {0.0f, 0.4f, 0.4f}},                   // mean 0.2667 kept
        {{2.0f, -1.0f, 0.5f}, 0.3f, {1.0f, 0.0f, 0.5f}},                // a spread of 3: both bounds
        {{3.0f, 3.0f, 3.0f}, 0.3f, {1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.in.r) + " " + std::to_string(c.in.g) + " " + std::to_string(c.in.b));
        Colour out = c.in;
        cp_clip_to_gamut(out.r, out.g, out.b, c.softness);
        EXPECT_NEAR(out.r, c.out.r, 1e-5);
        EXPECT_NEAR(out.g, c.out.g, 1e-5);
        EXPECT_NEAR(out.b, c.out.b, 1e-5);
    }
    Colour exact{1.2f, 0.5f, 0.5f};
    cp_clip_to_gamut(exact.r, exact.g, exact.b, 0.3f);
    EXPECT_EQ(exact.r, 1.0f);
}

TEST(ColorRegionsTest, TheOverflowGuardRunsAtEveryFourthSentence) {
    Colour big{200000, 0, 0};
    cp_guard_overflow(big.r, big.g, big.b);
    EXPECT_NEAR(big.r, 66666.67f + 666.67f, 0.1f);
    Colour edge{100000, -100000, 0};
    cp_guard_overflow(edge.r, edge.g, edge.b);
    EXPECT_EQ(edge.r, 100000);

    // A mean inside [0, 1] and huge offsets: the guard's pull on the mean
    // shows after the final clip. The sentences are "colors barely more
    // warm", weight 1, replayed here with the guard where it must run.
    const nl_adjustment* warm = nl_find_adjustment("warm");
    const Colour start{200000.5f, -199999.5f, 0.5f};
    const auto replay = [&](int sentences, bool guarded) {
        Colour c = start;
        for (int i = 0; i < sentences; ++i) {
            for (int pass = 0; pass < 2; ++pass) {
                warm->apply(c.r, c.g, c.b, 0.04f);
                if (guarded && i % 4 == 3) cp_guard_overflow(c.r, c.g, c.b);
            }
        }
        cp_clip_to_gamut(c.r, c.g, c.b, 0);
        return c;
    };
    for (int sentences : {1, 3, 4, 5, 7, 8, 9}) {
        SCOPED_TRACE(sentences);
        Mutation m(std::vector<const char*>(static_cast<size_t>(sentences), "colors barely more warm"));
        Colour c = start;
        EXPECT_EQ(nl_apply_mutation(c.r, c.g, c.b, m.m, 0), sentences);
        const Colour expected = replay(sentences, true);
        EXPECT_EQ(c.r, expected.r);
        EXPECT_EQ(c.g, expected.g);
        EXPECT_EQ(c.b, expected.b);
        if (sentences >= 4) {
            EXPECT_GT(std::abs(replay(sentences, false).b - c.b), 1e-4f) << "the guard made a difference";
        }
    }
}

}  // namespace color_regions_test
