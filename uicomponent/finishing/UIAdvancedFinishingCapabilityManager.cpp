/*
 * Translates between the device's flat list of finishings values and the separate features the
 * finishing page works with, one per kind of staple, punch, fold, bind or booklet.
 * integrateCapabilities sorts the offered values into flags and lists, adds the matching features
 * and creates the helper; the other steps rely on those flags and on that helper, so it has to run
 * first. attachFeatureServices then maps the current job onto the features, and
 * addDeviceConstraints adds rows for what each finisher or puncher cannot do. The multi manager
 * runs the base step in each of these and adds the features that combine staple, punch and z-fold.
 */
#include "uicomponent/finishing/UIAdvancedFinishingCapabilityManager.h"

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "deviceinterface/FinisherDatabase.h"
#include "uicomponent/finishing/UIFinishingHelper.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace advanced_finishing_manager {
enum : int {
    kNoValue = ValueIds::kAny_Unspecified,
};

FeatureId Fid(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }
ValueId Vid(int n) { return ValueId(static_cast<tagValueEnum>(n)); }
FeatureIdWithContext Job(int n) { return FeatureIdWithContext(Fid(n)); }
// Builds a nested feature path, outermost feature first: {kFinishingsCol, kFinishingTemplate}
// addresses the template inside the finishings collection.
FeatureIdWithContext Path(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int f : features) path.PushFeature(Fid(f));
    return path;
}

// Both ends are included. The tests below depend on the value ids of a group being consecutive,
// and the groups written as numbers do not overlap, so a value such as 6258 is a dual staple and
// nothing else among them.
bool Between(int value, int low, int high) { return value >= low && value <= high; }
bool SingleStaple(int v) { return Between(v, 6254, 6257); }
bool DualStaple(int v) { return Between(v, 6258, 6261); }
bool CenterStaple(int v) { return Between(v, 6262, 6265); }
bool PunchPosition(int v) { return Between(v, 6266, 6269); }
// Counts holes only. Where the holes sit is a separate entry of the finishings list
// (PunchPosition), so one punch takes two entries.
bool HoleCount(int v) { return Between(v, ValueIds::kFinishings_90, ValueIds::kFinishings_92); }
bool ZFold(int v) { return v == 6273 || v == 6274; }
bool Bind(int v) { return v == 6275 || v == 6276; }
bool FoldGroup(int v) { return Between(v, 6279, 6284); }
bool CoilPunch(int v) { return Between(v, 6287, 6290); }
// A staple, a hole count or a z-fold: the finishings combined as multiple
// finishing.
bool Combinable(int v) { return SingleStaple(v) || DualStaple(v) || CenterStaple(v) || HoleCount(v) || ZFold(v); }
}  // namespace advanced_finishing_manager
namespace afm = advanced_finishing_manager;

// ---- UIAdvancedFinishingCapabilityManager ------------------------------------------

UIAdvancedFinishingCapabilityManager::UIAdvancedFinishingCapabilityManager() : m_bindValue(afm::Vid(afm::kNoValue)) {}

UIAdvancedFinishingCapabilityManager::~UIAdvancedFinishingCapabilityManager() = default;

// Dereferences m_integrators, so integrateCapabilities stores that pointer before it calls this.
std::unique_ptr<UIFinishingHelper> UIAdvancedFinishingCapabilityManager::createFinishingHelper() {
    return std::make_unique<UIAdvancedFinishingHelper>(*m_integrators, *this);
}

