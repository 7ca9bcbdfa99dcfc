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

namespace simple_finishing_manager {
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
}  // namespace simple_finishing_manager
namespace sfm = simple_finishing_manager;

UISimpleFinishingCapabilityManager::UISimpleFinishingCapabilityManager()
    : m_punchValue(sfm::Vid(sfm::kNoValue)), m_zFoldValue(sfm::Vid(sfm::kNoValue)) {}

UISimpleFinishingCapabilityManager::~UISimpleFinishingCapabilityManager() = default;

void UISimpleFinishingCapabilityManager::integrateCapabilities(SourceDataIntegratorInterfaces& integrators) {
    m_integrators = &integrators;
    m_helper.reset(new UISimpleFinishingHelper(integrators, *this));
    ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
    const std::vector<ValueId> offered = supportedValues(capabilities, sfm::kFinishings);
    int punches = 0;
    int zFolds = 0;
    for (const ValueId& value : offered) {
        switch (static_cast<int>(value.GetValueEnum())) {
        case sfm::kEntry20: case sfm::kEntry28: case sfm::kEntry2000: case sfm::kEntry2001:
            m_stapleOffered = true;
            m_stapleValues.push_back(value);
            break;
        case sfm::kEntry90: case sfm::kEntry91: case sfm::kEntry92:
            m_punchOffered = true;
            m_punchValues.push_back(value);
            ++punches;
            m_punchValue = value;
            break;
        case sfm::kEntry1011: case sfm::kEntry1008:
            m_foldOffered = true;
            m_foldValues.push_back(value);
            ++zFolds;
            m_zFoldValue = value;
            break;
        case sfm::kEntry110: case sfm::kEntry111:
            m_bookletValues.push_back(value);
            m_bookletOffered = true;
            break;
        case sfm::kEntry1000: case sfm::kEntry1001:
            m_foldValues.push_back(value);
            m_foldOffered = true;
            break;
        default:
            break;
        }
    }
    auto holds = [&offered](int entry) { return IsValueInList(offered, sfm::Vid(entry)); };

    if (m_stapleOffered) {
        std::vector<ValueId> values;
        if (holds(sfm::kEntry20)) {
            values.push_back(sfm::Vid(sfm::kSimple20));
            if (capabilities.IsFeatureSupported(sfm::Job(sfm::kStaplePosition), true, true)) {
                values.push_back(sfm::Vid(sfm::kSimple2002));
                m_staplePositionHandler.reset(new UIStaplePositionHandler());
            }
        }
        if (holds(sfm::kEntry28)) values.push_back(sfm::Vid(sfm::kSimple28));
        if (holds(sfm::kEntry2000)) values.push_back(sfm::Vid(sfm::kSimple2000));
        if (holds(sfm::kEntry2001)) values.push_back(sfm::Vid(sfm::kSimple2001));
        addFeature(capabilities, sfm::kSimpleStaple, values);
    }
    if (m_punchOffered) {
        std::vector<ValueId> values;
        if (punches != 1) {
            if (holds(sfm::kEntry90)) values.push_back(sfm::Vid(sfm::kPunch90));
            if (holds(sfm::kEntry91)) values.push_back(sfm::Vid(sfm::kPunch91));
            if (holds(sfm::kEntry92)) values.push_back(sfm::Vid(sfm::kPunch92));
            m_punchValue = sfm::Vid(sfm::kNoValue);
        }
        values.push_back(sfm::Vid(sfm::kPunchOn));
        addFeature(capabilities, sfm::kPunch, values);
    }
    if (m_foldOffered) {
        std::vector<ValueId> values;
        if (holds(sfm::kEntry1000)) values.push_back(sfm::Vid(sfm::kFold1000));
        if (holds(sfm::kEntry1001)) values.push_back(sfm::Vid(sfm::kFold1001));
        if (holds(sfm::kEntry111)) values.push_back(sfm::Vid(sfm::kBifoldMultiStaple));
        if (zFolds == 1) {
            values.push_back(sfm::Vid(sfm::kZFoldOn));
        } else if (zFolds == 2) {
            values.push_back(sfm::Vid(sfm::kFold1008));
            values.push_back(sfm::Vid(sfm::kFold1011));
            m_zFoldValue = sfm::Vid(sfm::kNoValue);
        }
        addFeature(capabilities, sfm::kFold, values);
    }
    integrators.GetDefaultSettings().GetBooleanFeature(sfm::Fid(sfm::kPrinterDefault)).SetValue(true);
    if (capabilities.GetSupportedFeatures(FeatureIdWithContext()).IsFeatureIdInSet(sfm::Fid(209)))
        integrateBookletMaking(capabilities, integrators, m_squareFoldOffered, m_trimOffered);
    if (m_bookletOffered) {
        std::vector<ValueId> values;
        if (holds(sfm::kEntry111)) values.push_back(sfm::Vid(sfm::kUI111));
        if (holds(sfm::kEntry110)) values.push_back(sfm::Vid(sfm::kUI110));
        addFeature(capabilities, sfm::kBooklet, values);
        addFeature(capabilities, sfm::kBookletCreation);
    }
    if (capabilities.IsFeatureSupported(sfm::Job(sfm::kZdrvBooklet), true, true))
        addFeature(capabilities, sfm::kBookletLayout, {sfm::Vid(sfm::kBookletLayoutOn)});
    addFeature(capabilities, sfm::kBranch, {sfm::Vid(sfm::kBranchNoBooklet), sfm::Vid(sfm::kBranchBooklet)});
}

