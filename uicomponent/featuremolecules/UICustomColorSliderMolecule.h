#pragma once
// UICustomColorSliderMolecule (type 78): a colour-adjustment slider that
// marks its starting value on the bar and, while the global adjustments
// are chosen (2319 holds 20312), stands at that value and snaps back to it
// when moved; choosing anything else gives back the value it had before.
// UI thread only.
#include "uicomponent/molecules/UISliderMolecule.h"

class UICustomColorSliderMolecule : public UISliderMolecule {
public:
    explicit UICustomColorSliderMolecule(const _UIMoleculeInitStruct& init);
    ~UICustomColorSliderMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    virtual void restoreRememberedValue();
    virtual void resetToInitialValue();
    virtual void rememberCurrentValue();

    // The marker's x in dialog units for a bar at left, width wide, of the
    // range minimum to maximum: where initial stands on a scale centred on
    // zero. Computed in floating point, so a range narrower than the bar is
    // fine.
    static int MarkerX(int initial, int minimum, int maximum, int left, int width);
    UIImageControl* getMarker() const { return m_marker; }
    int getInitialValue() const { return m_initial; }

private:
    bool usesGlobalAdjustments();

    int m_initial;
    int m_remembered;
    UIImageControl* m_marker;
    FeatureIdWithContext m_adjustmentsChoice;  // 2319 in the feature list's context
};
