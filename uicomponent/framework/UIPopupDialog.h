#pragma once
// UIPopupDialog: a modal dialog on the library's template 101 whose content
// is one popup definition of the page model. It sizes its window to what
// its molecules need, and on OK commits their input, validates (popup kinds
// 3 and 4), tells the data model of a change and runs the definition's OK
// actions. The popup launcher makes it, runs it inside a group transaction
// and deletes it. UI thread only.
#include <exception>
#include "uicomponent/ground/UIMessageHandler.h"
#include "uicomponent/framework/UIMoleculeContainer.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "utilities/observermanager/IObserver.h"

// The launch parameters, filled by the launcher.
struct _UIPopupDialogInitStruct {
    FeatureServices* featureServices;
    UIDataDrivenStringGenerator* stringGenerator;
    ListOfFeaturesRef features;
    ProductData* productData;
    UIContainerData* definition;  // not owned
    UIEventProcessor* eventProcessor;
    UIServices* services;
    WORD callerValue;
    bool layOutNow;
    bool foregroundHotKey;  // the run-as-dialog flag
    HWND ownerWindow;
    bool newItem = false;  // opened to create an item rather than edit the selected one
    void* customData = nullptr;  // displayCustomDialog's data, for the molecules
};

// The parameter of EVENT_DRIVER_UI_VALIDATION_UPDATE.
struct UIValidationState {
    HWND window;
    int failing;  // molecules whose validate answers false
};

class UIPopupDialog : public UIMoleculeContainer, public UIMessageHandler, public IObserver {
public:
    explicit UIPopupDialog(const _UIPopupDialogInitStruct& init);
    ~UIPopupDialog() override;

    int getId() override { return m_dialogId; }
    // Sizes the popup from its definition and lays its molecules out, the
    // popup as wide and high as they need.
    void layOut();
    // False keeps the dialog open.
    virtual bool onOK();
    // The definition's open actions, in order, before the molecules' controls.
    virtual void runOpenActions();
    // The definition's OK actions, in order; the first that fails has told
    // the user and ends the run with false (the popup stays open).
    bool validateAndCommit();

    bool handleMessage(const _UIWindowsMessage& message) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    // A molecule's change only marks the popup changed; OK announces it.
    void notifyUserChange() override;

    bool isChanged() const { return m_changed; }
    bool registersForegroundHotKey() const { return m_foregroundHotKey; }
    WORD getCallerValue() const { return m_callerValue; }
    bool isNewItem() const { return m_newItem; }
    const SetOfSettingIds& getSettings() const { return m_settings; }
    // What displayCustomDialog was given (null for another launch).
    void* getCustomData() const { return m_customData; }
    // What a molecule threw while the popup opened; the popup then closed at
    // once, confirming nothing. Null when it opened.
    std::exception_ptr getOpenFailure() const { return m_openFailure; }

protected:
    // The number of molecules that do not validate, with the window, in
    // EVENT_DRIVER_UI_VALIDATION_UPDATE (parameter: a UIValidationState).
    void publishValidationState();
    int popupKind() const;
    // The action's feature number in the popup's context (UI-private ones at
    // the top level).
    FeatureIdWithContext actionFeature(int feature) const;
    bool runOkAction(const UIDialogActionData& action);
    bool checkJobTypeAndPasscode();
    // The entered passcode against the stored password (limits of storedField).
    bool checkPasscode(const FeatureIdWithContext& entered, int storedField, const FeatureIdWithContext& stored,
                       int jobType);
    bool isSaveLocationValid();
    bool checkRecipientField(int field);
    bool checkPadPrinting();
    bool checkEnabledJobType();
    // Kinds 1, 2, 32 and 33: store under "zdrv-priv-ui-new-name", asking
    // before an option of the same name (in one of lists) is replaced.
    bool saveUnderName(const UIDialogActionData& action);
    // Kinds 6 and 7: a new or edited custom paper size.
    bool saveCustomSize(const UIDialogActionData& action);
    bool checkAccountingIds();
    // Open kind 4 with a parameter: the preparation its feature needs.
    void prepareFeature(int feature);
    // Open kind 17: a print-with entry and its passcode.
    void preparePrintWith();
    bool checkWatermarkEntries();
    // OK kind 31 for the natural-language colours: a basic-mode choice away
    // from the defaults asks popup 205 and ends the run.
    bool confirmNaturalLanguageColors();
    // Open kind 12: the advanced paper state, keeping the tray and the
    // effective media type as they were.
    void preparePaperState(int parameter);

    WORD m_callerValue;
    DialogId m_dialogId;
    bool m_changed;
    SetOfSettingIds m_settings;
    bool m_foregroundHotKey;
    WORD m_hotKey;
    HWND m_ownerWindow;
    bool m_okRunEnds = false;  // an OK action ended the run early
    bool m_newItem;
    void* m_customData = nullptr;
    std::exception_ptr m_openFailure;
};