void UISimpleFinishingCapabilityManager::withdrawCapabilities(SourceDataIntegratorInterfaces& integrators) {
    withdrawFeatures(integrators, {sfm::kSimpleStaple, sfm::kPunch, sfm::kFold, sfm::kBooklet, sfm::kBookletCreation,
                                   sfm::kBookletLayout, sfm::kBranch});
}

void UISimpleFinishingCapabilityManager::attachFeatureServices(FeatureServices& services) {
    m_featureServices = &services;
    m_helper->initialize(services);
    if (m_staplePositionHandler) m_staplePositionHandler->attach(services);

    bool bookletUnit;
    if (currentSupports(sfm::Job(sfm::kBookletModule))) {
        bookletUnit = currentOption(sfm::kBookletModule) == sfm::kBookletModuleInstalled;
    } else if (currentSupports(sfm::Job(sfm::kBookletFinishingUnit))) {
        bookletUnit = currentOption(sfm::kBookletFinishingUnit) == sfm::kBookletUnitInstalled;
    } else {
        const FinisherDBEntry* entry =
            m_finisherDatabase->getFinisher(static_cast<Value>(currentOption(sfm::kFinisher)));
        bookletUnit = entry && entry->doesSupportBooklet();
    }
    if (bookletUnit)
        m_helper->setOptionValueIfSupported(static_cast<Feature>(sfm::kBranch),
                                            static_cast<Value>(sfm::kBranchBooklet));
    else if (m_stapleOffered || m_punchOffered || m_foldOffered)
        m_helper->setOptionValueIfSupported(static_cast<Feature>(sfm::kBranch),
                                            static_cast<Value>(sfm::kBranchNoBooklet));

    const int puncher = currentOption(sfm::kHolePunch);
    if (puncher == sfm::kNonMetric)
        m_punchValue = sfm::Vid(sfm::kEntry91);
    else if (puncher == sfm::kFourHole)
        m_punchValue = sfm::Vid(sfm::kEntry92);
    const int punch = m_punchValue.GetValueEnum();
    if (punch == sfm::kEntry90 || punch == sfm::kEntry91 || punch == sfm::kEntry92) {
        std::vector<ValueId> others;
        for (int entry : {sfm::kEntry90, sfm::kEntry91, sfm::kEntry92})
            if (entry != punch) others.push_back(sfm::Vid(entry));
        m_integrators->GetCapabilitiesIntegrator().RemoveSupportedValues(sfm::Job(sfm::kFinishings), others);
    }
    refreshFromCurrentSettings();
}

