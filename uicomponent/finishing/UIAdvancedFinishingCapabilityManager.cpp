#include "uicomponent/finishing/UIAdvancedFinishingCapabilityManager.h"

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/ListOfValuesRef.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/SourceDataIntegratorInterfaces.h"
#include "deviceinterface/FinisherDatabase.h"
#include "uicomponent/finishing/UIFinishingHelper.h"

using namespace DataModelIds;

namespace {
enum : int {
    kNoValue = 5001,
    kFinishings = 144, kSeparatorType = 145, kFinishingTemplate = 146, kSeparatorSheets = 208, kFinishingsCol = 209,
    kZdrvBooklet = 216, kFinisher = 263, kHolePunch = 264, kBookletMaking = 769, kBookletFoldType = 770,
    kBookletStapleType = 771,
    kOneStaple = 317, kCenterStaple = 318, kTwoStaples = 319, kPunch2 = 320, kPunch3 = 321, kPunch4 = 322,
    kFold = 323, kZFold = 324, kBind = 326, kMultiStaple = 327, kMultiPunch = 328, kMultiFlag = 329,
    kBookletMaker = 407, kNone = 408, kPrinterDefault = 409, kBooklet = 410, kBookletLayout = 411,
    kBookletCreation = 412, kSlipSheet = 413, kCoilPunch = 761, kTrimUnits = 762, kSquareFold = 763,
    kMultiZFold = 802, kIsMultiple = 2074,
    kEntry3 = 6250, kEntry13 = 6252, kEntry90 = 6270, kEntry91 = 6271, kEntry92 = 6272, kEntry110 = 6277,
    kEntry111 = 6278,
    kZFoldOn = 8048, kBifoldMultiStaple = 8058, kUI111 = 8039, kUI110 = 8059, kBookletLayoutOn = 8060,
    kFold1003 = 8042, kFold1004 = 8043,
    kMultiStaple1 = 8052, kMultiStaple2 = 8053, kMultiStapleCenter = 8054, kMultiPunch2 = 8055,
    kMultiPunch3 = 8056, kMultiPunch4 = 8057, kMultiZFoldOff = 9785, kMultiZFoldOn = 9786,
    kSlipSheets = 6350, kNSheetConvex = 9750, kSingleSheetConvex = 9751, kSingleSheetConcave = 9752,
    kStapleStandard = 9756,
};

FeatureId Fid(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }
ValueId Vid(int n) { return ValueId(static_cast<tagValueEnum>(n)); }
FeatureIdWithContext Job(int n) { return FeatureIdWithContext(Fid(n)); }
FeatureIdWithContext Path(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int f : features) path.PushFeature(Fid(f));
    return path;
}

bool Between(int value, int low, int high) { return value >= low && value <= high; }
bool SingleStaple(int v) { return Between(v, 6254, 6257); }
bool DualStaple(int v) { return Between(v, 6258, 6261); }
bool CenterStaple(int v) { return Between(v, 6262, 6265); }
bool PunchPosition(int v) { return Between(v, 6266, 6269); }
bool HoleCount(int v) { return Between(v, kEntry90, kEntry92); }
bool ZFold(int v) { return v == 6273 || v == 6274; }
bool Bind(int v) { return v == 6275 || v == 6276; }
bool FoldGroup(int v) { return Between(v, 6279, 6284); }
bool CoilPunch(int v) { return Between(v, 6287, 6290); }
}  // namespace

// ---- UIAdvancedFinishingCapabilityManager ------------------------------------------

UIAdvancedFinishingCapabilityManager::UIAdvancedFinishingCapabilityManager() : m_bindValue(Vid(kNoValue)) {}

UIAdvancedFinishingCapabilityManager::~UIAdvancedFinishingCapabilityManager() = default;

std::unique_ptr<UIFinishingHelper> UIAdvancedFinishingCapabilityManager::createFinishingHelper() {
    return std::make_unique<UIAdvancedFinishingHelper>(*m_integrators, *this);
}

