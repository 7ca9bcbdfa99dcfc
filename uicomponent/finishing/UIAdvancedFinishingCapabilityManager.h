#pragma once
// UIAdvancedFinishingCapabilityManager: the finishing UI of separate staple
// kinds, punches by hole count and position, folds, z-fold, bind, coil
// punch, booklet maker, slip sheets and finishing templates.
// UIMultiFinishingCapabilityManager adds the multiple-finishing choices
// (staple and punch sets at once, the multi z-fold).
#include <memory>
#include <vector>
#include "uicomponent/finishing/UIFinishingCapabilityManager.h"

class UIAdvancedFinishingCapabilityManager : public UIFinishingCapabilityManager {
public:
    UIAdvancedFinishingCapabilityManager();
    ~UIAdvancedFinishingCapabilityManager() override;

    void integrateCapabilities(SourceDataIntegratorInterfaces& integrators) override;
    void withdrawCapabilities(SourceDataIntegratorInterfaces& integrators) override;
    void attachFeatureServices(FeatureServices& services) override;
    void refreshFromCurrentSettings() override;
    bool isFeatureOffered(DataModelIds::tagFeatureEnum feature) override;
    void addDeviceConstraints(ICapabilitiesIntegrator& capabilities) override;
    virtual std::unique_ptr<UIFinishingHelper> createFinishingHelper();
    // "zdrv-ui-finshing-slipsheet" true exactly when the job's separator
    // sheets are slip sheets; nothing before the feature services come.
    void refreshSlipSheet();

protected:
    bool m_oneStaple = false, m_twoStaple = false, m_centerStaple = false;
    bool m_punch90 = false, m_punch91 = false, m_punch92 = false, m_punchPosition = false;
    bool m_coilPunch = false, m_fold = false, m_zFold = false, m_squareFold = false, m_bookletMaker = false;
    bool m_trim = false, m_bind = false, m_finishingTemplate = false, m_slipSheet = false;
    std::vector<ValueId> m_singleStapleValues, m_dualStapleValues, m_centerStapleValues, m_coilPunchValues;
    std::vector<ValueId> m_punchPositionValues, m_foldValues, m_zFoldValues, m_bindValues;
    ValueId m_bindValue;
    std::vector<ValueId> m_finisherValues;  // read by addDeviceConstraints
};

class UIMultiFinishingCapabilityManager : public UIAdvancedFinishingCapabilityManager {
public:
    UIMultiFinishingCapabilityManager();
    ~UIMultiFinishingCapabilityManager() override;

    void integrateCapabilities(SourceDataIntegratorInterfaces& integrators) override;
    void withdrawCapabilities(SourceDataIntegratorInterfaces& integrators) override;
    void refreshFromCurrentSettings() override;
    // Withdraws "zdrv-ui-finshing-multi-flag" once no punch count and no
    // z-fold is supported any more.
    void updateSupportedFeatures(ICapabilitiesIntegrator& capabilities) override;
    bool isFeatureOffered(DataModelIds::tagFeatureEnum feature) override;
    void addDeviceConstraints(ICapabilitiesIntegrator& capabilities) override;
    std::unique_ptr<UIFinishingHelper> createFinishingHelper() override;

private:
    void refreshMultiFinishing();
    // Whether the current "finishings" hold more than one staple, hole count
    // or z-fold entry.
    bool combinesFinishings() const;
    bool m_multiStaple = false;
    bool m_multiPunch = false;
};
