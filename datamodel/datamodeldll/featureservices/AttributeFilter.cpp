/*
 * Answers, for a setting path, whether it takes part in an export or an import, with a filter
 * class for each purpose. The policy kinds get both answers from KQ_FILTER_QUESTIONS, which hands
 * Decide their own test, the context test and a way to ask again about the parent path. Decide
 * then applies the inclusive or exclusive choice made at construction. The all-features and custom
 * kinds answer without the macro, and the custom one matches against ids given beforehand through
 * SetExportIds and SetImportIds. IsPathIncludedInImport is a second way in for imports: it tries
 * to decide from the leaf alone before it puts the full question.
 */
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"

#include <algorithm>
#include <iterator>
#include <typeinfo>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/SettingIdWithContextIterator.h"
#include "datamodel/datamodeldll/settings/FeaturePolicies.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/strings/Number.h"

using namespace DataModelIds;

namespace {

// Looks at the last id of the path only, so "copies" matches at whatever depth it stands. The
// job-level path and paths that end in something other than a feature, such as a list item, match
// no name.
bool IsNamed(const SettingIdWithContext& setting, std::initializer_list<const char16_t*> names) {
    if (setting.IsFeatJob()) return false;
    const SettingId& leaf = setting.GetSetting();
    if (leaf.GetAttributeIdType() != AttributeId::AIDE_FEATURE) return false;
    const CZString& name = leaf.GetUniqueName();
    for (const char16_t* candidate : names)
        if (name.Compare(candidate) == 0) return true;
    return false;
}

// Of the three second sets, only this one holds the three name preferences. It lacks
// zdrv-application-col, feed-orientation and zdrv-print-zpif, which the other two share.
bool InDevModeSecondSet(const SettingIdWithContext& s) {
    return IsNamed(s, {u"zdrv-recipient-name-preference", u"zdrv-sender-name-preference",
                       u"zdrv-job-name-preference", u"zdrv-msdevcap-input-tray", u"zdrv-lanfax-firsttime",
                       u"max-recipients-col-supported", u"zdrv-lanfax-remove-recipient-prompt",
                       u"zdrv-lanfax-persist-recipients", u"zdrv-lanfax-add-duplicate-recipients-prompt",
                       u"zdrv-lanfax-persist-coversheet-notes"});
}

bool InDefaultSettingsSecondSet(const SettingIdWithContext& s) {
    return IsNamed(s, {u"zdrv-effective-col", u"zdrv-application-col", u"feed-orientation",
                       u"zdrv-msdevcap-input-tray", u"zdrv-lanfax-firsttime", u"zdrv-print-zpif",
                       u"max-recipients-col-supported", u"zdrv-lanfax-remove-recipient-prompt",
                       u"zdrv-lanfax-persist-recipients", u"zdrv-lanfax-add-duplicate-recipients-prompt",
                       u"zdrv-lanfax-persist-coversheet-notes"});
}

// The default-settings set without zdrv-effective-col and zdrv-lanfax-firsttime. A name added to
// one of these sets does not reach the others, so a shared feature has to be entered in each.
bool InSavedSettingsSecondSet(const SettingIdWithContext& s) {
    return IsNamed(s, {u"zdrv-application-col", u"feed-orientation", u"zdrv-msdevcap-input-tray",
                       u"zdrv-print-zpif", u"max-recipients-col-supported", u"zdrv-lanfax-remove-recipient-prompt",
                       u"zdrv-lanfax-persist-recipients", u"zdrv-lanfax-add-duplicate-recipients-prompt",
                       u"zdrv-lanfax-persist-coversheet-notes"});
}

// Leaf names only. FaxPrintAttributeFilter also asks the policies about a feature found here, so a
// name in this list is necessary but not enough.
bool InFaxPrintSet(const SettingIdWithContext& s) {
    return IsNamed(
        s, {u"copies", u"sheet-collate", u"sides", u"color-effects-type", u"media-col", u"input-tray",
            u"media-color", u"media-type", u"tray-feed", u"print-quality-level", u"page-rotation", u"print-settings",
            u"printer-resolution", u"output-bin", u"output-gloss-col", u"output-gloss-level",
            u"print-optimization-mixed-color-bw", u"rgb-monochrome-grayline-mapping", u"spot-color-mapping",
            u"fax-out-col", u"sender-col", u"charge-number", u"confirmation-sheet", u"send-speed", u"job-hold-until",
            u"job-hold-until-time", u"output-quality", u"recipients-col", u"recipient-name", u"destination-uri",
            u"recipient-organization", u"recipient-mailbox-number", u"recipient-email-address",
            u"recipient-voice-phone-number"});
}

// The path written name by name ("forms-col/0/form-name").
CZString PathText(const SettingIdWithContext& setting) {
    // The separator goes in only once there is text, so the result has no leading slash. List
    // items add their index as a number and other ids their unique name.
    CZString text;
    for (SettingIdWithContextIterator it = setting.GetIterator(); it.MoreAttributeIds();) {
        const AttributeId& id = it.GetNext();
        if (!text.IsEmpty()) text = text + CZString(u"/");
        if (id.GetAttributeIdType() == AttributeId::AIDE_LISTITEM)
            text = text + Number(static_cast<LONG>(static_cast<const ListOfValuesItemId&>(id).GetItemIndex()))
                              .GetStringValue(0, 0.499999, false, false, false);
        else
            text = text + static_cast<const SettingId&>(id).GetUniqueName();
    }
    return text;
}

// Compares the whole path, unlike the name sets above. Only item 0 of forms-col is listed:
// "forms-col/0/form-name" matches, while "forms-col/1/form-name" or a bare "form-name" does not.
bool InUsedBackgroundFormSet(const SettingIdWithContext& s) {
    static const char16_t* const kPaths[] = {
        u"zdrv-apply-form-pages",          u"forms-col",
        u"forms-col/0",                    u"forms-col/0/form-name",
        u"forms-col/0/form-cycle-start",   u"forms-col/0/forms-x-image-shift",
        u"forms-col/0/forms-y-image-shift", u"zdrv-form-image-shift-units",
    };
    // Built once, ahead of the comparisons, because PathText walks the path and joins strings.
    const CZString text = PathText(s);
    return std::any_of(std::begin(kPaths), std::end(kPaths),
                       [&](const char16_t* path) { return text.Compare(path) == 0; });
}

// A stamp feature of the kind anywhere on the path.
bool IsDriverVersionAttributeFeatureOrChildOfOne(const SettingIdWithContext& setting, int kind) {
    // One hit on the way down is enough, so a setting nested below a stamp feature counts as well
    // as the feature itself. List items and other ids that are not features are passed over, which
    // also keeps the cast to SettingId to feature ids.
    for (SettingIdWithContextIterator it = setting.GetIterator(); it.MoreAttributeIds();) {
        const AttributeId& id = it.GetNext();
        if (id.GetAttributeIdType() == AttributeId::AIDE_FEATURE &&
            DriverVersionAttributes::IsDriverVersionAttributeFeature(static_cast<const SettingId&>(id), kind))
            return true;
    }
    return false;
}

// The standard decision: the feature rule, or the test (and the context test
// for a feature) with the parent's answer where features are excluded.
// Templated so that a kind's own questions call their tests directly.
template <class TestFn, class ContextFn, class AskFn>
bool Decide(bool isFeature, bool testCapabilities, bool inclusive, const SettingIdWithContext& setting,
            const TestFn& test, const ContextFn& passesContext, const AskFn& ask) {
    // Paths that are not features skip the test unless the kind asks for them: an inclusive filter
    // admits them, an exclusive one refuses them. This return also guarantees that a test which
    // dereferences AsFeature is run on features only.
    if (!isFeature && !testCapabilities) return inclusive;
    // The kind's test runs first and the context test only if it succeeds. Failing either one
    // makes the path a non-match, which an inclusive filter refuses and an exclusive filter admits
    // on the next two lines.
    const bool matches = test(setting) && (!isFeature || passesContext(setting));
    if (inclusive) return matches;
    if (!matches) return true;
    // In an exclusive filter a matching path is not refused at once; its parent decides. With path
    // a/b, where b matches and a does not, asking about a gives true, so b is admitted along with
    // it. If a matches too and has no parent, the answer is false for both.
    std::unique_ptr<SettingIdWithContext> parent = setting.GetSettingParent();
    // Ends the climb: with no parent left, or only the job level, there is nothing that could
    // still admit the path.
    if (!parent || parent->IsFeatJob()) return false;
    // Puts the full question to the parent, with its own feature check and tests, so the recursion
    // moves up one parent per call.
    return ask(*parent);
}

}  // namespace

