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
#include "datamodel/ground/DataModelIds.h"
#include "uicomponent/ground/KqGuiApi.h"

class FeatureIdWithContext;
class FeatureServices;
class FinisherDatabase;
class ICapabilitiesIntegrator;
class SourceDataIntegratorInterfaces;
class UIFinishingHelper;

class UIFinishingCapabilityManager {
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
    // The finisher database's stapling flag of the installed finisher value.
    bool isInstalledFinisherStapling() const;
    FinisherDatabase& getFinisherDatabase() const { return *m_finisherDatabase; }

protected:
    typedef DataModelIds::tagFeatureEnum Feature;
    typedef DataModelIds::tagValueEnum Value;

    // Device rows, each handed to the interfaces' constraints integrator:
    // device feature = device value restricts the UI value, or clears the UI
    // feature (or the feature at the path).
    void addValueRestrictionRow(int deviceFeature, int deviceValue, int uiFeature, int uiValue);
    void addUnspecifiedRow(int deviceFeature, int deviceValue, int uiFeature);
    void addUnspecifiedRowInContext(int deviceFeature, int deviceValue, const FeatureIdWithContext& path);
    // Per finisher value: clears the UI feature where the finisher lacks the
    // feature's kind, else restricts the finishing values it denies.
    void addFinisherRows(int uiFeature, const std::vector<ValueId>& finishers, const std::vector<ValueId>& finishings);
    // The booklet module's, the booklet finishing unit's, or the finishers' booklet rows.
    void addBookletRows(const std::vector<ValueId>& finishers);
    // The supported values of a job-level feature (empty when it has none).
    std::vector<ValueId> supportedValues(ICapabilitiesIntegrator& capabilities, int feature) const;
    // The mapped UI value of a "finishings" value for the asking feature.
    Value mapped(ValueId finishing, int asking) const;
    // The current option value, the boolean set, the feature's support.
    int currentOption(const FeatureIdWithContext& path) const;
    int currentOption(int feature) const;
    void setBoolean(int feature, bool value);
    bool currentSupports(const FeatureIdWithContext& path) const;
    // Declares a job-level feature, with its supported values when given.
    void addFeature(ICapabilitiesIntegrator& capabilities, int feature, const std::vector<ValueId>& values = {});
    // The square-fold and trim features when "finishings-col" / "booklet-making" names them.
    void integrateBookletMaking(ICapabilitiesIntegrator& capabilities, SourceDataIntegratorInterfaces& integrators,
                                bool& squareFold, bool& trim);
    // "zdrv-ui-finshing-booklet-layout" true while "zdrv-booklet" is on;
    // "zdrv-ui-square-fold" true while a square fold type is set.
    void refreshBookletLayoutAndSquareFold();
    // Removes the features from their parents' supported features, in order.
    void withdrawFeatures(SourceDataIntegratorInterfaces& integrators, const std::vector<int>& features);
    // Whether "zdrv-bifold-multi-staple" is a fold choice the tri-fold unit allows.
    bool isBifoldMultiStapleOffered() const;

    FeatureServices* m_featureServices = nullptr;            // set by attachFeatureServices
    SourceDataIntegratorInterfaces* m_integrators = nullptr;  // set by integrateCapabilities
    std::unique_ptr<UIFinishingHelper> m_helper;             // created by integrateCapabilities
    std::unique_ptr<FinisherDatabase> m_finisherDatabase;    // loaded by addDeviceConstraints
    bool m_bookletOffered = false;
    std::vector<ValueId> m_bookletValues;  // the offered "110" and "111" of "finishings"
};
