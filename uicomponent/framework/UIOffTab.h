#pragma once
// UIOffTab: an off-tab area, a strip of molecules beside the tab control of
// a property sheet (kind 1 top, 2 bottom, 3 left, 4 right: the definition's
// id), so that its controls stay visible whichever page is shown. Its
// controls are children of the sheet's frame, placed at the area's offset
// within the frame. Made and owned by the tab manager; UI thread only.
#include <utility>
#include "uicomponent/ground/UIMessageHandler.h"
#include "uicomponent/framework/UIMoleculeContainer.h"

class UIOffTab : public UIMoleculeContainer, public UIMessageHandler {
public:
    enum Kind : int { kTop = 1, kBottom = 2, kLeft = 3, kRight = 4 };

    // idBase: the first control id of the area's molecules.
    UIOffTab(FeatureServices* featureServices, UIDataDrivenStringGenerator* stringGenerator,
             UIEventProcessor* eventProcessor, UIServices* services, ListOfFeaturesRef features,
             ProductData* productData, int idBase);
    ~UIOffTab() override;

    void dump() const override;
    // The area kind.
    int getId() override;
    // In dialog units within the frame's client area.
    virtual std::pair<int, int> getOffset() const { return {m_x, m_y}; }
    virtual void setOffset(int x, int y);
    // Size, margins and molecules from the definition (which must outlive
    // the area); a top area is 18 dialog units taller on a printer with a
    // display ("zdrv-mpd-printer-display"). False when it would show nothing.
    virtual bool initializeArea(UIContainerData* definition);

    // Until the area has its window only WM_INITDIALOG of a page is taken:
    // the page's parent, the frame, becomes the area's window and the
    // molecules are laid out at the offset and their controls made on it.
    // Afterwards only the frame's messages, offered to the molecules.
    bool handleMessage(const _UIWindowsMessage& message) override;

private:
    int m_x;
    int m_y;
};