// ---- AttributeFilter

AttributeFilter::AttributeFilter(const FeaturePolicies* policies, IncludeOrExcludeContextsEnum contexts,
                                 IncludeOrExcludeFeaturesEnum features, int unspecifiedRule, bool passAll)
    : m_pPolicies(policies), m_eContextsKind(contexts), m_eFeaturesKind(features),
      m_iUnspecifiedRule(unspecifiedRule), m_bPassAll(passAll) {}

AttributeFilter::~AttributeFilter() = default;

// Policies may be null for a filter built from a pointer, such as the all-features kind. Questions
// that need them come through here and throw instead of dereferencing null.
const FeaturePolicies& AttributeFilter::Policies() const {
    if (!m_pPolicies) ZLR_THROW(ExceptionInvalidArgumentNullPointer, u"filter without feature policies");
    return *m_pPolicies;
}

// Returns null for a path that is not a feature, and callers use that as the feature check itself.
// The pointer refers to the argument and is valid only as long as it is.
const FeatureIdWithContext* AttributeFilter::AsFeature(const SettingIdWithContext& setting) {
    if (setting.GetSettingIdType() != AttributeId::AIDE_FEATURE) return nullptr;
    // A plain feature path, the usual one, needs no cast through the hierarchy.
    if (typeid(setting) == typeid(FeatureIdWithContext)) return static_cast<const FeatureIdWithContext*>(&setting);
    // Reached by classes other than FeatureIdWithContext itself that still report the feature
    // type; the cast gives null if such an object does not derive from it.
    return dynamic_cast<const FeatureIdWithContext*>(&setting);
}