void UIAdvancedFinishingCapabilityManager::integrateCapabilities(SourceDataIntegratorInterfaces& integrators) {
    m_integrators = &integrators;
    m_helper = createFinishingHelper();
    ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
    // The raw finishings entries the device offers. The member lists filled from them keep these
    // raw values for the finisher rows, while the features added further down get the mapped
    // values.
    const std::vector<ValueId> offered = supportedValues(capabilities, FeatureIds::kFinishings);
    int binds = 0;
    for (const ValueId& value : offered) {
        const int v = value.GetValueEnum();
        if (v == ValueIds::kFinishings_13) {
            m_bookletMaker = true;
            addFeature(capabilities, FeatureIds::kZdrvUiFinshingBookletMaker);
        } else if (afm::SingleStaple(v)) {
            m_singleStapleValues.push_back(value);
            m_oneStaple = true;
        } else if (afm::DualStaple(v)) {
            m_dualStapleValues.push_back(value);
            m_twoStaple = true;
        } else if (afm::CenterStaple(v)) {
            m_centerStapleValues.push_back(value);
            m_centerStaple = true;
        } else if (afm::PunchPosition(v)) {
            m_punchPositionValues.push_back(value);
            m_punchPosition = true;
        } else if (v == ValueIds::kFinishings_90) {
            m_punch90 = true;
        } else if (v == ValueIds::kFinishings_91) {
            m_punch91 = true;
        } else if (v == ValueIds::kFinishings_92) {
            m_punch92 = true;
        } else if (afm::ZFold(v)) {
            m_zFoldValues.push_back(value);
            m_zFold = true;
        } else if (afm::Bind(v)) {
            m_bindValues.push_back(value);
            m_bind = true;
            // Holds the bind value only while exactly one is offered. With 6275 alone it is 6275;
            // when 6276 follows, binds becomes 2 and it falls back to "unspecified", and the
            // choice moves to the bind feature added below.
            m_bindValue = ++binds == 1 ? value : afm::Vid(afm::kNoValue);
        } else if (v == ValueIds::kFinishings_110) {
            m_bookletValues.push_back(value);
            m_bookletOffered = true;
        } else if (v == ValueIds::kFinishings_111) {
            // Entry 111 is a booklet and a fold at once, so it goes into both lists. It does not
            // set m_fold: the fold feature is added only when a value from 6279 to 6284 is offered
            // as well.
            m_bookletValues.push_back(value);
            m_foldValues.push_back(value);
            m_bookletOffered = true;
        } else if (afm::FoldGroup(v)) {
            m_foldValues.push_back(value);
            m_fold = true;
        } else if (afm::CoilPunch(v)) {
            m_coilPunchValues.push_back(value);
            m_coilPunch = true;
        }
    }
    // The printer default is added as supported and as required and starts out true.
    // refreshFromCurrentSettings later works it out again from the job.
    capabilities.AddSupportedFeature(FeatureIdWithContext(), afm::Fid(FeatureIds::kZdrvUiFinshingPrinterDef), true);
    capabilities.AddRequiredFeature(FeatureIdWithContext(), afm::Fid(FeatureIds::kZdrvUiFinshingPrinterDef), true);
    capabilities.AddSupportedFeature(FeatureIdWithContext(), afm::Fid(FeatureIds::kZdrvUiFinshingNone), true);
    integrators.GetDefaultSettings().GetBooleanFeature(afm::Fid(FeatureIds::kZdrvUiFinshingPrinterDef)).SetValue(true);
    const SharedFeatureIdSet jobFeatures = capabilities.GetSupportedFeatures(FeatureIdWithContext());

    auto holds = [&offered](int entry) { return IsValueInList(offered, afm::Vid(entry)); };
    // Keeps the entries the device offers, in the order of the argument and not of the device's
    // list, and turns each into its value for the page. With 6255 and 6254 offered, {6254, 6255,
    // 6256, 6257} yields the mapped 6254, then the mapped 6255.
    auto mappedOf = [&](std::initializer_list<int> entries) {
        std::vector<ValueId> values;
        for (int entry : entries)
            if (holds(entry)) values.push_back(afm::Vid(mapped(afm::Vid(entry), 1)));
        return values;
    };
    if (m_oneStaple) addFeature(capabilities, FeatureIds::kZdrvUiFinshing_1Staple, mappedOf({6254, 6255, 6256, 6257}));
    // The order of the entries is the order in which the values are handed over, so 6265 stands
    // before 6264 here on purpose of the sequence, not by number; the dual staples below do the
    // same with 6261 and 6260.
    if (m_centerStaple)
        addFeature(capabilities, FeatureIds::kZdrvUiFinshingCenterStaple, mappedOf({6262, 6263, 6265, 6264}));
    if (m_twoStaple) addFeature(capabilities, FeatureIds::kZdrvUiFinshing_2Staples, mappedOf({6258, 6259, 6261, 6260}));
    // The two arrays are paired by index: an offered 6288 adds 9726. A change to one needs the
    // same change at the same place in the other.
    if (m_coilPunch) {
        std::vector<ValueId> values;
        const int entries[] = {6287, 6288, 6289, 6290};
        const int shown[] = {9725, 9726, 9727, 9728};
        for (int i = 0; i < 4; ++i)
            if (holds(entries[i])) values.push_back(afm::Vid(shown[i]));
        addFeature(capabilities, FeatureIds::kZdrvUiCoilPunch, values);
    }
    // A hole feature needs both halves of a punch: some position and its own hole count. All three
    // share one list of positions, so a device offering 90 and 92 gets the 2-hole and 4-hole
    // features with equal values, and hole counts without any position add nothing.
    if (m_punchPosition) {
        const std::vector<ValueId> positions = mappedOf({6266, 6267, 6268, 6269});
        if (m_punch90) addFeature(capabilities, FeatureIds::kZdrvUiFinshing_2HolePunch, positions);
        if (m_punch91) addFeature(capabilities, FeatureIds::kZdrvUiFinshing_3HolePunch, positions);
        if (m_punch92) addFeature(capabilities, FeatureIds::kZdrvUiFinshing_4HolePunch, positions);
    }
    // The multi-staple bifold stands for entry 111 and is put ahead of the mapped folds; it
    // appears only when the device offers that entry.
    if (m_fold) {
        std::vector<ValueId> values;
        if (holds(ValueIds::kFinishings_111))
            values.push_back(afm::Vid(ValueIds::kZdrvUiFinshingFold_ZdrvBifoldMultiStaple));
        for (const ValueId& value : mappedOf({6279, 6280, 6281, 6282, 6283, 6284})) values.push_back(value);
        addFeature(capabilities, FeatureIds::kZdrvUiFinshingFold, values);
    }
    // The "on" value has no finishings entry of its own, so it is appended whichever of 6273 and
    // 6274 are offered.
    if (m_zFold) {
        std::vector<ValueId> values = mappedOf({6273, 6274});
        values.push_back(afm::Vid(ValueIds::kZdrvUiFinshingZFold_ZdrvZFoldOn));
        addFeature(capabilities, FeatureIds::kZdrvUiFinshingZFold, values);
    }
    // Entry 111 is placed before 110 when both are offered. The booklet creation feature comes
    // with either of them.
    if (m_bookletOffered) {
        std::vector<ValueId> values;
        if (holds(ValueIds::kFinishings_111)) values.push_back(afm::Vid(ValueIds::kZdrvUiFinshingBooklet_Zdrv_111));
        for (const ValueId& value : mappedOf({ValueIds::kFinishings_110})) values.push_back(value);
        addFeature(capabilities, FeatureIds::kZdrvUiFinshingBooklet, values);
        addFeature(capabilities, FeatureIds::kZdrvUiFinshingBookletCreation);
    }
    // A single bind value leaves nothing to choose, so the feature is added from two values on;
    // m_bindValue covers the single one.
    if (binds >= 2) addFeature(capabilities, FeatureIds::kZdrvUiFinshingBind, mappedOf({6275, 6276}));
    // Slip sheets are a type of separator sheet, so the feature depends on the job supporting
    // separator sheets and not on the finishings list.
    if (jobFeatures.IsFeatureIdInSet(afm::Fid(FeatureIds::kSeparatorSheets))) {
        m_slipSheet = true;
        addFeature(capabilities, FeatureIds::kZdrvUiFinshingSlipsheet);
    }
    if (jobFeatures.IsFeatureIdInSet(afm::Fid(FeatureIds::kZdrvBooklet)))
        addFeature(capabilities, FeatureIds::kZdrvUiFinshingBookletLayout,
                   {afm::Vid(ValueIds::kZdrvUiFinshingBookletLayout_ZdrvBookletLayout)});
    // The template is nested in the finishings collection, so support for it is looked up among
    // the collection's own features, not among those of the job.
    if (jobFeatures.IsFeatureIdInSet(afm::Fid(FeatureIds::kFinishingsCol))) {
        m_finishingTemplate = capabilities.GetSupportedFeatures(afm::Job(FeatureIds::kFinishingsCol))
                                  .IsFeatureIdInSet(afm::Fid(FeatureIds::kFinishingTemplate));
        integrateBookletMaking(capabilities, integrators, m_squareFold, m_trim);
    }
}

