#pragma once
// UISimpleFinishingCapabilityManager: the finishing UI of one staple, one
// hole-punch and one fold choice with booklet; owns the staple position
// handler when the printer offers the position-following single staple.
#include <memory>
#include <vector>
#include "uicomponent/finishing/UIFinishingCapabilityManager.h"

class UIStaplePositionHandler;

class UISimpleFinishingCapabilityManager : public UIFinishingCapabilityManager {
public:
    UISimpleFinishingCapabilityManager();
    ~UISimpleFinishingCapabilityManager() override;

    void integrateCapabilities(SourceDataIntegratorInterfaces& integrators) override;
    void withdrawCapabilities(SourceDataIntegratorInterfaces& integrators) override;
    // Also takes the booklet branch and the installed puncher's hole count.
    void attachFeatureServices(FeatureServices& services) override;
    void refreshFromCurrentSettings() override;
    bool isFeatureOffered(DataModelIds::tagFeatureEnum feature) override;
    void addDeviceConstraints(ICapabilitiesIntegrator& capabilities) override;

    UIStaplePositionHandler* getStaplePositionHandler() const { return m_staplePositionHandler.get(); }
    // The one offered (or installed) hole count, "unspecified" when several are.
    ValueId getPunchValue() const { return m_punchValue; }

private:
    std::unique_ptr<UIStaplePositionHandler> m_staplePositionHandler;
    bool m_stapleOffered = false;
    bool m_punchOffered = false;
    bool m_foldOffered = false;
    bool m_squareFoldOffered = false;
    bool m_trimOffered = false;
    std::vector<ValueId> m_stapleValues;
    std::vector<ValueId> m_punchValues;
    std::vector<ValueId> m_foldValues;
    ValueId m_punchValue;
    ValueId m_zFoldValue;
};
