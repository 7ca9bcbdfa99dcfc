#pragma once
// UIData: the page model of one UI mode, controller family and workflow:
// one root of the compiled-in page records, chosen at construction, with
// its pages, off-tab areas, tree-view tab, popups and tabbed popups. A root
// slot holds the library's root of that slot, none until its records are
// authored (tests put one there for their length); the model is then empty.
// Also the rules by which the page tables' feature words become paths inside
// a molecule's feature list, and the UI's tray values the model's.
#include <memory>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/datalayer/PageTables.h"
#include "uicomponent/datalayer/UITvTabData.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIPageModelKeys.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "utilities/ground/CZString.h"

class ListOfFeaturesRef;

// The records of one root. Every make* answer is a new definition that the
// caller owns.
class UIDataRoot {
public:
    virtual ~UIDataRoot();
    virtual CZString getTitle() const = 0;
    virtual std::vector<std::unique_ptr<UIContainerData>> makePages() const = 0;
    virtual std::vector<std::unique_ptr<UIContainerData>> makeOffTabAreas() const = 0;
    // Null when the root has no popup of that id.
    virtual std::unique_ptr<UIContainerData> makePopup(DialogId id) const = 0;
    // False, and nothing added, when the root has no tabbed popup of that id.
    virtual bool makeTabbedPopup(DialogId id, std::vector<std::unique_ptr<UIContainerData>>& pages,
                                 std::vector<std::unique_ptr<UIContainerData>>& offTabs) const = 0;
    // Empty when the id is not a tabbed popup of the root.
    virtual CZString getTabbedPopupTitle(DialogId id) const = 0;
    // Null when the root has no tree-view tab data.
    virtual std::unique_ptr<UITvTabData> makeTvTab() const;
};

// A root record of a table set.
class UIRecordRoot : public UIDataRoot {
public:
    // root: a handle of tables' root array.
    UIRecordRoot(const PageTables& tables, uint32_t root);
    CZString getTitle() const override;
    std::vector<std::unique_ptr<UIContainerData>> makePages() const override;
    std::vector<std::unique_ptr<UIContainerData>> makeOffTabAreas() const override;
    // The first popup container of the id.
    std::unique_ptr<UIContainerData> makePopup(DialogId id) const override;
    bool makeTabbedPopup(DialogId id, std::vector<std::unique_ptr<UIContainerData>>& pages,
                         std::vector<std::unique_ptr<UIContainerData>>& offTabs) const override;
    CZString getTabbedPopupTitle(DialogId id) const override;
    std::unique_ptr<UITvTabData> makeTvTab() const override;

private:
    PageRecord tabbed(DialogId id) const;
    PageRecord m_root;
};

class UIData {
public:
    // The fourteen roots.
    enum RootSlot : int {
        kNoRoot = -1,
        kDocumentQuenta,
        kDocumentOstrel,
        kDocumentQuillSP,
        kDocumentFennic,
        kDocumentCaldris,
        kPrinterQuenta,
        kPrinterOstrel,
        kPrinterQuillSP,
        kPrinterFennic,
        kPrinterCaldris,
        kDialogRoot,
        kLanFaxRoot,
        kReducedDocument,
        kReducedPrinter,
        kRootSlotCount
    };

    // controllerFamily: the value of "zdrv-printer-controller-family".
    UIData(UIMode mode, int controllerFamily, int workflow);
    virtual ~UIData();
    UIData(const UIData&) = delete;
    UIData& operator=(const UIData&) = delete;

    bool hasRoot() const { return m_root != nullptr; }
    // Owned by the model; the common sheet writes one size into them.
    const std::vector<UIContainerData*>& getContainers() const { return m_pages; }
    const std::vector<UIContainerData*>& getOffTabContainers() const { return m_offTabs; }
    CZString getTitle() const;
    // Null when no root was chosen.
    const UITvTabData* getTvTabData() const { return m_tvTab.get(); }
    // A new definition of the popup, owned by the caller; null for none.
    UIContainerData* findPopupContainer(DialogId id) const;
    // Appends new definitions (owned by the caller) of the tabbed popup's
    // pages and off-tab areas; false, the vectors untouched, for none.
    bool findTabbedPopup(DialogId id, std::vector<UIContainerData*>& pages,
                         std::vector<UIContainerData*>& offTabs) const;
    CZString getTabbedPopupTitle(DialogId id) const;

    // The root of a mode, family and workflow: workflow 2 first (reduced
    // roots, family not asked), then the family's table of modes.
    static RootSlot ChooseRoot(UIMode mode, int controllerFamily, int workflow);
    // Puts a root into a slot (not owned); returns the one it replaced.
    static const UIDataRoot* replaceRoot(RootSlot slot, const UIDataRoot* root);

    // The list's own path, then "media-col" for a member of the media
    // collection, then the feature ("save-info" and "forms-col" with their
    // first entry).
    static FeatureIdWithContext makeDataModelFeatureContext(int feature, const ListOfFeaturesRef& features);
    // The same for the top-level features (an empty list path).
    static FeatureIdWithContext makeTopLevelFeatureContext(int feature);
    // The list's own path, then each feature of the path ("save-info" and
    // "forms-col" with their first entry); no "media-col" is added.
    static FeatureIdWithContext makePathFeatureContext(const std::vector<int>& path, const ListOfFeaturesRef& features);
    static FeatureIdWithContext makePathFeatureContext(const std::vector<int>& path, const FeatureIdWithContext& base);
    // 20150 to 20158 and 20159 to 20167 map alike onto 7153 to 7161, 20168
    // to 20171 onto 7151, any other value onto 5001.
    static int MapUITrayValueToTrayValue(int value);

private:
    const UIDataRoot* m_root;
    std::vector<UIContainerData*> m_pages;    // owned
    std::vector<UIContainerData*> m_offTabs;  // owned
    std::unique_ptr<UITvTabData> m_tvTab;
};
