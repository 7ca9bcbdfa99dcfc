#include "uicomponent/finishing/UISimpleFinishingCapabilityManager.h"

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
#include "uicomponent/finishing/UIStaplePositionHandler.h"

using namespace DataModelIds;

namespace {
enum : int {
    kNoValue = 5001,
    kFinishings = 144, kZdrvBooklet = 216, kFinisher = 263, kHolePunch = 264, kBookletModule = 265,
    kStaplePosition = 661, kFoldUnit = 768, kTriFold = 651, kBookletFinishingUnit = 766,
    kSimpleStaple = 314, kPunch = 315, kFold = 323, kBooklet = 410, kBookletLayout = 411, kBookletCreation = 412,
    kBranch = 414, kPrinterDefault = 409, kTrimUnits = 762, kSquareFold = 763,
    kEntry20 = 6254, kEntry28 = 6258, kEntry90 = 6270, kEntry91 = 6271, kEntry92 = 6272, kEntry1011 = 6273,
    kEntry1008 = 6274, kEntry110 = 6277, kEntry111 = 6278, kEntry1000 = 6279, kEntry1001 = 6280, kEntry2000 = 6285,
    kEntry2001 = 6286,
    kSimple20 = 8061, kSimple2002 = 8066, kSimple28 = 8062, kSimple2000 = 8063, kSimple2001 = 8064,
    kPunch90 = 8020, kPunch91 = 8021, kPunch92 = 8022, kPunchOn = 8065,
    kFold1000 = 8040, kFold1001 = 8041, kBifoldMultiStaple = 8058, kZFoldOn = 8048, kFold1008 = 8046, kFold1011 = 8047,
    kUI111 = 8039, kUI110 = 8059, kBookletLayoutOn = 8060, kBranchNoBooklet = 8081, kBranchBooklet = 8080,
    kBookletModuleInstalled = 7835, kBookletUnitInstalled = 9730, kNonMetric = 7832, kFourHole = 7870,
    kFoldUnitMissing = 9741, kTriFoldMissing = 9416,
};

FeatureId Fid(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }
ValueId Vid(int n) { return ValueId(static_cast<tagValueEnum>(n)); }
FeatureIdWithContext Job(int n) { return FeatureIdWithContext(Fid(n)); }
}  // namespace

UISimpleFinishingCapabilityManager::UISimpleFinishingCapabilityManager()
    : m_punchValue(Vid(kNoValue)), m_zFoldValue(Vid(kNoValue)) {}

UISimpleFinishingCapabilityManager::~UISimpleFinishingCapabilityManager() = default;

void UISimpleFinishingCapabilityManager::integrateCapabilities(SourceDataIntegratorInterfaces& integrators) {
    m_integrators = &integrators;
    m_helper.reset(new UISimpleFinishingHelper(integrators, *this));
    ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
    const std::vector<ValueId> offered = supportedValues(capabilities, kFinishings);
    int punches = 0;
    int zFolds = 0;
    for (const ValueId& value : offered) {
        switch (static_cast<int>(value.GetValueEnum())) {
        case kEntry20: case kEntry28: case kEntry2000: case kEntry2001:
            m_stapleOffered = true;
            m_stapleValues.push_back(value);
            break;
        case kEntry90: case kEntry91: case kEntry92:
            m_punchOffered = true;
            m_punchValues.push_back(value);
            ++punches;
            m_punchValue = value;
            break;
        case kEntry1011: case kEntry1008:
            m_foldOffered = true;
            m_foldValues.push_back(value);
            ++zFolds;
            m_zFoldValue = value;
            break;
        case kEntry110: case kEntry111:
            m_bookletValues.push_back(value);
            m_bookletOffered = true;
            break;
        case kEntry1000: case kEntry1001:
            m_foldValues.push_back(value);
            m_foldOffered = true;
            break;
        default:
            break;
        }
    }
    auto holds = [&offered](int entry) { return IsValueInList(offered, Vid(entry)); };

    if (m_stapleOffered) {
        std::vector<ValueId> values;
        if (holds(kEntry20)) {
            values.push_back(Vid(kSimple20));
            if (capabilities.IsFeatureSupported(Job(kStaplePosition), true, true)) {
                values.push_back(Vid(kSimple2002));
                m_staplePositionHandler.reset(new UIStaplePositionHandler());
            }
        }
        if (holds(kEntry28)) values.push_back(Vid(kSimple28));
        if (holds(kEntry2000)) values.push_back(Vid(kSimple2000));
        if (holds(kEntry2001)) values.push_back(Vid(kSimple2001));
        addFeature(capabilities, kSimpleStaple, values);
    }
    if (m_punchOffered) {
        std::vector<ValueId> values;
        if (punches != 1) {
            if (holds(kEntry90)) values.push_back(Vid(kPunch90));
            if (holds(kEntry91)) values.push_back(Vid(kPunch91));
            if (holds(kEntry92)) values.push_back(Vid(kPunch92));
            m_punchValue = Vid(kNoValue);
        }
        values.push_back(Vid(kPunchOn));
        addFeature(capabilities, kPunch, values);
    }
    if (m_foldOffered) {
        std::vector<ValueId> values;
        if (holds(kEntry1000)) values.push_back(Vid(kFold1000));
        if (holds(kEntry1001)) values.push_back(Vid(kFold1001));
        if (holds(kEntry111)) values.push_back(Vid(kBifoldMultiStaple));
        if (zFolds == 1) {
            values.push_back(Vid(kZFoldOn));
        } else if (zFolds == 2) {
            values.push_back(Vid(kFold1008));
            values.push_back(Vid(kFold1011));
            m_zFoldValue = Vid(kNoValue);
        }
        addFeature(capabilities, kFold, values);
    }
    integrators.GetDefaultSettings().GetBooleanFeature(Fid(kPrinterDefault)).SetValue(true);
    if (capabilities.GetSupportedFeatures(FeatureIdWithContext()).IsFeatureIdInSet(Fid(209)))
        integrateBookletMaking(capabilities, integrators, m_squareFoldOffered, m_trimOffered);
    if (m_bookletOffered) {
        std::vector<ValueId> values;
        if (holds(kEntry111)) values.push_back(Vid(kUI111));
        if (holds(kEntry110)) values.push_back(Vid(kUI110));
        addFeature(capabilities, kBooklet, values);
        addFeature(capabilities, kBookletCreation);
    }
    if (capabilities.IsFeatureSupported(Job(kZdrvBooklet), true, true))
        addFeature(capabilities, kBookletLayout, {Vid(kBookletLayoutOn)});
    addFeature(capabilities, kBranch, {Vid(kBranchNoBooklet), Vid(kBranchBooklet)});
}

