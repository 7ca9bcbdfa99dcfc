#pragma once
// UIEditableListMolecule (type 26): a text box for a name-like feature (an
// option feature whose typed names become values, a string or an integer)
// beside a button that asks the data model to open the recently-used list
// of a "zdrv-priv-mru-" feature as a menu. The box shows an option value's
// words as the lists do. A chosen entry fills the box and
// is stored at once; on OK, Apply and a popup sheet's OK the molecule asks
// the data model to record the entered text in the list (21065). Base of
// the job-notes and accounting editable lists. UI thread only.
#include <memory>
#include "uicomponent/framework/UIMolecule.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"

class CapabilitiesNode;
class IButtonControl;
class UIControlData;
class UIEditControl;
class UIImageControl;
class UIOptionFeatureState;
class UITextControl;

class UIEditableListMolecule : public UIMolecule {
public:
    explicit UIEditableListMolecule(const _UIMoleculeInitStruct& init);
    ~UIEditableListMolecule() override;
    // The factory's creator of type 26.
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    bool hasSideImage() override;
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    bool validate() override;
    // Writes the box and sets the list feature to none.
    void commitPendingInput() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    // 1 without a feature; 0 when hidden by its state or unsupported.
    int getAvailability() override;
    void setShow(bool show) override;
    void setFocus() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void readDefinition() override;
    virtual UIControl* getMainControl();
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    const FeatureIdWithContext& getBoundFeature() const { return m_feature; }
    const FeatureIdWithContext& getListFeature() const { return m_listFeature; }

protected:
    bool isNoFeature() const;
    bool hasListFeature() const;
    // The text the box shows for no value; empty without a list definition.
    CZString placeholder();
    // The box shows the placeholder as its cue while the feature has no value.
    bool showsPlaceholderCue();
    void fillFromDataModel();
    // The offered value of the bound option feature whose words are text;
    // none (5001) when no offered value shows it.
    DataModelIds::tagValueEnum offeredValueShowing(const CZString& text);
    // Writes the box (never the placeholder); resetList sets the list to none.
    void writeToDataModel(bool resetList);
    // The list's chosen entry into the box, stored at once.
    void takeListEntry();
    // The picture the image requester chooses for the current settings
    // (UIImageMolecule's picture source), when it names an image kind.
    void updatePicture();
    void refreshState();
    void showControls();
    // The interpreted state and read-only flags of the bound feature.
    bool readState(bool& readOnly, bool& disabled, bool& cleared, bool& hidden, InterpretedState* state);
    void setUnspecified();

    UIEditControl* m_edit;         // owned
    UITextControl* m_label;        // owned
    UIImageControl* m_picture;     // owned
    UIControl* m_button;           // owned: a UIButtonControl or a UIBitmapButtonControl
    std::unique_ptr<UIOptionFeatureState> m_optionState;
    const UIControlData* m_editDefinition;
    const UIControlData* m_labelDefinition;
    const UIControlData* m_listDefinition;
    const UIControlData* m_pictureDefinition;
    const UIControlData* m_buttonDefinition;
    FeatureIdWithContext m_feature;
    FeatureIdWithContext m_listFeature;
    FeatureIdWithContext m_linkedFeature;
    FeatureRef::FeatureRefEnum m_valueKind;
    int m_buttonAction;
    int m_buttonWidth;
    int m_buttonHeight;
    int m_boxHeight;
    bool m_hasLabel;
    bool m_hasPicture;
    bool m_hasButton;
    bool m_bitmapButton;
    bool m_shown;
    bool m_hiddenByState;
    bool m_commitOnChange;
    bool m_registered;
};
