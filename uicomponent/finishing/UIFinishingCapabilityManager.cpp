#include "uicomponent/finishing/UIFinishingCapabilityManager.h"

#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "deviceinterface/FinisherDatabase.h"
#include "uicomponent/finishing/UIFinishingHelper.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace finishing_capability_manager {
enum : int {
    kNoValue = ValueIds::kAny_Unspecified,
};

FeatureId Fid(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }
ValueId Vid(int n) { return ValueId(static_cast<tagValueEnum>(n)); }
FeatureIdWithContext Job(int n) { return FeatureIdWithContext(Fid(n)); }
FeatureIdWithContext Path(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int f : features) path.PushFeature(Fid(f));
    return path;
}
}  // namespace finishing_capability_manager
namespace fcm = finishing_capability_manager;

UIFinishingCapabilityManager::UIFinishingCapabilityManager() : m_finisherDatabase(new FinisherDatabase()) {}

UIFinishingCapabilityManager::~UIFinishingCapabilityManager() = default;

void UIFinishingCapabilityManager::addConstraints(SourceDataIntegratorInterfaces& integrators) {
    addDeviceConstraints(integrators.GetCapabilitiesIntegrator());
    if (m_helper) {
        m_helper->addSyncConstraints();
        m_helper->addRestrictionConstraints();
    }
}

void UIFinishingCapabilityManager::updateSupportedFeatures(ICapabilitiesIntegrator&) {}

void UIFinishingCapabilityManager::prepareAttach(ICapabilitiesIntegrator&, FeatureServices&) {}

bool UIFinishingCapabilityManager::isInstalledFinisherStapling() const {
    if (!m_featureServices) return false;
    const FinisherDBEntry* entry =
        m_finisherDatabase->getFinisher(static_cast<Value>(currentOption(FeatureIds::kZdrvDeviceOptionalFinisher)));
    return entry && entry->doesSupportStaple();
}

// ---- device rows ---------------------------------------------------------------

namespace finishing_capability_manager {
void HandOver(SourceDataIntegratorInterfaces& integrators, const Condition& trigger, const Condition& target) {
    ConstraintMkIIDefinitionSharedPtr definition(
        new ConstraintMkIIDefinition(trigger, target, ConstraintMkIIOptions()));
    integrators.GetConstraintsIntegrator().AddConstraintDefinition(definition);
}
}  // namespace finishing_capability_manager

void UIFinishingCapabilityManager::addValueRestrictionRow(int deviceFeature, int deviceValue, int uiFeature,
                                                          int uiValue) {
    fcm::HandOver(*m_integrators,
                  Condition(ConstrainableFeature(fcm::Fid(deviceFeature)), EQUAL_TO, fcm::Vid(deviceValue)),
                  Condition(ConstrainableFeature(fcm::Fid(uiFeature)), NOT_EQUAL_TO, fcm::Vid(uiValue)));
}

void UIFinishingCapabilityManager::addUnspecifiedRow(int deviceFeature, int deviceValue, int uiFeature) {
    fcm::HandOver(*m_integrators,
                  Condition(ConstrainableFeature(fcm::Fid(deviceFeature)), EQUAL_TO, fcm::Vid(deviceValue)),
                  Condition(ConstrainableFeature(fcm::Fid(uiFeature)), EQUAL_TO, fcm::Vid(fcm::kNoValue)));
}

void UIFinishingCapabilityManager::addUnspecifiedRowInContext(int deviceFeature, int deviceValue,
                                                              const FeatureIdWithContext& path) {
    fcm::HandOver(*m_integrators,
                  Condition(ConstrainableFeature(fcm::Fid(deviceFeature)), EQUAL_TO, fcm::Vid(deviceValue)),
                  Condition(ConstrainableFeature(path), EQUAL_TO, fcm::Vid(fcm::kNoValue)));
}

void UIFinishingCapabilityManager::addFinisherRows(int uiFeature, const std::vector<ValueId>& finishers,
                                                   const std::vector<ValueId>& finishings) {
    for (const ValueId& finisher : finishers) {
        const FinisherDBEntry* entry = m_finisherDatabase->getFinisher(finisher.GetValueEnum());
        if (!entry) continue;
        bool flag = false;
        switch (uiFeature) {
        case 314: flag = entry->doesSupportStaple(); break;
        case 317: flag = entry->doesSupport1Staple(); break;
        case 318: flag = entry->doesSupportCenterStaple(); break;
        case 319: flag = entry->doesSupport2Staple(); break;
        case 323: flag = entry->doesSupportFold(); break;
        case 324: flag = entry->doesSupportZFold(); break;
        case 326: flag = entry->doesSupportBind(); break;
        default: break;
        }
        if (!flag) {
            addUnspecifiedRow(FeatureIds::kZdrvDeviceOptionalFinisher, finisher.GetValueEnum(), uiFeature);
            continue;
        }
        for (const ValueId& finishing : finishings)
            if (!entry->doesSupportValue(finishing.GetValueEnum()))
                addValueRestrictionRow(FeatureIds::kZdrvDeviceOptionalFinisher, finisher.GetValueEnum(), uiFeature,
                                       mapped(finishing, uiFeature));
    }
}

