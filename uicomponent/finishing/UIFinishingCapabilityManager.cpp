#include "uicomponent/finishing/UIFinishingCapabilityManager.h"

#include "datamodel/datamodeldll/SourceDataIntegratorInterfaces.h"
#include "deviceinterface/FinisherDatabase.h"
#include "uicomponent/finishing/UIFinishingHelper.h"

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
