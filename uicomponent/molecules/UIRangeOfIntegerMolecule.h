#pragma once
// UIRangeOfIntegerMolecule (type 29): a range feature (lower and upper
// bound) edited through two numeric boxes, with up to three texts and a
// check box that switches the range on. The boxes and the check box write
// three helper features (the bounds and whether the range is on); the range
// itself is written, in ascending order, when the page or popup commits.
// UI thread only.
#include <utility>
#include "uicomponent/framework/UIMolecule.h"

class UICheckBoxControl;
class UIControlData;
class UIEditControl;
class UITextControl;

class UIRangeOfIntegerMolecule : public UIMolecule {
public:
    explicit UIRangeOfIntegerMolecule(const _UIMoleculeInitStruct& init);
    ~UIRangeOfIntegerMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    bool hasSideImage() override { return false; }
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    // False while the range is on and a box is empty, unless the range
    // feature is disabled.
    bool validate() override;
    void commitPendingInput() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override;
    void setShow(bool show) override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

protected:
    // The range into the helper features, the check box and the boxes.
    void refreshFromRange();
    // The check box and the boxes into the helper features.
    void commitFromControls();
    void refreshState();

private:
    void enableValueControls(bool enabled);
    // The bounds the boxes take: the range capability's largest and
    // smallest values (0 and 0 without a range feature or capability).
    std::pair<int, int> bounds() const;

    UIEditControl* m_lower;
    UIEditControl* m_upper;
    UITextControl* m_texts[3];
    UICheckBoxControl* m_check;
    const UIControlData* m_lowerDefinition;
    const UIControlData* m_upperDefinition;
    const UIControlData* m_textDefinitions[3];
    const UIControlData* m_checkDefinition;
    FeatureIdWithContext m_rangeFeature;
    FeatureIdWithContext m_enabledFeature;
    FeatureIdWithContext m_lowFeature;
    FeatureIdWithContext m_highFeature;
    // Set while the molecule writes: the changes it causes are its own.
    bool m_committing;
};
