#pragma once
// UIColorAdjustmentImageMolecule (type 65): the live preview of the colour
// adjustments on the colour pages: one of 15 sample pictures run through
// the colour correction (the bound feature, 143) and the six adjustments
// (lightness, contrast, saturation and the three colour balances) with the
// user's natural-language phrases, under a frame picture. The sample index
// is the user's "MimicIndex" for the printer, shared by the previews of the
// library and stepped once per next or previous event between them.
// Changing the correction between the RGB corrections and the press
// emulations zeroes the six adjustments. UI thread only.
#include "uicomponent/framework/UIMolecule.h"

class UIColorAdjustmentImageControl;
class UIControlData;
class UIImageControl;

class UIColorAdjustmentImageMolecule : public UIMolecule {
public:
    static constexpr int kSampleCount = 15;
    // The sample pictures, by index.
    static const int kSamples[kSampleCount];

    explicit UIColorAdjustmentImageMolecule(const _UIMoleculeInitStruct& init);
    ~UIColorAdjustmentImageMolecule() override;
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

    void refreshAll();
    void loadPhrases(bool redraw);
    void updateEnableState();
    void stepSample(bool forward);

    int sampleIndex() const { return m_sampleIndex; }
    // The library-wide index (0 to 14); for tests, to start from a known one.
    static int SharedSampleIndex();
    static void SetSharedSampleIndex(int index);

private:
    FeatureIdWithContext member(int feature) const;
    bool showsAdjustments();
    int integerOf(int feature);
    void setFactor(int feature, bool redraw);
    void clearPhrases(bool redraw);
    CZString registryKey();
    void setRegistered(bool registered);

    UIColorAdjustmentImageControl* m_preview;
    UIImageControl* m_frame;
    const UIControlData* m_previewDefinition;
    const UIControlData* m_frameDefinition;
    FeatureIdWithContext m_boundFeature;
    int m_sampleIndex;
    int m_previousType;  // per preview (mend: was library-wide)
    bool m_registered;
};
