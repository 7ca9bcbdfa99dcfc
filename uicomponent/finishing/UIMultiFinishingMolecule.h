#pragma once
// UIMultiFinishingMolecule (factory type 51): the panel of multiple stapling
// and punching. Two combo boxes choose the staple set and the punch set,
// radios below them the positions, a third combo box the multi z-fold. The
// children edit their own features; this molecule keeps the set chosen first
// active, shows only the position radios that fit, relabels them, fills in
// missing positions, keeps one staple and a punch at compatible positions
// and derives the z-fold from the positions. UI thread only.
#include <array>
#include "uicomponent/molecules/UICompositeMolecule.h"

class UIComboBoxMolecule;
class UIRadioButtonMolecule;

class UIMultiFinishingMolecule : public UICompositeMolecule {
public:
    enum ActiveSet : int { kNoSet = 0, kStapleSet = 1, kPunchSet = 2 };

    explicit UIMultiFinishingMolecule(const _UIMoleculeInitStruct& init);
    ~UIMultiFinishingMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    // The children are not dumped.
    void dump() const override;
    // Moves every child by the difference.
    void setPosition(int x, int y) override;
    // The combos in a row, the radios and the z-fold at fixed heights of the
    // page.
    void place(int x, int y, int columnWidth) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override { return 1; }
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    // A current-settings change of a watched feature refreshes.
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // Active set, labels, filled-in and compatible positions, the radios
    // shown and the z-fold.
    void refresh();
    void hidePartnerRadios();

    int getActiveSet() const { return m_activeSet; }
    // 327, 328 or 802; null when the definition lacks it.
    UIComboBoxMolecule* getCombo(int feature) const;
    // The main radio of 317 to 322.
    UIRadioButtonMolecule* getMainRadio(int feature) const;
    // Partner radio index (0 to 3) of 317, 320, 321 or 322.
    UIRadioButtonMolecule* getPartnerRadio(int feature, int index) const;

private:
    typedef std::array<UIRadioButtonMolecule*, 4> PartnerGroup;

    // Sorts the children into the members.
    void calculateSize();
    std::vector<UIMolecule*> storedChildren() const;
    int option(int feature) const;
    void write(int feature, int value);
    void showPartner(PartnerGroup& group, int index);
    const PartnerGroup* partnerGroup(int feature) const;

    UIComboBoxMolecule* m_stapleSet;
    UIComboBoxMolecule* m_punchSet;
    UIComboBoxMolecule* m_zFold;
    UIRadioButtonMolecule* m_oneStaple;
    UIRadioButtonMolecule* m_twoStaples;
    UIRadioButtonMolecule* m_centreStaple;
    UIRadioButtonMolecule* m_twoHole;
    UIRadioButtonMolecule* m_threeHole;
    UIRadioButtonMolecule* m_fourHole;
    PartnerGroup m_twoHolePartners;
    PartnerGroup m_threeHolePartners;
    PartnerGroup m_fourHolePartners;
    PartnerGroup m_oneStaplePartners;
    int m_activeSet;
    bool m_registered;
};
