#pragma once
// UICustomColorMolecule (type 61): the custom colour picker's swatch, in
// the colour its red, green and blue (2179 to 2181, each by its low byte)
// or hue, saturation and value (2182, 2183, 2279) give, as the colour type
// (2173) chooses. The six spins that edit those numbers and their six
// labels are its children, in three rows: the red, green and blue set
// shown in RGB mode, the hue, saturation and value set in its place
// otherwise. UI thread only.
#include "uicomponent/molecules/UICompositeMolecule.h"
#include "platform/gdi/WinGdi.h"

class UIColorControl;

class UICustomColorMolecule : public UICompositeMolecule {
public:
    explicit UICustomColorMolecule(const _UIMoleculeInitStruct& init);
    ~UICustomColorMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void setPosition(int x, int y) override;
    void place(int x, int y, int columnWidth) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    // 1 when the colour type is supported, else 0.
    int getAvailability() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The swatch in the colour the current settings give.
    void refreshColor();
    // Hue 0 to 360 (360 is 0), saturation and value 0 to 100, as red +
    // 256 green + 65536 blue.
    static COLORREF hsvToColor(int hue, int saturation, int value);
    UIColorControl* getSwatch() const { return m_swatch; }

private:
    // A feature of the molecule's feature list.
    FeatureIdWithContext member(int feature) const;
    int integerOf(int feature) const;
    // The spins and labels, each kind in child order; the fixed size.
    void readOwnDefinition();
    // The rows from (x, y); columnWidth < 0 only moves them.
    void placeChildren(int x, int y, int columnWidth);

    // Red, green, blue, hue, saturation, value.
    UIMolecule* m_spins[6];
    UIMolecule* m_labels[6];
    UIColorControl* m_swatch;
};