// Can fail only when contexts are excluded, and then only for a path whose leaf is a context
// feature. The job level and leaves that are not features pass, so callers may ask about them
// without a check of their own.
bool AttributeFilter::PassesContextTest(const SettingIdWithContext& setting) const {
    if (m_eContextsKind != IOECONTEXT_EXCLUSIVE || setting.IsFeatJob()) return true;
    const SettingId& leaf = setting.GetSetting();
    return leaf.GetAttributeIdType() != AttributeId::AIDE_FEATURE ||
           !static_cast<const FeatureId&>(leaf).IsCpssContextFeature();
}

// Gives members outside the macro the same rules as Decide. The test may dereference AsFeature
// only when testCapabilities is false; with true it also receives paths that are not features.
bool AttributeFilter::StandardDecision(const SettingIdWithContext& setting, bool testCapabilities, const Test& test,
                                       const Ask& ask) const {
    return Decide(
        AsFeature(setting) != nullptr, testCapabilities, m_eFeaturesKind == IOEFE_INCLUSIVE, setting, test,
        [this](const SettingIdWithContext& s) { return PassesContextTest(s); }, ask);
}

// By default the leaf settles nothing, so IsPathIncludedInImport falls through to
// IsIncludedInImport. An override has to give the same verdict as that method, or the two ways of
// asking would disagree.
AttributeFilter::FeatureDecisionEnum AttributeFilter::DecideImportOfFeature(const FeatureId&, bool) const {
    return E_DECIDED_BY_PATH;
}

// A shortcut for imports: a filter that can judge by the leaf feature does so without the full
// path question. Only an exact FeatureIdWithContext qualifies; a derived path class, the job level
// and a leaf that is not a feature go straight to IsIncludedInImport.
bool AttributeFilter::IsPathIncludedInImport(const SettingIdWithContext& setting, bool isList) const {
    if (typeid(setting) == typeid(FeatureIdWithContext) && !setting.IsFeatJob()) {
        const SettingId& leaf = setting.GetSetting();
        if (leaf.GetAttributeIdType() == AttributeId::AIDE_FEATURE) {
            const FeatureDecisionEnum decided = DecideImportOfFeature(static_cast<const FeatureId&>(leaf), isList);
            // Admitted and refused are both final here; only E_DECIDED_BY_PATH continues to the
            // question below.
            if (decided != E_DECIDED_BY_PATH) return decided == E_ADMITTED;
        }
    }
    return IsIncludedInImport(setting, isList);
}

