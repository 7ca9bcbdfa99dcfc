/*
 * Pins the exact order in which ContextFallbackWalker delivers fallback contexts for a setting
 * nested in zero to five collections. Context builds the nested path, Walk drains a walker over
 * it, and Render turns each candidate into a short text, so a whole sequence compares as a list of
 * strings and a mismatch prints readable paths. The large table fixes the order for capabilities
 * and for collection defaults. The tests after it cover a plain feature as the leaf, calls past
 * the end of the sequence, and settings whose path already holds a twin.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/datamodeldll/settings/ContextFallbackWalker.h"
#include "datamodel/ground/FeatureIds.h"

namespace context_fallback_walker_test {

using namespace DataModelIds;

namespace {

// Collections that have "-context" twins: page-overrides, insert-sheet,
// cover-front, media-col, zdrv-watermark-col (their twins print with "*").
const int kComponents[] = {199, 200, 197, 210, 704};
// The twin ids follow no common offset (199 pairs with 499, but 704 with 705), so both halves of
// each pair are spelled out.
const std::map<int, std::string> kNames = {{199, "PO"}, {200, "IS"}, {197, "CF"}, {210, "MC"}, {704, "WM"},
                                           {499, "PO*"}, {500, "IS*"}, {497, "CF*"}, {510, "MC*"}, {705, "WM*"},
                                           {43, "copies"}};

// The leaf of the capability cases. Render prints any capability as "cap", so the expected lists
// show its context alone.
const CapabilityId kCopiesRange(FeatureIds::kCopies, CAPTYPE_INT_RANGE);

// Nests the first entries of kComponents, outermost first: 2 gives PO/IS, and 0 gives the empty
// path, which is the job itself. The argument must stay within 0 to 5, the size of the array.
FeatureIdWithContext Context(int components) {
    FeatureIdWithContext path;
    for (int i = 0; i < components; ++i) path.PushFeature(FeatureId(static_cast<tagFeatureEnum>(kComponents[i])));
    return path;
}

// "PO/IS*/cap": one name per component, "cap" for a capability.
std::string Render(const SettingIdWithContext& path) {
    std::vector<std::string> names;
    std::unique_ptr<SettingIdWithContext> at = path.Clone();
    // Climbs from the leaf towards the job, which ends the loop without adding a name, so the job
    // renders as "". Names are met innermost first, hence the insertion at the front: IS* and then
    // PO end up as PO, IS*.
    while (at && !at->IsFeatJob()) {
        const SettingId& leaf = at->GetSetting();
        if (leaf.GetAttributeIdType() == AttributeId::AIDE_CAPABILITY) {
            names.insert(names.begin(), "cap");
        } else {
            auto found = kNames.find(leaf.GetFeatureEnum());
            // An id missing from kNames prints as its number, so an unexpected feature shows up in
            // the failure text instead of being lost.
            names.insert(names.begin(), found == kNames.end() ? std::to_string(leaf.GetFeatureEnum()) : found->second);
        }
        at = at->GetSettingParent();
    }
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : "/") + name;
    return text;
}

// Every candidate, "+" before the ones delivered as they are.
std::vector<std::string> Walk(const SettingIdWithContext& setting, bool flag) {
    ContextFallbackWalker walker(setting, flag);
    std::vector<std::string> out;
    // The bound of 200 makes a walker that never runs dry fail the comparison instead of hanging
    // the test; the longest expected list stays well below it.
    while (walker.HasMoreContexts() && out.size() < 200) {
        std::shared_ptr<SettingIdWithContext> next = walker.GetNextContext();
        // The flag describes the candidate fetched last, so it has to be read after GetNextContext
        // and before the next fetch.
        out.push_back((walker.WasLastContextDeliveredAsIs() ? "+" : "") + Render(*next));
    }
    return out;
}

// One row of the order table: how many collections surround the setting, which kind of look-up it
// is, and the complete sequence Walk must return, "+" marks included.
struct WalkCase {
    int components;
    bool capability;  // a capability look-up (flag true), else a collection default (flag false)
    std::vector<std::string> expected;
};

}  // namespace