void UISimpleFinishingCapabilityManager::refreshFromCurrentSettings() {
    refreshBookletLayoutAndSquareFold();
    ListOfValuesRef list = m_featureServices->GetListOfValues(sfm::Job(sfm::kFinishings));
    m_helper->normalizeFinishingsList(list);
    for (unsigned i = 0; i < list.GetNumItems(); ++i) {
        const ValueId value = list.GetOptionFeature(i).GetValue();
        int feature;
        int uiValue;
        switch (static_cast<int>(value.GetValueEnum())) {
        case sfm::kEntry20:
            feature = sfm::kSimpleStaple;
            uiValue = m_staplePositionHandler ? m_staplePositionHandler->getSimpleStapleValue() : mapped(value, 1);
            break;
        case sfm::kEntry28: case sfm::kEntry2000: case sfm::kEntry2001:
            feature = sfm::kSimpleStaple;
            uiValue = mapped(value, 1);
            break;
        case sfm::kEntry90: case sfm::kEntry91: case sfm::kEntry92:
            feature = sfm::kPunch;
            uiValue = m_punchValue.GetValueEnum() == sfm::kNoValue ? mapped(value, 1) : sfm::kPunchOn;
            break;
        case sfm::kEntry1011: case sfm::kEntry1008:
            feature = sfm::kFold;
            uiValue = m_zFoldValue.GetValueEnum() == sfm::kNoValue ? mapped(value, 1) : sfm::kZFoldOn;
            break;
        case sfm::kEntry110:
            feature = sfm::kBooklet;
            uiValue = sfm::kUI110;
            break;
        case sfm::kEntry111:
            m_helper->setOptionValueIfSupported(static_cast<Feature>(sfm::kBooklet), static_cast<Value>(sfm::kUI111));
            if (!isBifoldMultiStapleOffered()) continue;
            feature = sfm::kFold;
            uiValue = sfm::kBifoldMultiStaple;
            break;
        case sfm::kEntry1000: case sfm::kEntry1001:
            feature = sfm::kFold;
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
    case sfm::kSimpleStaple: return m_stapleOffered;
    case sfm::kPunch: return m_punchOffered;
    case sfm::kFold: return m_foldOffered;
    case sfm::kBooklet: case sfm::kBookletCreation: return m_bookletOffered;
    case sfm::kBookletLayout: return true;
    case 758: return m_squareFoldOffered;
    case 760: return m_trimOffered;
    default: return false;
    }
}

void UISimpleFinishingCapabilityManager::addDeviceConstraints(ICapabilitiesIntegrator& capabilities) {
    if (!m_finisherDatabase->initialize()) return;
    const std::vector<ValueId> finishers = supportedValues(capabilities, sfm::kFinisher);
    if (m_stapleOffered) addFinisherRows(sfm::kSimpleStaple, finishers, m_stapleValues);
    if (m_foldOffered) {
        if (capabilities.IsFeatureSupported(sfm::Job(sfm::kFoldUnit), true, true)) {
            addUnspecifiedRow(sfm::kFoldUnit, sfm::kFoldUnitMissing, sfm::kFold);
        } else if (capabilities.IsFeatureSupported(sfm::Job(sfm::kTriFold), true, true)) {
            addUnspecifiedRow(sfm::kTriFold, sfm::kTriFoldMissing, sfm::kFold);
        } else {
            for (const ValueId& finisher : finishers) {
                const FinisherDBEntry* entry = m_finisherDatabase->getFinisher(finisher.GetValueEnum());
                if (!entry) continue;
                if (!entry->doesSupportFold()) {
                    addUnspecifiedRow(sfm::kFinisher, finisher.GetValueEnum(), sfm::kFold);
                    continue;
                }
                for (const ValueId& fold : m_foldValues)
                    if (!entry->doesSupportValue(fold.GetValueEnum()))
                        addValueRestrictionRow(sfm::kFinisher, finisher.GetValueEnum(), sfm::kFold,
                                               mapped(fold, sfm::kFold));
                if (m_zFoldValue.GetValueEnum() != sfm::kNoValue &&
                    !entry->doesSupportValue(m_zFoldValue.GetValueEnum()))
                    addValueRestrictionRow(sfm::kFinisher, finisher.GetValueEnum(), sfm::kFold, sfm::kZFoldOn);
            }
        }
    }
    if (!m_bookletValues.empty()) addBookletRows(finishers);
    if (m_punchOffered) {
        for (const ValueId& puncher : supportedValues(capabilities, sfm::kHolePunch)) {
            const FinisherDBPunchEntry* entry = m_finisherDatabase->getPuncher(puncher.GetValueEnum());
            if (!entry) continue;
            const int v = puncher.GetValueEnum();
            if (!entry->doesSupportPunch()) {
                addUnspecifiedRow(sfm::kHolePunch, v, sfm::kPunch);
            } else if (entry->doesSupportPunchOn()) {
                for (const ValueId& punch : m_punchValues)
                    addValueRestrictionRow(sfm::kHolePunch, v, sfm::kPunch, mapped(punch, 1));
            } else {
                for (const ValueId& punch : m_punchValues)
                    if (!entry->doesSupportValue(punch.GetValueEnum()))
                        addValueRestrictionRow(sfm::kHolePunch, v, sfm::kPunch, mapped(punch, 1));
                addValueRestrictionRow(sfm::kHolePunch, v, sfm::kPunch, sfm::kPunchOn);
            }
        }
    }
}
