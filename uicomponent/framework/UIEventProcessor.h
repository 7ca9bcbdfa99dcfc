#pragma once
// UIEventProcessor: the channel through which molecules and pages act
// beyond their own controls: data-model events, popups and tabbed popups
// (through the popup launcher), the dialog a request really needs, the
// question before a saved setting is removed, the job tracker, help, the
// browser, other programs, the about box and the save dialog of the
// administrator's default-settings file. It also keeps the two counters by
// which the page manager knows that every visited page accepted OK or
// Apply. One per UI manager; UI thread only. Exceptions of the data model
// and of the launcher pass to the caller.
#include "uicomponent/framework/AboutBox.h"
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/framework/UIMolecule.h"
#include "uicomponent/datalayer/IEventProcessor.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"

class FeatureServices;
class ProductData;
class UIDataDrivenStringGenerator;
class UIDoNotShowProcessor;
class UIPopupLauncher;

// The button codes of the page tables that become data-model events.
enum ButtonAction : int {
    kButtonSetToUnspecified = 3,
    kButtonLaunchMenu = 12,
    kButtonAdd = 16,
    kButtonRemoveAfterQuestion = 17,
    kButtonRemove = 18,
    kButtonRemoveAll = 19,
    kButtonModify = 20,
    kButtonLoad = 21,
    kButtonSave = 22,
    kButtonInitialize = 34,
    kButtonEvent21052 = 38,
    kButtonEvent21013 = 39,
    kButtonMoveUp = 41,
    kButtonMoveDown = 42,
    kButtonEditableListSpecial = 45,
    kButtonUnspecify = 46,
    kButtonUseJobName = 47,
    kButtonCheckTrayInUse = 55,
    kButtonCheckTrayInUseToo = 56,
    kButtonRemoveEntryAfterQuestion = 58,
};

class UIEventProcessor : public IEventProcessor {
public:
    // Not owned, but the do-not-show store it makes.
    UIEventProcessor(UIPopupLauncher& launcher, FeatureServices& features, ProductData& product,
                     UIDataDrivenStringGenerator& strings);
    ~UIEventProcessor() override;
    UIEventProcessor(const UIEventProcessor&) = delete;
    UIEventProcessor& operator=(const UIEventProcessor&) = delete;

    // ---- Events ----
    void notifyDataModel(DataModelIds::EventEnum event, void* param) override;
    void notifyDataModel(DataModelIds::EventEnum event, FeatureIdWithContext feature, void* param);
    // Through the button table; 17 only when the user agrees to the removal.
    void notifyDataModel(ButtonAction action, FeatureIdWithContext feature, void* param);
    // Only 17 and 58 (a removal asked over owner) and 55 and 56 (the
    // tray-in-use check with owner as parameter); others send nothing.
    void notifyDataModel(ButtonAction action, FeatureIdWithContext feature, void* param, HWND owner);

    // ---- Dialogs; true when the user confirmed ----
    bool displayDialog(DialogId id, ListOfFeaturesRef features, HWND owner) const override;
    // The popup creates a new item (the watermark editor's New) rather than
    // edits the selected one.
    bool displayNewItemDialog(DialogId id, ListOfFeaturesRef features, HWND owner) const;
    // True without a dialog when the user chose not to see it again.
    bool displayConditionalDialog(DialogId id, ListOfFeaturesRef features, HWND owner);
    bool displayCustomDialog(DialogId id, ListOfFeaturesRef features, HWND owner, void* param);
    bool displayPropertySheet(DialogId id, ListOfFeaturesRef features, HWND owner, void* param) override;
    // The dialog the current settings call for in place of id (or none).
    bool calculateAndDisplayDialog(DialogId id, ListOfFeaturesRef features, HWND owner);
    // The about box is not part of this build: raises
    // ExceptionApplicationFailure once its parameters are made.
    void displayAboutBox(HWND owner);
    // The about box's record, its lines kept in lines (which must outlive it).
    _AboutBoxParameters makeAboutBoxParameters(std::vector<CZString>& lines);

    // ---- Programs ----
    // Only http and https URLs are opened; an IPv6 host gains brackets.
    void launchBrowser(CZString& url, HWND owner);
    void launchApp(HWND owner, CZString& program, CZString& parameters);
    // -1: the active page's help id; 0 shows nothing.
    void launchHelp(int helpId) override;
    void setHelpId(int helpId) { m_helpId = helpId; }
    int getHelpId() const { return m_helpId; }
    // Without a connected device a message when asked for, else nothing.
    // Raises ExceptionProcessSpawnFailure when the program cannot start.
    void launchJobTracker(HWND owner, bool tellWhenUnavailable);
    // The command line of the job tracker for a printer at an address;
    // double quotes in either are dropped.
    static CZString JobTrackerCommandLine(const CZString& program, CZString printer, CZString address);
    void launchConfigFileSetup(HWND owner) override;
    UINT_PTR ProcessOFNHookProc(HWND hook, UINT message, WPARAM wParam, LPARAM lParam);

    // ---- Values ----
    // The string feature gets "" for a dictionary value of the option
    // feature, the value's name for one added at run time.
    void initializeStringFromCurrentValue(ListOfFeaturesRef features, FeatureIdWithContext optionFeature,
                                          FeatureIdWithContext stringFeature);

    // ---- Counters of OK and Apply ----
    void incrementVisitedTabCount() { ++m_visitedTabCount; }
    void resetNotificationCount() { m_notificationCount = 0; }
    // True when every visited page has now accepted.
    bool incrementNotificationCount();
    UIPopupLauncher& getPopupLauncher() { return m_launcher; }

protected:
    bool okToRemove(FeatureIdWithContext& feature, HWND owner) const;

private:
    CZString driverName();
    CZString driverFile(int kind);

    UIPopupLauncher& m_launcher;
    FeatureServices& m_features;
    ProductData& m_product;
    UIDataDrivenStringGenerator& m_strings;
    UIDoNotShowProcessor* m_doNotShow;  // owned
    int m_visitedTabCount;
    int m_notificationCount;
    int m_helpId;
    LPCWSTR* m_defaultExtension;  // the open save dialog's, while it runs
};