void UIAdvancedFinishingCapabilityManager::integrateCapabilities(SourceDataIntegratorInterfaces& integrators) {
    m_integrators = &integrators;
    m_helper = createFinishingHelper();
    ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
    const std::vector<ValueId> offered = supportedValues(capabilities, kFinishings);
    int binds = 0;
    for (const ValueId& value : offered) {
        const int v = value.GetValueEnum();
        if (v == kEntry13) {
            m_bookletMaker = true;
            addFeature(capabilities, kBookletMaker);
        } else if (SingleStaple(v)) {
            m_singleStapleValues.push_back(value);
            m_oneStaple = true;
        } else if (DualStaple(v)) {
            m_dualStapleValues.push_back(value);
            m_twoStaple = true;
        } else if (CenterStaple(v)) {
            m_centerStapleValues.push_back(value);
            m_centerStaple = true;
        } else if (PunchPosition(v)) {
            m_punchPositionValues.push_back(value);
            m_punchPosition = true;
        } else if (v == kEntry90) {
            m_punch90 = true;
        } else if (v == kEntry91) {
            m_punch91 = true;
        } else if (v == kEntry92) {
            m_punch92 = true;
        } else if (ZFold(v)) {
            m_zFoldValues.push_back(value);
            m_zFold = true;
        } else if (Bind(v)) {
            m_bindValues.push_back(value);
            m_bind = true;
            m_bindValue = ++binds == 1 ? value : Vid(kNoValue);
        } else if (v == kEntry110) {
            m_bookletValues.push_back(value);
            m_bookletOffered = true;
        } else if (v == kEntry111) {
            m_bookletValues.push_back(value);
            m_foldValues.push_back(value);
            m_bookletOffered = true;
        } else if (FoldGroup(v)) {
            m_foldValues.push_back(value);
            m_fold = true;
        } else if (CoilPunch(v)) {
            m_coilPunchValues.push_back(value);
            m_coilPunch = true;
        }
    }
    capabilities.AddSupportedFeature(FeatureIdWithContext(), Fid(kPrinterDefault), true);
    capabilities.AddRequiredFeature(FeatureIdWithContext(), Fid(kPrinterDefault), true);
    capabilities.AddSupportedFeature(FeatureIdWithContext(), Fid(kNone), true);
    integrators.GetDefaultSettings().GetBooleanFeature(Fid(kPrinterDefault)).SetValue(true);
    const SharedFeatureIdSet jobFeatures = capabilities.GetSupportedFeatures(FeatureIdWithContext());

    auto holds = [&offered](int entry) { return IsValueInList(offered, Vid(entry)); };
    auto mappedOf = [&](std::initializer_list<int> entries) {
        std::vector<ValueId> values;
        for (int entry : entries)
            if (holds(entry)) values.push_back(Vid(mapped(Vid(entry), 1)));
        return values;
    };
    if (m_oneStaple) addFeature(capabilities, kOneStaple, mappedOf({6254, 6255, 6256, 6257}));
    if (m_centerStaple) addFeature(capabilities, kCenterStaple, mappedOf({6262, 6263, 6265, 6264}));
    if (m_twoStaple) addFeature(capabilities, kTwoStaples, mappedOf({6258, 6259, 6261, 6260}));
    if (m_coilPunch) {
        std::vector<ValueId> values;
        const int entries[] = {6287, 6288, 6289, 6290};
        const int shown[] = {9725, 9726, 9727, 9728};
        for (int i = 0; i < 4; ++i)
            if (holds(entries[i])) values.push_back(Vid(shown[i]));
        addFeature(capabilities, kCoilPunch, values);
    }
    if (m_punchPosition) {
        const std::vector<ValueId> positions = mappedOf({6266, 6267, 6268, 6269});
        if (m_punch90) addFeature(capabilities, kPunch2, positions);
        if (m_punch91) addFeature(capabilities, kPunch3, positions);
        if (m_punch92) addFeature(capabilities, kPunch4, positions);
    }
    if (m_fold) {
        std::vector<ValueId> values;
        if (holds(kEntry111)) values.push_back(Vid(kBifoldMultiStaple));
        for (const ValueId& value : mappedOf({6279, 6280, 6281, 6282, 6283, 6284})) values.push_back(value);
        addFeature(capabilities, kFold, values);
    }
    if (m_zFold) {
        std::vector<ValueId> values = mappedOf({6273, 6274});
        values.push_back(Vid(kZFoldOn));
        addFeature(capabilities, kZFold, values);
    }
    if (m_bookletOffered) {
        std::vector<ValueId> values;
        if (holds(kEntry111)) values.push_back(Vid(kUI111));
        for (const ValueId& value : mappedOf({kEntry110})) values.push_back(value);
        addFeature(capabilities, kBooklet, values);
        addFeature(capabilities, kBookletCreation);
    }
    if (binds >= 2) addFeature(capabilities, kBind, mappedOf({6275, 6276}));
    if (jobFeatures.IsFeatureIdInSet(Fid(kSeparatorSheets))) {
        m_slipSheet = true;
        addFeature(capabilities, kSlipSheet);
    }
    if (jobFeatures.IsFeatureIdInSet(Fid(kZdrvBooklet))) addFeature(capabilities, kBookletLayout, {Vid(kBookletLayoutOn)});
    if (jobFeatures.IsFeatureIdInSet(Fid(kFinishingsCol))) {
        m_finishingTemplate =
            capabilities.GetSupportedFeatures(Job(kFinishingsCol)).IsFeatureIdInSet(Fid(kFinishingTemplate));
        integrateBookletMaking(capabilities, integrators, m_squareFold, m_trim);
    }
}

