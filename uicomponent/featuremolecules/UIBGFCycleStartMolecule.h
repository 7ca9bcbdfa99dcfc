#pragma once
// UIBGFCycleStartMolecule (type 47): keeps the background form's cycle
// start (74 in 206 "forms-col") in step with how the form applies (62):
// 1 throughout the job, 0 once, and the number the user sets (2149) when
// applied once then repeated, a number outside its range taken as the
// range's lower bound. The number's entry is one of its children. UI
// thread only.
#include "uicomponent/molecules/UICompositeMolecule.h"

class UIBGFCycleStartMolecule : public UICompositeMolecule {
public:
    explicit UIBGFCycleStartMolecule(const _UIMoleculeInitStruct& init);
    ~UIBGFCycleStartMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    void syncFormCycleStart();

private:
    FeatureIdWithContext member(int feature) const;
    FeatureIdWithContext formCycleStart() const;
    int applyFormPages();
};