// Names the features that integrateCapabilities adds itself, including those it adds only under a
// condition, without looking at the flags. A feature newly added there needs an entry here too, or
// it stays behind after the withdrawal.
void UIAdvancedFinishingCapabilityManager::withdrawCapabilities(SourceDataIntegratorInterfaces& integrators) {
    withdrawFeatures(
        integrators,
        {FeatureIds::kZdrvUiFinshingBookletMaker, FeatureIds::kZdrvUiFinshingPrinterDef,
         FeatureIds::kZdrvUiFinshingNone, FeatureIds::kZdrvUiFinshing_1Staple, FeatureIds::kZdrvUiFinshingCenterStaple,
         FeatureIds::kZdrvUiFinshing_2Staples, FeatureIds::kZdrvUiFinshing_2HolePunch,
         FeatureIds::kZdrvUiFinshing_3HolePunch, FeatureIds::kZdrvUiFinshing_4HolePunch, FeatureIds::kZdrvUiCoilPunch,
         FeatureIds::kZdrvUiFinshingFold, FeatureIds::kZdrvUiFinshingZFold, FeatureIds::kZdrvUiFinshingBooklet,
         FeatureIds::kZdrvUiFinshingBookletCreation, FeatureIds::kZdrvUiFinshingBind,
         FeatureIds::kZdrvUiFinshingSlipsheet, FeatureIds::kZdrvUiFinshingBookletLayout});
}

// integrateCapabilities must have run, since it creates m_helper. The helper gets the services
// before the refresh because the refresh sets its values through the helper.
void UIAdvancedFinishingCapabilityManager::attachFeatureServices(FeatureServices& services) {
    m_featureServices = &services;
    m_helper->initialize(services);
    refreshFromCurrentSettings();
}

// Returns quietly while no services are attached. Otherwise it writes the result either way, so a
// job whose separator sheets are gone or of another type has the slip sheet feature cleared. The
// type is read only when the collection is specified.
void UIAdvancedFinishingCapabilityManager::refreshSlipSheet() {
    if (!m_featureServices) return;
    const bool slipSheets =
        m_featureServices->GetListOfFeatures(afm::Job(FeatureIds::kSeparatorSheets)).IsSpecified() &&
        currentOption(afm::Path({FeatureIds::kSeparatorSheets, FeatureIds::kSeparatorSheetsType})) ==
            ValueIds::kSeparatorSheetsType_SlipSheets;
    setBoolean(FeatureIds::kZdrvUiFinshingSlipsheet, slipSheets);
}

