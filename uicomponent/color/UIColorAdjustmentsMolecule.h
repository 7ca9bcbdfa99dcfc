#pragma once
// UIColorAdjustmentsMolecule (type 76): the basic and the advanced colour
// adjustment views, its first two composite children, at one place; the
// colour mode (2272) says which shows, and each mode-change event (21133)
// switches it. Without the mode the advanced view shows. UI thread only.
#include "uicomponent/molecules/UICompositeMolecule.h"

class UIColorAdjustmentsMolecule : public UICompositeMolecule {
public:
    explicit UIColorAdjustmentsMolecule(const _UIMoleculeInitStruct& init);
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void setPosition(int x, int y) override;
    void place(int x, int y, int columnWidth) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // Shows the view of the current mode and hides the other.
    void updateView();
    UIMolecule* getBasicView() const { return m_basic; }
    UIMolecule* getAdvancedView() const { return m_advanced; }

private:
    // The two views; the height of the taller.
    void readOwnDefinition();
    FeatureIdWithContext modeFeature() const;

    UIMolecule* m_basic;
    UIMolecule* m_advanced;
};
