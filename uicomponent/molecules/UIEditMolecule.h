#pragma once
// UIEditMolecule (type 13): one string, integer or bytes feature in a text
// box, with an optional label above it and an optional clickable picture in
// the side-image lane to its left. The box filters what is typed (its
// option bits, UIEditControl); the molecule fills it from the data model,
// writes it back through the container's updater when the focus leaves it
// (or on every change with option bit 20) and at commit, and follows the
// feature's enabled, cleared and hidden states. Every box of option bit 23
// is a password box. Base of the accounting edit molecules. UI thread only.
#include "uicomponent/framework/UIMolecule.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"

class CapabilitiesNode;
class UIControlData;
class UIEditControl;
class UIImageControl;
class UITextControl;

class UIEditMolecule : public UIMolecule {
public:
    // Option bits of the edit record's word 4 the molecule reads itself.
    enum : unsigned {
        kCommitOnChange = 1U << 20,
        kCompleteStyle = 1U << 22,
        kPassword = 1U << 23,
        kCharactersFromModel = 1U << 11,
    };

    explicit UIEditMolecule(const _UIMoleculeInitStruct& init);
    ~UIEditMolecule() override;
    // The factory's creator of type 13.
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    // True with a picture.
    bool hasSideImage() override;
    // Moves the controls with the molecule once they exist.
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    // A required box (option bit 8) that is empty or blank fails while the
    // feature is enabled and the molecule is shown.
    bool validate() override;
    // Writes the box unless read-only or the feature is disabled.
    void commitPendingInput() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    // 2 without a feature, else 1 when supported, 0 when not.
    int getAvailability() override;
    void setShow(bool show) override;
    // The box, its whole text selected.
    void setFocus() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void readDefinition() override;
    virtual UIControl* getMainControl();
    virtual void showControls();
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // EM_LIMITTEXT on the box, once it exists.
    void setTextLimit(int count);

    const FeatureIdWithContext& getBoundFeature() const { return m_feature; }
    UIEditControl* getEditControl() const { return m_edit; }

protected:
    bool isNoFeature() const;
    // The feature's text as the password rule reads it; empty without a value.
    CZString currentText();
    void fillFromDataModel();
    void writeToDataModel();
    void refreshState();
    std::unique_ptr<CapabilitiesNode> capabilities();

    UIEditControl* m_edit;       // owned
    UITextControl* m_label;      // owned
    UIImageControl* m_picture;   // owned
    HFONT m_faceFont;            // owned; the face-name font of the box
    const UIControlData* m_editDefinition;
    const UIControlData* m_labelDefinition;
    const UIControlData* m_pictureDefinition;
    FeatureIdWithContext m_feature;
    FeatureRef::FeatureRefEnum m_valueKind;
    bool m_hasLabel;
    bool m_hasPicture;
    bool m_commitOnChange;
    bool m_shown;
    bool m_registered;
    int m_pictureHeight;
    int m_boxHeight;

private:
    // The setting the molecule watches: 640 through 202 / 203 item 0 / 640.
    FeatureIdWithContext watchedSetting() const;
    // Whether the feature's last state hides it.
    bool m_hiddenByState;
};