// Without policies the answer is false, not the exception that Policies() would raise. A managed
// parent that is a context feature is also turned down when contexts are excluded.
bool AttributeFilter::IsManagedParentList(const FeatureIdWithContext& feature) const {
    if (!m_pPolicies || !AsFeature(feature) || feature.IsFeatJob()) return false;
    return m_pPolicies->IsManagedParent(feature) && PassesContextTest(feature);
}

// The order matters: IsManagedParentList is false for null policies, so the direct use of
// m_pPolicies is reached only when they are set.
bool AttributeFilter::IsManagedContextParentList(const FeatureIdWithContext& feature) const {
    return IsManagedParentList(feature) && m_pPolicies->IsContextParent(feature);
}

// The default for kinds without a second set; the saved-settings, default-settings and DevMode
// filters override it with their name lists.
bool AttributeFilter::IsInSecondaryFeatureSet(const SettingIdWithContext&) const { return false; }

// Runs through the same decision as export and import, so an exclusive filter turns the policy's
// answer round and lets a parent speak for a validated child. A path that is not a feature gets
// true from an inclusive filter and false from an exclusive one, without asking the policies.
bool AttributeFilter::IsSupportValidated(const SettingIdWithContext& setting) const {
    return StandardDecision(
        setting, false,
        [this](const SettingIdWithContext& s) { return Policies().IsSupportForFeatureValidated(*AsFeature(s)); },
        [this](const SettingIdWithContext& s) { return IsSupportValidated(s); });
}

// Same course as IsSupportValidated with the policy for values; the parent is asked this question
// again, not the one about support.
bool AttributeFilter::AreValuesValidated(const SettingIdWithContext& setting) const {
    return StandardDecision(
        setting, false,
        [this](const SettingIdWithContext& s) { return Policies().AreValuesForFeatureValidated(*AsFeature(s)); },
        [this](const SettingIdWithContext& s) { return AreValuesValidated(s); });
}

// Each kind's two questions, through the standard decision with its tests.
#define KQ_FILTER_QUESTIONS(Kind, capabilities, exportTest, importTest)                                       \
    bool Kind::IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const {                  \
        return Decide(                                                                                       \
            AsFeature(setting) != nullptr, capabilities, GetFeaturesKind() == IOEFE_INCLUSIVE, setting,      \
            [&](const SettingIdWithContext& s) { return exportTest; },                                       \
            [this](const SettingIdWithContext& s) { return PassesContextTest(s); },                          \
            [&](const SettingIdWithContext& s) { return IsIncludedInExport(s, isList); });                   \
    }                                                                                                        \
    bool Kind::IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const {                  \
        return Decide(                                                                                       \
            AsFeature(setting) != nullptr, capabilities, GetFeaturesKind() == IOEFE_INCLUSIVE, setting,      \
            [&](const SettingIdWithContext& s) { return importTest; },                                       \
            [this](const SettingIdWithContext& s) { return PassesContextTest(s); },                          \
            [&](const SettingIdWithContext& s) { return IsIncludedInImport(s, isList); });                   \
    }                                                                                                        \
    std::unique_ptr<AttributeFilter> Kind::Clone() const { return std::unique_ptr<AttributeFilter>(new Kind(*this)); }

// Dereferences AsFeature without a check, so it belongs only in tests of kinds that pass false for
// capabilities, where Decide has already turned other paths away. Kinds that pass true must hand s
// itself to their test. The name s is the parameter of the macro's lambdas, and the test
// expressions have to use it.
#define KQ_F(s) (*AsFeature(s))

// ---- AllFeaturesAttributeFilter

AllFeaturesAttributeFilter::AllFeaturesAttributeFilter(const FeaturePolicies* policies,
                                                       IncludeOrExcludeContextsEnum contexts, int unspecifiedRule)
    : AttributeFilter(policies, contexts, IOEFE_INCLUSIVE, unspecifiedRule,
                      contexts != IOECONTEXT_EXCLUSIVE && unspecifiedRule == UVR_ALL) {}

AllFeaturesAttributeFilter::~AllFeaturesAttributeFilter() = default;

