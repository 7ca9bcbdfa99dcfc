#pragma once
// UICompositeMolecule: a molecule that holds molecules. Type 1 lists its
// children in the definition and stacks them by their placement words (6
// below, 7 to the right, anything else at the same point); type 2 (and the
// other container types) lays out one inner container in columns. The
// children live in the composite's container part, which hands out the
// page's control-id allocator so ids stay unique across the page, and
// every molecule operation is passed on to them. UIBranchMolecule (type
// 4) shows the inner container of the alternative matching its option
// feature's value when it was made; it never switches later. UI thread only.
#include <memory>
#include "uicomponent/framework/UIMolecule.h"
#include "uicomponent/framework/UIMoleculeContainer.h"

class UICompositeMolecule : public UIMolecule {
public:
    // The factory's creator: argument 1 for listed children, 2 for a container.
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);
    explicit UICompositeMolecule(const _UIMoleculeInitStruct& init);
    ~UICompositeMolecule() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;
    bool hasSideImage() override;
    // Moves to (x, y): a container type lays out its columns there, the
    // others move their children by the placement words.
    void setPosition(int x, int y) override;
    void place(int x, int y, int columnWidth) override;
    void setThemeEnabled(bool enabled) override;
    void setToolTips(UIToolTips* toolTips) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    bool validate() override;
    void savePageState() override;
    void commitPendingInput() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override;
    void setShow(bool show) override;
    void setFocus() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    // Builds the children and the size; run once by the constructor.
    void readDefinition() override;

    // The children in creation order.
    const std::vector<UIMolecule*>& getChildren() const;
    // The container part that owns the children (their value writer for
    // container types).
    UIMoleculeContainer& getContainerPart();

protected:
    // Creates the columns and children of the current container definition
    // and takes the size from them.
    void buildFromContainer();
    // True when the children are laid out in the columns of a container.
    bool isLaidOutInColumns() const;
    // Places (or, with columnWidth < 0, moves) the children from (x, y) by
    // their placement words.
    void placeByPlacementWords(int x, int y, int columnWidth);
    // Places child at (x, y) in a column of columnWidth, which it takes as
    // its width when it has none of its own.
    static void placeChild(UIMolecule& child, int x, int y, int columnWidth);
    // The page window and font the children's container part works in, for
    // a subclass that initializes the children itself.
    void adoptWindow(HWND dialog, HFONT font);

    class ContainerPart;
    std::unique_ptr<ContainerPart> m_part;
};

class UIBranchMolecule : public UICompositeMolecule {
public:
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);
    explicit UIBranchMolecule(const _UIMoleculeInitStruct& init);
    // 0 without a chosen alternative or without children.
    int getAvailability() override;
    bool hasChosenAlternative() const { return m_chosen; }

private:
    bool m_chosen;
};
