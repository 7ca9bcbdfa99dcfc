#pragma once
// UIJobAccountingMolecule (type 39): the job accounting group of the job
// options page, in the variant of the accounting systems the printer offers
// (UIFeJobAccountingMolecule for a "accounting-fennic-" system, else
// UIOtJobAccountingMolecule for "standard", else UIWyrJobAccountingMolecule
// for "network"). Its children, made from the definition, edit their own
// features; the group picks them out by kind and order, places them and
// three static texts at fixed offsets, shows them by the chosen system,
// limits and masks the identifier fields and asks the UI to validate again
// after each refresh. The Fe passcode fields are always password fields,
// and dump writes no identifier or passcode. UI thread only.
#include <vector>
#include "uicomponent/molecules/UICompositeMolecule.h"

class UIControlData;
class UIEditMolecule;
class UITextControl;

class UIJobAccountingMolecule : public UICompositeMolecule {
public:
    // The factory's entry for type 39: none without "job-accounting-system"
    // or when it offers none of "standard", "network" and the Fe systems.
    static UIMolecule* create(const _UIMoleculeInitStruct& init, int argument);
    ~UIJobAccountingMolecule() override;

    // The children's kinds, the positions and the three texts; no text of
    // the identifier and passcode fields.
    void dump() const override;
    // Moves the texts and every child by the difference.
    void setPosition(int x, int y) override;
    // The variant's layout at (x, y), width wide.
    void place(int x, int y, int columnWidth) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // Shows, limits and masks the children by the current settings, then
    // sends EVENT_DRIVER_UI_VALIDATE.
    virtual void refresh();

    UITextControl* getNoteText() const { return m_noteText; }
    UITextControl* getPromptLabel() const { return m_promptLabel; }
    UITextControl* getIdsLabel() const { return m_idsLabel; }
    UIMolecule* getSystemCombo() const { return m_systemCombo; }

protected:
    explicit UIJobAccountingMolecule(const _UIMoleculeInitStruct& init);
    // Size and children of the variant.
    virtual void assignChildren() = 0;
    // Initializes the variant's children beyond the two combo boxes.
    virtual void initializeChildren(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) = 0;
    virtual void layout(int x, int y, int width) = 0;
    // The variant's part of refresh; system is the chosen accounting system.
    virtual void refreshVariant(int system) = 0;

    // Current option value of a feature in the molecule's context; 0 for none.
    int optionValue(int feature);
    FeatureIdWithContext feature(int number);
    void show(UIMolecule* child, bool shown);
    // Masks edit by mask (typed characters shown as "*").
    static void mask(UIEditMolecule* edit, bool masked);
    static void limit(UIEditMolecule* edit, int characters);
    // The children that exist, for the show step and moves.
    std::vector<UIMolecule*> variantChildren() const;

    UITextControl* m_noteText;
    UITextControl* m_promptLabel;
    UITextControl* m_idsLabel;
    const UIControlData* m_noteDefinition;
    const UIControlData* m_promptDefinition;
    const UIControlData* m_idsDefinition;
    POINT m_promptAt;
    POINT m_idsAt;
    UIMolecule* m_systemCombo;
    UIMolecule* m_promptCombo;
    UIMolecule* m_maskUserCheck;
    UIMolecule* m_maskAccountCheck;
    UIMolecule* m_saveIdsCheck;
    UIEditMolecule* m_userIdEdit;
    UIEditMolecule* m_accountIdEdit;
    bool m_registered;
};

class UIOtJobAccountingMolecule : public UIJobAccountingMolecule {
public:
    explicit UIOtJobAccountingMolecule(const _UIMoleculeInitStruct& init);
    UIMolecule* getFdiCheck() const { return m_fdiCheck; }
    UIMolecule* getAccountTypeCombo() const { return m_accountTypeCombo; }
    UIEditMolecule* getStandardAccountIdEdit() const { return m_standardAccountIdEdit; }

protected:
    void assignChildren() override;
    void initializeChildren(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void layout(int x, int y, int width) override;
    void refreshVariant(int system) override;

private:
    UIMolecule* m_fdiCheck;
    UIMolecule* m_accountTypeCombo;
    UIEditMolecule* m_standardAccountIdEdit;
};

class UIWyrJobAccountingMolecule : public UIJobAccountingMolecule {
public:
    explicit UIWyrJobAccountingMolecule(const _UIMoleculeInitStruct& init);

protected:
    void assignChildren() override;
    void initializeChildren(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void layout(int x, int y, int width) override;
    void refreshVariant(int system) override;
};

class UIFeJobAccountingMolecule : public UIJobAccountingMolecule {
public:
    explicit UIFeJobAccountingMolecule(const _UIMoleculeInitStruct& init);
    UIEditMolecule* getBillingIdEdit() const { return m_billingIdEdit; }
    UIEditMolecule* getUserPasscodeEdit() const { return m_userPasscodeEdit; }
    UIEditMolecule* getBillingPasscodeEdit() const { return m_billingPasscodeEdit; }
    UIMolecule* getUserIdOptionButton() const { return m_userIdOptionButton; }

protected:
    void assignChildren() override;
    void initializeChildren(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void layout(int x, int y, int width) override;
    void refreshVariant(int system) override;

private:
    UIEditMolecule* m_billingIdEdit;
    UIMolecule* m_userIdOptionButton;
    UIEditMolecule* m_userPasscodeEdit;
    UIEditMolecule* m_billingPasscodeEdit;
};