TEST(ContextFallbackWalkerTest, CandidateOrderForZeroToFiveComponents) {
    const WalkCase cases[] = {
        {0, true, {}},
        {0, false, {}},
        {1, true, {
         "PO*/cap", "cap"}},
        {1, false, {
         "PO*"}},
        {2, true, {
         "PO/IS*/cap", "PO*/IS/cap", "+PO/cap", "PO*/cap", "+IS/cap", "IS*/cap", "cap"}},
        {2, false, {
         "PO/IS*", "PO*/IS", "+PO", "PO*", "+IS", "IS*"}},
        {3, true, {
         "PO/IS/CF*/cap", "PO/IS*/CF/cap", "PO*/IS/CF/cap", "+PO/IS/cap", "PO/IS*/cap", "PO*/IS/cap", "+PO/CF/cap",
         "PO/CF*/cap", "PO*/CF/cap", "+PO/cap", "PO*/cap", "+IS/CF/cap", "IS/CF*/cap", "IS*/CF/cap", "+IS/cap",
         "IS*/cap", "+CF/cap", "CF*/cap", "cap"}},
        {3, false, {
         "PO/IS/CF*", "PO/IS*/CF", "PO*/IS/CF", "+PO/IS", "PO/IS*", "PO*/IS", "+PO/CF", "PO/CF*", "PO*/CF", "+PO",
         "PO*", "+IS/CF", "IS/CF*", "IS*/CF", "+IS", "IS*", "+CF", "CF*"}},
        {4, true, {
         "PO/IS/CF/MC*/cap", "PO/IS/CF*/MC/cap", "PO/IS*/CF/MC/cap", "PO*/IS/CF/MC/cap", "+PO/IS/CF/cap",
         "PO/IS/CF*/cap", "PO/IS*/CF/cap", "PO*/IS/CF/cap", "+PO/IS/MC/cap", "PO/IS/MC*/cap", "PO/IS*/MC/cap",
         "PO*/IS/MC/cap", "+PO/CF/MC/cap", "PO/CF/MC*/cap", "PO/CF*/MC/cap", "PO*/CF/MC/cap", "+PO/IS/cap",
         "PO/IS*/cap", "PO*/IS/cap", "+PO/CF/cap", "PO/CF*/cap", "PO*/CF/cap", "+PO/MC/cap", "PO/MC*/cap",
         "PO*/MC/cap", "+PO/cap", "PO*/cap", "+IS/CF/MC/cap", "IS/CF/MC*/cap", "IS/CF*/MC/cap", "IS*/CF/MC/cap",
         "+IS/CF/cap", "IS/CF*/cap", "IS*/CF/cap", "+IS/MC/cap", "IS/MC*/cap", "IS*/MC/cap", "+IS/cap", "IS*/cap",
         "+CF/MC/cap", "CF/MC*/cap", "CF*/MC/cap", "+CF/cap", "CF*/cap", "+MC/cap", "MC*/cap", "cap"}},
        {4, false, {
         "PO/IS/CF/MC*", "PO/IS/CF*/MC", "PO/IS*/CF/MC", "PO*/IS/CF/MC", "+PO/IS/CF", "PO/IS/CF*", "PO/IS*/CF",
         "PO*/IS/CF", "+PO/IS/MC", "PO/IS/MC*", "PO/IS*/MC", "PO*/IS/MC", "+PO/CF/MC", "PO/CF/MC*", "PO/CF*/MC",
         "PO*/CF/MC", "+PO/IS", "PO/IS*", "PO*/IS", "+PO/CF", "PO/CF*", "PO*/CF", "+PO/MC", "PO/MC*", "PO*/MC",
         "+PO", "PO*", "+IS/CF/MC", "IS/CF/MC*", "IS/CF*/MC", "IS*/CF/MC", "+IS/CF", "IS/CF*", "IS*/CF", "+IS/MC",
         "IS/MC*", "IS*/MC", "+IS", "IS*", "+CF/MC", "CF/MC*", "CF*/MC", "+CF", "CF*", "+MC", "MC*"}},
        {5, true, {
         "PO/IS/CF/MC/WM*/cap", "PO/IS/CF/MC*/WM/cap", "PO/IS/CF*/MC/WM/cap", "PO/IS*/CF/MC/WM/cap",
         "PO*/IS/CF/MC/WM/cap", "+PO/IS/CF/MC/cap", "PO/IS/CF/MC*/cap", "PO/IS/CF*/MC/cap", "PO/IS*/CF/MC/cap",
         "PO*/IS/CF/MC/cap", "+PO/IS/CF/WM/cap", "PO/IS/CF/WM*/cap", "PO/IS/CF*/WM/cap", "PO/IS*/CF/WM/cap",
         "PO*/IS/CF/WM/cap", "+PO/IS/MC/WM/cap", "PO/IS/MC/WM*/cap", "PO/IS/MC*/WM/cap", "PO/IS*/MC/WM/cap",
         "PO*/IS/MC/WM/cap", "+PO/CF/MC/WM/cap", "PO/CF/MC/WM*/cap", "PO/CF/MC*/WM/cap", "PO/CF*/MC/WM/cap",
         "PO*/CF/MC/WM/cap", "+PO/IS/cap", "PO/IS*/cap", "PO*/IS/cap", "+PO/CF/cap", "PO/CF*/cap", "PO*/CF/cap",
         "+PO/MC/cap", "PO/MC*/cap", "PO*/MC/cap", "+PO/WM/cap", "PO/WM*/cap", "PO*/WM/cap", "+PO/cap", "PO*/cap",
         "+IS/CF/MC/WM/cap", "IS/CF/MC/WM*/cap", "IS/CF/MC*/WM/cap", "IS/CF*/MC/WM/cap", "IS*/CF/MC/WM/cap",
         "+IS/CF/MC/cap", "IS/CF/MC*/cap", "IS/CF*/MC/cap", "IS*/CF/MC/cap", "+IS/CF/WM/cap", "IS/CF/WM*/cap",
         "IS/CF*/WM/cap", "IS*/CF/WM/cap", "+IS/MC/WM/cap", "IS/MC/WM*/cap", "IS/MC*/WM/cap", "IS*/MC/WM/cap",
         "+IS/CF/cap", "IS/CF*/cap", "IS*/CF/cap", "+IS/MC/cap", "IS/MC*/cap", "IS*/MC/cap", "+IS/WM/cap",
         "IS/WM*/cap", "IS*/WM/cap", "+IS/cap", "IS*/cap", "+CF/MC/WM/cap", "CF/MC/WM*/cap", "CF/MC*/WM/cap",
         "CF*/MC/WM/cap", "+CF/MC/cap", "CF/MC*/cap", "CF*/MC/cap", "+CF/WM/cap", "CF/WM*/cap", "CF*/WM/cap",
         "+CF/cap", "CF*/cap", "+MC/WM/cap", "MC/WM*/cap", "MC*/WM/cap", "+MC/cap", "MC*/cap", "+WM/cap", "WM*/cap",
         "cap"}},
        {5, false, {
         "PO/IS/CF/MC/WM*", "PO/IS/CF/MC*/WM", "PO/IS/CF*/MC/WM", "PO/IS*/CF/MC/WM", "PO*/IS/CF/MC/WM",
         "+PO/IS/CF/MC", "PO/IS/CF/MC*", "PO/IS/CF*/MC", "PO/IS*/CF/MC", "PO*/IS/CF/MC", "+PO/IS/CF/WM",
         "PO/IS/CF/WM*", "PO/IS/CF*/WM", "PO/IS*/CF/WM", "PO*/IS/CF/WM", "+PO/IS/MC/WM", "PO/IS/MC/WM*",
         "PO/IS/MC*/WM", "PO/IS*/MC/WM", "PO*/IS/MC/WM", "+PO/CF/MC/WM", "PO/CF/MC/WM*", "PO/CF/MC*/WM",
         "PO/CF*/MC/WM", "PO*/CF/MC/WM", "+PO/IS", "PO/IS*", "PO*/IS", "+PO/CF", "PO/CF*", "PO*/CF", "+PO/MC",
         "PO/MC*", "PO*/MC", "+PO/WM", "PO/WM*", "PO*/WM", "+PO", "PO*", "+IS/CF/MC/WM", "IS/CF/MC/WM*",
         "IS/CF/MC*/WM", "IS/CF*/MC/WM", "IS*/CF/MC/WM", "+IS/CF/MC", "IS/CF/MC*", "IS/CF*/MC", "IS*/CF/MC",
         "+IS/CF/WM", "IS/CF/WM*", "IS/CF*/WM", "IS*/CF/WM", "+IS/MC/WM", "IS/MC/WM*", "IS/MC*/WM", "IS*/MC/WM",
         "+IS/CF", "IS/CF*", "IS*/CF", "+IS/MC", "IS/MC*", "IS*/MC", "+IS/WM", "IS/WM*", "IS*/WM", "+IS", "IS*",
         "+CF/MC/WM", "CF/MC/WM*", "CF/MC*/WM", "CF*/MC/WM", "+CF/MC", "CF/MC*", "CF*/MC", "+CF/WM", "CF/WM*",
         "CF*/WM", "+CF", "CF*", "+MC/WM", "MC/WM*", "MC*/WM", "+MC", "MC*", "+WM", "WM*"}}};
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.components) + (c.capability ? " components, capability" : " components"));
        if (c.capability) {
            // Here the components are pure context around a capability leaf; in the other branch
            // the innermost component is itself the setting looked up.
            const CapabilityIdWithContext capability(Context(c.components), kCopiesRange);
            EXPECT_EQ(Walk(capability, true), c.expected);
        } else {
            EXPECT_EQ(Walk(Context(c.components), false), c.expected);
        }
    }
}