void UIAdvancedFinishingCapabilityManager::withdrawCapabilities(SourceDataIntegratorInterfaces& integrators) {
    withdrawFeatures(integrators, {kBookletMaker, kPrinterDefault, kNone, kOneStaple, kCenterStaple, kTwoStaples,
                                   kPunch2, kPunch3, kPunch4, kCoilPunch, kFold, kZFold, kBooklet, kBookletCreation,
                                   kBind, kSlipSheet, kBookletLayout});
}

void UIAdvancedFinishingCapabilityManager::attachFeatureServices(FeatureServices& services) {
    m_featureServices = &services;
    m_helper->initialize(services);
    refreshFromCurrentSettings();
}

void UIAdvancedFinishingCapabilityManager::refreshFromCurrentSettings() {
    ListOfValuesRef list = m_featureServices->GetListOfValues(Job(kFinishings));
    m_helper->normalizeFinishingsList(list);
    refreshBookletLayoutAndSquareFold();
    auto set = [this](int feature, int value) {
        m_helper->setOptionValueIfSupported(static_cast<Feature>(feature), static_cast<Value>(value));
    };
    int punchFeature = 1;
    int punchPosition = kNoValue;
    const unsigned count = list.GetNumItems();
    for (unsigned i = 0; i < count; ++i) {
        const ValueId value = list.GetOptionFeature(i).GetValue();
        const int v = value.GetValueEnum();
        if (v == kEntry3) setBoolean(kNone, true);
        else if (v == kEntry13) setBoolean(kBookletMaker, true);
        else if (SingleStaple(v)) set(kOneStaple, mapped(value, 1));
        else if (DualStaple(v)) set(kTwoStaples, mapped(value, 1));
        else if (CenterStaple(v)) set(kCenterStaple, mapped(value, 1));
        else if (PunchPosition(v)) punchPosition = mapped(value, 1);
        else if (HoleCount(v)) punchFeature = kPunch2 + (v - kEntry90);
        else if (ZFold(v)) set(kZFold, mapped(value, 1));
        else if (Bind(v)) set(kBind, mapped(value, 1));
        else if (FoldGroup(v)) set(kFold, mapped(value, 1));
        else if (CoilPunch(v)) set(kCoilPunch, mapped(value, 1));
        else if (v == kEntry110) set(kBooklet, kUI110);
        else if (v == kEntry111) {
            set(kBooklet, kUI111);
            if (isBifoldMultiStapleOffered()) set(kFold, kBifoldMultiStaple);
        }
    }
    if (punchFeature != 1 && punchPosition != kNoValue) set(punchFeature, punchPosition);

    const bool slipSheets = m_featureServices->GetListOfFeatures(Job(kSeparatorSheets)).IsSpecified() &&
                            currentOption(Path({kSeparatorSheets, kSeparatorType})) == kSlipSheets;
    setBoolean(kSlipSheet, slipSheets);

    int finishingTemplate = kNoValue;
    if (m_featureServices->GetListOfFeatures(Job(kFinishingsCol)).IsSpecified()) {
        finishingTemplate = currentOption(Path({kFinishingsCol, kFinishingTemplate}));
        switch (currentOption(Path({kFinishingsCol, kBookletMaking, kBookletFoldType}))) {
        case kNSheetConvex:
            if (currentOption(Path({kFinishingsCol, kBookletMaking, kBookletStapleType})) == kStapleStandard) {
                set(kBooklet, kUI110);
            } else {
                set(kBooklet, kUI111);
                if (isBifoldMultiStapleOffered()) set(kFold, kBifoldMultiStaple);
            }
            break;
        case kSingleSheetConvex: set(kFold, kFold1004); break;
        case kSingleSheetConcave: set(kFold, kFold1003); break;
        default: break;
        }
    }
    setBoolean(kPrinterDefault, count == 0 && finishingTemplate == kNoValue);
}

