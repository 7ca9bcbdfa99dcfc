#pragma once
// UISummaryMolecule: a read-only text box, under an optional label, that
// describes a group of features through the summary generator its summary
// definition's kind chooses. The text follows every value and capability
// change of the definition's features; the box and label follow the
// capability state of the molecule's own feature; the copy event puts the
// text on the clipboard. UI thread only.
#include <memory>
#include <vector>
#include "uicomponent/UIMolecule.h"

class UIControlData;
class UIEditControl;
class UISummaryControlData;
class UISummaryGenerator;
class UITextControl;

class KQGUI_API UISummaryMolecule : public UIMolecule {
public:
    explicit UISummaryMolecule(const _UIMoleculeInitStruct& init);
    ~UISummaryMolecule() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The text box empty, then the generator's text unless the own
    // feature's state is cleared.
    void refreshText();
    // Enable and show the label and the box by the own feature's state.
    void updateState();
    void clearText();
    // The box's text on the clipboard as Unicode text; an empty box leaves
    // the clipboard as it was.
    void copyToClipboard();

    UIEditControl* getTextBox() const { return m_textBox; }
    const FeatureIdWithContext& getOwnFeature() const { return m_ownFeature; }
    bool hasOwnFeature() const;

private:
    // The generator of a summary kind over the context.
    std::unique_ptr<UISummaryGenerator> makeGenerator(int kind, const ListOfFeaturesRef& context) const;
    void setRegistered(bool registered);

    UIEditControl* m_textBox;
    UITextControl* m_label;
    const UISummaryControlData* m_summaryDefinition;
    const UIControlData* m_labelDefinition;
    std::vector<FeatureIdWithContext> m_watched;
    FeatureIdWithContext m_ownFeature;
    std::unique_ptr<UISummaryGenerator> m_generator;
    int m_summaryHeight;
    bool m_registered;
};