// The leaf "copies" is never replaced by a twin, so the contexts match those of a capability in
// two collections, and the bare feature comes last.
TEST(ContextFallbackWalkerTest, FeatureLookUpsEndWithTheFeatureWithoutContext) {
    FeatureIdWithContext copies = Context(2);
    copies.PushFeature(FeatureId(FeatureIds::kCopies));
    const std::vector<std::string> expected = {"PO/IS*/copies", "PO*/IS/copies", "+PO/copies", "PO*/copies",
                                               "+IS/copies",    "IS*/copies",    "copies"};
    // The flag makes no difference for a plain feature: both values must give this same list,
    // unlike the collection defaults of the table, which stop before the job level.
    EXPECT_EQ(Walk(copies, true), expected);
    // A default of a plain feature falls back to the job level too.
    EXPECT_EQ(Walk(copies, false), expected);
}

TEST(ContextFallbackWalkerTest, ComputesNothingBeforeAskedAndRepeatsTheSettingOnceExhausted) {
    // The job has no context to fall back from, so the walker is exhausted from the start.
    // GetNextContext must still return an object, which renders as "".
    ContextFallbackWalker job(FeatureIdWithContext(), true);
    EXPECT_FALSE(job.HasMoreContexts());
    EXPECT_EQ(Render(*job.GetNextContext()), "");

    ContextFallbackWalker collection(Context(1), false);
    // Fetching without asking HasMoreContexts first has to work as well.
    EXPECT_EQ(Render(*collection.GetNextContext()), "PO*");
    EXPECT_FALSE(collection.HasMoreContexts());
    // Past the end the walker hands back the setting it was built with, PO, and not the last
    // candidate PO*.
    EXPECT_EQ(Render(*collection.GetNextContext()), "PO");
    // The call past the end counts too: one real candidate, PO*, plus the repeated setting make 2.
    EXPECT_EQ(collection.GetNumberOfCandidatesDelivered(), 2u);
}

TEST(ContextFallbackWalkerTest, ContextFeaturesInTheSettingAreMappedBackWhenAnotherIsSubstituted) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(FeatureIds::kPageOverridesContext));  // page-overrides-context
    path.PushFeature(FeatureId(FeatureIds::kInsertSheet));
    const CapabilityIdWithContext capability(path, kCopiesRange);
    const std::vector<std::string> walked = Walk(capability, true);
    // Stops the test here if the list is too short, since the next lines index it.
    ASSERT_GE(walked.size(), 2u);
    EXPECT_EQ(walked[0], "PO/IS*/cap");  // the twin of page-overrides maps back while insert-sheet is substituted
    EXPECT_EQ(walked[1], "PO/IS/cap");   // and back again when it is the substituted one itself
    EXPECT_EQ(walked.back(), "cap");
}

}  // namespace context_fallback_walker_test
