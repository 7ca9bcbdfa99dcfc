#pragma once
// UICopiesSelectionMolecule (type 50): the copies popup's two explanatory
// texts, which follow the copies-selection choice (44): using the
// application's copies, overriding them (the first text naming the
// printer's limit when the copies range ends at 99999) or the printer's
// default. The copies spin and the choice's radios are its children, made
// and run by the composite molecule it is to derive from; until that base
// is built the molecule has no children and its factory row stays empty.
// UI thread only.
#include "uicomponent/UIMolecule.h"

class UIControlData;
class UITextControl;

class KQGUI_API UICopiesSelectionMolecule : public UIMolecule {
public:
    explicit UICopiesSelectionMolecule(const _UIMoleculeInitStruct& init);
    ~UICopiesSelectionMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The two texts from the current choice.
    void updateTexts();

private:
    FeatureIdWithContext member(int feature) const;

    UITextControl* m_texts[2];
    const UIControlData* m_textDefinitions[2];
};
