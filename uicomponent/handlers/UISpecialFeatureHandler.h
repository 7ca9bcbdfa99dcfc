#pragma once
// UISpecialFeatureHandler: the rule handler of the special features, device
// switches turned on by typing their activation codes on the special-features
// page. A known code whose switch applies to the printer turns the switch on
// and lists it; a listed switch can be set up (when it has a setup dialog) or
// disabled again after a confirmation. The list is rebuilt from the switches
// whenever the printer name is set, so it never shows a switch that is off or
// no longer applies. Made, listed for the data model and deleted by the UI
// manager, which gives it the event processor once that exists.
//
// The activation codes are not part of the library: an administrator sets
// them as the machine setting "SpecialFeatures" below the driver's key, one
// string value per switch named by its feature's keyword. A switch without a
// code there matches nothing. Codes are compared exactly (case counts) and
// are never written anywhere: a matched code is named in messages by its
// switch's display name.
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/handlers/UIRuleHandler.h"
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"

class UIEventProcessor;

class UISpecialFeatureHandler : public UIRuleHandler {
public:
    UISpecialFeatureHandler() = default;
    ~UISpecialFeatureHandler() override;

    // Not owned; may be null (then setting up and disabling do nothing).
    void setEventProcessor(UIEventProcessor* eventProcessor) { m_eventProcessor = eventProcessor; }
    UIEventProcessor* getEventProcessor() const { return m_eventProcessor; }

    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    // The page's three events, each with the page's window as parameter; the
    // feature changes through the frame.
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The event handlers; window owns the message box and the dialogs.
    void applyCode(HWND window);
    void setUpSelectedFeature(HWND window);
    void disableSelectedFeature(HWND window);
    // After a printer change.
    void refreshSpecialFeatures();
    // Whether a listed switch has the display text.
    bool isFeatureListed(const CZString& text);
    // The applicability rule of the switch; a failed rule warns over window
    // (none without one) with the text and, for the specific rules, clears
    // the code field.
    bool isFeatureApplicable(int feature, const CZString& text, HWND window);
    void warnNotAvailable(HWND window, const CZString& text, bool clearCode);

protected:
    void onFeatureChange(int instance, int change, int featureNumber, const FeatureIdWithContext& setting) override;

private:
    void followSelection();
    void clearCode();

    UIEventProcessor* m_eventProcessor = nullptr;
};
