#pragma once
// UICheckBoxMolecule (type 11): one feature as a check box, with an
// optional label above it and a picture in the info lane. A boolean
// feature is ticked for true; an option feature's box stands for the two
// values of its options (cleared first, ticked second). Over a feature
// that is not required the box may have a third, indeterminate state that
// makes the feature unspecified. An option's action can ask the user
// first (a popup, a property sheet or a message box); a refusal puts the
// box back and writes nothing. UI thread only.
#include <memory>
#include "uicomponent/framework/UIMolecule.h"

class UICheckBoxControl;
class UICheckControlData;
class UIControlData;
class UIImageControl;
class UITextControl;

class UICheckBoxMolecule : public UIMolecule {
public:
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);
    explicit UICheckBoxMolecule(const _UIMoleculeInitStruct& init);
    ~UICheckBoxMolecule() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;
    bool hasSideImage() override;
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override;
    void setShow(bool show) override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    UICheckBoxControl* getBox() const { return m_box.get(); }
    UITextControl* getLabel() const { return m_label.get(); }
    bool isThreeState() const { return m_threeState; }
    bool isOptionFeature() const { return m_optionFeature; }

private:
    bool isNoFeature() const;
    void showFromModel();
    void applyInterpretedState();
    // After the box changed its own state.
    void onClick();
    // True when the user accepts the change to value (or nothing asks).
    bool confirm(int value);
    bool askOkCancel(int textNumber, int arguments);
    void updatePicture(int value);

    FeatureIdWithContext m_feature;
    const UICheckControlData* m_boxDefinition;
    const UIControlData* m_labelDefinition;
    const UIControlData* m_pictureDefinition;
    std::unique_ptr<UITextControl> m_label;
    std::unique_ptr<UICheckBoxControl> m_box;
    std::unique_ptr<UIImageControl> m_picture;
    bool m_hasLabel;
    bool m_usesInfoLane;
    bool m_optionFeature;
    bool m_threeState;
    bool m_shown;
    bool m_registered;
    int m_pictureHeight;
    int m_tickedValue;
    int m_clearedValue;
    HWND m_parent;
};