// Asks no policies, so this works when the filter was built with a null pointer. Everything passes
// except context features, and those are held back only when contexts are excluded.
bool AllFeaturesAttributeFilter::IsIncludedInExport(const SettingIdWithContext& setting, bool) const {
    return !AsFeature(setting) || PassesContextTest(setting);
}

// Goes through the virtual export question, so a class that overrides only IsIncludedInExport
// changes its import answer too.
bool AllFeaturesAttributeFilter::IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const {
    return IsIncludedInExport(setting, isList);
}

std::unique_ptr<AttributeFilter> AllFeaturesAttributeFilter::Clone() const {
    return std::unique_ptr<AttributeFilter>(new AllFeaturesAttributeFilter(*this));
}

// ---- the policy kinds

SavedSettingsAttributeFilter::SavedSettingsAttributeFilter(const FeaturePolicies& policies, DataModelModeEnum mode,
                                                           IncludeOrExcludeContextsEnum contexts,
                                                           IncludeOrExcludeFeaturesEnum features)
    : ModeAttributeFilter(policies, mode, contexts, features, UVR_SPECIFIED_OR_CONTAINING) {}
// Saving and loading have separate policies, so a feature can be written and yet not read back, or
// the reverse. Both depend on the mode fixed at construction.
KQ_FILTER_QUESTIONS(SavedSettingsAttributeFilter, false, Policies().IsSavedInSavedSettings(KQ_F(s), m_eMode),
                    Policies().IsLoadedFromSavedSettings(KQ_F(s), m_eMode))
bool SavedSettingsAttributeFilter::IsInSecondaryFeatureSet(const SettingIdWithContext& s) const {
    return InSavedSettingsSecondSet(s);
}

DefaultSettingsAttributeFilter::DefaultSettingsAttributeFilter(const FeaturePolicies& policies,
                                                               DataModelModeEnum mode,
                                                               IncludeOrExcludeContextsEnum contexts,
                                                               IncludeOrExcludeFeaturesEnum features)
    : ModeAttributeFilter(policies, mode, contexts, features, UVR_ALL) {}
// The test pair for default settings, again split by direction and dependent on the mode. This
// kind passes UVR_ALL as its unspecified rule, where saved settings pass
// UVR_SPECIFIED_OR_CONTAINING.
KQ_FILTER_QUESTIONS(DefaultSettingsAttributeFilter, false, Policies().IsSavedInDefaultSettings(KQ_F(s), m_eMode),
                    Policies().IsLoadedFromDefaultSettings(KQ_F(s), m_eMode))
bool DefaultSettingsAttributeFilter::IsInSecondaryFeatureSet(const SettingIdWithContext& s) const {
    return InDefaultSettingsSecondSet(s);
}

DriverDefaultsAttributeFilter::DriverDefaultsAttributeFilter(const FeaturePolicies& policies,
                                                             DataModelModeEnum mode,
                                                             IncludeOrExcludeContextsEnum contexts,
                                                             IncludeOrExcludeFeaturesEnum features)
    : ModeAttributeFilter(policies, mode, contexts, features, UVR_SPECIFIED_OR_CONTAINING) {}
// One policy serves both directions, so export and import always agree for this kind.
KQ_FILTER_QUESTIONS(DriverDefaultsAttributeFilter, false, Policies().IsAffectedByDriverDefaults(KQ_F(s), m_eMode),
                    Policies().IsAffectedByDriverDefaults(KQ_F(s), m_eMode))

DevModeAttributeFilter::DevModeAttributeFilter(const FeaturePolicies& policies, IncludeOrExcludeContextsEnum contexts,
                                               IncludeOrExcludeFeaturesEnum features)
    : AttributeFilter(&policies, contexts, features, UVR_SPECIFIED_OR_CONTAINING) {}
// These two policies take no mode, which is why this kind derives from AttributeFilter directly
// and not from ModeAttributeFilter.
KQ_FILTER_QUESTIONS(DevModeAttributeFilter, false, Policies().IsSavedInDevMode(KQ_F(s)),
                    Policies().IsLoadedFromDevMode(KQ_F(s)))
bool DevModeAttributeFilter::IsInSecondaryFeatureSet(const SettingIdWithContext& s) const {
    return InDevModeSecondSet(s);
}