// Maps the job onto the page's features in a fixed order: the finishings list first, then the slip
// sheets, then the finishings collection, and last the printer default, which depends on both list
// and collection. Where list and collection set the same feature, such as the booklet or the fold,
// the collection is written later and wins. The services must be attached.
void UIAdvancedFinishingCapabilityManager::refreshFromCurrentSettings() {
    ListOfValuesRef list = m_featureServices->GetListOfValues(afm::Job(FeatureIds::kFinishings));
    m_helper->normalizeFinishingsList(list);
    refreshBookletLayoutAndSquareFold();
    auto set = [this](int feature, int value) {
        m_helper->setOptionValueIfSupported(static_cast<Feature>(feature), static_cast<Value>(value));
    };
    // 1 means that no hole count has been seen. Position and hole count are separate entries and
    // may come in either order, so both are only remembered in the loop.
    int punchFeature = 1;
    int punchPosition = afm::kNoValue;
    // Read after the helper has normalized the list, so the loop and the printer default below go
    // by the normalized entries.
    const unsigned count = list.GetNumItems();
    for (unsigned i = 0; i < count; ++i) {
        const ValueId value = list.GetOptionFeature(i).GetValue();
        const int v = value.GetValueEnum();
        if (v == ValueIds::kFinishings_3)
            setBoolean(FeatureIds::kZdrvUiFinshingNone, true);
        else if (v == ValueIds::kFinishings_13)
            setBoolean(FeatureIds::kZdrvUiFinshingBookletMaker, true);
        else if (afm::SingleStaple(v))
            set(FeatureIds::kZdrvUiFinshing_1Staple, mapped(value, 1));
        else if (afm::DualStaple(v))
            set(FeatureIds::kZdrvUiFinshing_2Staples, mapped(value, 1));
        else if (afm::CenterStaple(v))
            set(FeatureIds::kZdrvUiFinshingCenterStaple, mapped(value, 1));
        else if (afm::PunchPosition(v)) punchPosition = mapped(value, 1);
        else if (afm::HoleCount(v))
            punchFeature = FeatureIds::kZdrvUiFinshing_2HolePunch + (v - ValueIds::kFinishings_90);
        else if (afm::ZFold(v))
            set(FeatureIds::kZdrvUiFinshingZFold, mapped(value, 1));
        else if (afm::Bind(v))
            set(FeatureIds::kZdrvUiFinshingBind, mapped(value, 1));
        else if (afm::FoldGroup(v))
            set(FeatureIds::kZdrvUiFinshingFold, mapped(value, 1));
        else if (afm::CoilPunch(v))
            set(FeatureIds::kZdrvUiCoilPunch, mapped(value, 1));
        else if (v == ValueIds::kFinishings_110)
            set(FeatureIds::kZdrvUiFinshingBooklet, ValueIds::kZdrvUiFinshingBooklet_Zdrv_110);
        else if (v == ValueIds::kFinishings_111) {
            set(FeatureIds::kZdrvUiFinshingBooklet, ValueIds::kZdrvUiFinshingBooklet_Zdrv_111);
            // Entry 111 shows as a booklet and, where the page offers the multi-staple bifold, as
            // that fold too.
            if (isBifoldMultiStapleOffered())
                set(FeatureIds::kZdrvUiFinshingFold, ValueIds::kZdrvUiFinshingFold_ZdrvBifoldMultiStaple);
        }
    }
    // Sets the punch only when both halves were found. Entries 91 and 6267 select the 3-hole
    // feature (the 2-hole id plus 91 - 90) with the mapped 6267. This relies on the ids of the 2,
    // 3 and 4-hole features being consecutive.
    if (punchFeature != 1 && punchPosition != afm::kNoValue) set(punchFeature, punchPosition);

    refreshSlipSheet();

    // Stays "unspecified" when the job has no finishings collection, which leaves the printer
    // default to the list alone.
    int finishingTemplate = afm::kNoValue;
    if (m_featureServices->GetListOfFeatures(afm::Job(FeatureIds::kFinishingsCol)).IsSpecified()) {
        finishingTemplate = currentOption(afm::Path({FeatureIds::kFinishingsCol, FeatureIds::kFinishingTemplate}));
        switch (currentOption(
            afm::Path({FeatureIds::kFinishingsCol, FeatureIds::kBookletMaking, FeatureIds::kBookletFoldType}))) {
            case ValueIds::kBookletFoldType_ShortEdgeNSheetConvex:
                // The staple type matters for the N-sheet fold only: standard gives booklet 110,
                // and any other value, an unspecified one included, gives 111.
                if (currentOption(afm::Path(
                        {FeatureIds::kFinishingsCol, FeatureIds::kBookletMaking, FeatureIds::kBookletStapleType})) ==
                    ValueIds::kBookletStapleType_Standard) {
                    set(FeatureIds::kZdrvUiFinshingBooklet, ValueIds::kZdrvUiFinshingBooklet_Zdrv_110);
                } else {
                    set(FeatureIds::kZdrvUiFinshingBooklet, ValueIds::kZdrvUiFinshingBooklet_Zdrv_111);
                    if (isBifoldMultiStapleOffered())
                        set(FeatureIds::kZdrvUiFinshingFold, ValueIds::kZdrvUiFinshingFold_ZdrvBifoldMultiStaple);
                }
                break;
            case ValueIds::kBookletFoldType_ShortEdgeSingleSheetConvex:
                set(FeatureIds::kZdrvUiFinshingFold, ValueIds::kZdrvUiFinshingFold_1004);
                break;
            case ValueIds::kBookletFoldType_ShortEdgeSingleSheetConcave:
                set(FeatureIds::kZdrvUiFinshingFold, ValueIds::kZdrvUiFinshingFold_1003);
                break;
            default: break;
        }
    }
    // True for an empty list without a template; one entry or a chosen template turns it off. It
    // is written in either case, so an earlier true does not linger.
    setBoolean(FeatureIds::kZdrvUiFinshingPrinterDef, count == 0 && finishingTemplate == afm::kNoValue);
}

