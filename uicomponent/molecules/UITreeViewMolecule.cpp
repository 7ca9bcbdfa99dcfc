/*
 * Fits an existing tree window into a page layout, below a label if the definition has one. The
 * constructor reads the definition and reserves the size; initialize later makes the label and
 * moves the window. Positions are kept in dialog units and turned into pixels only for the move.
 */
#include "uicomponent/molecules/UITreeViewMolecule.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/ground/UIServices.h"
#include "uicomponent/controls/UITextControl.h"
#include "utilities/utilitiesdll/ui/DialogConversion.h"

namespace {
constexpr int kTreeLabelKind = 12;
constexpr int kTreeKind = 26;
constexpr int kTreeLabelHeight = 8;
constexpr int kTreeBelowLabel = 9;
}  // namespace

UITreeViewMolecule::UITreeViewMolecule(const _UIMoleculeInitStruct& init, HWND treeView)
    : UIMolecule(init), m_treeView(treeView), m_labelDefinition(nullptr), m_treeDefinition(nullptr) {
    readDefinition();
}

UITreeViewMolecule::~UITreeViewMolecule() = default;

void UITreeViewMolecule::readDefinition() {
    int width = 0;
    int height = 0;
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() == kTreeLabelKind) {
            m_labelDefinition = control;
            // The extra unit is the gap below the label. A label height of 8 reserves 9, the same
            // distance by which initialize lowers the tree.
            height += control->getKindWord2() + 1;
        } else if (control->getType() == kTreeKind) {
            m_treeDefinition = control;
            width = control->getKindWord0();
            height += control->getKindWord1();
        }
    }
    setSize(width, height);
}

void UITreeViewMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips*) {
    const int id = m_idAllocator->allocateId(2, 0, -1, -1);
    int top = m_y;
    if (m_labelDefinition != nullptr) {
        m_label = std::make_unique<UITextControl>(dialog, id, *m_services, font, boldFont, POINT{m_x, m_y},
                                                  SIZE{m_columnWidth, kTreeLabelHeight}, true, 0);
        m_label->boldText(m_labelDefinition->isBold());
        m_label->ITextControl::setText(m_labelDefinition->getLabel());
        top += kTreeBelowLabel;
    }
    // The label is made before this test, so it appears even when there is no tree to place.
    if (m_treeDefinition == nullptr || m_treeView == nullptr) return;
    // A width of -1 stands for the full column width.
    const int width = m_treeDefinition->getKindWord0() == -1 ? m_columnWidth : m_treeDefinition->getKindWord0();
    const int height = m_treeDefinition->getKindWord1();
    DialogConversion& conversion = m_services->getDialogConversion();
    // Dialog units depend on the dialog's font, so the converter is set up for this dialog before
    // it converts.
    conversion.initDialogConversions(dialog);
    // RECT holds edges while MoveWindow wants a size, hence the subtractions. With m_x 7, top 19,
    // width 100 and height 50 the edges are 7, 19, 107 and 69.
    const RECT pixels = conversion.dialogUnitsToPixels(RECT{m_x, top, m_x + width, top + height});
    MoveWindow(m_treeView, pixels.left, pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top, TRUE);
}
