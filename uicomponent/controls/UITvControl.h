#pragma once
// UITvControl: one entry of the tree-view tab, owning one item of the
// common property sheet's tree page and keeping it in step with one feature.
// Changes the user makes are written through the tab manager's value
// writer. The kinds differ in the item type and the value they edit.
// UI thread only.
#include <exception>
#include <memory>
#include <set>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/datalayer/UIOptionFeatureState.h"
#include "uicomponent/datalayer/UITvTabData.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/ground/CZString.h"
#include "platform/controls/WinComPropSheet.h"

class FeatureServices;
class IDataUpdater;
class SetOfSettingIds;
class UIDataDrivenStringGenerator;
class IEventProcessor;

// Shows an exception that would otherwise leave a callback of the sheet,
// as coming from function at line.
void ShowTvCallbackFailure(const std::exception* caught, HWND window, int line, const char16_t* function);

class UITvControl : public IObserver {
public:
    // What refresh changed.
    enum Refreshed : int { kNothing = 0, kItemChanged = 1, kOptionStatesChanged = 2 };

    UITvControl(const UITvControlData* definition, IEventProcessor* eventProcessor, IDataUpdater* writer,
                FeatureServices* services, UIDataDrivenStringGenerator* strings);
    ~UITvControl() override;
    UITvControl(const UITvControl&) = delete;
    UITvControl& operator=(const UITvControl&) = delete;

    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // Fills item, which stays the control's for its life.
    virtual void Initialize(OPTITEM* item);
    // The page is shown: registers for changes and re-reads the item.
    virtual int refresh();
    // The page is left.
    virtual void unregister();
    // The current item's selection changed (the item may be another's).
    virtual void onChange(const CPSUICBPARAM* param, HWND dialog);
    // The current item got the focus; answers a CPSUICB_ACTION_*.
    virtual LONG onFocus(const CPSUICBPARAM* param);
    virtual bool isAvailable();
    virtual void collectSettingIds(SetOfSettingIds& settings, std::set<int>& dialogKeys, std::set<int>& sheetKeys);
    int getKind() const { return m_definition->getKind(); }
    int getLevel() const { return m_definition->getLevel(); }
    OPTITEM* getOptItem() const { return m_item; }

protected:
    bool isNoFeature() const;
    // Whether the current item is this control's (its BegCtrlID is the feature).
    bool ownsItem(const OPTITEM* item) const;
    bool featureSupported();
    // The capability's read-only and interpreted states; true without one.
    bool readEnabled(bool interpretedOnly);
    // Sets OPTIF_DISABLED from enabled; true when it changed.
    bool applyEnabled(bool enabled);
    void fillItem(OPTITEM* item);
    void fillType(BYTE type, WORD count, OPTPARAM* params);
    void registerAny();
    void registerStateChanges();
    void unregisterAny();
    void unregisterStateChanges();
    // Whether a notification carries a change of this instance (and, when
    // not FEAT_CHANGE_ANY, of this kind).
    static bool Carries(const INotification& notification, int instance, int change);

    FeatureIdWithContext m_context;
    IDataUpdater* m_writer;
    FeatureServices* m_services;
    UIDataDrivenStringGenerator* m_strings;
    OPTITEM* m_item = nullptr;
    const UITvControlData* m_definition;
    IEventProcessor* m_eventProcessor;
    CZString m_name;
    bool m_enabled = true;
    bool m_registered = false;
    OPTTYPE m_type{};
};

// A heading: no value.
class UITvNodeControl : public UITvControl {
public:
    using UITvControl::UITvControl;
    void Initialize(OPTITEM* item) override;
    int refresh() override { return kNothing; }
    void unregister() override {}
    void onChange(const CPSUICBPARAM*, HWND) override {}
    bool isAvailable() override { return true; }
    void collectSettingIds(SetOfSettingIds&, std::set<int>&, std::set<int>&) override {}
};

// An integer between the definition's minimum and maximum.
class UITvSpinControl : public UITvControl {
public:
    using UITvControl::UITvControl;
    void Initialize(OPTITEM* item) override;
    int refresh() override;
    void onChange(const CPSUICBPARAM* param, HWND dialog) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

protected:
    // The value shown, from the feature.
    virtual LONG readValue();
    virtual void writeValue(LONG shown);
    bool updateValue();
    OPTPARAM m_params[2]{};
};

