/*
 * Groups child molecules so that a page can treat them as one molecule. The constructor reads the
 * definition, lets the container part create and own the children, and measures the composite's
 * size from them. Later calls for position, messages, notifications, validation and visibility
 * walk that same child list in creation order. Listed children are placed here one after another,
 * while container types hand their columns to the layout manager. The branch variant skips the
 * base's reading step and builds its children from the container picked by a feature's value.
 */
#include "uicomponent/molecules/UICompositeMolecule.h"

#include <algorithm>
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/framework/UILayoutManager.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"

namespace {
constexpr int kPlaceBelow = 6;
constexpr int kPlaceRight = 7;
constexpr int kListedChildren = 1;
}  // namespace

// The composite's children: made with the page's id allocator, focus
// requests passed up to the holder, changes announced through the updater
// the composite was given (so a page still marks itself changed).
class UICompositeMolecule::ContainerPart : public UIMoleculeContainer {
public:
    // The owner is still under construction here, so its reference is just stored. A null
    // allocator, container or updater is accepted: the overrides below then use the base class's
    // version or do nothing.
    ContainerPart(UICompositeMolecule& owner, const _UIMoleculeInitStruct& init)
        : UIMoleculeContainer(init.featureServices, init.stringGenerator, init.eventProcessor, init.services,
                              init.features, init.productData, 0),
          m_owner(owner),
          m_allocator(init.idAllocator),
          m_holder(init.container),
          m_holderUpdater(init.dataUpdater) {}
    UIControlIdAllocator* getControlIdAllocator() override {
        return m_allocator != nullptr ? m_allocator : UIMoleculeContainer::getControlIdAllocator();
    }
    void setFocus() override {
        if (m_holder != nullptr) m_holder->setFocus();
    }
    // Both calls go back up to the composite, which walks the children itself. The composite must
    // therefore not forward its own dump or commitPendingInput to the part, or the two would call
    // each other without end.
    void dump() const override { m_owner.dump(); }
    void commitPendingInput() override { m_owner.commitPendingInput(); }
    void notifyUserChange() override {
        if (m_holderUpdater != nullptr) {
            m_holderUpdater->notifyUserChange();
        } else {
            UIMoleculeContainer::notifyUserChange();
        }
    }
    void adoptWindow(HWND dialog, HFONT font) {
        m_dialog = dialog;
        m_font = font;
    }
    std::vector<UIMolecule*>& children() { return m_molecules; }
    std::vector<UIColumn*>& columns() { return m_columns; }

private:
    UICompositeMolecule& m_owner;
    UIControlIdAllocator* m_allocator;
    UIMoleculeContainer* m_holder;
    IDataUpdater* m_holderUpdater;
};

UIMolecule* UICompositeMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UICompositeMolecule(init);
}

UICompositeMolecule::UICompositeMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init), m_part(std::make_unique<ContainerPart>(*this, init)) {
    // A virtual call from a constructor does not reach a subclass's override, and the qualified
    // name makes that plain. A subclass that needs more has to do it in its own constructor, as
    // UIBranchMolecule does.
    UICompositeMolecule::readDefinition();
}

// Defined here because unique_ptr needs the complete ContainerPart to delete it, and the header
// just declares that class.
UICompositeMolecule::~UICompositeMolecule() = default;

const std::vector<UIMolecule*>& UICompositeMolecule::getChildren() const { return m_part->getMolecules(); }

UIMoleculeContainer& UICompositeMolecule::getContainerPart() { return *m_part; }

bool UICompositeMolecule::isLaidOutInColumns() const {
    const int type = m_definition->getType();
    return UIMoleculeData::isContainerType(type);
}

