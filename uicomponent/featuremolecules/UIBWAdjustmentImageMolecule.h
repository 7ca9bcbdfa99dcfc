#pragma once
// UIBWAdjustmentImageMolecule (type 66): the preview on the black-and-white
// pages: sample picture 1512 in the monochrome correction, its lightness
// following the lightness (120) or the darkness (152, a tenth of the
// lightness range) and its contrast the contrast (121). UI thread only.
#include "uicomponent/framework/UIMolecule.h"

class UIColorAdjustmentImageControl;
class UIControlData;

class UIBWAdjustmentImageMolecule : public UIMolecule {
public:
    explicit UIBWAdjustmentImageMolecule(const _UIMoleculeInitStruct& init);
    ~UIBWAdjustmentImageMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override;
    void setShow(bool show) override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    void applyAdjustment(int feature, bool redraw);

private:
    FeatureIdWithContext member(int feature) const;
    void updateEnableState();

    UIColorAdjustmentImageControl* m_preview;
    const UIControlData* m_previewDefinition;
    bool m_registered;
};
