#pragma once
// UITrayHandler: keeps the UI's one tray choice, "zdrv-priv-ui-tray", in
// step with "media-col"/"input-tray" and "media-col"/"tray-feed", each of
// the four contexts on its own: the job, "cover-front", "cover-back" and
// "zdrv-separator-col". It offers the UI tray values the printer has (from
// the device's trays, else the input-tray capabilities, plus the manual feed
// of trays whose default feed is manual), links each UI tray value to its
// input tray for the first-generation engine's rules, gives covers and
// separators a default tray when they are switched on, and on
// EVENT_DRIVER_UI_CHECK_TRAY_IN_USE tells the user in popup 236 which other
// context uses the same tray.
// Made and deleted by the UI data source, which hands it the event
// processor, the integrator interfaces and the contexts; everything else
// comes as notifications. Its own input-tray, tray-feed and UI tray changes
// come back as notifications after the current one and are ignored once
// each (the UI tray's, so that a tray without a UI tray value, such as a
// feeder, stays chosen instead of turning into "automatic").
// A cover or separator context prepared before the integrator interfaces
// are known gets its required UI tray and default when they arrive.
// Settings read in whole (a job's, a settings file's) may replace a
// collection's input tray and reset its UI tray at once: the input tray, the
// job's own, holds; and when the UI comes up every UI tray that names
// another tray than its input tray follows it.
// UI thread only; nothing is caught.
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/observermanager/IObserver.h"
#include "platform/system/WinTypes.h"

class FeatureServices;
class ProductData;
class SourceDataIntegratorInterfaces;
class UIEventProcessor;

class UITrayHandler : public IObserver {
public:
    explicit UITrayHandler(ProductData& productData);
    ~UITrayHandler() override;
    UITrayHandler(const UITrayHandler&) = delete;
    UITrayHandler& operator=(const UITrayHandler&) = delete;

    // Not owned; may be null.
    void setEventProcessor(UIEventProcessor* eventProcessor) { m_eventProcessor = eventProcessor; }
    // Keeps them (not owned), rebuilds the job's UI tray values and finishes
    // the contexts prepared before.
    void setSourceDataIntegratorInterfaces(SourceDataIntegratorInterfaces& integrators);
    // Rebuilds the supported UI tray values of the job and, unless
    // topLevelOnly, of the covers and the separator; nothing before the
    // integrator interfaces are known.
    void updateUITrayOptions(bool topLevelOnly);
    // Prepares the context the features list: aliases, the UI tray from the
    // input tray, the observations and, outside the job, the required UI
    // tray and its default. Nothing when its input tray is unsupported.
    void initializeContext(ListOfFeaturesRef features, FeatureServices* featureServices);
    // In each prepared context whose input tray is specified and has a UI
    // tray value, the UI tray takes that value when it names another tray.
    // The UI data source calls it when the UI comes up.
    void followInputTrays();

    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The UI tray value of a tray: fed normally or, for trays 1 to 9, by
    // hand; "unspecified" for a tray without one.
    int getUITrayValue(int tray, bool manualFeed) const;
    static bool isManualFeedUITrayValue(int uiTray);
    int getSeparatorFeature() const { return m_separatorFeature; }
    int getDefaultUITray() const { return m_defaultUITray; }

private:
    void syncUITrayFromInputTray(const FeatureIdWithContext& context);
    void processInputTrayChange(const FeatureIdWithContext& setting);
    void processTrayFeedChange(const FeatureIdWithContext& setting);
    // inputTrayChangedToo: the same bundle changed the context's input tray.
    void processUITrayChange(const FeatureIdWithContext& setting, bool inputTrayChangedToo);
    void processCoverOptionsChange();
    void processSeparatorChange();
    void checkTrayInUse(const FeatureIdWithContext& feature, HWND window);
    // Step 8 of a cover or separator context: the required UI tray and its
    // supplemental default.
    void prepareDefaults(const FeatureIdWithContext& context);
    // Sets the context's UI tray after an input-tray or feed change; the
    // separator keeps its UI tray when the tray has none.
    bool followTray(const FeatureIdWithContext& context, int uiTray);
    void fillCoverOrSeparator(const FeatureIdWithContext& context);
    int option(const FeatureIdWithContext& path) const;
    void setOption(const FeatureIdWithContext& path, int value);
    bool supported(const FeatureIdWithContext& path) const;
    bool separatorOn() const;

    FeatureServices* m_services = nullptr;                     // not owned
    SourceDataIntegratorInterfaces* m_integrators = nullptr;  // not owned
    UIEventProcessor* m_eventProcessor = nullptr;             // not owned
    ProductData& m_productData;                               // not owned
    int m_controllerFamily;
    bool m_skipNextInputTrayChange = false;
    bool m_skipNextTrayFeedChange = false;
    bool m_skipNextUITrayChange = false;
    int m_separatorFeature = 418;
    int m_defaultUITray = 5001;
    bool m_eventRegistered = false;
    std::vector<FeatureIdWithContext> m_waitingForIntegrators;
    std::vector<FeatureIdWithContext> m_contexts;  // prepared, in order
};
