#pragma once
// UICustomColorMolecule (type 61): the custom colour picker's swatch, in
// the colour its red, green and blue (2179 to 2181, each by its low byte)
// or hue, saturation and value (2182, 2183, 2279) give, as the colour type
// (2173) chooses. The six spins and their labels that edit those numbers
// are the child molecules of the composite molecule it is to derive from;
// until that base is built the molecule shows the swatch alone and its
// factory row stays empty. UI thread only.
#include "uicomponent/UIMolecule.h"
#include "platform/WinGdi.h"

class UIColorControl;

class KQGUI_API UICustomColorMolecule : public UIMolecule {
public:
    explicit UICustomColorMolecule(const _UIMoleculeInitStruct& init);
    ~UICustomColorMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    // 1 when the colour type is supported, else 0.
    int getAvailability() override;
    void readDefinition() override;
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

    UIColorControl* m_swatch;
};