void UICompositeMolecule::readDefinition() {
    const int type = m_definition->getType();
    // Leaves the molecule without children and with its size untouched until UIBranchMolecule's
    // constructor continues.
    if (type == 4) return;  // the branch chooses its container afterwards
    if (UIMoleculeData::isContainerType(type)) {
        m_part->setDefinition(m_definition->getContainer());
        buildFromContainer();
        return;
    }
    for (UIMoleculeData* child : m_definition->getChildMolecules()) {
        m_part->createMolecule(child, nullptr, m_dataUpdater);
    }
    int width = 0;
    int height = 0;
    int gap = 0;
    // The gap is counted when the next child arrives, so the last child's offset adds nothing. Two
    // children placed below, 100x10 with offset 2 and 80x12 with offset 5, give width 100 and
    // height 10 + 2 + 12 = 24. A child with another placement word neither adds to the size nor
    // changes the gap.
    for (UIMolecule* child : getChildren()) {
        const UIMoleculeData& definition = child->getDefinition();
        if (definition.getAlignment() == kPlaceBelow) {
            width = std::max(width, child->getWidth());
            height += child->getHeight() + gap;
        } else if (definition.getAlignment() == kPlaceRight) {
            height = std::max(height, child->getHeight());
            width += child->getWidth() + gap;
        } else {
            continue;
        }
        // The horizontal offset serves as the distance to the next child in both directions, so
        // for a child placed below it is a vertical gap.
        gap = definition.getHorizontalOffset();
    }
    setSize(width, height);
}

void UICompositeMolecule::buildFromContainer() {
    const UIContainerData* container = m_part->getDefinition();
    // Without a container definition there are no columns, and the size stays as it was.
    if (container == nullptr) return;
    // The declared size and margins are in force while the columns are built. The size is replaced
    // at the end by the measured one.
    m_part->setSize(container->getSize().first, container->getSize().second);
    m_part->setMargins(container->getTopMargin(), container->getBottomMargin());
    m_part->buildColumns();
    int width = 0;
    int height = 0;
    // Columns stand side by side: widths add up and the tallest column gives the height. Columns
    // of 100x40 and 80x55 make 180x55. Inside a column the spacings count too, so a molecule 10
    // high with 2 before and 3 after takes 15.
    for (const UIColumn* column : m_part->getColumns()) {
        int columnHeight = 0;
        for (UIMolecule* molecule : column->getMolecules()) {
            const UIMoleculeData& definition = molecule->getDefinition();
            columnHeight += definition.getSpacingBefore() + molecule->getHeight() + definition.getSpacingAfter();
        }
        height = std::max(height, columnHeight);
        width += column->getWidth();
    }
    setSize(width, height);
    m_part->setSize(width, height);
}

// Both 0 and -1 mean that the child has no width of its own. The width is set before placing, so
// placeByPlacementWords steps past the child by the width it really takes.
void UICompositeMolecule::placeChild(UIMolecule& child, int x, int y, int columnWidth) {
    // As a column does: a child without a width of its own takes the given one.
    if (child.getWidth() == 0 || child.getWidth() == -1) child.setSize(columnWidth, child.getHeight());
    child.place(x, y, columnWidth);
}

void UICompositeMolecule::placeByPlacementWords(int x, int y, int columnWidth) {
    for (UIMolecule* child : getChildren()) {
        if (columnWidth < 0) {
            child->setPosition(x, y);
        } else {
            placeChild(*child, x, y, columnWidth);
        }
        const UIMoleculeData& definition = child->getDefinition();
        // A child's word decides where the next child goes, not where it stands itself. From (10,
        // 20), a child with the right word, width 50 and offset 4 sends the next one to (64, 20);
        // one with the below word, height 12 and offset 3 sends it to (10, 35). With another word
        // the next child starts at the same point.
        if (definition.getAlignment() == kPlaceRight) {
            x += child->getWidth() + definition.getHorizontalOffset();
        } else if (definition.getAlignment() == kPlaceBelow) {
            y += child->getHeight() + definition.getHorizontalOffset();
        }
    }
}

void UICompositeMolecule::setPosition(int x, int y) {
    if (isLaidOutInColumns()) {
        UIMolecule::setPosition(x, y);
        UILayoutManager().layout(*m_part, false, x, y);
        return;
    }
    UIMolecule::setPosition(x, y);  // kept for holders that move the composite by a difference
    // The negative width selects setPosition instead of place, so a move leaves the children's
    // widths alone.
    placeByPlacementWords(x, y, -1);
}

// For a container type the column width reaches just the base class: the inner columns keep the
// widths of their own definition. Listed children receive it one by one.
void UICompositeMolecule::place(int x, int y, int columnWidth) {
    if (isLaidOutInColumns()) {
        UIMolecule::place(x, y, columnWidth);
        UILayoutManager().layout(*m_part, false, x, y);
        return;
    }
    UIMolecule::place(x, y, columnWidth);
    placeByPlacementWords(x, y, columnWidth);
}

