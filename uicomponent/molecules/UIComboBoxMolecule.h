#pragma once
// UIComboBoxMolecule (factory type 5): a drop-down list of the values an
// option feature offers, with an optional label above, pictures in the info
// lane and a bitmap button that runs the chosen option's action. Disabled
// entries are skipped in the direction of the last arrow key; one chosen
// from the open list restores the current value. Base of the duplex and the
// accounting combo boxes.
#include "uicomponent/molecules/UIComboListBaseMolecule.h"

class UIComboBoxControl;

class UIComboBoxMolecule : public UIComboListBaseMolecule {
public:
    explicit UIComboBoxMolecule(const _UIMoleculeInitStruct& init);
    ~UIComboBoxMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void readDefinition() override;
    int getSelectionCode() override;
    bool honoursHiddenState() override;
    bool hideWhenSingleValue() override;
    int getSortMode() override;
    void handleSelectionNotification(const _UIWindowsMessage& message) override;
    void createControl(HWND dialog, HFONT font, int id) override;
    bool addsMissingValues() const override;

protected:
    // Reads the definition; subclasses that replace readDefinition call it.
    void readComboDefinition();

private:
    UIComboBoxControl* m_combo;
    bool m_chosenPending;
    bool m_chosenFromList;
};
