#pragma once
// UISpinMolecule (type 12): an integer feature in a numeric box with
// up-down arrows, an optional label above, a trailing text after or below,
// a check box that leaves the feature unspecified and a picture in the info
// lane. UIDimensionSpinMolecule (type 24): the same for a length kept in
// thousandths of a millimetre (as a dimension or an integer), shown in the
// display unit its units feature chooses (inches or millimetres). The box
// parses, scales, clamps and refuses characters; the molecule keeps box,
// arrows and feature in step. UI thread only.
#include "uicomponent/framework/UIMolecule.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class UICheckBoxControl;
class UIControlData;
class UIEditControl;
class UIImageControl;
class UISpinControl;
class UISpinControlData;
class UITextControl;

class UISpinMolecule : public UIMolecule {
public:
    explicit UISpinMolecule(const _UIMoleculeInitStruct& init);
    ~UISpinMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    bool hasSideImage() override { return m_hasPicture; }
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void commitPendingInput() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    // 2 for the wildcard feature, else 1 when supported, 0 when not.
    int getAvailability() override;
    void setShow(bool show) override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    UISpinControl* getMainControl() const { return m_spin; }
    const FeatureIdWithContext& getBoundFeature() const { return m_feature; }

protected:
    // Shows the feature's value and state.
    virtual void refreshValue();
    // Writes what the box or the arrows hold.
    virtual void commitFromControls();
    // (maximum, minimum) of the arrows.
    virtual std::pair<int, int> getRange();
    // Where an arrow's step from one shown value to another lands: on a
    // value the feature's ranges hold.
    virtual int landingOf(int from, int to);
    // The box's value, clamped; a clamp opens the dialog its reason names.
    int readBoxValue();
    void refreshState();
    // The label's or trailing text's text: its string kind's or its label.
    CZString textOf(const UIControlData& text) const;
    bool isCheckedUnspecified() const;
    // Arrows, box and check box show value; the value's controls are
    // enabled only while the feature holds one.
    void showInBox(int value, bool hasValue);
    void enableByValue(bool hasValue);
    bool keepsValueBeyondRange() const;

    UISpinControl* m_spin;
    UIEditControl* m_box;
    UITextControl* m_label;
    UITextControl* m_trailing;
    UICheckBoxControl* m_check;
    UIImageControl* m_picture;
    const UIControlData* m_labelDefinition;
    const UIControlData* m_trailingDefinition;
    const UISpinControlData* m_spinDefinition;
    const UIControlData* m_boxDefinition;
    const UIControlData* m_checkDefinition;
    const UIControlData* m_pictureDefinition;
    FeatureIdWithContext m_feature;
    HWND m_parent;
    bool m_hasPicture;
    bool m_cleared;
    bool m_shown;
    bool m_commitOnEveryChange;
    bool m_enabled;
    bool m_writingBox;  // the box's text is the molecule's own, not typed
    // The value lies outside the arrows' range (a "none" marker such as a
    // mailbox's): the box stays empty and the value is kept until typed over.
    bool m_beyondRange = false;
    bool m_blankBeyondRange = true;  // false for lengths, shown as they are
};

class UIDimensionSpinMolecule : public UISpinMolecule {
public:
    explicit UIDimensionSpinMolecule(const _UIMoleculeInitStruct& init);
    ~UIDimensionSpinMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void commitPendingInput() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // Re-reads the length and shows it with its enable state.
    void refresh() { refreshValue(); }
    // Follows another units feature from now on, and applies it at once.
    void setUnitsFeature(FeatureIdWithContext feature);
    Dimension::UnitsEnum getDisplayUnit() const { return m_displayUnit; }

protected:
    void refreshValue() override;
    void commitFromControls() override;
    std::pair<int, int> getRange() override;
    // Lengths step by the display unit, whatever their ranges.
    int landingOf(int, int to) override { return to; }
    void applyUnits();
    // The stored length in thousandths of a millimetre; false without a value.
    bool readStored(double& thousandths) const;
    void writeShown(int shown);

private:
    FeatureIdWithContext m_unitsFeature;
    Dimension::UnitsEnum m_inchUnit;
    Dimension::UnitsEnum m_millimetreUnit;
    Dimension::UnitsEnum m_displayUnit;
    DWORD m_inchDecimals;
    DWORD m_millimetreDecimals;
    bool m_storedAsDimension;
    bool m_unitsApplied;
    int m_maximum;  // thousandths of a millimetre; kNotComputed until first use
    int m_minimum;
};
