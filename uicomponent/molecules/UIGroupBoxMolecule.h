#pragma once
// UIGroupBoxMolecule (type 25): a captioned frame (its first group-box
// control gives the height and the feature) around a stack of the listed
// child molecules, 7 units in from the sides and 10 below the top edge.
// The children's sizes do not change the frame's. With a feature the
// group shows while the model supports it; without one while some child
// is shown. UI thread only.
#include <memory>
#include <vector>
#include "uicomponent/molecules/UICompositeMolecule.h"

class UIGroupBoxControl;

class UIGroupBoxMolecule : public UICompositeMolecule {
public:
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);
    explicit UIGroupBoxMolecule(const _UIMoleculeInitStruct& init);
    ~UIGroupBoxMolecule() override;

    void dump() const override;
    // Moves the frame and every child by the difference.
    void setPosition(int x, int y) override;
    // The children from (x + 7, y + 10), each width − 14 wide, one below the
    // other (height, then its offset-8 and gap-after words).
    void place(int x, int y, int columnWidth) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    int getAvailability() override;

    const std::vector<std::unique_ptr<UIGroupBoxControl>>& getFrames() const { return m_frames; }

private:
    FeatureIdWithContext m_feature;
    std::vector<std::unique_ptr<UIGroupBoxControl>> m_frames;
};
