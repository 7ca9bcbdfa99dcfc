#pragma once
// UIRadioButtonMolecule (factory type 8): a column of radio buttons, one per
// offered value, with an optional label above and an optional picture
// beside it that shows the chosen value's picture and, when it has a
// cursor, steps the choice on to the next enabled radio when clicked. The
// molecule hides with a hidden state. Base of the display-colour-correction
// radio.
#include "uicomponent/molecules/UIRadioBaseMolecule.h"

class UIImageControl;
class UIImageControlData;

class UIRadioButtonMolecule : public UIRadioBaseMolecule {
public:
    explicit UIRadioButtonMolecule(const _UIMoleculeInitStruct& init);
    ~UIRadioButtonMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    bool hasSideImage() override { return m_pictureDefinition != nullptr; }
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    // 2 without a feature; else 1 while supported and not single-valued
    // where the definition asks.
    int getAvailability() override;
    void setShow(bool show) override;
    void readDefinition() override;
    bool hideWhenSingleValue() override;
    bool applyInterpretedState() override;
    int createRadios(HWND dialog, HFONT font, int firstId) override;
    void showValuePicture(int value) override;
    // Replaces the label's text (nothing without a label).
    void setLabelText(const CZString& text);
    UITextControl* getLabel() const { return m_label; }

protected:
    int labelRoom() const override { return 10; }
    // Removes the first entry of value and the room of its row.
    bool removeEntry(int value);

private:
    void cyclePicture();
    void showControls(bool show);

    UIImageControl* m_picture;
    const UIImageControlData* m_pictureDefinition;
    int m_pictureHeight;
    bool m_shown;
};
