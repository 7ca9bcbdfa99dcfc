#pragma once
// UICustomSizeMolecule (type 38): the body of the custom paper size popups:
// a line with the chosen size, a label line and one or two lines stating
// the width and length ranges the printer accepts, a picture of the page,
// and, on the check before the popup is confirmed (event 21025), a warning
// and the exchange of a width larger than the length. The size's name
// (an editable list), recent sizes (a menu), width and length (dimension
// spins, shown in the chosen units) and units (radios) are its children,
// at fixed places. UI thread only.
#include "uicomponent/datalayer/UICustomSizeRanges.h"
#include "uicomponent/molecules/UICompositeMolecule.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class UIControlData;
class UIPageSizeImageControl;
class UITextControl;

class UICustomSizeMolecule : public UICompositeMolecule {
public:
    explicit UICustomSizeMolecule(const _UIMoleculeInitStruct& init);
    ~UICustomSizeMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void setPosition(int x, int y) override;
    void place(int x, int y, int columnWidth) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    // The name's check alone.
    bool validate() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // A bound's range: minimum and maximum.
    using SizeRange = UICustomSizeRanges::SizeRange;
    // The size line, the picture and the range lines from the current settings.
    void updateSizeTexts();
    // Warns of a width larger than the length and exchanges the two.
    void checkPaperSize();
    // The width and length ranges; with exchange, the larger maximum goes
    // to the length.
    void readSizeRange(SizeRange& width, SizeRange& length, bool exchange);
    // "width (a - b), length (c - d)" in the units.
    static CZString makeRangeText(const SizeRange& first, const SizeRange& second, bool inches) {
        return UICustomSizeRanges::RangeText(first, second, inches);
    }
    // The range lines for width range a and length range b: the second is
    // empty when one line says it all.
    static std::pair<CZString, CZString> makeRangeLines(SizeRange a, SizeRange b, bool inches) {
        return UICustomSizeRanges::RangeLines(a, b, inches);
    }
    // A number of the size line in inches (two decimals, trailing zeros
    // dropped) or millimetres (whole).
    static CZString formatLength(const Dimension& length, bool inches) {
        return UICustomSizeRanges::FormatLength(length, inches);
    }

private:
    bool unitsAreInches();
    void setRegistered(bool registered);
    // The texts and the children of the definition; the fixed size.
    void readOwnDefinition();
    // The children in the order they are offered messages.
    std::vector<UIMolecule*> messageOrder() const;

    UIMolecule* m_nameList;
    UIMolecule* m_recentMenu;
    UIMolecule* m_unitsRadio;
    UIMolecule* m_widthSpin;
    UIMolecule* m_lengthSpin;

    UITextControl* m_texts[4];  // size line, label line, two range lines
    const UIControlData* m_textDefinitions[4];
    UIPageSizeImageControl* m_picture;
    HWND m_parent;
    bool m_registered;
};
