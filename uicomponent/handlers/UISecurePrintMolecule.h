#pragma once
// UISecurePrintMolecule (type 46): the passcode pair of a secure print or a
// saved job, an entry field and a confirmation field with a text beside
// each. The job type when it is made chooses the features: the entry holds
// the typed passcode in a UI feature, the confirmation field the passcode
// sent with the job. The confirmation may be enabled only once the entry
// has the minimum length; an entry that gets too short empties the job's
// passcode; a valid stored passcode prefills the entry. Both fields are
// password fields whatever the page table's style says, and dump writes no
// passcode. UISavedJobRadioButtonMolecule (type 72): the saved job's
// "public" or "private" context, there only when "private" is offered. UI
// thread only.
#include "uicomponent/molecules/UICompositeMolecule.h"
#include "uicomponent/molecules/UIRadioButtonMolecule.h"

class UIEditMolecule;
class UITextMolecule;

class UISecurePrintMolecule : public UICompositeMolecule {
public:
    explicit UISecurePrintMolecule(const _UIMoleculeInitStruct& init);
    ~UISecurePrintMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    // EN_UPDATE of the entry re-evaluates its length; then the children.
    bool handleMessage(const _UIWindowsMessage& message) override;
    // The pair's places and job type; never a passcode.
    void dump() const override;
    // The pair stays where layout put it.
    void setPosition(int x, int y) override;
    // By the current job type (none for a job type without a passcode).
    void place(int x, int y, int columnWidth) override;
    // Prefills the entry from a valid stored passcode, then the children.
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    int getAvailability() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    // The children follow their own features.
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    UIEditMolecule* getPasscodeEdit() const { return m_passcodeEdit; }
    UIEditMolecule* getConfirmEdit() const { return m_confirmEdit; }
    const FeatureIdWithContext& getEntryFeature() const { return m_entryFeature; }
    const FeatureIdWithContext& getPasscodeFeature() const { return m_passcodeFeature; }
    int getMinimumLength() const { return m_minimumLength; }

private:
    void assignChildren();
    int jobType();
    FeatureIdWithContext jobFeature(int number);
    FeatureIdWithContext confirmAllowedFeature();
    // Both fields hide what they show.
    void maskFields();

    UIEditMolecule* m_passcodeEdit;
    UIEditMolecule* m_confirmEdit;
    UITextMolecule* m_passcodeText;
    UITextMolecule* m_confirmText;
    int m_minimumLength;
    int m_jobTypeAtCreation;
    FeatureIdWithContext m_entryFeature;
    FeatureIdWithContext m_passcodeFeature;
};

class UISavedJobRadioButtonMolecule : public UIRadioButtonMolecule {
public:
    explicit UISavedJobRadioButtonMolecule(const _UIMoleculeInitStruct& init);
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    // 0 when the offered values lack "private"; else the radio molecule's.
    int getAvailability() override;
    // The radio molecule's enabling, with the information button of every
    // radio whose value has an information message.
    bool applyInterpretedState() override;
};
