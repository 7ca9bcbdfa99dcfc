#pragma once
// UIPickOneRadioMolecule (factory type 7): one radio button of its own
// above a child pick-one molecule. While the child's feature holds a value
// the child does not list, the radio is off and the child suppressed (its
// controls disabled); clicking the radio turns the child on and writes the
// child's current choice. The children are made through the factory's
// table and get this molecule's value updater. UI thread only.
#include <vector>
#include "uicomponent/molecules/UIPickOneMolecule.h"

class UIRadioButtonControl;
class UIControlData;

class UIPickOneRadioMolecule : public UIMolecule {
public:
    explicit UIPickOneRadioMolecule(const _UIMoleculeInitStruct& init);
    ~UIPickOneRadioMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void setPosition(int x, int y) override;
    void place(int x, int y, int columnWidth) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    // The child's; 0 without one.
    int getAvailability() override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    UIPickOneMolecule* getChild() const { return m_child; }
    UIRadioButtonControl* getRadio() const { return m_radio; }

private:
    void turnOn(const _UIWindowsMessage& message);
    // Off while the child's value is none of its options; then the own
    // radio's enabling and showing by its feature.
    void followChild();
    const UIMoleculeData* childDefinition() const;

    const UIControlData* m_radioDefinition;
    FeatureIdWithContext m_ownFeature;
    std::vector<UIMolecule*> m_children;  // owned
    UIPickOneMolecule* m_child;
    UIRadioButtonControl* m_radio;
    HWND m_dialog;
    bool m_registered;
};
