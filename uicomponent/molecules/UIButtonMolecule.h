#pragma once
// The button molecules: one push button (text or bitmap), optionally with
// a label above or centred below it, that carries out one button action
// when clicked (open a popup or sheet, send an event, set a feature and
// open a dialog, export the settings to a job-ticket file, close the
// dialog, open the browser or help). A button bound to a feature follows
// that feature's capability state and, when it opens a popup, shows only
// while that popup shows a setting. UIButtonBaseMolecule holds the common
// behaviour; the factory makes UIButtonMolecule (19), UIBitmapButtonMolecule
// (20), UIOptionBitmapButtonMolecule (21), UIOptionButtonMolecule (22) and
// UIOKButtonMolecule (37). UI thread only.
#include <vector>
#include "uicomponent/framework/UIMolecule.h"

class IButtonControl;
class UIBitmapButtonControl;
class UIBitmapButtonControlData;
class UIButtonControl;
class UIControlData;
class UIOptionButtonControlData;
class UITextControl;

class UIButtonBaseMolecule : public UIMolecule {
public:
    ~UIButtonBaseMolecule() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override;
    void setShow(bool show) override;
    void setFocus() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // Carries out the button's action; message.hwnd (the dialog or page
    // holding the button) owns what the action opens. Always handled.
    bool handleButtonClick(const _UIWindowsMessage& message);

    virtual int getButtonHeight();
    // Makes the button window at the molecule's place (9 lower under a
    // label above it) and returns it as m_button.
    virtual void createButtonControl(HWND parent, HFONT font, const UIControlData& definition, int id) = 0;
    // Enables, shows and hides the controls from the feature's state.
    virtual void refreshState();
    // -1 the available width, -2 fit the label's text, else dialog units.
    virtual int getLabelWidth();
    virtual int getActionParameter() = 0;
    virtual CZString getActionText() = 0;
    virtual int getButtonAction() = 0;
    virtual FeatureIdWithContext getActionFeature() = 0;
    virtual int getActionEvent() = 0;

    // Held disabled by the molecule that holds it (whatever the feature's
    // state), so the button agrees with a choice it belongs to.
    void setHeldDisabled(bool held);

    IButtonControl* getButton() const { return m_button; }
    UITextControl* getLabel() const { return m_label; }
    const FeatureIdWithContext& getButtonFeature() const { return m_buttonFeature; }

protected:
    explicit UIButtonBaseMolecule(const _UIMoleculeInitStruct& init);

    bool hasButtonFeature() const;
    // Walks the control definitions: the label, and the button definition
    // of kind buttonKind (returned; null when none), whose feature becomes
    // the button's; records the action for the control id when asked.
    const UIControlData* scanControls(int buttonKind, bool recordActionAlways);
    // The button's x, y in dialog units.
    POINT buttonLocation() const;
    bool hasLabelAbove() const { return m_hasLabel && m_labelPosition != 1; }

    IButtonControl* m_button;  // the subclass's control
    UITextControl* m_label;    // owned
    const UIControlData* m_labelDefinition;
    UIToolTips* m_buttonToolTips;
    FeatureIdWithContext m_buttonFeature;
    int m_labelPosition;
    int m_labelHeight;
    // Dialog units the button stands right of the molecule's x: centred
    // over a label below it that is wider than the button.
    int m_buttonShift;
    bool m_hasLabel;
    int m_idAction;
    int m_idParameter;
    bool m_requestedShow;
    bool m_heldDisabled;
    HFONT m_font;
    // The settings the popup the button opens shows, when its definition
    // tells them; the button shows only while one of them does.
    std::vector<FeatureIdWithContext> m_popupSettings;

private:
    // Whether the popup the button opens shows a setting (true when it is
    // not known which it shows).
    bool popupShowsASetting() const;
    void createLabel(HWND parent, HFONT font, HFONT boldFont, int id);
    void exportSettings(HWND window);
    void setAndDisplay(HWND window, bool sheet);
    void showWebLinkOfSavedJobs(HWND window);
};

class UIButtonMolecule : public UIButtonBaseMolecule {
public:
    explicit UIButtonMolecule(const _UIMoleculeInitStruct& init);
    ~UIButtonMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void readDefinition() override;
    void createButtonControl(HWND parent, HFONT font, const UIControlData& definition, int id) override;
    int getActionParameter() override;
    CZString getActionText() override;
    int getButtonAction() override;
    FeatureIdWithContext getActionFeature() override;
    int getActionEvent() override;
    virtual bool isDefaultButton();

protected:
    UIButtonControl* m_buttonControl;  // owned
    const UIControlData* m_buttonDefinition;
};

// The dialog's default button, enabled while the last validation update
// for its own window counted no failing molecule.
class UIOKButtonMolecule : public UIButtonMolecule {
public:
    explicit UIOKButtonMolecule(const _UIMoleculeInitStruct& init);
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void refreshState() override;
    bool isDefaultButton() override;

private:
    HWND m_parent;
    int m_invalid;
};

class UIBitmapButtonMolecule : public UIButtonBaseMolecule {
public:
    explicit UIBitmapButtonMolecule(const _UIMoleculeInitStruct& init);
    ~UIBitmapButtonMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void readDefinition() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void createButtonControl(HWND parent, HFONT font, const UIControlData& definition, int id) override;
    int getButtonHeight() override;
    int getLabelWidth() override;
    int getActionParameter() override;
    CZString getActionText() override;
    int getButtonAction() override;
    FeatureIdWithContext getActionFeature() override;
    int getActionEvent() override;
    // The bitmaps that fit the current values.
    virtual void refreshImages();

    UIBitmapButtonControl* getBitmapButton() const { return m_bitmapButton; }

protected:
    UIBitmapButtonControl* m_bitmapButton;  // owned
    const UIBitmapButtonControlData* m_bitmapDefinition;
    int m_labelWidth;

private:
    std::vector<FeatureIdWithContext> refreshFeatures();
};

// A bitmap button that toggles its option feature between 10095 and 10096.
class UIOptionBitmapButtonMolecule : public UIBitmapButtonMolecule {
public:
    explicit UIOptionBitmapButtonMolecule(const _UIMoleculeInitStruct& init);
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void refreshImages() override;
};

// A text button whose caption follows an option feature's value.
class UIOptionButtonMolecule : public UIButtonBaseMolecule {
public:
    explicit UIOptionButtonMolecule(const _UIMoleculeInitStruct& init);
    ~UIOptionButtonMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void readDefinition() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void createButtonControl(HWND parent, HFONT font, const UIControlData& definition, int id) override;
    int getActionParameter() override;
    CZString getActionText() override;
    int getButtonAction() override;
    FeatureIdWithContext getActionFeature() override;
    int getActionEvent() override;
    virtual bool isDefaultButton();

private:
    void refreshCaption();

    UIButtonControl* m_buttonControl;  // owned
    const UIOptionButtonControlData* m_buttonDefinition;
};