bool UIAdvancedFinishingCapabilityManager::isFeatureOffered(tagFeatureEnum feature) {
    switch (static_cast<int>(feature)) {
    case kFinishingTemplate: return m_finishingTemplate;
    case kFold: return m_fold;
    case kOneStaple: return m_oneStaple;
    case kCenterStaple: return m_centerStaple;
    case kTwoStaples: return m_twoStaple;
    case kPunch2: return m_punch90;
    case kPunch3: return m_punch91;
    case kPunch4: return m_punch92;
    case kZFold: return m_zFold;
    case kBind: return m_bind;
    case kBookletMaker: return m_bookletMaker;
    case kNone: case kPrinterDefault: case kBookletLayout: return true;
    case kBooklet: case kBookletCreation: return m_bookletOffered;
    case kSlipSheet: return m_slipSheet;
    case 758: return m_squareFold;
    case 760: return m_trim;
    case kCoilPunch: return m_coilPunch;
    default: return false;
    }
}

void UIAdvancedFinishingCapabilityManager::addDeviceConstraints(ICapabilitiesIntegrator& capabilities) {
    m_finisherValues.clear();
    if (!m_finisherDatabase->initialize()) return;
    m_finisherValues = supportedValues(capabilities, kFinisher);
    const std::vector<ValueId>& finishers = m_finisherValues;
    if (m_oneStaple) addFinisherRows(kOneStaple, finishers, m_singleStapleValues);
    if (m_twoStaple) addFinisherRows(kTwoStaples, finishers, m_dualStapleValues);
    if (m_centerStaple) addFinisherRows(kCenterStaple, finishers, m_centerStapleValues);
    if (m_fold) addFinisherRows(kFold, finishers, m_foldValues);
    if (m_zFold) addFinisherRows(kZFold, finishers, m_zFoldValues);
    if (m_bind) addFinisherRows(kBind, finishers, m_bindValues);
    if (!m_bookletValues.empty()) addBookletRows(finishers);
    if (m_punch90 || m_punch91 || m_punch92) {
        for (const ValueId& puncher : supportedValues(capabilities, kHolePunch)) {
            const FinisherDBPunchEntry* entry = m_finisherDatabase->getPuncher(puncher.GetValueEnum());
            if (!entry) continue;
            const bool offered[] = {m_punch90, m_punch91, m_punch92};
            for (int i = 0; i < 3; ++i)
                if (offered[i] && !entry->doesSupportValue(static_cast<Value>(kEntry90 + i)))
                    addUnspecifiedRow(kHolePunch, puncher.GetValueEnum(), kPunch2 + i);
        }
    }
    for (const ValueId& finisher : finishers) {
        const FinisherDBEntry* entry = m_finisherDatabase->getFinisher(finisher.GetValueEnum());
        if (entry && m_finishingTemplate && !entry->doesSupportCustomFinishing())
            addUnspecifiedRowInContext(kFinisher, finisher.GetValueEnum(), Path({kFinishingsCol, kFinishingTemplate}));
    }
    for (const ValueId& finisher : finishers) {
        const FinisherDBEntry* entry = m_finisherDatabase->getFinisher(finisher.GetValueEnum());
        if (entry && m_bookletMaker && !entry->doesSupportBookletMaker())
            addUnspecifiedRow(kFinisher, finisher.GetValueEnum(), kBookletMaker);
    }
}

