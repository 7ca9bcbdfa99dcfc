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

namespace advanced_finishing_manager {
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
}  // namespace advanced_finishing_manager
namespace afm = advanced_finishing_manager;

// ---- UIAdvancedFinishingCapabilityManager ------------------------------------------

UIAdvancedFinishingCapabilityManager::UIAdvancedFinishingCapabilityManager() : m_bindValue(afm::Vid(afm::kNoValue)) {}

UIAdvancedFinishingCapabilityManager::~UIAdvancedFinishingCapabilityManager() = default;

std::unique_ptr<UIFinishingHelper> UIAdvancedFinishingCapabilityManager::createFinishingHelper() {
    return std::make_unique<UIAdvancedFinishingHelper>(*m_integrators, *this);
}

void UIAdvancedFinishingCapabilityManager::integrateCapabilities(SourceDataIntegratorInterfaces& integrators) {
    m_integrators = &integrators;
    m_helper = createFinishingHelper();
    ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
    const std::vector<ValueId> offered = supportedValues(capabilities, afm::kFinishings);
    int binds = 0;
    for (const ValueId& value : offered) {
        const int v = value.GetValueEnum();
        if (v == afm::kEntry13) {
            m_bookletMaker = true;
            addFeature(capabilities, afm::kBookletMaker);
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
        } else if (v == afm::kEntry90) {
            m_punch90 = true;
        } else if (v == afm::kEntry91) {
            m_punch91 = true;
        } else if (v == afm::kEntry92) {
            m_punch92 = true;
        } else if (afm::ZFold(v)) {
            m_zFoldValues.push_back(value);
            m_zFold = true;
        } else if (afm::Bind(v)) {
            m_bindValues.push_back(value);
            m_bind = true;
            m_bindValue = ++binds == 1 ? value : afm::Vid(afm::kNoValue);
        } else if (v == afm::kEntry110) {
            m_bookletValues.push_back(value);
            m_bookletOffered = true;
        } else if (v == afm::kEntry111) {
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
    capabilities.AddSupportedFeature(FeatureIdWithContext(), afm::Fid(afm::kPrinterDefault), true);
    capabilities.AddRequiredFeature(FeatureIdWithContext(), afm::Fid(afm::kPrinterDefault), true);
    capabilities.AddSupportedFeature(FeatureIdWithContext(), afm::Fid(afm::kNone), true);
    integrators.GetDefaultSettings().GetBooleanFeature(afm::Fid(afm::kPrinterDefault)).SetValue(true);
    const SharedFeatureIdSet jobFeatures = capabilities.GetSupportedFeatures(FeatureIdWithContext());

    auto holds = [&offered](int entry) { return IsValueInList(offered, afm::Vid(entry)); };
    auto mappedOf = [&](std::initializer_list<int> entries) {
        std::vector<ValueId> values;
        for (int entry : entries)
            if (holds(entry)) values.push_back(afm::Vid(mapped(afm::Vid(entry), 1)));
        return values;
    };
    if (m_oneStaple) addFeature(capabilities, afm::kOneStaple, mappedOf({6254, 6255, 6256, 6257}));
    if (m_centerStaple) addFeature(capabilities, afm::kCenterStaple, mappedOf({6262, 6263, 6265, 6264}));
    if (m_twoStaple) addFeature(capabilities, afm::kTwoStaples, mappedOf({6258, 6259, 6261, 6260}));
    if (m_coilPunch) {
        std::vector<ValueId> values;
        const int entries[] = {6287, 6288, 6289, 6290};
        const int shown[] = {9725, 9726, 9727, 9728};
        for (int i = 0; i < 4; ++i)
            if (holds(entries[i])) values.push_back(afm::Vid(shown[i]));
        addFeature(capabilities, afm::kCoilPunch, values);
    }
    if (m_punchPosition) {
        const std::vector<ValueId> positions = mappedOf({6266, 6267, 6268, 6269});
        if (m_punch90) addFeature(capabilities, afm::kPunch2, positions);
        if (m_punch91) addFeature(capabilities, afm::kPunch3, positions);
        if (m_punch92) addFeature(capabilities, afm::kPunch4, positions);
    }
    if (m_fold) {
        std::vector<ValueId> values;
        if (holds(afm::kEntry111)) values.push_back(afm::Vid(afm::kBifoldMultiStaple));
        for (const ValueId& value : mappedOf({6279, 6280, 6281, 6282, 6283, 6284})) values.push_back(value);
        addFeature(capabilities, afm::kFold, values);
    }
    if (m_zFold) {
        std::vector<ValueId> values = mappedOf({6273, 6274});
        values.push_back(afm::Vid(afm::kZFoldOn));
        addFeature(capabilities, afm::kZFold, values);
    }
    if (m_bookletOffered) {
        std::vector<ValueId> values;
        if (holds(afm::kEntry111)) values.push_back(afm::Vid(afm::kUI111));
        for (const ValueId& value : mappedOf({afm::kEntry110})) values.push_back(value);
        addFeature(capabilities, afm::kBooklet, values);
        addFeature(capabilities, afm::kBookletCreation);
    }
    if (binds >= 2) addFeature(capabilities, afm::kBind, mappedOf({6275, 6276}));
    if (jobFeatures.IsFeatureIdInSet(afm::Fid(afm::kSeparatorSheets))) {
        m_slipSheet = true;
        addFeature(capabilities, afm::kSlipSheet);
    }
    if (jobFeatures.IsFeatureIdInSet(afm::Fid(afm::kZdrvBooklet)))
        addFeature(capabilities, afm::kBookletLayout, {afm::Vid(afm::kBookletLayoutOn)});
    if (jobFeatures.IsFeatureIdInSet(afm::Fid(afm::kFinishingsCol))) {
        m_finishingTemplate = capabilities.GetSupportedFeatures(afm::Job(afm::kFinishingsCol))
                                  .IsFeatureIdInSet(afm::Fid(afm::kFinishingTemplate));
        integrateBookletMaking(capabilities, integrators, m_squareFold, m_trim);
    }
}

void UIAdvancedFinishingCapabilityManager::withdrawCapabilities(SourceDataIntegratorInterfaces& integrators) {
    withdrawFeatures(integrators, {afm::kBookletMaker, afm::kPrinterDefault, afm::kNone, afm::kOneStaple,
                                   afm::kCenterStaple, afm::kTwoStaples, afm::kPunch2, afm::kPunch3, afm::kPunch4,
                                   afm::kCoilPunch, afm::kFold, afm::kZFold, afm::kBooklet, afm::kBookletCreation,
                                   afm::kBind, afm::kSlipSheet, afm::kBookletLayout});
}

void UIAdvancedFinishingCapabilityManager::attachFeatureServices(FeatureServices& services) {
    m_featureServices = &services;
    m_helper->initialize(services);
    refreshFromCurrentSettings();
}

void UIAdvancedFinishingCapabilityManager::refreshFromCurrentSettings() {
    ListOfValuesRef list = m_featureServices->GetListOfValues(afm::Job(afm::kFinishings));
    m_helper->normalizeFinishingsList(list);
    refreshBookletLayoutAndSquareFold();
    auto set = [this](int feature, int value) {
        m_helper->setOptionValueIfSupported(static_cast<Feature>(feature), static_cast<Value>(value));
    };
    int punchFeature = 1;
    int punchPosition = afm::kNoValue;
    const unsigned count = list.GetNumItems();
    for (unsigned i = 0; i < count; ++i) {
        const ValueId value = list.GetOptionFeature(i).GetValue();
        const int v = value.GetValueEnum();
        if (v == afm::kEntry3) setBoolean(afm::kNone, true);
        else if (v == afm::kEntry13) setBoolean(afm::kBookletMaker, true);
        else if (afm::SingleStaple(v)) set(afm::kOneStaple, mapped(value, 1));
        else if (afm::DualStaple(v)) set(afm::kTwoStaples, mapped(value, 1));
        else if (afm::CenterStaple(v)) set(afm::kCenterStaple, mapped(value, 1));
        else if (afm::PunchPosition(v)) punchPosition = mapped(value, 1);
        else if (afm::HoleCount(v)) punchFeature = afm::kPunch2 + (v - afm::kEntry90);
        else if (afm::ZFold(v)) set(afm::kZFold, mapped(value, 1));
        else if (afm::Bind(v)) set(afm::kBind, mapped(value, 1));
        else if (afm::FoldGroup(v)) set(afm::kFold, mapped(value, 1));
        else if (afm::CoilPunch(v)) set(afm::kCoilPunch, mapped(value, 1));
        else if (v == afm::kEntry110) set(afm::kBooklet, afm::kUI110);
        else if (v == afm::kEntry111) {
            set(afm::kBooklet, afm::kUI111);
            if (isBifoldMultiStapleOffered()) set(afm::kFold, afm::kBifoldMultiStaple);
        }
    }
    if (punchFeature != 1 && punchPosition != afm::kNoValue) set(punchFeature, punchPosition);

    const bool slipSheets = m_featureServices->GetListOfFeatures(afm::Job(afm::kSeparatorSheets)).IsSpecified() &&
                            currentOption(afm::Path({afm::kSeparatorSheets, afm::kSeparatorType})) == afm::kSlipSheets;
    setBoolean(afm::kSlipSheet, slipSheets);

    int finishingTemplate = afm::kNoValue;
    if (m_featureServices->GetListOfFeatures(afm::Job(afm::kFinishingsCol)).IsSpecified()) {
        finishingTemplate = currentOption(afm::Path({afm::kFinishingsCol, afm::kFinishingTemplate}));
        switch (currentOption(afm::Path({afm::kFinishingsCol, afm::kBookletMaking, afm::kBookletFoldType}))) {
        case afm::kNSheetConvex:
            if (currentOption(afm::Path({afm::kFinishingsCol, afm::kBookletMaking, afm::kBookletStapleType})) ==
                afm::kStapleStandard) {
                set(afm::kBooklet, afm::kUI110);
            } else {
                set(afm::kBooklet, afm::kUI111);
                if (isBifoldMultiStapleOffered()) set(afm::kFold, afm::kBifoldMultiStaple);
            }
            break;
        case afm::kSingleSheetConvex: set(afm::kFold, afm::kFold1004); break;
        case afm::kSingleSheetConcave: set(afm::kFold, afm::kFold1003); break;
        default: break;
        }
    }
    setBoolean(afm::kPrinterDefault, count == 0 && finishingTemplate == afm::kNoValue);
}

bool UIAdvancedFinishingCapabilityManager::isFeatureOffered(tagFeatureEnum feature) {
    switch (static_cast<int>(feature)) {
    case afm::kFinishingTemplate: return m_finishingTemplate;
    case afm::kFold: return m_fold;
    case afm::kOneStaple: return m_oneStaple;
    case afm::kCenterStaple: return m_centerStaple;
    case afm::kTwoStaples: return m_twoStaple;
    case afm::kPunch2: return m_punch90;
    case afm::kPunch3: return m_punch91;
    case afm::kPunch4: return m_punch92;
    case afm::kZFold: return m_zFold;
    case afm::kBind: return m_bind;
    case afm::kBookletMaker: return m_bookletMaker;
    case afm::kNone: case afm::kPrinterDefault: case afm::kBookletLayout: return true;
    case afm::kBooklet: case afm::kBookletCreation: return m_bookletOffered;
    case afm::kSlipSheet: return m_slipSheet;
    case 758: return m_squareFold;
    case 760: return m_trim;
    case afm::kCoilPunch: return m_coilPunch;
    default: return false;
    }
}

void UIAdvancedFinishingCapabilityManager::addDeviceConstraints(ICapabilitiesIntegrator& capabilities) {
    m_finisherValues.clear();
    if (!m_finisherDatabase->initialize()) return;
    m_finisherValues = supportedValues(capabilities, afm::kFinisher);
    const std::vector<ValueId>& finishers = m_finisherValues;
    if (m_oneStaple) addFinisherRows(afm::kOneStaple, finishers, m_singleStapleValues);
    if (m_twoStaple) addFinisherRows(afm::kTwoStaples, finishers, m_dualStapleValues);
    if (m_centerStaple) addFinisherRows(afm::kCenterStaple, finishers, m_centerStapleValues);
    if (m_fold) addFinisherRows(afm::kFold, finishers, m_foldValues);
    if (m_zFold) addFinisherRows(afm::kZFold, finishers, m_zFoldValues);
    if (m_bind) addFinisherRows(afm::kBind, finishers, m_bindValues);
    if (!m_bookletValues.empty()) addBookletRows(finishers);
    if (m_punch90 || m_punch91 || m_punch92) {
        for (const ValueId& puncher : supportedValues(capabilities, afm::kHolePunch)) {
            const FinisherDBPunchEntry* entry = m_finisherDatabase->getPuncher(puncher.GetValueEnum());
            if (!entry) continue;
            const bool offered[] = {m_punch90, m_punch91, m_punch92};
            for (int i = 0; i < 3; ++i)
                if (offered[i] && !entry->doesSupportValue(static_cast<Value>(afm::kEntry90 + i)))
                    addUnspecifiedRow(afm::kHolePunch, puncher.GetValueEnum(), afm::kPunch2 + i);
        }
    }
    for (const ValueId& finisher : finishers) {
        const FinisherDBEntry* entry = m_finisherDatabase->getFinisher(finisher.GetValueEnum());
        if (entry && m_finishingTemplate && !entry->doesSupportCustomFinishing())
            addUnspecifiedRowInContext(afm::kFinisher, finisher.GetValueEnum(),
                                       afm::Path({afm::kFinishingsCol, afm::kFinishingTemplate}));
    }
    for (const ValueId& finisher : finishers) {
        const FinisherDBEntry* entry = m_finisherDatabase->getFinisher(finisher.GetValueEnum());
        if (entry && m_bookletMaker && !entry->doesSupportBookletMaker())
            addUnspecifiedRow(afm::kFinisher, finisher.GetValueEnum(), afm::kBookletMaker);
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
    addFeature(capabilities, afm::kMultiFlag);
    if ((m_oneStaple || m_twoStaple || m_centerStaple) && (m_punch90 || m_punch91 || m_punch92)) {
        m_multiStaple = m_multiPunch = true;
        std::vector<ValueId> staples, punches;
        if (m_oneStaple) staples.push_back(afm::Vid(afm::kMultiStaple1));
        if (m_twoStaple) staples.push_back(afm::Vid(afm::kMultiStaple2));
        if (m_centerStaple) staples.push_back(afm::Vid(afm::kMultiStapleCenter));
        if (m_punch90) punches.push_back(afm::Vid(afm::kMultiPunch2));
        if (m_punch91) punches.push_back(afm::Vid(afm::kMultiPunch3));
        if (m_punch92) punches.push_back(afm::Vid(afm::kMultiPunch4));
        addFeature(capabilities, afm::kMultiStaple, staples);
        addFeature(capabilities, afm::kMultiPunch, punches);
    }
    if (m_zFold)
        addFeature(capabilities, afm::kMultiZFold, {afm::Vid(afm::kMultiZFoldOff), afm::Vid(afm::kMultiZFoldOn)});
}

void UIMultiFinishingCapabilityManager::withdrawCapabilities(SourceDataIntegratorInterfaces& integrators) {
    UIAdvancedFinishingCapabilityManager::withdrawCapabilities(integrators);
    withdrawFeatures(integrators, {afm::kMultiFlag, afm::kMultiStaple, afm::kMultiPunch, afm::kMultiZFold});
}

void UIMultiFinishingCapabilityManager::refreshFromCurrentSettings() {
    UIAdvancedFinishingCapabilityManager::refreshFromCurrentSettings();
    if (!currentSupports(afm::Job(afm::kMultiFlag))) return;
    setBoolean(afm::kMultiFlag, false);
    refreshMultiFinishing();
}

void UIMultiFinishingCapabilityManager::refreshMultiFinishing() {
    ListOfValuesRef list = m_featureServices->GetListOfValues(afm::Job(afm::kFinishings));
    int counter = 0;
    int staple = 1;
    int punch = 1;
    int zFold = afm::kNoValue;
    for (unsigned i = 0; i < list.GetNumItems(); ++i) {
        const ValueId value = list.GetOptionFeature(i).GetValue();
        const int v = value.GetValueEnum();
        if (afm::SingleStaple(v)) staple = afm::kOneStaple;
        else if (afm::DualStaple(v)) staple = afm::kTwoStaples;
        else if (afm::CenterStaple(v)) staple = afm::kCenterStaple;
        else if (afm::HoleCount(v)) punch = afm::kPunch2 + (v - afm::kEntry90);
        else if (afm::ZFold(v)) zFold = mapped(value, 1);
        else continue;
        ++counter;
    }
    auto set = [this](int feature, int value) {
        m_helper->setOptionValueIfSupported(static_cast<Feature>(feature), static_cast<Value>(value));
    };
    if (counter > 1) {
        if (staple == afm::kOneStaple) set(afm::kMultiStaple, afm::kMultiStaple1);
        else if (staple == afm::kTwoStaples) set(afm::kMultiStaple, afm::kMultiStaple2);
        else if (staple == afm::kCenterStaple) set(afm::kMultiStaple, afm::kMultiStapleCenter);
        if (punch != 1) set(afm::kMultiPunch, afm::kMultiPunch2 + (punch - afm::kPunch2));
        if (zFold != afm::kNoValue) set(afm::kMultiZFold, afm::kMultiZFoldOn);
        setBoolean(afm::kIsMultiple, true);
        setBoolean(afm::kMultiFlag, true);
        return;
    }
    if (currentSupports(afm::Job(afm::kMultiZFold))) set(afm::kMultiZFold, afm::kNoValue);
}

void UIMultiFinishingCapabilityManager::updateSupportedFeatures(ICapabilitiesIntegrator& capabilities) {
    if (!capabilities.IsFeatureSupported(afm::Job(afm::kMultiFlag), true, true)) return;
    for (int feature : {afm::kPunch2, afm::kPunch3, afm::kPunch4})
        if (capabilities.IsFeatureSupported(afm::Job(feature), true, true)) return;
    if (capabilities.IsFeatureSupported(afm::Job(afm::kZFold), true, true)) return;
    capabilities.MakeFeatureUnsupported(afm::Job(afm::kMultiFlag));
}

bool UIMultiFinishingCapabilityManager::isFeatureOffered(tagFeatureEnum feature) {
    switch (static_cast<int>(feature)) {
    case afm::kMultiStaple: return m_multiStaple;
    case afm::kMultiPunch: return m_multiPunch;
    case afm::kMultiFlag: return m_multiStaple && m_multiPunch;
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
            for (int feature : {afm::kMultiStaple, afm::kMultiPunch, afm::kMultiZFold, afm::kMultiFlag})
                addUnspecifiedRow(afm::kFinisher, v, feature);
        if (m_oneStaple && !entry->doesSupport1Staple())
            addValueRestrictionRow(afm::kFinisher, v, afm::kMultiStaple, afm::kMultiStaple1);
        if (m_twoStaple && !entry->doesSupport2Staple())
            addValueRestrictionRow(afm::kFinisher, v, afm::kMultiStaple, afm::kMultiStaple2);
        if (m_centerStaple && !entry->doesSupportCenterStaple())
            addValueRestrictionRow(afm::kFinisher, v, afm::kMultiStaple, afm::kMultiStapleCenter);
        if (m_zFold && !entry->doesSupportZFold()) addUnspecifiedRow(afm::kFinisher, v, afm::kMultiZFold);
    }
    for (const ValueId& puncher : supportedValues(capabilities, afm::kHolePunch)) {
        const FinisherDBPunchEntry* entry = m_finisherDatabase->getPuncher(puncher.GetValueEnum());
        if (!entry) continue;
        const int v = puncher.GetValueEnum();
        if (!entry->doesSupportPunch()) addUnspecifiedRow(afm::kHolePunch, v, afm::kMultiPunch);
        const bool offered[] = {m_punch90, m_punch91, m_punch92};
        for (int i = 0; i < 3; ++i)
            if (offered[i] && !entry->doesSupportValue(static_cast<Value>(afm::kEntry90 + i)))
                addValueRestrictionRow(afm::kHolePunch, v, afm::kMultiPunch, afm::kMultiPunch2 + i);
    }
}