void UISimpleFinishingCapabilityManager::withdrawCapabilities(SourceDataIntegratorInterfaces& integrators) {
    withdrawFeatures(integrators, {kSimpleStaple, kPunch, kFold, kBooklet, kBookletCreation, kBookletLayout, kBranch});
}

void UISimpleFinishingCapabilityManager::attachFeatureServices(FeatureServices& services) {
    m_featureServices = &services;
    m_helper->initialize(services);
    if (m_staplePositionHandler) m_staplePositionHandler->attach(services);

    bool bookletUnit;
    if (currentSupports(Job(kBookletModule))) {
        bookletUnit = currentOption(kBookletModule) == kBookletModuleInstalled;
    } else if (currentSupports(Job(kBookletFinishingUnit))) {
        bookletUnit = currentOption(kBookletFinishingUnit) == kBookletUnitInstalled;
    } else {
        const FinisherDBEntry* entry = m_finisherDatabase->getFinisher(static_cast<Value>(currentOption(kFinisher)));
        bookletUnit = entry && entry->doesSupportBooklet();
    }
    if (bookletUnit)
        m_helper->setOptionValueIfSupported(static_cast<Feature>(kBranch), static_cast<Value>(kBranchBooklet));
    else if (m_stapleOffered || m_punchOffered || m_foldOffered)
        m_helper->setOptionValueIfSupported(static_cast<Feature>(kBranch), static_cast<Value>(kBranchNoBooklet));

    const int puncher = currentOption(kHolePunch);
    if (puncher == kNonMetric)
        m_punchValue = Vid(kEntry91);
    else if (puncher == kFourHole)
        m_punchValue = Vid(kEntry92);
    const int punch = m_punchValue.GetValueEnum();
    if (punch == kEntry90 || punch == kEntry91 || punch == kEntry92) {
        std::vector<ValueId> others;
        for (int entry : {kEntry90, kEntry91, kEntry92})
            if (entry != punch) others.push_back(Vid(entry));
        m_integrators->GetCapabilitiesIntegrator().RemoveSupportedValues(Job(kFinishings), others);
    }
    refreshFromCurrentSettings();
}

