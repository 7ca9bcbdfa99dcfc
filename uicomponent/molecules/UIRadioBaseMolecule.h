#pragma once
// UIRadioBaseMolecule: the base of the radio molecules: one radio button per
// value the data model offers of the option feature, an optional label
// above, the choice written in one transaction, enabling per option, the
// check kept in step with the current value and validation. The member
// classes place the radios (a column, a column of picture rows, a row of
// push-like buttons). Only a radio's own id chooses: the ids between the
// radios that belong to pictures choose nothing. UI thread only.
#include <functional>
#include <vector>
#include "uicomponent/molecules/UIPickOneMolecule.h"

class UIRadioButtonControl;
class UIRadioControlData;
class UITextControl;

class UIRadioBaseMolecule : public UIPickOneMolecule {
public:
    enum : int { kLabelKind = 12, kPictureKind = 17 };

    ~UIRadioBaseMolecule() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    bool validate() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void setFocus() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    void selectIndex(int index) override;
    int getSelectionCode() override;
    int getSelectionControlId() override;
    void setEnable(bool enable) override;
    bool applyInterpretedState() override;
    const std::vector<UIOptionData>& getOptionDefinitions() const override;

    // Makes the radios from the entries from firstId; the last id used.
    virtual int createRadios(HWND dialog, HFONT font, int firstId) = 0;
    virtual void showValuePicture(int value);

    const std::vector<UIRadioButtonControl*>& getRadios() const { return m_radios; }
    int getFirstId() const { return m_firstId; }
    int getLastId() const { return m_lastId; }

protected:
    // number: the member's allocator number; radioKind: its control kind.
    UIRadioBaseMolecule(const _UIMoleculeInitStruct& init, int number, int radioKind);

    // The definition walk: the label, the radio definition (bound to its
    // feature); pictureFound sees each picture definition.
    void readControls(const std::function<void(const UIControlData&)>& pictureFound);
    // The entries, marked against the capability; the supported count.
    int buildEntries();
    // Chooses the radio of id (every radio cleared and 5001 written when no
    // radio has it).
    void choose(int id, HWND window);
    UIRadioButtonControl* radioOfId(int id) const;
    UIRadioButtonControl* radioOfValue(int value) const;
    // Registers the truncated-label tooltip of a made radio.
    void addRadio(UIRadioButtonControl* radio, const UIListItem& entry);
    void checkOnly(UIRadioButtonControl* radio);
    void applyOptionStates();
    void applyUnspecifiedState();
    void keepCheckInStep();
    // The value the radios show: the current value; 5001 for a feature
    // without a value when the member checks none then and no radio stands
    // for 5001.
    int shownValue();
    // The member checks no radio while its feature has no value (a summary
    // beside it tells the printer's setting); otherwise the value the
    // feature reads (its default).
    virtual bool checksNoneWithoutAValue() const { return false; }
    // The label's offset of the radios (the member's).
    virtual int labelRoom() const = 0;
    // The first radio's style bits beside the member's own.
    DWORD radioStyle(bool first) const;

    const UIRadioControlData* m_radioDefinition;
    UITextControl* m_label;
    const UIControlData* m_labelDefinition;
    std::vector<UIRadioButtonControl*> m_radios;
    std::vector<UIListItem> m_entries;
    HWND m_dialog;
    HFONT m_font;
    int m_baseId;
    int m_firstId;
    int m_lastId;
    int m_validationFlag;
    int m_number;
    int m_radioKind;
    bool m_pushLike;
    bool m_registered;
};
