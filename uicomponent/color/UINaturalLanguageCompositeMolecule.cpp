/*
 * Finds up to three summaries and three menus among its children once, in the constructor, and
 * stacks them in pairs. Both setPosition and place let the base class treat the children first and
 * then call stack, so the pairs end up where stack puts them.
 */
#include "uicomponent/color/UINaturalLanguageCompositeMolecule.h"

#include "uicomponent/molecules/UIMenuMolecule.h"
#include "uicomponent/color/UINaturalLanguageListMolecule.h"
#include "uicomponent/summaries/UISummaryMolecule.h"

UIMolecule* UINaturalLanguageCompositeMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UINaturalLanguageCompositeMolecule(init);
}

UINaturalLanguageCompositeMolecule::UINaturalLanguageCompositeMolecule(const _UIMoleculeInitStruct& init)
    : UICompositeMolecule(init) {
    scanControlDefinitions();
}

void UINaturalLanguageCompositeMolecule::scanControlDefinitions() {
    int summaries = 0, menus = 0;
    for (UIMolecule* child : getChildren()) {
        if (auto* summary = dynamic_cast<UISummaryMolecule*>(child)) {
            // Pairing goes by order among the children: the first summary belongs to the first
            // menu. Extra ones are left to the base class, and unfilled slots stay null.
            if (summaries < 3) m_summaries[summaries++] = summary;
        } else if (auto* menu = dynamic_cast<UIMenuMolecule*>(child)) {
            if (menus < 3) m_menus[menus++] = menu;
        }
    }
    setSize(0, kHeight);
}

int UINaturalLanguageCompositeMolecule::getAvailability() {
    return UINaturalLanguageListMolecule::IsPageAvailable(*m_featureServices) ? UIMolecule::getAvailability() : 0;
}

void UINaturalLanguageCompositeMolecule::stack(int x, int y, int columnWidth) {
    const auto put = [&](UIMolecule* child, int at) {
        if (child == nullptr) return;
        // A negative width comes from setPosition and moves the child without touching its size.
        if (columnWidth < 0) {
            child->setPosition(x, at);
            return;
        }
        child->setSize(getWidth(), child->getHeight());
        child->place(x, at, columnWidth);
    };
    int top = y;  // where the next summary stands
    for (int i = 0; i < 3; ++i) {
        put(m_summaries[i], top);
        // With top 100 and a summary 10 high, the menu stands at 111 and the next summary at 114;
        // without the summary they stand at 101 and 104.
        const int menuY = top + (m_summaries[i] != nullptr ? m_summaries[i]->getHeight() : 0) + 1;
        put(m_menus[i], menuY);
        top = menuY + 3;
    }
}

// Further children (texts) stand where the composite's placement words put them.
void UINaturalLanguageCompositeMolecule::setPosition(int x, int y) {
    UICompositeMolecule::setPosition(x, y);
    stack(x, y, -1);
}

void UINaturalLanguageCompositeMolecule::place(int x, int y, int columnWidth) {
    UICompositeMolecule::place(x, y, columnWidth);
    stack(x, y, columnWidth);
}
