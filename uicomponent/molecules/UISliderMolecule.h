#pragma once
// UISliderMolecule (type 14): an integer feature on a horizontal trackbar,
// with an optional numeric box attached to the bar (left or right), a label
// above, a picture centred under the bar, up to three scale captions under
// it and a check box that leaves the feature unspecified. Moving the bar
// writes at once; the box writes when it loses the focus. The base of the
// custom-colour slider. UI thread only.
#include "uicomponent/framework/UIMolecule.h"

class UICheckBoxControl;
class UIControlData;
class UIEditControl;
class UIImageControl;
class UISliderControl;
class UITextControl;

class UISliderMolecule : public UIMolecule {
public:
    explicit UISliderMolecule(const _UIMoleculeInitStruct& init);
    ~UISliderMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    bool hasSideImage() override { return false; }
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void commitPendingInput() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override;
    void setShow(bool show) override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // (maximum, minimum): the feature's declared range, else the slider
    // definition's words 0 and 1.
    std::pair<int, int> getRange();
    UISliderControl* getSlider() const { return m_slider; }
    const FeatureIdWithContext& getBoundFeature() const { return m_feature; }

protected:
    // Writes the bar's position.
    void commitFromSlider();
    void refreshValue();
    void refreshState();
    // The label, box, bar and captions (the picture stays disabled).
    void enableValueControls(bool enabled);

    UITextControl* m_label;
    UISliderControl* m_slider;
    UIEditControl* m_box;
    UIImageControl* m_picture;
    UITextControl* m_captions[3];
    UICheckBoxControl* m_check;
    const UIControlData* m_labelDefinition;
    const UIControlData* m_sliderDefinition;
    const UIControlData* m_boxDefinition;
    const UIControlData* m_pictureDefinition;
    const UIControlData* m_captionDefinitions[3];
    const UIControlData* m_checkDefinition;
    FeatureIdWithContext m_feature;
    bool m_shown;
    bool m_enabled;
};