// ---- UIMultiFinishingCapabilityManager ---------------------------------------------

UIMultiFinishingCapabilityManager::UIMultiFinishingCapabilityManager() = default;

UIMultiFinishingCapabilityManager::~UIMultiFinishingCapabilityManager() = default;

std::unique_ptr<UIFinishingHelper> UIMultiFinishingCapabilityManager::createFinishingHelper() {
    return std::make_unique<UIMultiFinishingHelper>(*m_integrators, *this);
}

void UIMultiFinishingCapabilityManager::integrateCapabilities(SourceDataIntegratorInterfaces& integrators) {
    UIAdvancedFinishingCapabilityManager::integrateCapabilities(integrators);
    ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
    addFeature(capabilities, kMultiFlag);
    if ((m_oneStaple || m_twoStaple || m_centerStaple) && (m_punch90 || m_punch91 || m_punch92)) {
        m_multiStaple = m_multiPunch = true;
        std::vector<ValueId> staples, punches;
        if (m_oneStaple) staples.push_back(Vid(kMultiStaple1));
        if (m_twoStaple) staples.push_back(Vid(kMultiStaple2));
        if (m_centerStaple) staples.push_back(Vid(kMultiStapleCenter));
        if (m_punch90) punches.push_back(Vid(kMultiPunch2));
        if (m_punch91) punches.push_back(Vid(kMultiPunch3));
        if (m_punch92) punches.push_back(Vid(kMultiPunch4));
        addFeature(capabilities, kMultiStaple, staples);
        addFeature(capabilities, kMultiPunch, punches);
    }
    if (m_zFold) addFeature(capabilities, kMultiZFold, {Vid(kMultiZFoldOff), Vid(kMultiZFoldOn)});
}

void UIMultiFinishingCapabilityManager::withdrawCapabilities(SourceDataIntegratorInterfaces& integrators) {
    UIAdvancedFinishingCapabilityManager::withdrawCapabilities(integrators);
    withdrawFeatures(integrators, {kMultiFlag, kMultiStaple, kMultiPunch, kMultiZFold});
}

void UIMultiFinishingCapabilityManager::refreshFromCurrentSettings() {
    UIAdvancedFinishingCapabilityManager::refreshFromCurrentSettings();
    if (!currentSupports(Job(kMultiFlag))) return;
    setBoolean(kMultiFlag, false);
    refreshMultiFinishing();
}