ZpifAttributeFilter::ZpifAttributeFilter(const FeaturePolicies& policies, FeaturesParticipatingInFormatEnum purpose,
                                         IncludeOrExcludeContextsEnum contexts, IncludeOrExcludeFeaturesEnum features)
    : AttributeFilter(&policies, contexts, features, UVR_SPECIFIED_ONLY), m_ePurpose(purpose) {}
// The purpose selects the policy at each call. For print features one policy covers both
// directions; for every other purpose export asks IsZpifExportable and import IsZpifImportable.
// DecideImportOfFeature below repeats the import half and must change with it.
KQ_FILTER_QUESTIONS(ZpifAttributeFilter, false,
                    m_ePurpose == FPE_ZPIF_PRINT_FEATURES ? Policies().IsPrintedZpifCapable(KQ_F(s))
                                                          : Policies().IsZpifExportable(KQ_F(s)),
                    m_ePurpose == FPE_ZPIF_PRINT_FEATURES ? Policies().IsPrintedZpifCapable(KQ_F(s))
                                                          : Policies().IsZpifImportable(KQ_F(s)))

AttributeFilter::FeatureDecisionEnum ZpifAttributeFilter::DecideImportOfFeature(const FeatureId& leaf,
                                                                               bool) const {
    // A derived filter may answer IsIncludedInImport its own way.
    if (typeid(*this) != typeid(ZpifAttributeFilter) || m_ePurpose == FPE_ZPIF_PRINT_FEATURES ||
        GetFeaturesKind() != IOEFE_INCLUSIVE)
        return E_DECIDED_BY_PATH;
    bool importable = false;
    // A false return means the policies cannot tell from the leaf alone; importable is then not
    // looked at and the whole path is examined.
    if (!Policies().IsZpifImportableFeature(leaf, importable)) return E_DECIDED_BY_PATH;
    // As IsIncludedInImport decides an inclusive filter's feature path: the
    // test, then the context test.
    const bool passes = importable && (GetContextsKind() != IOECONTEXT_EXCLUSIVE || !leaf.IsCpssContextFeature());
    // An importable context feature is refused when contexts are excluded and admitted otherwise;
    // a feature that is not importable is refused in both cases.
    return passes ? E_ADMITTED : E_REFUSED;
}

CbrAttributeFilter::CbrAttributeFilter(const FeaturePolicies& policies, IncludeOrExcludeContextsEnum contexts,
                                       IncludeOrExcludeFeaturesEnum features)
    : AttributeFilter(&policies, contexts, features, UVR_SPECIFIED_ONLY) {}
// Passes true for capabilities, so the policies are also asked about paths that are not features.
// That is why the tests take s as it is.
KQ_FILTER_QUESTIONS(CbrAttributeFilter, true, Policies().IsSavedInCbrs(s), Policies().IsLoadedFromCbrs(s))

DeviceSettingsAttributeFilter::DeviceSettingsAttributeFilter(const FeaturePolicies& policies,
                                                             IncludeOrExcludeContextsEnum contexts,
                                                             IncludeOrExcludeFeaturesEnum features)
    : AttributeFilter(&policies, contexts, features, UVR_SPECIFIED_OR_CONTAINING) {}
// Tests features only; other paths follow the inclusive or exclusive choice without reaching the
// device-settings policies.
KQ_FILTER_QUESTIONS(DeviceSettingsAttributeFilter, false, Policies().IsSavedInDeviceSettings(KQ_F(s)),
                    Policies().IsLoadedFromDeviceSettings(KQ_F(s)))

StockListAttributeFilter::StockListAttributeFilter(const FeaturePolicies& policies,
                                                   StockListParticipateEnum stockList,
                                                   IncludeOrExcludeContextsEnum contexts,
                                                   IncludeOrExcludeFeaturesEnum features)
    : AttributeFilter(&policies, contexts, features, UVR_SPECIFIED_OR_CONTAINING), m_eStockList(stockList) {}
// The stock list chosen at construction goes to the policy on each call, and the answer is the
// same in both directions.
KQ_FILTER_QUESTIONS(StockListAttributeFilter, false, Policies().IsParticipatingInStockList(KQ_F(s), m_eStockList),
                    Policies().IsParticipatingInStockList(KQ_F(s), m_eStockList))

