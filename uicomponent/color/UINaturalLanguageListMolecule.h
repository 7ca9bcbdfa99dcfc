#pragma once
// UINaturalLanguageListMolecule (type 77): the list of colour
// adjustments on the natural-language colour page. Every stored phrase
// (an item of "natural-language-adjustment-string",
// "modifier:colour:magnitude:adjustment") shows as a sentence; a new one is
// composed from the four choice features "zdrv-priv-nl-modifier", "-colors",
// "-magnitude" and "-adjustment", shown as a pending row while it has its
// colours (and magnitude), and stored once its adjustment is chosen. A stored
// row selected loads its four words into the choices, and further choices
// rewrite it in place. The page's new, delete, move-up and move-down buttons
// raise the events it handles; it publishes the selection in the four
// enable features the page's rules read. Shown only in the page's five UI
// languages and while "natural-language-adjustment-col" is supported.
// UI thread only.
#include "uicomponent/framework/UIMolecule.h"

class UIListBoxControl;

class UINaturalLanguageListMolecule : public UIMolecule {
public:
    // Stages of composing.
    enum Stage : int {
        kBeforeInitialize = 0,
        kIdle = 1,          // nothing selected
        kHasColour = 2,     // a new row has its colours
        kHasMagnitude = 3,  // and its magnitude
        kStoring = 4,       // inside one operation only
        kEditing = 5,       // a stored row is selected and edited
    };
    // Dialog units: the list, its three buttons and the preview below them
    // fit the colour-in-words page (245 high).
    static constexpr int kHeight = 100;

    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);
    explicit UINaturalLanguageListMolecule(const _UIMoleculeInitStruct& init);
    ~UINaturalLanguageListMolecule() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    // Moves the list box and the info button with the molecule.
    void setPosition(int x, int y) override;
    void place(int x, int y, int columnWidth) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override;
    void setShow(bool show) override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    // Width 0 (the column's), height 155.
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The page's test, which the composite molecule shares: the collection
    // supported and the UI language one of "en-us", "de", "fr", "it", "es".
    static bool IsPageAvailable(FeatureServices& featureServices);

    int getStage() const { return m_stage; }
    int getPendingIndex() const { return m_pendingIndex; }
    int getSelectedIndex() const { return m_selectedIndex; }
    bool isReacting() const { return m_reacting; }
    UIListBoxControl* getListBox() const { return m_listBox; }

private:
    void showControls(bool show);
    void updateVisibility();
    // The list box filled again from the stored phrases, the pending row at
    // its place.
    void refreshList();
    // Selects selectedIndex again when it is 0 or more.
    void reselect();
    void refreshAndReselect();
    void resetComposer();
    void startComposing();
    void addPendingRowText();
    void onMagnitudeChosen();
    void onAdjustmentChosen();
    // Stores the four choices as a new phrase, moved up to position when it
    // is 0 or more.
    void storeComposedRow(int position);
    void onSelectionChanged();
    void loadSelectedRow();
    void rewriteSelectedRow();
    void moveSelectedUp();
    void moveSelectedDown();
    void deleteSelected();
    void updateButtonStates();
    // The four choice features' values; a choice set to 5001 (nothing).
    int choice(int feature) const;
    void setChoice(int feature, int value);
    // Acts on one changed feature of a bundle by the current stage.
    void onFeatureChanged(int feature);
    void subscribe(bool add);
    int storedCount() const;

    UIListBoxControl* m_listBox;  // owned; null until initialize
    int m_stage;
    bool m_shown;
    bool m_reacting;
    int m_pendingIndex;
    int m_selectedIndex;
};
