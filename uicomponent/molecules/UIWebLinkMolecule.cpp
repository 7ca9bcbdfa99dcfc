/*
 * Joins a link and its explanation, both built as children by the composite base, and takes its
 * size and availability from them.
 */
#include "uicomponent/molecules/UIWebLinkMolecule.h"

#include "uicomponent/molecules/UIStandardMoleculeSupport.h"
#include "uicomponent/molecules/UITextMolecule.h"

UIMolecule* UIWebLinkMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UIWebLinkMolecule(init); }

UIWebLinkMolecule::UIWebLinkMolecule(const _UIMoleculeInitStruct& init)
    : UICompositeMolecule(init), m_link(nullptr), m_text(nullptr) {
    for (UIMolecule* child : getChildren()) {
        if (auto* link = dynamic_cast<UIHyperlinkTextMolecule*>(child)) m_link = link;
        if (auto* text = dynamic_cast<UITextMolecule*>(child)) m_text = text;
    }
    // Heights of 8 and 16 give 8 + 16 + 1 = 25; if either child is missing the height is 0.
    setSize(0, m_link != nullptr && m_text != nullptr ? m_link->getHeight() + m_text->getHeight() + 1 : 0);
}

void UIWebLinkMolecule::dump() const {
    if (m_link != nullptr) m_link->dump();
    if (m_text != nullptr) m_text->dump();
}

// The link's feature alone decides; the text child has no say.
int UIWebLinkMolecule::getAvailability() {
    if (m_link == nullptr) return 0;
    const FeatureIdWithContext& feature = m_link->getFeature();
    if (UIStandardMolecules::IsNoFeature(feature)) return 2;
    return m_featureServices->IsFeatureSupported(feature, true) ? 1 : 0;
}