SettingsValidationAttributeFilter::SettingsValidationAttributeFilter(const FeaturePolicies& policies,
                                                                     IncludeOrExcludeContextsEnum contexts,
                                                                     IncludeOrExcludeFeaturesEnum features)
    : AttributeFilter(&policies, contexts, features, UVR_ALL) {}
// The test is true for features whose validation is denied altogether, so an inclusive filter
// selects those and an exclusive one is the way to leave them out.
KQ_FILTER_QUESTIONS(SettingsValidationAttributeFilter, false, Policies().IsAllValidationDenied(KQ_F(s)),
                    Policies().IsAllValidationDenied(KQ_F(s)))

UsedBackgroundFormAttributeFilter::UsedBackgroundFormAttributeFilter(const FeaturePolicies& policies,
                                                                     IncludeOrExcludeContextsEnum contexts,
                                                                     IncludeOrExcludeFeaturesEnum features)
    : AttributeFilter(&policies, contexts, features, UVR_SPECIFIED_ONLY) {}
// Depends on the path text alone and not on the policies. The macro still adds the context test
// and, when features are excluded, the question to the parent.
KQ_FILTER_QUESTIONS(UsedBackgroundFormAttributeFilter, false, InUsedBackgroundFormSet(s), InUsedBackgroundFormSet(s))

FaxPrintAttributeFilter::FaxPrintAttributeFilter(const FeaturePolicies& policies,
                                                 IncludeOrExcludeContextsEnum contexts,
                                                 IncludeOrExcludeFeaturesEnum features)
    : AttributeFilter(&policies, contexts, features, UVR_SPECIFIED_ONLY) {}
// The name list is checked first, so the policies are asked only about features on it. For
// example, "copies" passes an inclusive filter only if the policies also call it print capable.
KQ_FILTER_QUESTIONS(FaxPrintAttributeFilter, false, InFaxPrintSet(s) && Policies().IsPrintedZpifCapable(KQ_F(s)),
                    InFaxPrintSet(s) && Policies().IsPrintedZpifCapable(KQ_F(s)))

DriverVersionAttributeFilter::DriverVersionAttributeFilter(const FeaturePolicies& policies,
                                                           DriverVersionAttributes::KindOfDriverDataEnum kind,
                                                           IncludeOrExcludeContextsEnum contexts,
                                                           IncludeOrExcludeFeaturesEnum features)
    : AttributeFilter(&policies, contexts, features, UVR_SPECIFIED_OR_CONTAINING), m_eKind(kind) {}
// Passes true for capabilities so that list items and other paths below a stamp feature are tested
// as well; the test walks the whole path and needs no feature at its end.
KQ_FILTER_QUESTIONS(DriverVersionAttributeFilter, true, IsDriverVersionAttributeFeatureOrChildOfOne(s, m_eKind),
                    IsDriverVersionAttributeFeatureOrChildOfOne(s, m_eKind))

#undef KQ_F
#undef KQ_FILTER_QUESTIONS

// ---- CustomAttributeFilter

CustomAttributeFilter::CustomAttributeFilter(const FeaturePolicies& policies, IncludeOrExcludeContextsEnum contexts,
                                             IncludeOrExcludeFeaturesEnum features)
    : AttributeFilter(&policies, contexts, features, UVR_SPECIFIED_ONLY) {}

// Clone depends on this copying both match sets with their modes and depths, so that a cloned
// filter gives the same answers.
CustomAttributeFilter::CustomAttributeFilter(const CustomAttributeFilter& other) = default;

std::unique_ptr<AttributeFilter> CustomAttributeFilter::Clone() const {
    return std::unique_ptr<AttributeFilter>(new CustomAttributeFilter(*this));
}

// Replaces the previous set completely, ids, mode and depth together. Null entries are skipped,
// and the rest are cloned, so the caller keeps its own ids and may drop them afterwards.
void CustomAttributeFilter::Fill(Match& match, const std::vector<std::unique_ptr<AttributeId>>& ids, int mode,
                                 unsigned depth) {
    match.ids.clear();
    for (const std::unique_ptr<AttributeId>& id : ids)
        if (id) match.ids.push_back(SharedPtr<AttributeId, AttributeIdCompare>(id->Clone().release()));
    match.mode = mode;
    match.depth = depth;
}