void UIMultiFinishingCapabilityManager::refreshMultiFinishing() {
    ListOfValuesRef list = m_featureServices->GetListOfValues(Job(kFinishings));
    int counter = 0;
    int staple = 1;
    int punch = 1;
    int zFold = kNoValue;
    for (unsigned i = 0; i < list.GetNumItems(); ++i) {
        const ValueId value = list.GetOptionFeature(i).GetValue();
        const int v = value.GetValueEnum();
        if (SingleStaple(v)) staple = kOneStaple;
        else if (DualStaple(v)) staple = kTwoStaples;
        else if (CenterStaple(v)) staple = kCenterStaple;
        else if (HoleCount(v)) punch = kPunch2 + (v - kEntry90);
        else if (ZFold(v)) zFold = mapped(value, 1);
        else continue;
        ++counter;
    }
    auto set = [this](int feature, int value) {
        m_helper->setOptionValueIfSupported(static_cast<Feature>(feature), static_cast<Value>(value));
    };
    if (counter > 1) {
        if (staple == kOneStaple) set(kMultiStaple, kMultiStaple1);
        else if (staple == kTwoStaples) set(kMultiStaple, kMultiStaple2);
        else if (staple == kCenterStaple) set(kMultiStaple, kMultiStapleCenter);
        if (punch != 1) set(kMultiPunch, kMultiPunch2 + (punch - kPunch2));
        if (zFold != kNoValue) set(kMultiZFold, kMultiZFoldOn);
        setBoolean(kIsMultiple, true);
        setBoolean(kMultiFlag, true);
        return;
    }
    if (currentSupports(Job(kMultiZFold))) set(kMultiZFold, kNoValue);
}

void UIMultiFinishingCapabilityManager::updateSupportedFeatures(ICapabilitiesIntegrator& capabilities) {
    if (!capabilities.IsFeatureSupported(Job(kMultiFlag), true, true)) return;
    for (int feature : {kPunch2, kPunch3, kPunch4})
        if (capabilities.IsFeatureSupported(Job(feature), true, true)) return;
    if (capabilities.IsFeatureSupported(Job(kZFold), true, true)) return;
    capabilities.MakeFeatureUnsupported(Job(kMultiFlag));
}

bool UIMultiFinishingCapabilityManager::isFeatureOffered(tagFeatureEnum feature) {
    switch (static_cast<int>(feature)) {
    case kMultiStaple: return m_multiStaple;
    case kMultiPunch: return m_multiPunch;
    case kMultiFlag: return m_multiStaple && m_multiPunch;
    default: return UIAdvancedFinishingCapabilityManager::isFeatureOffered(feature);
    }
}

void UIMultiFinishingCapabilityManager::addDeviceConstraints(ICapabilitiesIntegrator& capabilities) {
    UIAdvancedFinishingCapabilityManager::addDeviceConstraints(capabilities);
    for (const ValueId& finisher : m_finisherValues) {
        const FinisherDBEntry* entry = m_finisherDatabase->getFinisher(finisher.GetValueEnum());
        if (!entry) continue;
        const int v = finisher.GetValueEnum();
        if (!entry->doesSupportStaple())
            for (int feature : {kMultiStaple, kMultiPunch, kMultiZFold, kMultiFlag}) addUnspecifiedRow(kFinisher, v, feature);
        if (m_oneStaple && !entry->doesSupport1Staple()) addValueRestrictionRow(kFinisher, v, kMultiStaple, kMultiStaple1);
        if (m_twoStaple && !entry->doesSupport2Staple()) addValueRestrictionRow(kFinisher, v, kMultiStaple, kMultiStaple2);
        if (m_centerStaple && !entry->doesSupportCenterStaple())
            addValueRestrictionRow(kFinisher, v, kMultiStaple, kMultiStapleCenter);
        if (m_zFold && !entry->doesSupportZFold()) addUnspecifiedRow(kFinisher, v, kMultiZFold);
    }
    for (const ValueId& puncher : supportedValues(capabilities, kHolePunch)) {
        const FinisherDBPunchEntry* entry = m_finisherDatabase->getPuncher(puncher.GetValueEnum());
        if (!entry) continue;
        const int v = puncher.GetValueEnum();
        if (!entry->doesSupportPunch()) addUnspecifiedRow(kHolePunch, v, kMultiPunch);
        const bool offered[] = {m_punch90, m_punch91, m_punch92};
        for (int i = 0; i < 3; ++i)
            if (offered[i] && !entry->doesSupportValue(static_cast<Value>(kEntry90 + i)))
                addValueRestrictionRow(kHolePunch, v, kMultiPunch, kMultiPunch2 + i);
    }
}