void UIFinishingCapabilityManager::addBookletRows(const std::vector<ValueId>& finishers) {
    ICapabilitiesIntegrator& capabilities = m_integrators->GetCapabilitiesIntegrator();
    if (capabilities.IsFeatureSupported(fcm::Job(FeatureIds::kZdrvDeviceOptionalBookletModule), true, true)) {
        addUnspecifiedRow(FeatureIds::kZdrvDeviceOptionalBookletModule,
                          ValueIds::kZdrvDeviceOptionalBookletModule_OptionalBookletModuleNotInstalled,
                          FeatureIds::kZdrvUiFinshingBooklet);
        addUnspecifiedRow(FeatureIds::kZdrvDeviceOptionalBookletModule,
                          ValueIds::kZdrvDeviceOptionalBookletModule_OptionalBookletModuleNotInstalled,
                          FeatureIds::kZdrvUiFinshingBookletCreation);
        return;
    }
    if (capabilities.IsFeatureSupported(fcm::Job(FeatureIds::kZdrvDeviceOptionalBookletFinishingUnit), true, true)) {
        addUnspecifiedRow(FeatureIds::kZdrvDeviceOptionalBookletFinishingUnit,
                          ValueIds::kZdrvDeviceOptionalBookletFinishingUnit_OptionalBookletFinishingUnitNotInstalled,
                          FeatureIds::kZdrvUiFinshingBooklet);
        addUnspecifiedRow(FeatureIds::kZdrvDeviceOptionalBookletFinishingUnit,
                          ValueIds::kZdrvDeviceOptionalBookletFinishingUnit_OptionalBookletFinishingUnitNotInstalled,
                          FeatureIds::kZdrvUiFinshingBookletCreation);
        return;
    }
    for (const ValueId& finisher : finishers) {
        const FinisherDBEntry* entry = m_finisherDatabase->getFinisher(finisher.GetValueEnum());
        if (!entry) continue;
        if (entry->doesSupportBooklet()) {
            for (const ValueId& booklet : m_bookletValues)
                if (!entry->doesSupportValue(booklet.GetValueEnum()))
                    addValueRestrictionRow(FeatureIds::kZdrvDeviceOptionalFinisher, finisher.GetValueEnum(),
                                           FeatureIds::kZdrvUiFinshingBooklet,
                                           mapped(booklet, FeatureIds::kZdrvUiFinshingBooklet));
        } else {
            addUnspecifiedRow(FeatureIds::kZdrvDeviceOptionalFinisher, finisher.GetValueEnum(),
                              FeatureIds::kZdrvUiFinshingBooklet);
            addUnspecifiedRow(FeatureIds::kZdrvDeviceOptionalFinisher, finisher.GetValueEnum(),
                              FeatureIds::kZdrvUiFinshingBookletCreation);
        }
    }
}

// ---- shared steps --------------------------------------------------------------

std::vector<ValueId> UIFinishingCapabilityManager::supportedValues(ICapabilitiesIntegrator& capabilities,
                                                                   int feature) const {
    std::vector<ValueId> values;
    if (!capabilities.GetSupportedValues(fcm::Job(feature), values)) values.clear();
    return values;
}

UIFinishingCapabilityManager::Value UIFinishingCapabilityManager::mapped(ValueId finishing, int asking) const {
    return m_helper->getUIFinishingValue(finishing, static_cast<Feature>(asking));
}

int UIFinishingCapabilityManager::currentOption(const FeatureIdWithContext& path) const {
    return m_featureServices->GetOptionFeature(path).GetValue().GetValueEnum();
}

int UIFinishingCapabilityManager::currentOption(int feature) const { return currentOption(fcm::Job(feature)); }

void UIFinishingCapabilityManager::setBoolean(int feature, bool value) {
    m_featureServices->GetBooleanFeature(fcm::Job(feature)).SetValue(value);
}

