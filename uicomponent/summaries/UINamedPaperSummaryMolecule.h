#pragma once
// The named paper summary molecule (type 69): the active list
// of stored papers (the user's or the printer's) as a list view with a state
// icon per paper (used in the job, unsupported features, unsupported
// values), filtered by "zdrv-priv-ui-named-paper-filter", with the columns
// the preference booleans choose; under it a count text and either the row
// of four buttons (new, copy, edit, delete: the user's list) or the add-to-
// my-list button (the printer's). The buttons send data-model events that
// the molecule carries out: the named paper dialogs (popups 52 to 54), the
// column preferences (51), the namesake question (230), deletions, copies
// into the user's list and the use of a paper in the job; it shows the
// activity indicator while papers load from the device. A row's item data
// is the index of its paper in the last fill. UI thread only, but for the
// indicator's own thread.
#include <memory>
#include <vector>
#include "uicomponent/molecules/UICompositeMolecule.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "platform/controls/WinListView.h"

class CActivityIndicator;
class NamedPaperItem;
class NamedPaperServices;
class SelectedNamedPaperItems;
class UIButtonBaseMolecule;
class UIControlData;
class UIFeatureObserverData;
class UIListViewColumnData;
class UIListViewControlData;
class UINamedPaperSummaryGenerator;
class UISummaryControlData;
class UITextControl;

// The list of the named papers: its tip names, for a paper with unsupported
// values or features, why, before the row's texts.
class UINamedPaperListViewControl : public UIListViewControl {
public:
    using UIListViewControl::UIListViewControl;
    CZString createToolTipText(int item) const override;
};

class UINamedPaperSummaryMolecule : public UICompositeMolecule {
public:
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);
    explicit UINamedPaperSummaryMolecule(const _UIMoleculeInitStruct& init);
    ~UINamedPaperSummaryMolecule() override;

    // The list's notifications (a selection change writes the selection
    // state; a double click on a usable paper confirms the dialog), then the
    // children's.
    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;
    void setPosition(int x, int y) override;
    void place(int x, int y, int columnWidth) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    // Exactly one row selected, whose paper has no unsupported values.
    bool validate() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override;
    // Finds the children, sets the height, subscribes to the Java notice.
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    UINamedPaperListViewControl* getList() const { return m_list; }
    UITextControl* getCountText() const { return m_countText; }
    UIMolecule* getButtonRow() const { return m_buttonRow; }
    UIMolecule* getSingleButton() const { return m_singleButton; }
    int getShownColumnCount() const { return m_shownColumns; }
    const FeatureIdWithContext& getColumnPath(int column) const { return m_columnPaths[column]; }
    bool isListReady() const { return m_listReady; }
    // True from the start of a load of papers from the device to its end.
    bool isLoadIndicatorShown() const { return m_indicator != nullptr; }
    // The list anew from the named paper services' active list and the filter.
    void fillNamedPaperList();
    // The paper a row shows; null for none.
    const NamedPaperItem* itemOfRow(int row) const;

    // The image index of a paper's state: 0 used in the job, 2 unsupported
    // values, 1 unsupported features, 3 none (in that order of checks).
    static int ItemStateImage(const NamedPaperItem& item);
    // Whether the name holds the filter, both upper-cased (an empty filter
    // takes every name).
    static bool MatchesFilter(const CZString& filter, const CZString& name);

private:
    void createListControl();
    void insertColumns();
    bool insertColumn(int index, const UIListViewColumnData& column);
    bool isColumnShown(int feature);
    void setOptionCell(int row, int column, const FeatureIdWithContext& path, const ListOfFeaturesRef& paper,
                       bool blank);
    void setSizeCell(int row, int column, const FeatureIdWithContext& path, const ListOfFeaturesRef& paper, bool blank);
    void setStringCell(int row, int column, const FeatureIdWithContext& path, const ListOfFeaturesRef& paper);
    void updateSelectionState();
    void showButtonsForActiveList();
    SelectedNamedPaperItems getSelectedItems();
    void refreshIfReady();
    void notifySelectionChanged();
    void acceptOnDoubleClick();
    void useSelectedInJob();
    void newNamedPaper();
    void editSelectedPaper();
    void copySelected();
    void runNamedPaperDialog(SelectedNamedPaperItems& selection, int popup);
    void deleteSelected();
    void addSelectedToMyList();
    void showPreferences();
    void subscribe(bool registered);
    void startIndicator();
    void stopIndicator();
    bool userListActive();
    // The path of a column's feature: the definition's path inside the edit
    // collection, its members inside "media-col" there.
    FeatureIdWithContext columnPath(const UIListViewColumnData& column) const;
    // The data model's named paper services; null for other feature services.
    NamedPaperServices* namedPaperServices() const;

    static constexpr int kColumnSlots = 12;

    UINamedPaperListViewControl* m_list;                        // owned
    std::unique_ptr<UINamedPaperSummaryGenerator> m_generator;  // made for the summary definition
    UITextControl* m_countText;                                 // owned
    const UIListViewControlData* m_listDefinition;
    const UISummaryControlData* m_summaryDefinition;
    const UIControlData* m_textDefinition;
    UIMolecule* m_buttonRow;
    UIMolecule* m_singleButton;
    HWND m_parent;
    HFONT m_font;
    HFONT m_boldFont;
    UIToolTips* m_tips;
    bool m_listReady;
    bool m_columnsChanged;
    CZString m_filter;
    FeatureIdWithContext m_columnPaths[kColumnSlots];
    std::vector<const UIListViewColumnData*> m_columnDefinitions;  // of the shown columns
    int m_shownColumns;
    int m_controlId;
    CActivityIndicator* m_indicator;             // owned, while papers load from the device
    HIMAGELIST m_images;                         // owned, the state icons
    std::vector<const NamedPaperItem*> m_items;  // the papers of the last fill, by row item data
    // Of the fill under way: the text of an unset value, each column's summary entry.
    CZString m_unsetText;
    std::vector<const UIFeatureObserverData*> m_columnEntries;
    bool m_registered;
};
