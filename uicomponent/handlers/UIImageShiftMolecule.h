#pragma once
// UIImageShiftMolecule (type 73): the image-shift choice and the four shift
// spins (front x, front y, back x, back y, the first four dimension spins
// among its children). Only the spins the option leaves free are enabled:
// a mirrored or tandem back axis follows the front and is kept disabled, and
// on one-sided printing the back side is not free either. The states follow
// changes of the option and of "sides" (a "sides" change that leaves the
// option as it was would otherwise leave them stale). UI thread only.
#include "uicomponent/molecules/UICompositeMolecule.h"
#include "datamodel/attributes/FeatureIdWithContext.h"

class UIDimensionSpinMolecule;

class UIImageShiftMolecule : public UICompositeMolecule {
public:
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);
    explicit UIImageShiftMolecule(const _UIMoleculeInitStruct& init);
    ~UIImageShiftMolecule() override;

    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // Front x, front y, back x, back y; null where the children have none.
    UIDimensionSpinMolecule* getSpin(int index) const { return m_spins[index]; }

private:
    void locateParts();
    void updateSpinStates();

    FeatureIdWithContext m_optionsSetting;
    FeatureIdWithContext m_sidesSetting;
    UIDimensionSpinMolecule* m_spins[4] = {};  // children of the composite, not owned
};