// Answers from the flags gathered by integrateCapabilities, not from the current capabilities, so
// a constraint that later bars a feature does not change the answer. A feature without a case
// counts as not offered.
bool UIAdvancedFinishingCapabilityManager::isFeatureOffered(tagFeatureEnum feature) {
    switch (static_cast<int>(feature)) {
        case FeatureIds::kFinishingTemplate: return m_finishingTemplate;
        case FeatureIds::kZdrvUiFinshingFold: return m_fold;
        case FeatureIds::kZdrvUiFinshing_1Staple: return m_oneStaple;
        case FeatureIds::kZdrvUiFinshingCenterStaple: return m_centerStaple;
        case FeatureIds::kZdrvUiFinshing_2Staples: return m_twoStaple;
        case FeatureIds::kZdrvUiFinshing_2HolePunch: return m_punch90;
        case FeatureIds::kZdrvUiFinshing_3HolePunch: return m_punch91;
        case FeatureIds::kZdrvUiFinshing_4HolePunch: return m_punch92;
        case FeatureIds::kZdrvUiFinshingZFold: return m_zFold;
        case FeatureIds::kZdrvUiFinshingBind: return m_bind;
        case FeatureIds::kZdrvUiFinshingBookletMaker: return m_bookletMaker;
        case FeatureIds::kZdrvUiFinshingNone:
        case FeatureIds::kZdrvUiFinshingPrinterDef:
        case FeatureIds::kZdrvUiFinshingBookletLayout: return true;
        case FeatureIds::kZdrvUiFinshingBooklet:
        case FeatureIds::kZdrvUiFinshingBookletCreation: return m_bookletOffered;
        case FeatureIds::kZdrvUiFinshingSlipsheet: return m_slipSheet;
        // Features 758 and 760 are answered from the two flags that integrateBookletMaking was
        // given.
        case 758: return m_squareFold;
        case 760: return m_trim;
        case FeatureIds::kZdrvUiCoilPunch: return m_coilPunch;
        default: return false;
    }
}

void UIAdvancedFinishingCapabilityManager::addDeviceConstraints(ICapabilitiesIntegrator& capabilities) {
    // Cleared before the database is tried, so when it fails to initialize no finisher from an
    // earlier call remains for the multi manager, which walks the same list.
    m_finisherValues.clear();
    if (!m_finisherDatabase->initialize()) return;
    m_finisherValues = supportedValues(capabilities, FeatureIds::kZdrvDeviceOptionalFinisher);
    const std::vector<ValueId>& finishers = m_finisherValues;
    // Each flag guards the rows of its own feature. The lists passed hold the device's raw
    // finishings entries, not the mapped values.
    if (m_oneStaple) addFinisherRows(FeatureIds::kZdrvUiFinshing_1Staple, finishers, m_singleStapleValues);
    if (m_twoStaple) addFinisherRows(FeatureIds::kZdrvUiFinshing_2Staples, finishers, m_dualStapleValues);
    if (m_centerStaple) addFinisherRows(FeatureIds::kZdrvUiFinshingCenterStaple, finishers, m_centerStapleValues);
    if (m_fold) addFinisherRows(FeatureIds::kZdrvUiFinshingFold, finishers, m_foldValues);
    if (m_zFold) addFinisherRows(FeatureIds::kZdrvUiFinshingZFold, finishers, m_zFoldValues);
    if (m_bind) addFinisherRows(FeatureIds::kZdrvUiFinshingBind, finishers, m_bindValues);
    if (!m_bookletValues.empty()) addBookletRows(finishers);
    if (m_punch90 || m_punch91 || m_punch92) {
        // Index i ties three things together: the flag, the finishings entry 90 + i and the hole
        // feature 2-hole + i. A puncher that lacks entry 91 gets a row for the 3-hole feature at i
        // = 1. A puncher the database does not know gets no row.
        for (const ValueId& puncher : supportedValues(capabilities, FeatureIds::kZdrvDeviceOptionalHolePunch)) {
            const FinisherDBPunchEntry* entry = m_finisherDatabase->getPuncher(puncher.GetValueEnum());
            if (!entry) continue;
            const bool offered[] = {m_punch90, m_punch91, m_punch92};
            for (int i = 0; i < 3; ++i)
                if (offered[i] && !entry->doesSupportValue(static_cast<Value>(ValueIds::kFinishings_90 + i)))
                    addUnspecifiedRow(FeatureIds::kZdrvDeviceOptionalHolePunch, puncher.GetValueEnum(),
                                      FeatureIds::kZdrvUiFinshing_2HolePunch + i);
        }
    }
    // Finishers missing from the database are passed over and stay unrestricted. The template
    // needs the row variant with a context because it lies inside the finishings collection.
    for (const ValueId& finisher : finishers) {
        const FinisherDBEntry* entry = m_finisherDatabase->getFinisher(finisher.GetValueEnum());
        if (entry && m_finishingTemplate && !entry->doesSupportCustomFinishing())
            addUnspecifiedRowInContext(FeatureIds::kZdrvDeviceOptionalFinisher, finisher.GetValueEnum(),
                                       afm::Path({FeatureIds::kFinishingsCol, FeatureIds::kFinishingTemplate}));
    }
    for (const ValueId& finisher : finishers) {
        const FinisherDBEntry* entry = m_finisherDatabase->getFinisher(finisher.GetValueEnum());
        if (entry && m_bookletMaker && !entry->doesSupportBookletMaker())
            addUnspecifiedRow(FeatureIds::kZdrvDeviceOptionalFinisher, finisher.GetValueEnum(),
                              FeatureIds::kZdrvUiFinshingBookletMaker);
    }
}