bool UIFinishingCapabilityManager::currentSupports(const FeatureIdWithContext& path) const {
    return m_featureServices->IsFeatureSupported(path, true);
}

void UIFinishingCapabilityManager::addFeature(ICapabilitiesIntegrator& capabilities, int feature,
                                              const std::vector<ValueId>& values) {
    capabilities.AddSupportedFeature(FeatureIdWithContext(), fcm::Fid(feature), true);
    if (!values.empty()) capabilities.SetSupportedValues(fcm::Job(feature), values, true);
}

void UIFinishingCapabilityManager::integrateBookletMaking(ICapabilitiesIntegrator& capabilities,
                                                          SourceDataIntegratorInterfaces& integrators,
                                                          bool& squareFold, bool& trim) {
    if (!capabilities.GetSupportedFeatures(fcm::Job(FeatureIds::kFinishingsCol))
             .IsFeatureIdInSet(fcm::Fid(FeatureIds::kBookletMaking)))
        return;
    const SharedFeatureIdSet making =
        capabilities.GetSupportedFeatures(fcm::Path({FeatureIds::kFinishingsCol, FeatureIds::kBookletMaking}));
    if (making.IsFeatureIdInSet(fcm::Fid(FeatureIds::kBookletSquareFoldType))) {
        squareFold = true;
        capabilities.AddSupportedFeature(FeatureIdWithContext(), fcm::Fid(FeatureIds::kZdrvUiSquareFold), true);
        capabilities.AddRequiredFeature(FeatureIdWithContext(), fcm::Fid(FeatureIds::kZdrvUiSquareFold), true);
        integrators.GetDefaultSettings().GetBooleanFeature(fcm::Fid(FeatureIds::kZdrvUiSquareFold)).SetValue(false);
    }
    if (making.IsFeatureIdInSet(fcm::Fid(FeatureIds::kBookletTrimType))) {
        trim = true;
        addFeature(capabilities, FeatureIds::kZdrvUiBookletTrimUnits,
                   {fcm::Vid(ValueIds::kZdrvUnits_DrvUnitsInches), fcm::Vid(ValueIds::kZdrvUnits_DrvUnitsMillimeters)});
    }
}

void UIFinishingCapabilityManager::refreshBookletLayoutAndSquareFold() {
    bool booklet = false;
    if (currentSupports(fcm::Job(FeatureIds::kZdrvBooklet)) &&
        m_featureServices->GetBooleanFeature(fcm::Job(FeatureIds::kZdrvBooklet)).GetValue(booklet) && booklet)
        m_helper->setOptionValueIfSupported(
            static_cast<Feature>(FeatureIds::kZdrvUiFinshingBookletLayout),
            static_cast<Value>(ValueIds::kZdrvUiFinshingBookletLayout_ZdrvBookletLayout));
    const FeatureIdWithContext squareFoldType =
        fcm::Path({FeatureIds::kFinishingsCol, FeatureIds::kBookletMaking, FeatureIds::kBookletSquareFoldType});
    if (currentSupports(squareFoldType) && currentOption(squareFoldType) != fcm::kNoValue)
        setBoolean(FeatureIds::kZdrvUiSquareFold, true);
}

void UIFinishingCapabilityManager::withdrawFeatures(SourceDataIntegratorInterfaces& integrators,
                                                    const std::vector<int>& features) {
    ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
    for (int feature : features) capabilities.MakeFeatureUnsupported(fcm::Job(feature));
}

bool UIFinishingCapabilityManager::isBifoldMultiStapleOffered() const {
    if (!m_featureServices || !currentSupports(fcm::Job(FeatureIds::kZdrvUiFinshingFold))) return false;
    const std::unique_ptr<const OptionCapability> capability =
        m_featureServices->GetOptionFeature(fcm::Job(FeatureIds::kZdrvUiFinshingFold)).GetOptionCapabilities();
    if (!capability) return false;
    for (int i = 0; i < capability->GetNumberOfValues(); ++i) {
        if (capability->GetOptionWithState(i).GetValueId().GetValueEnum() !=
            ValueIds::kZdrvUiFinshingFold_ZdrvBifoldMultiStaple)
            continue;
        if (!currentSupports(fcm::Job(FeatureIds::kZdrvDeviceOptionalTriFold)) ||
            currentOption(FeatureIds::kZdrvDeviceOptionalTriFold) ==
                ValueIds::kZdrvDeviceOptionalTriFold_OptionalTriFoldInstalled)
            return true;
    }
    return false;
}