void UISimpleFinishingCapabilityManager::refreshFromCurrentSettings() {
    refreshBookletLayoutAndSquareFold();
    ListOfValuesRef list = m_featureServices->GetListOfValues(Job(kFinishings));
    m_helper->normalizeFinishingsList(list);
    for (unsigned i = 0; i < list.GetNumItems(); ++i) {
        const ValueId value = list.GetOptionFeature(i).GetValue();
        int feature;
        int uiValue;
        switch (static_cast<int>(value.GetValueEnum())) {
        case kEntry20:
            feature = kSimpleStaple;
            uiValue = m_staplePositionHandler ? m_staplePositionHandler->getSimpleStapleValue() : mapped(value, 1);
            break;
        case kEntry28: case kEntry2000: case kEntry2001:
            feature = kSimpleStaple;
            uiValue = mapped(value, 1);
            break;
        case kEntry90: case kEntry91: case kEntry92:
            feature = kPunch;
            uiValue = m_punchValue.GetValueEnum() == kNoValue ? mapped(value, 1) : kPunchOn;
            break;
        case kEntry1011: case kEntry1008:
            feature = kFold;
            uiValue = m_zFoldValue.GetValueEnum() == kNoValue ? mapped(value, 1) : kZFoldOn;
            break;
        case kEntry110:
            feature = kBooklet;
            uiValue = kUI110;
            break;
        case kEntry111:
            m_helper->setOptionValueIfSupported(static_cast<Feature>(kBooklet), static_cast<Value>(kUI111));
            if (!isBifoldMultiStapleOffered()) continue;
            feature = kFold;
            uiValue = kBifoldMultiStaple;
            break;
        case kEntry1000: case kEntry1001:
            feature = kFold;
            uiValue = mapped(value, 1);
            break;
        default:
            continue;
        }
        m_helper->setOptionValueIfSupported(static_cast<Feature>(feature), static_cast<Value>(uiValue));
    }
}

bool UISimpleFinishingCapabilityManager::isFeatureOffered(tagFeatureEnum feature) {
    switch (static_cast<int>(feature)) {
    case kSimpleStaple: return m_stapleOffered;
    case kPunch: return m_punchOffered;
    case kFold: return m_foldOffered;
    case kBooklet: case kBookletCreation: return m_bookletOffered;
    case kBookletLayout: return true;
    case 758: return m_squareFoldOffered;
    case 760: return m_trimOffered;
    default: return false;
    }
}

void UISimpleFinishingCapabilityManager::addDeviceConstraints(ICapabilitiesIntegrator& capabilities) {
    if (!m_finisherDatabase->initialize()) return;
    const std::vector<ValueId> finishers = supportedValues(capabilities, kFinisher);
    if (m_stapleOffered) addFinisherRows(kSimpleStaple, finishers, m_stapleValues);
    if (m_foldOffered) {
        if (capabilities.IsFeatureSupported(Job(kFoldUnit), true, true)) {
            addUnspecifiedRow(kFoldUnit, kFoldUnitMissing, kFold);
        } else if (capabilities.IsFeatureSupported(Job(kTriFold), true, true)) {
            addUnspecifiedRow(kTriFold, kTriFoldMissing, kFold);
        } else {
            for (const ValueId& finisher : finishers) {
                const FinisherDBEntry* entry = m_finisherDatabase->getFinisher(finisher.GetValueEnum());
                if (!entry) continue;
                if (!entry->doesSupportFold()) {
                    addUnspecifiedRow(kFinisher, finisher.GetValueEnum(), kFold);
                    continue;
                }
                for (const ValueId& fold : m_foldValues)
                    if (!entry->doesSupportValue(fold.GetValueEnum()))
                        addValueRestrictionRow(kFinisher, finisher.GetValueEnum(), kFold, mapped(fold, kFold));
                if (m_zFoldValue.GetValueEnum() != kNoValue && !entry->doesSupportValue(m_zFoldValue.GetValueEnum()))
                    addValueRestrictionRow(kFinisher, finisher.GetValueEnum(), kFold, kZFoldOn);
            }
        }
    }
    if (!m_bookletValues.empty()) addBookletRows(finishers);
    if (m_punchOffered) {
        for (const ValueId& puncher : supportedValues(capabilities, kHolePunch)) {
            const FinisherDBPunchEntry* entry = m_finisherDatabase->getPuncher(puncher.GetValueEnum());
            if (!entry) continue;
            const int v = puncher.GetValueEnum();
            if (!entry->doesSupportPunch()) {
                addUnspecifiedRow(kHolePunch, v, kPunch);
            } else if (entry->doesSupportPunchOn()) {
                for (const ValueId& punch : m_punchValues) addValueRestrictionRow(kHolePunch, v, kPunch, mapped(punch, 1));
            } else {
                for (const ValueId& punch : m_punchValues)
                    if (!entry->doesSupportValue(punch.GetValueEnum()))
                        addValueRestrictionRow(kHolePunch, v, kPunch, mapped(punch, 1));
                addValueRestrictionRow(kHolePunch, v, kPunch, kPunchOn);
            }
        }
    }
}