// ---- UIMultiFinishingCapabilityManager ---------------------------------------------

UIMultiFinishingCapabilityManager::UIMultiFinishingCapabilityManager() = default;

UIMultiFinishingCapabilityManager::~UIMultiFinishingCapabilityManager() = default;

std::unique_ptr<UIFinishingHelper> UIMultiFinishingCapabilityManager::createFinishingHelper() {
    return std::make_unique<UIMultiFinishingHelper>(*m_integrators, *this);
}

// The base step comes first because the conditions here test the staple, punch and z-fold flags
// that it sets.
void UIMultiFinishingCapabilityManager::integrateCapabilities(SourceDataIntegratorInterfaces& integrators) {
    UIAdvancedFinishingCapabilityManager::integrateCapabilities(integrators);
    ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
    // Added without a condition; updateSupportedFeatures takes the switch away again when there is
    // neither a punch nor a z-fold to combine.
    addFeature(capabilities, FeatureIds::kZdrvUiFinshingMultiFlag);
    // Combining needs a partner on each side, so both features come together: at least one kind of
    // staple and one hole count. A device with two kinds of staple and no punch gets neither. Each
    // list names only the kinds that are offered.
    if ((m_oneStaple || m_twoStaple || m_centerStaple) && (m_punch90 || m_punch91 || m_punch92)) {
        m_multiStaple = m_multiPunch = true;
        std::vector<ValueId> staples, punches;
        if (m_oneStaple) staples.push_back(afm::Vid(ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_1));
        if (m_twoStaple) staples.push_back(afm::Vid(ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_2));
        if (m_centerStaple) staples.push_back(afm::Vid(ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStapleCenter));
        if (m_punch90) punches.push_back(afm::Vid(ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_2));
        if (m_punch91) punches.push_back(afm::Vid(ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_3));
        if (m_punch92) punches.push_back(afm::Vid(ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_4));
        addFeature(capabilities, FeatureIds::kZdrvUiFinshingMultiStaple, staples);
        addFeature(capabilities, FeatureIds::kZdrvUiFinshingMultiPunch, punches);
    }
    if (m_zFold)
        addFeature(capabilities, FeatureIds::kZdrvUiFinshingMultiZFold,
                   {afm::Vid(ValueIds::kZdrvUiFinshingMultiZFold_ZdrvMultiZFoldOff),
                    afm::Vid(ValueIds::kZdrvUiFinshingMultiZFold_ZdrvMultiZFoldOn)});
}

// Takes back the base features and then the four added by this class; the list has to follow the
// addFeature calls of the multi integrateCapabilities.
void UIMultiFinishingCapabilityManager::withdrawCapabilities(SourceDataIntegratorInterfaces& integrators) {
    UIAdvancedFinishingCapabilityManager::withdrawCapabilities(integrators);
    withdrawFeatures(integrators, {FeatureIds::kZdrvUiFinshingMultiFlag, FeatureIds::kZdrvUiFinshingMultiStaple,
                                   FeatureIds::kZdrvUiFinshingMultiPunch, FeatureIds::kZdrvUiFinshingMultiZFold});
}

