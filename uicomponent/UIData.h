#pragma once
// UIData: the page model of one UI mode, controller family and workflow:
// one root of the compiled-in page records, chosen at construction, with
// its pages, off-tab areas, popups and tabbed popups. A root slot holds no
// root until its records land (tests put one there for their length); the
// model is then empty. Also the rule by which the page tables' feature
// numbers become paths inside a molecule's feature list.
#include <memory>
#include <vector>
#include "uicomponent/KqGuiApi.h"
#include "uicomponent/UIContainerData.h"
#include "uicomponent/UIManager.h"
#include "uicomponent/UIMolecule.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "utilities/utilitiesdll/CZString.h"

class ListOfFeaturesRef;

// The records of one root. Every make* answer is a new definition that the
// caller owns.
class KQGUI_API UIDataRoot {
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
};

class KQGUI_API UIData {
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

private:
    const UIDataRoot* m_root;
    std::vector<UIContainerData*> m_pages;    // owned
    std::vector<UIContainerData*> m_offTabs;  // owned
};
