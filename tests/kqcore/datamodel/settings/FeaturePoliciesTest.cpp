/*
 * Checks the yes/no answers of FeaturePolicies and DriverVersionAttributes for chosen features.
 * The largest test is driven by a table: each case joins one dictionary row, the mode of the
 * policy object and one question, and the test puts the rows into a single dictionary before
 * asking about a path made from the row's number. The other tests build a smaller dictionary, or
 * none, and look at answers that depend on the path around a feature or on its number. Where a
 * dictionary is used, its scope object is declared before the policies and lives to the end of the
 * test, so its rows are there for the questions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/datamodeldll/settings/DriverVersionAttributes.h"
#include "datamodel/datamodeldll/settings/FeaturePolicies.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/PropertyFeatureDictionary.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "datamodel/ground/FeatureIds.h"

namespace feature_policies_test {

using namespace DataModelIds;
using kqcoretest::Feat;
using kqcoretest::Path;
using kqcoretest::PropertyRow;
using Prop = FeatureDictionaryRow::PropertyEnum;

namespace {

// The capability-dependent answers belong to the capabilities manager.
class TestPolicies : public kqcoretest::NoCapabilityPolicies {
public:
    using NoCapabilityPolicies::NoCapabilityPolicies;
    using FeaturePolicies::IsDeviceOnlyFeatureInDocumentMode;
    using FeaturePolicies::IsNonDocumentFeatureInDocumentMode;
};

// Gives a path of one feature with nothing around it. Tests that need an enclosing feature build
// the path with Path instead, outermost feature first.
FeatureIdWithContext Top(int feature) { return Path({Feat(feature)}); }

// One line of the table run by ModeAndPropertyCases. The number in row does double duty: it keys
// the row in the shared dictionary and names the feature that is asked about, so a new case needs
// a number that no other case uses.
struct Case {
    const char* what;
    PropertyRow row;
    // The mode the policy object is built with. It is separate from the mode that some questions
    // take as their second argument: "mode-3 saved asked 2" has a document manager but asks with
    // DM_MODE_DEVICE.
    DataModelModeEnum managerMode;
    // May fold several policies into one bool. With && a case expects true, so each part must
    // hold. With || it expects false, so each part must fail: the state-only case gets false from
    // IsTransactable(f) || !IsStateOnlyFeature(f) just when the feature is not transactable and is
    // state-only.
    std::function<bool(const TestPolicies&, const FeatureIdWithContext&)> ask;
    bool expected;
};

using P = const TestPolicies&;
using FI = const FeatureIdWithContext&;

// Starts from a plain row and sets only the listed properties, so the others stay as the
// PropertyRow constructor leaves them. The cases named mode-1 pass an empty list and therefore
// rest on that starting mode; changing it would change what they test.
PropertyRow Row(int number, std::initializer_list<std::pair<Prop, int>> set) {
    PropertyRow row(number);
    for (const auto& s : set) row.Set(s.first, s.second);
    return row;
}

const Prop MODE = FeatureDictionaryRow::PROP_MODE;
const Prop MUT = FeatureDictionaryRow::PROP_MUTABILITY;
const Prop DRVDEF = FeatureDictionaryRow::PROP_DRIVER_DEFAULTS;
const Prop SAVED = FeatureDictionaryRow::PROP_SAVED_SETTINGS;
const Prop SAVEDEF = FeatureDictionaryRow::PROP_SAVE_DEFAULTS;
const Prop LOAD = FeatureDictionaryRow::PROP_LOAD_SETTINGS;
const Prop VALID = FeatureDictionaryRow::PROP_VALIDATE_CAPABILITIES;
const Prop ZPIF = FeatureDictionaryRow::PROP_ZPIF_CAPABLE;
const Prop STATUS = FeatureDictionaryRow::PROP_STATUS;
const Prop KIND = FeatureDictionaryRow::PROP_KIND_OF_FEATURE;
const Prop CODE = FeatureDictionaryRow::PROP_CODE_DRIVEN;

// In the case names mode 1 is the document mode, 2 the device mode and 3 both, and "asked 2" tells
// which mode is passed with the question. In the validation cases 191, 193, 194 and 195 go with
// the VCE_ value set in the same row, while 192 goes with a row that sets none.
std::vector<Case> Cases() {
    // Driver defaults and saved settings treat a two-mode feature differently. Driver defaults say
    // yes to a mode-3 feature when asked with 3, but no when asked with 1 or 2. Saved settings say
    // yes as soon as one mode is shared: feature mode 3 asked with 2 shares 2 and is saved,
    // feature mode 1 asked with 3 shares 1 and is saved, feature mode 1 asked with 2 shares
    // nothing and is not.
    const auto both = DM_MODE_DOC_AND_DEVICE, doc = DM_MODE_DOCUMENT, dev = DM_MODE_DEVICE;
    // A feature that may be immutable is so only if it is device-only and the manager is in
    // document mode: 503 has both and is immutable, 502 fails on the feature's mode and 504 on the
    // manager's. Value 505 needs neither. Further down, 1999 and 2000 carry equal properties, so
    // their opposite answers about device settings come from the number alone.
    return {
        // Mode and mutability.
        {"mode-3 feature in document mode is non-document", Row(500, {{MODE, both}}), doc,
         [](P p, FI f) { return p.IsNonDocumentFeatureInDocumentMode(f); }, true},
        {"mode-3 feature in document mode is not device-only", Row(501, {{MODE, both}}), doc,
         [](P p, FI f) { return p.IsDeviceOnlyFeatureInDocumentMode(f); }, false},
        {"mode-3 may-be-immutable is mutable", Row(502, {{MODE, both}, {MUT, ME_MAY_BE_IMMUTABLE}}), doc,
         [](P p, FI f) { return p.IsImmutable(f); }, false},
        {"device-only may-be-immutable in document mode", Row(503, {{MODE, dev}, {MUT, ME_MAY_BE_IMMUTABLE}}), doc,
         [](P p, FI f) { return p.IsImmutable(f); }, true},
        {"device-only may-be-immutable in device mode", Row(504, {{MODE, dev}, {MUT, ME_MAY_BE_IMMUTABLE}}), dev,
         [](P p, FI f) { return p.IsImmutable(f); }, false},
        {"always immutable", Row(505, {{MUT, ME_ALWAYS_IMMUTABLE}}), doc, [](P p, FI f) { return p.IsImmutable(f); },
         true},
        {"document-only in device mode: no constraints", Row(506, {{MODE, doc}}), dev,
         [](P p, FI f) { return p.AreConstraintsInvolvingFeatureAllowed(f); }, false},
        {"device-only in document mode: constraints", Row(507, {{MODE, dev}}), doc,
         [](P p, FI f) { return p.AreConstraintsInvolvingFeatureAllowed(f); }, true},
        // Driver defaults and saved settings side by side.
        {"mode-3 driver defaults asked 3", Row(510, {{MODE, both}}), doc,
         [](P p, FI f) { return p.IsAffectedByDriverDefaults(f, DM_MODE_DOC_AND_DEVICE); }, true},
        {"mode-3 driver defaults asked 1", Row(511, {{MODE, both}}), doc,
         [](P p, FI f) { return p.IsAffectedByDriverDefaults(f, DM_MODE_DOCUMENT); }, false},
        {"mode-3 driver defaults asked 2", Row(512, {{MODE, both}}), doc,
         [](P p, FI f) { return p.IsAffectedByDriverDefaults(f, DM_MODE_DEVICE); }, false},
        {"mode-1 driver defaults asked 1", Row(513, {}), doc,
         [](P p, FI f) { return p.IsAffectedByDriverDefaults(f, DM_MODE_DOCUMENT); }, true},
        {"driver defaults ignored", Row(514, {{DRVDEF, DDSE_DRIVER_DEFAULTS_IGNORES}}), doc,
         [](P p, FI f) { return p.IsAffectedByDriverDefaults(f, DM_MODE_DOC_AND_DEVICE); }, false},
        {"mode-3 saved asked 1", Row(515, {{MODE, both}}), doc,
         [](P p, FI f) { return p.IsSavedInSavedSettings(f, DM_MODE_DOCUMENT); }, true},
        {"mode-3 saved asked 2", Row(516, {{MODE, both}}), doc,
         [](P p, FI f) { return p.IsSavedInSavedSettings(f, DM_MODE_DEVICE); }, true},
        {"mode-1 saved asked 2", Row(517, {}), doc,
         [](P p, FI f) { return p.IsSavedInSavedSettings(f, DM_MODE_DEVICE); }, false},
        {"mode-1 saved asked 3", Row(518, {}), doc,
         [](P p, FI f) { return p.IsSavedInSavedSettings(f, DM_MODE_DOC_AND_DEVICE); }, true},
        {"omitted from saved settings", Row(519, {{SAVED, SSSE_OMIT_FROM_SAVED_SETTINGS}}), doc,
         [](P p, FI f) { return p.IsSavedInSavedSettings(f, DM_MODE_DOC_AND_DEVICE); }, false},
        {"mode-1 defaults asked 2", Row(520, {}), doc,
         [](P p, FI f) { return p.IsSavedInDefaultSettings(f, DM_MODE_DEVICE); }, false},
        {"mode-1 loaded from saved asked 1", Row(521, {}), doc,
         [](P p, FI f) { return p.IsLoadedFromSavedSettings(f, DM_MODE_DOCUMENT); }, true},
        {"load settings ignores", Row(522, {{LOAD, LSSE_LOAD_SETTINGS_IGNORES}}), doc,
         [](P p, FI f) { return p.IsLoadedFromSavedSettings(f, DM_MODE_DOC_AND_DEVICE); }, false},
        // Stamp features of stored settings are saved whatever their properties say.
        {"stamp feature saved", Row(231, {{SAVED, SSSE_OMIT_FROM_SAVED_SETTINGS}}), doc,
         [](P p, FI f) { return p.IsSavedInSavedSettings(f, DM_MODE_DEVICE); }, true},
        {"stamp feature in defaults", Row(594, {{SAVEDEF, SDSE_OMIT_FROM_DEFAULT_SETTINGS}}), doc,
         [](P p, FI f) { return p.IsSavedInDefaultSettings(f, DM_MODE_DEVICE); }, true},
        {"stamp feature in device settings", Row(595, {}), doc, [](P p, FI f) { return p.IsSavedInDeviceSettings(f); },
         true},
        {"device feature in device settings", Row(1999, {{MODE, dev}}), doc,
         [](P p, FI f) { return p.IsSavedInDeviceSettings(f) && p.IsLoadedFromDeviceSettings(f); }, true},
        {"feature 2000 never in device settings", Row(2000, {{MODE, dev}}), doc,
         [](P p, FI f) { return p.IsSavedInDeviceSettings(f) || p.IsLoadedFromDeviceSettings(f); }, false},
        {"document feature not in device settings", Row(530, {}), doc,
         [](P p, FI f) { return p.IsSavedInDeviceSettings(f); }, false},
        // Validation.
        {"191 denies all validation", Row(540, {{VALID, VCE_NOT_VALIDATED}}), doc,
         [](P p, FI f) {
             // Denying all validation has to agree with the two narrower questions. If support or
             // values still counted as validated, the && would give false and the case would fail.
             return p.IsAllValidationDenied(f) && !p.IsSupportForFeatureValidated(f) &&
                    !p.AreValuesForFeatureValidated(f);
         },
         true},
        {"192 validates all", Row(541, {}), doc,
         [](P p, FI f) {
             // The mirror of the case above, on a row that sets no validation property: nothing is
             // denied and both narrower questions say yes.
             return !p.IsAllValidationDenied(f) && p.IsSupportForFeatureValidated(f) &&
                    p.AreValuesForFeatureValidated(f);
         },
         true},
        {"194 only values", Row(542, {{VALID, VCE_VALIDATE_ONLY_CHILDREN}}), doc,
         [](P p, FI f) { return !p.IsSupportForFeatureValidated(f) && p.AreValuesForFeatureValidated(f); }, true},
        {"195 only support", Row(543, {{VALID, VCE_DO_NOT_VALIDATE_VALUE}}), doc,
         [](P p, FI f) { return p.IsSupportForFeatureValidated(f) && !p.AreValuesForFeatureValidated(f); }, true},
        {"193 outside the effective collection", Row(544, {{VALID, VCE_FULLY_VALIDATE_IF_IN_EFFECTIVE_COL}}), doc,
         [](P p, FI f) { return p.IsSupportForFeatureValidated(f) || p.AreValuesForFeatureValidated(f); }, false},
        {"193 inside the effective collection", Row(545, {{VALID, VCE_FULLY_VALIDATE_IF_IN_EFFECTIVE_COL}}), doc,
         [](P p, FI f) {
             // The table hands over the bare feature, so the path is rebuilt here with 477 around
             // it. Row 544 has the same property but is asked without 477, and there both answers
             // are no; the enclosing collection alone makes the difference.
             const FeatureIdWithContext inside = Path({Feat(477), Feat(f.GetFeatureId().GetFeatureEnum())});
             return p.IsSupportForFeatureValidated(inside) && p.AreValuesForFeatureValidated(inside);
         },
         true},
        {"printed ZPIF without capabilities", Row(546, {{ZPIF, ZCE_ZPIF_PRINT_ONLY}}), doc,
         [](P p, FI f) { return p.IsPrintedZpifCapable_ThisDoesNotConsiderCapabilities(f); }, true},
        {"export-only ZPIF is not printed", Row(547, {{ZPIF, ZCE_ZPIF_EXPORT_ONLY}}), doc,
         [](P p, FI f) { return p.IsPrintedZpifCapable_ThisDoesNotConsiderCapabilities(f); }, false},
        // Transactions.
        {"ordinary feature transactable", Row(550, {}), doc, [](P p, FI f) { return p.IsTransactable(f); }, true},
        {"status feature not transactable", Row(551, {{STATUS, SE_IS_STATUS}}), doc,
         [](P p, FI f) { return p.IsTransactable(f); }, false},
        {"state-only feature not transactable", Row(552, {{KIND, KFE_STATE_ONLY}}), doc,
         [](P p, FI f) { return p.IsTransactable(f) || !p.IsStateOnlyFeature(f); }, false},
        {"code-driven feature not transactable", Row(553, {{CODE, CDE_IS_CODE_DRIVEN}}), doc,
         [](P p, FI f) { return p.IsTransactable(f); }, false},
        {"a capability path is not transactable", Row(554, {}), doc,
         [](P p, FI f) { return p.IsTransactable(CapabilityIdWithContext(f, CAPTYPE_SUPPORTED_VALUES)); }, false},
    };
}

}  // namespace

// Gathers the rows of the whole table first, because one dictionary serves all cases. The answers
// are asked in a second loop, once that dictionary is in place.
TEST(FeaturePoliciesTest, ModeAndPropertyCases) {
    const std::vector<Case> cases = Cases();
    std::vector<PropertyRow> rows;
    for (const Case& c : cases) rows.push_back(c.row);
    // Feature 477 encloses another feature in one validation case but has no case of its own, so
    // its row is added by hand. It gets list syntax because a path leads through it.
    rows.push_back(PropertyRow(477, AttributeValue::AVTE_LISTOFATTRIBUTES));
    kqcoretest::PropertyDictionaryScope dictionary(rows);
    for (const Case& c : cases) {
        // The manager mode is fixed at construction, so each case gets its own policy object.
        const TestPolicies policies(c.managerMode);
        // The case name is printed on failure, as the line number is the same for the whole table.
        // EXPECT rather than ASSERT lets the remaining cases run.
        EXPECT_EQ(c.expected, c.ask(policies, Top(c.row.number))) << c.what;
    }
}

// The row marks the job both as status and as code-driven. Either property alone makes an ordinary
// feature not transactable, as rows 551 and 553 show, so a yes here proves that the job is exempt
// from both.
TEST(FeaturePoliciesTest, TheJobIsTransactableWhateverItsProperties) {
    kqcoretest::PropertyDictionaryScope dictionary(
        {PropertyRow(FEATURE_JOB_LEVEL, AttributeValue::AVTE_LISTOFATTRIBUTES)
             .Set(FeatureDictionaryRow::PROP_STATUS, SE_IS_STATUS)
             .Set(FeatureDictionaryRow::PROP_CODE_DRIVEN, CDE_IS_CODE_DRIVEN)});
    const TestPolicies policies(DM_MODE_DOCUMENT);
    // The job can be named by an empty path or by a path holding its feature. Both spellings must
    // get the same answer.
    EXPECT_TRUE(policies.IsTransactable(FeatureIdWithContext()));
    EXPECT_TRUE(policies.IsTransactable(Top(FEATURE_JOB_LEVEL)));
}

// An "if parent" value passes the question on to the enclosing feature until some value settles
// it; with no feature left, the answer is no. For the path 600, 602, 601 asked as user, 601 defers
// to 602, 602 defers to 600, and 600 accepts any kind, so the answer is yes. Values without "if
// parent" settle the question at once, whatever encloses them.
TEST(FeaturePoliciesTest, StockListWalksUpTheEnclosingFeatures) {
    const Prop STOCK = FeatureDictionaryRow::PROP_STOCK_LIST;
    // All rows get list syntax, since most of them stand as the enclosing feature in some path.
    auto row = [&](int number, int stock) {
        return PropertyRow(number, AttributeValue::AVTE_LISTOFATTRIBUTES).Set(STOCK, stock);
    };
    // In the case names, 181 is row 603, 183 is row 606, 184 is row 600, 185 is row 601 or 602,
    // and 186 is row 605. Two rows hold the 185 value so that one can lie below the other without
    // a feature repeating in the path.
    kqcoretest::PropertyDictionaryScope dictionary(
        {row(600, SLPE_IN_STOCK_LIST_ANY), row(601, SLPE_IN_STOCK_LIST_ANY_IF_PARENT),
         row(602, SLPE_IN_STOCK_LIST_ANY_IF_PARENT), row(603, SLPE_NOT_IN_STOCK_LIST),
         row(604, SLPE_IN_STOCK_LIST_USER), row(605, SLPE_IN_STOCK_LIST_PRINTER_OR_ANY_IF_PARENT),
         row(606, SLPE_IN_STOCK_LIST_PRINTER)});
    const TestPolicies policies(DM_MODE_DOCUMENT);
    // Row 605 answers these two kinds by different roads: for printer it says yes by itself, for
    // user it asks its parent. Under 604, which accepts user, the second answer is yes; at the top
    // it is no.
    const StockListParticipateEnum user = SLPE_IN_STOCK_LIST_USER, printer = SLPE_IN_STOCK_LIST_PRINTER;
    // The last feature of path is the one asked about and those before it enclose it. The job root
    // is accepted for both kinds although the dictionary has no row for it.
    struct Case {
        const char* what;
        FeatureIdWithContext path;
        StockListParticipateEnum asked;
        bool expected;
    } cases[] = {
        {"job root, user", FeatureIdWithContext::GetConstantFeatureIdWithContext(FEATURE_JOB_LEVEL), user, true},
        {"job root, printer", FeatureIdWithContext::GetConstantFeatureIdWithContext(FEATURE_JOB_LEVEL), printer, true},
        {"any", Top(600), user, true},
        {"equal to the asked kind", Top(604), user, true},
        {"another kind", Top(604), printer, false},
        {"185 under 184", Path({Feat(600), Feat(601)}), user, true},
        {"185 under 185 under 184", Path({Feat(600), Feat(602), Feat(601)}), user, true},
        {"185 at the top", Top(601), user, false},
        {"185 under 181", Path({Feat(603), Feat(601)}), user, false},
        {"186 asked as printer", Top(605), printer, true},
        {"186 asked as user under a user parent", Path({Feat(604), Feat(605)}), user, true},
        {"186 asked as user at the top", Top(605), user, false},
        {"185 under a parent that is 186 asked as printer", Path({Feat(605), Feat(601)}), printer, true},
        {"181 under 184 does not walk", Path({Feat(600), Feat(603)}), user, false},
        {"183 under 184 asked as user does not walk", Path({Feat(600), Feat(606)}), user, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, policies.IsParticipatingInStockList(c.path, c.asked)) << c.what;
}

// Only feature 700 has a row here, and it sets no property. The yes answers for 609, 611 and 915
// therefore follow from the number and the path, not from a property set by the test.
TEST(FeaturePoliciesTest, ContextBasedRestrictions) {
    kqcoretest::PropertyDictionaryScope dictionary({PropertyRow(700)});
    const TestPolicies policies(DM_MODE_DOCUMENT);
    struct Case {
        const char* what;
        // Holds the question as a closure over the policies by reference, so the cases can only be
        // run while that object is alive. Nothing is asked until the loop at the end calls it.
        std::function<bool()> saved;
        bool expected;
    } cases[] = {
        {"below feature 609",
         [&] {
             // Feature 700 gets its yes from the enclosing 609. Asked alone, in the last case, it
             // gets a no.
             return policies.IsSavedInCbrs(Path({Feat(609), Feat(700)}));
         },
         true},
        {"feature 609 itself", [&] { return policies.IsSavedInCbrs(Top(609)); }, true},
        {"feature 915 alone", [&] { return policies.IsSavedInCbrs(Top(915)); }, true},
        {"feature 915 in a context",
         [&] {
             // Feature 915 counts only when it is the whole path, so with 700 around it the answer
             // turns from yes to no.
             return policies.IsSavedInCbrs(Path({Feat(700), Feat(915)}));
         },
         false},
        {"a CBR stamp feature", [&] { return policies.IsSavedInCbrs(Top(611)); }, true},
        {"a CBR stamp feature in a context",
         [&] {
             // This case asks about loading, the others about saving. Unlike 915, feature 611
             // keeps its yes inside a context.
             return policies.IsLoadedFromCbrs(Path({Feat(610), Feat(611)}));
         },
         true},
        {"a stamp feature of other kinds", [&] { return policies.IsSavedInCbrs(Top(231)); }, false},
        {"a capability of a stamp feature",
         [&] { return policies.IsSavedInCbrs(CapabilityIdWithContext(Top(611), CAPTYPE_SUPPORTED_VALUES)); }, false},
        {"the job", [&] { return policies.IsSavedInCbrs(FeatureIdWithContext()); }, false},
        {"an ordinary feature", [&] { return policies.IsSavedInCbrs(Top(700)); }, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.saved()) << c.what;
}

// Whether a feature counts as a stamp depends on the feature and the kind together. Feature 231 is
// accepted for kind 6 but not 4, and 611 for 4 but not 2, while 623 is accepted for both kinds
// tried. Feature 700 is no stamp, and the check needs no dictionary.
TEST(DriverVersionAttributesTest, StampFeaturesByKind) {
    struct Case {
        // Kept as plain integers so that a case can hold a kind such as -3, which feature 624
        // still accepts. The feature number is cast to the enum only at the call.
        int feature, kind;
        bool expected;
    } cases[] = {{623, 1, true}, {623, 7, true},  {624, -3, true}, {231, 6, true},  {231, 4, false},
                 {628, 3, true}, {628, 5, false}, {611, 4, true},  {611, 2, false}, {863, 5, true},
                 {863, 1, true}, {278, 2, true},  {278, 3, false}, {700, 1, false}, {916, 4, true}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, DriverVersionAttributes::IsDriverVersionAttributeFeature(
                                  FeatureId(static_cast<tagFeatureEnum>(c.feature)), c.kind))
            << c.feature << " kind " << c.kind;
    // The type of the id matters as well: a capability id gets a no here, although it is built on
    // a feature.
    EXPECT_FALSE(DriverVersionAttributes::IsDriverVersionAttributeFeature(
        CapabilityId(FeatureIds::kCreatorNameAttributes, CAPTYPE_SUPPORTED_VALUES), 1));
}

}  // namespace feature_policies_test
