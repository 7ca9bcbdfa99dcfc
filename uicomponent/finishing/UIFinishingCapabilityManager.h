#pragma once
// UIFinishingCapabilityManager: the base of the simple, advanced and multi
// finishing capability managers. The finishing handler calls, in order:
// integrateCapabilities and addConstraints once, prepareAttach and
// attachFeatureServices at most once, refreshFromCurrentSettings any number
// of times, withdrawCapabilities before it deletes the manager through the
// base. The manager owns its helper and its finisher database.
#include <memory>
#include <vector>
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/DataModelIds.h"
#include "uicomponent/KqGuiApi.h"

class FeatureServices;
class FinisherDatabase;
class ICapabilitiesIntegrator;
class SourceDataIntegratorInterfaces;
class UIFinishingHelper;

class KQGUI_API UIFinishingCapabilityManager {
public:
    // Creates the empty finisher database.
    UIFinishingCapabilityManager();
    // Frees the helper and the finisher database.
    virtual ~UIFinishingCapabilityManager();
    UIFinishingCapabilityManager(const UIFinishingCapabilityManager&) = delete;
    UIFinishingCapabilityManager& operator=(const UIFinishingCapabilityManager&) = delete;

    virtual void integrateCapabilities(SourceDataIntegratorInterfaces& integrators) = 0;
    // The device rows (addDeviceConstraints with the interfaces' capabilities
    // integrator), then the helper's sync rows and its restriction rows.
    virtual void addConstraints(SourceDataIntegratorInterfaces& integrators);
    virtual void withdrawCapabilities(SourceDataIntegratorInterfaces& integrators) = 0;
    virtual void attachFeatureServices(FeatureServices& services) = 0;
    virtual void refreshFromCurrentSettings() = 0;
    // Empty in the base.
    virtual void updateSupportedFeatures(ICapabilitiesIntegrator& capabilities);
    virtual void prepareAttach(ICapabilitiesIntegrator& capabilities, FeatureServices& services);
    // Whether this manager offers the finishing UI feature; false for a
    // feature it does not name. Valid after integrateCapabilities.
    virtual bool isFeatureOffered(DataModelIds::tagFeatureEnum feature) = 0;
    virtual void addDeviceConstraints(ICapabilitiesIntegrator& capabilities) = 0;

    UIFinishingHelper* getHelper() const { return m_helper.get(); }
    FinisherDatabase& getFinisherDatabase() const { return *m_finisherDatabase; }

protected:
    FeatureServices* m_featureServices = nullptr;            // set by attachFeatureServices
    SourceDataIntegratorInterfaces* m_integrators = nullptr;  // set by integrateCapabilities
    std::unique_ptr<UIFinishingHelper> m_helper;             // created by integrateCapabilities
    std::unique_ptr<FinisherDatabase> m_finisherDatabase;    // loaded by addDeviceConstraints
    bool m_bookletOffered = false;
    std::vector<ValueId> m_bookletValues;  // the offered "110" and "111" of "finishings"
};