// A length shown in whole points, stored in thousandths of a millimetre.
class UITvPointsSpinControl : public UITvSpinControl {
public:
    using UITvSpinControl::UITvSpinControl;
    static int PointsOf(double thousandthsOfMillimetre);
    static int ThousandthsOfMillimetreOf(int points);

protected:
    LONG readValue() override;
    void writeValue(LONG shown) override;
};

// A string of at most the definition's maximum length.
class UITvEditControl : public UITvControl {
public:
    using UITvControl::UITvControl;
    void Initialize(OPTITEM* item) override;
    int refresh() override;
    void onChange(const CPSUICBPARAM* param, HWND dialog) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

private:
    bool updateText();
    static LONG NoExtPush(CPSUICBPARAM*) { return CPSUICB_ACTION_NONE; }
    OPTPARAM m_params[2]{};
    std::vector<WCHAR> m_text;
    EXTPUSH m_extPush{};
};

// A push button running the definition's action; the push-button area of
// the tree page shows the definition's button text while it is chosen.
class UITvButtonControl : public UITvControl {
public:
    using UITvControl::UITvControl;
    void Initialize(OPTITEM* item) override;
    int refresh() override;
    void unregister() override { unregisterStateChanges(); }
    void onChange(const CPSUICBPARAM*, HWND) override {}
    LONG onFocus(const CPSUICBPARAM* param) override;
    bool isAvailable() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<int>& dialogKeys, std::set<int>& sheetKeys) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

private:
    static LONG ButtonCallback(CPSUICBPARAM* param);
    LONG act(HWND dialog);
    // Reads a chosen job-ticket file into the settings in one transaction,
    // undone when the file fails or the follow-up dialog is cancelled;
    // false when no file was chosen.
    bool importSettings(HWND dialog);
    OPTPARAM m_params[1]{};
};

// A choice among the values of an option feature that its capability
// offers: the definition's options, with show-all also the capability's
// further values. An option may carry an action run when it is chosen (25 a
// dialog, 35 a property sheet, 49 a question); with the ext-push flag the
// item's button opens the chosen option's dialog or sheet.
class UITvComboControl : public UITvControl {
public:
    enum OptionAction : int { kOpenDialog = 25, kOpenSheet = 35, kAsk = 49 };

    UITvComboControl(const UITvControlData* definition, IEventProcessor* eventProcessor, IDataUpdater* writer,
                     FeatureServices* services, UIDataDrivenStringGenerator* strings);
    ~UITvComboControl() override;
    void Initialize(OPTITEM* item) override;
    int refresh() override;
    void onChange(const CPSUICBPARAM* param, HWND dialog) override;
    bool isAvailable() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

private:
    // The definition's options marked against the capability.
    std::vector<UIListItem> buildList();
    LONG selectionFrom(LONG index);
    bool updateSelection();
    bool updateExtPush();
    bool setExtPushEnabled(bool enabled);
    // The options' disabled flags from the capability; true when one changed.
    bool updateOptionStates(bool firstOnly);
    // Runs the chosen option's dialog or sheet; true when confirmed.
    bool runAction(int kind, int argument, HWND dialog);
    static LONG ExtPushCallback(CPSUICBPARAM* param);

    std::vector<OPTPARAM> m_params;
    std::vector<int> m_actionKinds;
    std::vector<int> m_actionArguments;
    std::vector<CZString> m_texts;
    std::unique_ptr<UIOptionFeatureState> m_state;
    EXTPUSH m_extPush{};
};

// A choice among the definition's options, all enabled, whose values are
// integers of the feature.
class UITvPointsComboControl : public UITvControl {
public:
    using UITvControl::UITvControl;
    void Initialize(OPTITEM* item) override;
    int refresh() override;
    void onChange(const CPSUICBPARAM* param, HWND dialog) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

private:
    // The option index of the feature's value, starting from index.
    LONG selectionFrom(LONG index);
    bool updateSelection();
    std::vector<OPTPARAM> m_params;
};
