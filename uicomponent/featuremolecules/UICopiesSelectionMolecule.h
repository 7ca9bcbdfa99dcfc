#pragma once
// UICopiesSelectionMolecule (type 50): the copies popup's two explanatory
// texts, which follow the copies-selection choice (44): using the
// application's copies, overriding them (the first text naming the
// printer's limit when the copies range ends at 99999) or the printer's
// default. The copies spin and the choice's radios are its children,
// placed at fixed offsets. UI thread only.
#include "uicomponent/molecules/UICompositeMolecule.h"

class UIControlData;
class UITextControl;

class UICopiesSelectionMolecule : public UICompositeMolecule {
public:
    explicit UICopiesSelectionMolecule(const _UIMoleculeInitStruct& init);
    ~UICopiesSelectionMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void setPosition(int x, int y) override;
    void place(int x, int y, int columnWidth) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The two texts from the current choice.
    void updateTexts();

private:
    FeatureIdWithContext member(int feature) const;
    // The texts and the two children of the definition; the fixed size.
    void readOwnDefinition();
    void placeChildren(int x, int y, int columnWidth);

    UIMolecule* m_spin;
    UIMolecule* m_radio;

    UITextControl* m_texts[2];
    const UIControlData* m_textDefinitions[2];
};
