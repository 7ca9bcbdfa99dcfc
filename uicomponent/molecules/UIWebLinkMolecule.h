#pragma once
// UIWebLinkMolecule (type 87): a link and a line of explanation below it,
// made as the listed children of a composite (a hyperlink molecule and a
// text molecule on the same feature). Without its hyperlink child it is
// not shown. UI thread only.
#include "uicomponent/molecules/UICompositeMolecule.h"

class UIHyperlinkTextMolecule;
class UITextMolecule;

class UIWebLinkMolecule : public UICompositeMolecule {
public:
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);
    explicit UIWebLinkMolecule(const _UIMoleculeInitStruct& init);

    void dump() const override;
    int getAvailability() override;

    UIHyperlinkTextMolecule* getLink() const { return m_link; }
    UITextMolecule* getText() const { return m_text; }

private:
    UIHyperlinkTextMolecule* m_link;  // a child, or none
    UITextMolecule* m_text;           // a child, or none
};
