#pragma once
// UISummaryMolecule (type 15): a read-only text box, under an optional
// label, that describes a group of features through the summary generator
// its summary definition's kind chooses, with an optional push button or
// bitmap button at its right edge (a menu event or a popup) and status
// pictures to its left. The text follows every value and capability change
// of the definition's features; the controls follow the capability state
// of the molecule's own feature; the copy event puts the text on the
// clipboard. UI thread only.
#include <memory>
#include <vector>
#include "uicomponent/framework/UIMolecule.h"

class UIControl;
class UIControlData;
class UIEditControl;
class UIImageControl;
class UISummaryControlData;
class UISummaryGenerator;
class UITextControl;

class UISummaryMolecule : public UIMolecule {
public:
    explicit UISummaryMolecule(const _UIMoleculeInitStruct& init);
    ~UISummaryMolecule() override;
    // The factory's creator of type 15.
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;
    // True with status pictures.
    bool hasSideImage() override;
    // Moves every control by the change of position.
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override;
    // The button's window, when there is a button.
    void setFocus() override;
    // The popup of a button action 25 or 26, the sheet of action 35.
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void readDefinition() override;
    // The list of the summary's list feature (word 5) when it names one.
    ListOfFeaturesRef getFeatures() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The click of a picture with a click action (word 8): 25 a popup, 28 a
    // popup worked out from the settings, 35 a tabbed popup (word 10 the
    // dialog), 13 EVENT_INCREMENT_FINISHING_SELECTION.
    virtual void handleImageClick(HWND owner, const UIControlData& picture);
    // The hook for control kinds this class does not make; here false.
    virtual bool createExtraControl(const UIControlData& definition, int firstId, HWND dialog, HFONT font,
                                    HFONT boldFont, UIToolTips* toolTips);

    // The text box empty, then the generator's text unless the own
    // feature's state is cleared (rebuildText false keeps the box as it
    // is); then the pictures by their image kinds.
    void refreshText(bool rebuildText = true);
    // Enable and show the label, box, button and pictures by the own
    // feature's state.
    void updateState();
    void clearText();
    // The box's text on the clipboard as Unicode text; an empty box leaves
    // the clipboard as it was.
    void copyToClipboard();

    UIEditControl* getTextBox() const { return m_textBox; }
    UITextControl* getLabel() const { return m_label; }
    UIControl* getButton() const { return m_button; }
    const std::vector<UIImageControl*>& getImages() const { return m_images; }
    const FeatureIdWithContext& getOwnFeature() const { return m_ownFeature; }
    const FeatureIdWithContext& getLinkedFeature() const { return m_linkedFeature; }
    const UISummaryControlData* getSummaryDefinition() const { return m_summaryDefinition; }
    int getButtonAction() const { return m_buttonAction; }
    bool hasOwnFeature() const;

private:
    // The generator of a summary kind over the context.
    std::unique_ptr<UISummaryGenerator> makeGenerator(int kind, const ListOfFeaturesRef& context) const;
    void setRegistered(bool registered);
    // The picture id of image index by its image kind; 0 keeps the picture.
    int pictureOf(size_t index);
    // The width the button takes off the text box.
    int buttonWidth() const;
    int boxTop() const;
    // A summary of text alone shows its heading while its state shows it and
    // the text is not empty, and the plain summary (type 15) its box too: no
    // heading over nothing, no empty frame.
    void showHeading();

    UIEditControl* m_textBox;
    UITextControl* m_label;
    UIControl* m_button;                    // a UIButtonControl or UIBitmapButtonControl
    std::vector<UIImageControl*> m_images;  // owned, in definition order
    const UISummaryControlData* m_summaryDefinition;
    const UIControlData* m_labelDefinition;
    const UIControlData* m_buttonDefinition;
    const UIControlData* m_bitmapDefinition;
    std::vector<const UIControlData*> m_imageDefinitions;
    std::vector<FeatureIdWithContext> m_watched;
    FeatureIdWithContext m_ownFeature;
    std::unique_ptr<UISummaryGenerator> m_generator;
    bool m_hasLabel;
    bool m_hasImages;
    int m_summaryHeight;
    int m_buttonAction;
    FeatureIdWithContext m_linkedFeature;
    DialogId m_dialogId;
    bool m_registered;
    bool m_stateShown;  // the own feature's state does not hide the summary
};
