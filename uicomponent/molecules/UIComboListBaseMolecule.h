#pragma once
// UIComboListBaseMolecule: what the combo-box and list-box molecules share:
// the label above the list, the pictures in the info lane, the bitmap
// button beside a combo, filling the list from the option definitions and
// the capability, following the current value, writing the user's choice
// in one transaction, the interpreted state and the data model's
// notifications. The subclass owns the list control and reads its
// definition. UI thread only.
#include <memory>
#include <vector>
#include "uicomponent/controls/IComboListControl.h"
#include "uicomponent/molecules/UIPickOneMolecule.h"

class UIBitmapButtonControl;
class UIImageControl;
class UIImageControlData;
class UIOptionsControlData;
class UITextControl;

// The record behind one shown entry.
struct UIPickOneEntry : UIComboListItem {
    bool skipWhenCycling;  // bit 0 of the option's picture flags
};

class UIComboListBaseMolecule : public UIPickOneMolecule {
public:
    // Control kinds of the definitions.
    enum : int { kComboKind = 1, kListKind = 2, kLabelKind = 12, kBitmapButtonKind = 15, kPictureKind = 17 };

    ~UIComboListBaseMolecule() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    bool hasSideImage() override { return m_usesInfoLane; }
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void setShow(bool show) override;
    void setFocus() override;
    HBITMAP getItemImage(const DRAWITEMSTRUCT* item) override;
    void getItemImageSize(SIZE* size, const DRAWITEMSTRUCT* item) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    // Binds the list to its feature in features, lists that feature's values
    // and shows its current one.
    void retarget(ListOfFeaturesRef features) override;

    void selectIndex(int index) override;
    int getSelectionControlId() override;
    void setEnable(bool enable) override;
    bool applyInterpretedState() override;
    const std::vector<UIOptionData>& getOptionDefinitions() const override;

    virtual int getSortMode() { return 0; }
    virtual IComboListControl* getListControl() const { return m_list; }
    // A WM_COMMAND of the list control.
    virtual void handleSelectionNotification(const _UIWindowsMessage& message) = 0;
    // Makes the list control with the base id and fills it.
    virtual void createControl(HWND dialog, HFONT font, int id) = 0;
    virtual void showControls(bool show);
    virtual bool addsMissingValues() const = 0;

    // Empties the list and fills it again from the definition and the
    // capability, then shows the current value (the duplex list's rebuild).
    void rebuildList();
    bool hasLabel() const { return m_labelDefinition != nullptr; }

protected:
    explicit UIComboListBaseMolecule(const _UIMoleculeInitStruct& init);

    // The shared definition walk: the label, bitmap button and pictures, the
    // main control of mainKind (bound to its feature); then the height.
    void readControls(int mainKind);
    void fillList();
    // Selects the entry of the current value (else the user-defined entry);
    // the value shown.
    int selectCurrentValue();
    // Writes value (nothing for the user-defined entry 1), updates the
    // pictures and runs the chosen option's action.
    void applyValue(HWND window, int value, bool fromList);
    void updatePictures(int value);
    void applyEntryStates();
    void applyUnspecifiedState();
    // The value of the selected entry; 5001 without a record.
    int selectedValue();
    const UIOptionData* selectedOption();

    const UIOptionsControlData* m_mainDefinition;
    IComboListControl* m_list;  // the subclass's control
    HWND m_dialog;
    bool m_bitmapButtonWanted;
    int m_pictureHeight;

private:
    void cyclePicture();
    void createPicture(HWND dialog, HFONT font, const UIImageControlData& definition, int id);

    UITextControl* m_label;
    const UIControlData* m_labelDefinition;
    std::vector<UIImageControl*> m_pictures;
    std::vector<const UIImageControlData*> m_pictureDefinitions;
    UIBitmapButtonControl* m_bitmapButton;
    const UIControlData* m_bitmapDefinition;
    std::vector<std::unique_ptr<UIPickOneEntry>> m_entries;
    bool m_usesInfoLane;
    bool m_shown;
    bool m_registered;
    HBITMAP m_restrictionMarker;
};