// Decides whether the job combines finishings before the base refresh maps or normalizes anything.
// refreshMultiFinishing counts again afterwards, on the list as the helper has left it.
void UIMultiFinishingCapabilityManager::refreshFromCurrentSettings() {
    // A job that combines finishings is mapped with the switch on, as the
    // user chose them: while it is off, each staple, punch or z-fold mapped
    // (or the switch turned off after them) clears the others again.
    const bool combined = currentSupports(afm::Job(FeatureIds::kZdrvUiFinshingMultiFlag)) && combinesFinishings();
    if (combined) setBoolean(FeatureIds::kZdrvUiFinshingMultiFlag, true);
    UIAdvancedFinishingCapabilityManager::refreshFromCurrentSettings();
    // Without the switch among the supported features there is no multi state to keep, so neither
    // the switch nor the multi features are written.
    if (!currentSupports(afm::Job(FeatureIds::kZdrvUiFinshingMultiFlag))) return;
    if (!combined) setBoolean(FeatureIds::kZdrvUiFinshingMultiFlag, false);
    refreshMultiFinishing();
}

// Counts hole counts but not punch positions, as a punch takes one entry of each. {6266, 90} gives
// 1 and is not combined; {6254, 6266, 90} gives 2 and is. An unspecified list counts as not
// combined.
bool UIMultiFinishingCapabilityManager::combinesFinishings() const {
    ListOfValuesRef list = m_featureServices->GetListOfValues(afm::Job(FeatureIds::kFinishings));
    if (!list.IsSpecified()) return false;
    int combinable = 0;
    for (unsigned i = 0; i < list.GetNumItems(); ++i)
        if (afm::Combinable(list.GetOptionFeature(i).GetValue().GetValueEnum())) ++combinable;
    return combinable > 1;
}

// Derives the multi features from the finishings list and counts the entries that can be combined,
// by the same groups as Combinable. In staple and punch the value 1 means that none was found; if
// a group occurs twice, the later entry wins.
void UIMultiFinishingCapabilityManager::refreshMultiFinishing() {
    ListOfValuesRef list = m_featureServices->GetListOfValues(afm::Job(FeatureIds::kFinishings));
    int counter = 0;
    int staple = 1;
    int punch = 1;
    int zFold = afm::kNoValue;
    for (unsigned i = 0; i < list.GetNumItems(); ++i) {
        const ValueId value = list.GetOptionFeature(i).GetValue();
        const int v = value.GetValueEnum();
        if (afm::SingleStaple(v))
            staple = FeatureIds::kZdrvUiFinshing_1Staple;
        else if (afm::DualStaple(v))
            staple = FeatureIds::kZdrvUiFinshing_2Staples;
        else if (afm::CenterStaple(v))
            staple = FeatureIds::kZdrvUiFinshingCenterStaple;
        else if (afm::HoleCount(v))
            punch = FeatureIds::kZdrvUiFinshing_2HolePunch + (v - ValueIds::kFinishings_90);
        else if (afm::ZFold(v)) zFold = mapped(value, 1);
        else continue;
        ++counter;
    }
    auto set = [this](int feature, int value) {
        m_helper->setOptionValueIfSupported(static_cast<Feature>(feature), static_cast<Value>(value));
    };
    // For {6258, 6266, 91} the position 6266 is skipped and the counter reaches 2: multi staple
    // becomes 2, and multi punch becomes its 2-hole value plus 1, the 3-hole one. This needs the
    // multi punch values to be numbered in the same order as the hole features.
    if (counter > 1) {
        if (staple == FeatureIds::kZdrvUiFinshing_1Staple)
            set(FeatureIds::kZdrvUiFinshingMultiStaple, ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_1);
        else if (staple == FeatureIds::kZdrvUiFinshing_2Staples)
            set(FeatureIds::kZdrvUiFinshingMultiStaple, ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_2);
        else if (staple == FeatureIds::kZdrvUiFinshingCenterStaple)
            set(FeatureIds::kZdrvUiFinshingMultiStaple, ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStapleCenter);
        if (punch != 1)
            set(FeatureIds::kZdrvUiFinshingMultiPunch, ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_2 +
                                                           (punch - FeatureIds::kZdrvUiFinshing_2HolePunch));
        // Only the presence of a z-fold counts here; which one it is was set on the z-fold feature
        // by the base refresh.
        if (zFold != afm::kNoValue)
            set(FeatureIds::kZdrvUiFinshingMultiZFold, ValueIds::kZdrvUiFinshingMultiZFold_ZdrvMultiZFoldOn);
        setBoolean(FeatureIds::kZdrvPrivUiIsMultipleFinishing, true);
        setBoolean(FeatureIds::kZdrvUiFinshingMultiFlag, true);
        return;
    }
    // Reached with at most one combinable entry: a lone z-fold is no combination, so the multi
    // z-fold goes back to "unspecified".
    if (currentSupports(afm::Job(FeatureIds::kZdrvUiFinshingMultiZFold)))
        set(FeatureIds::kZdrvUiFinshingMultiZFold, afm::kNoValue);
}