// The first child that returns true ends the walk, so siblings created after it do not see the
// message.
bool UICompositeMolecule::handleMessage(const _UIWindowsMessage& message) {
    for (UIMolecule* child : getChildren()) {
        if (child->handleMessage(message)) return true;
    }
    return false;
}

void UICompositeMolecule::dump() const {
    UIMolecule::dump();
    for (const UIMolecule* child : getChildren()) child->dump();
}

// The children's own answers are not consulted, so a child with a side image does not make the
// composite report one.
bool UICompositeMolecule::hasSideImage() { return false; }

void UICompositeMolecule::setThemeEnabled(bool enabled) {
    for (UIMolecule* child : getChildren()) child->setThemeEnabled(enabled);
}

void UICompositeMolecule::setToolTips(UIToolTips* toolTips) {
    UIMolecule::setToolTips(toolTips);
    for (UIMolecule* child : getChildren()) child->setToolTips(toolTips);
}

void UICompositeMolecule::adoptWindow(HWND dialog, HFONT font) { m_part->adoptWindow(dialog, font); }

void UICompositeMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    // The part gets the window and font before the children are initialized in them.
    adoptWindow(dialog, font);
    for (UIMolecule* child : getChildren()) child->initialize(dialog, font, boldFont, toolTips);
}

// Stops at the first child that fails, so later children are not asked. A composite without
// children is valid.
bool UICompositeMolecule::validate() {
    for (UIMolecule* child : getChildren()) {
        if (!child->validate()) return false;
    }
    return true;
}

void UICompositeMolecule::savePageState() {
    for (UIMolecule* child : getContainerPart().getMolecules()) child->savePageState();
}

void UICompositeMolecule::commitPendingInput() {
    for (UIMolecule* child : getChildren()) child->commitPendingInput();
}

void UICompositeMolecule::registerForNotifications() {
    for (UIMolecule* child : getChildren()) child->registerForNotifications();
}

void UICompositeMolecule::unregisterForNotifications() {
    for (UIMolecule* child : getChildren()) child->unregisterForNotifications();
}

// One child with 0 makes the whole composite 0, whatever the others say. Otherwise a single 1 is
// enough for 1, and 2 remains when no child counts by itself: 2, 1, 2 gives 1 and 2, 2 gives 2.
// Without children the height of the part decides between 0 and 2.
int UICompositeMolecule::getAvailability() {
    if (getChildren().empty()) return m_part->getSize().second == 0 ? 0 : 2;
    bool counted = false;
    for (UIMolecule* child : getChildren()) {
        const int availability = child->getAvailability();
        if (availability == 0) return 0;
        if (availability == 1) counted = true;
    }
    return counted ? 1 : 2;
}

void UICompositeMolecule::setShow(bool show) {
    for (UIMolecule* child : getChildren()) child->setShow(show);
}

void UICompositeMolecule::setFocus() {
    // Asks the part for its designated molecule instead of calling the part's setFocus, which
    // would pass the request up to the holder. Without a designated molecule the focus stays where
    // it is.
    if (UIMolecule* designated = m_part->getFocusMolecule()) designated->setFocus();
}

void UICompositeMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                            std::set<DialogId>& propertySheets) {
    for (UIMolecule* child : getChildren()) child->collectSettingIds(settings, dialogs, propertySheets);
}

// ---- UIBranchMolecule ----

UIMolecule* UIBranchMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UIBranchMolecule(init); }

// The base constructor has returned early for type 4, so the children are created here. If no
// alternative matches, m_chosen stays false, nothing is built and the availability is 0.
UIBranchMolecule::UIBranchMolecule(const _UIMoleculeInitStruct& init) : UICompositeMolecule(init), m_chosen(false) {
    const FeatureIdWithContext feature = m_definition->getBranchFeatureIdWithContext(getFeatures());
    ValueId value;
    m_featureServices->GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    UIContainerData* container = m_definition->selectBranchContainer(static_cast<int>(value.GetValueEnum()));
    if (container == nullptr) return;
    m_chosen = true;
    // Has to come before buildFromContainer, which reads the container back from the part.
    m_part->setDefinition(container);
    buildFromContainer();
}

int UIBranchMolecule::getAvailability() {
    // The base class could answer 2 for a childless part that has a height, but a branch with
    // nothing to show must count as unavailable.
    if (!m_chosen || getChildren().empty()) return 0;
    return UICompositeMolecule::getAvailability();
}