// Affects exports only; imports keep their own ids, mode and depth until SetImportIds is called.
void CustomAttributeFilter::SetExportIds(const std::vector<std::unique_ptr<AttributeId>>& ids, int matchMode,
                                         unsigned depth) {
    Fill(m_export, ids, matchMode, depth);
}

void CustomAttributeFilter::SetImportIds(const std::vector<std::unique_ptr<AttributeId>>& ids, int matchMode,
                                         unsigned depth) {
    Fill(m_import, ids, matchMode, depth);
}

// Tests the path against the ids in one of four ways: the leaf alone (1), the first id (2), every
// id (3), or the first ids down to a depth (4). It knows nothing of inclusive or exclusive, which
// Decide applies.
bool CustomAttributeFilter::IdTest(const SettingIdWithContext& setting, const Match& match) const {
    auto inSet = [&](const AttributeId& id) {
        return std::any_of(match.ids.begin(), match.ids.end(),
                           [&](const SharedPtr<AttributeId, AttributeIdCompare>& member) { return member->IsEqual(id); });
    };
    // List items are left out, so "forms-col/0/form-name" is tested as forms-col and form-name,
    // and an index never has to be in the set. The pointers are used after the iterator has gone,
    // so they must not refer to anything it owns.
    std::vector<const AttributeId*> path;
    for (SettingIdWithContextIterator it = setting.GetIterator(); it.MoreAttributeIds();) {
        const AttributeId& id = it.GetNext();
        if (id.GetAttributeIdType() != AttributeId::AIDE_LISTITEM) path.push_back(&id);
    }
    switch (match.mode) {
        // Takes the leaf from the setting and not from the filtered path, so here a list item at
        // the end can itself be compared with the set.
        case 1: return !setting.IsFeatJob() && inSet(setting.GetSetting());
        // A path with no ids left stands for the job level and matches only if the set holds that
        // feature.
        case 2: return path.empty() ? inSet(FeatureId(FEATURE_JOB_LEVEL)) : inSet(*path.front());
        // True for an empty path, since there is no id that could fail.
        case 3: return std::all_of(path.begin(), path.end(), [&](const AttributeId* id) { return inSet(*id); });
        case 4: {
            // The depth is capped at the path length to keep the range within the vector. With
            // depth 2, a/b/c needs a and b in the set and c is not looked at; with depth 5, all
            // three are needed. Depth 0 matches every path.
            const size_t count = std::min<size_t>(match.depth, path.size());
            return std::all_of(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(count),
                               [&](const AttributeId* id) { return inSet(*id); });
        }
        // An unknown mode matches nothing, so an inclusive filter refuses every path and an
        // exclusive one leaves only the context test to decide.
        default: return false;
    }
}

// Mode 3 takes the standard decision, with paths that are not features tested as well and the
// parent consulted when features are excluded. The other modes never use ask.
bool CustomAttributeFilter::Decide(const SettingIdWithContext& setting, const Match& match, const Ask& ask) const {
    if (match.mode == 3)
        return StandardDecision(
            setting, true, [&](const SettingIdWithContext& s) { return IdTest(s, match); }, ask);
    const bool wanted = GetFeaturesKind() == IOEFE_INCLUSIVE;
    // One comparison covers both kinds: with "copies" in the set under mode 1, an inclusive filter
    // lets only copies through, and an exclusive one refuses copies and lets the rest go on to the
    // context test.
    if (IdTest(setting, match) != wanted) return false;
    // Applied after the choice above, so in these modes an excluded context feature is refused
    // whether features are included or excluded.
    return !AsFeature(setting) || PassesContextTest(setting);
}

// Calls the member Decide, which hides the template of that name. The lambda repeats the export
// question for a parent and keeps isList unchanged.
bool CustomAttributeFilter::IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const {
    return Decide(setting, m_export, [&](const SettingIdWithContext& s) { return IsIncludedInExport(s, isList); });
}

// Reads the import set throughout, for the parent too, so the export ids have no effect here.
bool CustomAttributeFilter::IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const {
    return Decide(setting, m_import, [&](const SettingIdWithContext& s) { return IsIncludedInImport(s, isList); });
}
