/*
 * Draws a captioned frame and stacks child molecules inside it. The constructor takes the height
 * and feature from the definition, place lays out the children, and initialize creates the frame
 * controls from the position and column width held at that moment. Those values must therefore be
 * set before initialize runs; afterwards setPosition is what shifts frames and children together.
 */
#include "uicomponent/molecules/UIGroupBoxMolecule.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/controls/UIGroupBoxControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"

namespace {
constexpr int kGroupBoxKind = 19;
constexpr int kGroupBoxType = 25;
constexpr int kGroupInset = 7;
constexpr int kGroupTop = 10;
}  // namespace

UIMolecule* UIGroupBoxMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UIGroupBoxMolecule(init); }

UIGroupBoxMolecule::UIGroupBoxMolecule(const _UIMoleculeInitStruct& init)
    : UICompositeMolecule(init), m_feature(FeatureId(DataModelIds::FEATURE_ANY)) {
    // Without a group-box control the height stays 0 and the feature stays FEATURE_ANY, which
    // getAvailability treats as no feature.
    int height = 0;
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() != kGroupBoxKind) continue;
        height = control->getKindWord1();
        m_feature = control->getFeatureIdWithContext(getFeatures());
        break;
    }
    setSize(0, height);
}

UIGroupBoxMolecule::~UIGroupBoxMolecule() = default;

void UIGroupBoxMolecule::dump() const {
    UICompositeMolecule::dump();
    for (const auto& frame : m_frames) frame->dump();
}

void UIGroupBoxMolecule::place(int x, int y, int columnWidth) {
    UIMolecule::place(x, y, columnWidth);
    // Placed at (20, 30) with width 200, the first child goes to (27, 40) with width 186. If it is
    // 12 high with offset 2 and gap 3, the next starts at y 57.
    int childY = y + kGroupTop;
    for (UIMolecule* child : getChildren()) {
        child->place(x + kGroupInset, childY, columnWidth - 2 * kGroupInset);
        const UIMoleculeData& definition = child->getDefinition();
        childY += child->getHeight() + definition.getHorizontalOffset() + definition.getSpacingAfter();
    }
}

void UIGroupBoxMolecule::setPosition(int x, int y) {
    // Taken before the base call receives the new position, since the old one is needed for the
    // shift.
    const int dx = x - m_x;
    const int dy = y - m_y;
    UIMolecule::setPosition(x, y);
    for (const auto& frame : m_frames) frame->move(POINT{dx, dy}, false);
    for (UIMolecule* child : getChildren()) child->setPosition(child->getX() + dx, child->getY() + dy);
}

void UIGroupBoxMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    UICompositeMolecule::initialize(dialog, font, boldFont, toolTips);
    const int base = m_idAllocator->allocateId(m_feature.GetFeatureId().GetFeatureEnum(), kGroupBoxType, -1, -1);
    // Frames get consecutive ids from base and all share one position and size.
    int id = base;
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() != kGroupBoxKind) continue;
        m_frames.push_back(std::make_unique<UIGroupBoxControl>(dialog, id++, *m_services, font, POINT{m_x, m_y},
                                                               SIZE{m_columnWidth, getHeight()}, true));
        m_frames.back()->setCaption(control->getCaption());
    }
}

int UIGroupBoxMolecule::getAvailability() {
    if (m_feature.GetFeatureId().GetFeatureEnum() == DataModelIds::FEATURE_ANY) {
        // Any nonzero child result counts, so a child returning 2 still gives 1 here; no children
        // gives 0.
        for (UIMolecule* child : getChildren()) {
            if (child->getAvailability() != 0) return 1;
        }
        return 0;
    }
    return m_featureServices->IsFeatureSupported(m_feature, true) ? 1 : 0;
}