// Keeps the switch while one hole feature or the z-fold is still supported; staples alone are not
// enough to combine. Does nothing when the switch is already unsupported.
void UIMultiFinishingCapabilityManager::updateSupportedFeatures(ICapabilitiesIntegrator& capabilities) {
    if (!capabilities.IsFeatureSupported(afm::Job(FeatureIds::kZdrvUiFinshingMultiFlag), true, true)) return;
    for (int feature : {FeatureIds::kZdrvUiFinshing_2HolePunch, FeatureIds::kZdrvUiFinshing_3HolePunch,
                        FeatureIds::kZdrvUiFinshing_4HolePunch})
        if (capabilities.IsFeatureSupported(afm::Job(feature), true, true)) return;
    if (capabilities.IsFeatureSupported(afm::Job(FeatureIds::kZdrvUiFinshingZFold), true, true)) return;
    capabilities.MakeFeatureUnsupported(afm::Job(FeatureIds::kZdrvUiFinshingMultiFlag));
}

bool UIMultiFinishingCapabilityManager::isFeatureOffered(tagFeatureEnum feature) {
    switch (static_cast<int>(feature)) {
        case FeatureIds::kZdrvUiFinshingMultiStaple: return m_multiStaple;
        case FeatureIds::kZdrvUiFinshingMultiPunch: return m_multiPunch;
        // The switch counts as offered only when both the multi staple and the multi punch were
        // added, which integrateCapabilities does together.
        case FeatureIds::kZdrvUiFinshingMultiFlag: return m_multiStaple && m_multiPunch;
        default: return UIAdvancedFinishingCapabilityManager::isFeatureOffered(feature);
    }
}

// The base call comes first because it initializes the finisher database and fills
// m_finisherValues, which the first loop walks.
void UIMultiFinishingCapabilityManager::addDeviceConstraints(ICapabilitiesIntegrator& capabilities) {
    UIAdvancedFinishingCapabilityManager::addDeviceConstraints(capabilities);
    for (const ValueId& finisher : m_finisherValues) {
        const FinisherDBEntry* entry = m_finisherDatabase->getFinisher(finisher.GetValueEnum());
        if (!entry) continue;
        const int v = finisher.GetValueEnum();
        // A finisher that cannot staple loses all the multi features, punch and z-fold included,
        // not just the multi staple.
        if (!entry->doesSupportStaple())
            for (int feature : {FeatureIds::kZdrvUiFinshingMultiStaple, FeatureIds::kZdrvUiFinshingMultiPunch,
                                FeatureIds::kZdrvUiFinshingMultiZFold, FeatureIds::kZdrvUiFinshingMultiFlag})
                addUnspecifiedRow(FeatureIds::kZdrvDeviceOptionalFinisher, v, feature);
        // These rows bar one value and leave the rest of the feature: a finisher that lacks only
        // the centre staple loses that choice but keeps multi staple 1 and 2. The z-fold row
        // further down bars its feature as a whole.
        if (m_oneStaple && !entry->doesSupport1Staple())
            addValueRestrictionRow(FeatureIds::kZdrvDeviceOptionalFinisher, v, FeatureIds::kZdrvUiFinshingMultiStaple,
                                   ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_1);
        if (m_twoStaple && !entry->doesSupport2Staple())
            addValueRestrictionRow(FeatureIds::kZdrvDeviceOptionalFinisher, v, FeatureIds::kZdrvUiFinshingMultiStaple,
                                   ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_2);
        if (m_centerStaple && !entry->doesSupportCenterStaple())
            addValueRestrictionRow(FeatureIds::kZdrvDeviceOptionalFinisher, v, FeatureIds::kZdrvUiFinshingMultiStaple,
                                   ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStapleCenter);
        if (m_zFold && !entry->doesSupportZFold())
            addUnspecifiedRow(FeatureIds::kZdrvDeviceOptionalFinisher, v, FeatureIds::kZdrvUiFinshingMultiZFold);
    }
    for (const ValueId& puncher : supportedValues(capabilities, FeatureIds::kZdrvDeviceOptionalHolePunch)) {
        const FinisherDBPunchEntry* entry = m_finisherDatabase->getPuncher(puncher.GetValueEnum());
        if (!entry) continue;
        const int v = puncher.GetValueEnum();
        // A puncher that cannot punch at all has the whole feature barred; the loop below bars
        // single hole counts.
        if (!entry->doesSupportPunch())
            addUnspecifiedRow(FeatureIds::kZdrvDeviceOptionalHolePunch, v, FeatureIds::kZdrvUiFinshingMultiPunch);
        // As in the base, i links flag, entry and value: a puncher without entry 92 loses the
        // multi punch value at i = 2, the 4-hole one. Counts the device does not offer need no
        // row, since integrateCapabilities never listed them.
        const bool offered[] = {m_punch90, m_punch91, m_punch92};
        for (int i = 0; i < 3; ++i)
            if (offered[i] && !entry->doesSupportValue(static_cast<Value>(ValueIds::kFinishings_90 + i)))
                addValueRestrictionRow(FeatureIds::kZdrvDeviceOptionalHolePunch, v,
                                       FeatureIds::kZdrvUiFinshingMultiPunch,
                                       ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_2 + i);
    }
}
