#pragma once
// UINaturalLanguageCompositeMolecule (type 84): the block of the
// natural-language colour page in which the user makes the three choices of
// an adjustment. A composite of its listed children: the first three summary
// molecules (the current colours, magnitude and adjustment) and the first
// three menu molecules (the menus that set them), further children (texts)
// kept as the composite keeps them. It adds only its layout, summary over
// menu three times at one x and width (each summary 3 units below the top of
// the menu before it; a missing summary takes no height, a missing menu no
// place), its size (0 x 42) and the page's availability test
// (UINaturalLanguageListMolecule::IsPageAvailable). UI thread only.
#include "uicomponent/molecules/UICompositeMolecule.h"

class UIMenuMolecule;
class UISummaryMolecule;

class UINaturalLanguageCompositeMolecule : public UICompositeMolecule {
public:
    static constexpr int kHeight = 42;

    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);
    explicit UINaturalLanguageCompositeMolecule(const _UIMoleculeInitStruct& init);

    // Stacks the summaries and menus from (x, y).
    void setPosition(int x, int y) override;
    void place(int x, int y, int columnWidth) override;
    int getAvailability() override;

    // Null when the definition has fewer than i + 1 of them.
    UISummaryMolecule* getSummary(int i) const { return m_summaries[i]; }
    UIMenuMolecule* getMenu(int i) const { return m_menus[i]; }

private:
    // Finds the summaries and menus among the children; sets the size.
    void scanControlDefinitions();
    // (x, y) for every child; columnWidth < 0 moves them.
    void stack(int x, int y, int columnWidth);

    UISummaryMolecule* m_summaries[3] = {nullptr, nullptr, nullptr};  // not owned
    UIMenuMolecule* m_menus[3] = {nullptr, nullptr, nullptr};         // not owned
};
