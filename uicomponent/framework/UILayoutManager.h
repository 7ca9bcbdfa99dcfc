#pragma once
// UILayoutManager: places the molecules of a container, dialog units
// throughout. Each column stacks its molecules from the top (left, right,
// centred or at an offset, with an optional lane at the left for side
// images); the columns stand side by side; bottom-aligned molecules go to
// the container's bottom edge in a second pass. Any number of columns is
// laid out. Keeps nothing between calls.
#include "uicomponent/ground/KqGuiApi.h"

class UIMoleculeContainer;

class UILayoutManager {
public:
    UILayoutManager();
    virtual ~UILayoutManager();

    // With the container's top left corner at (x, y). sizeContainer: the
    // bottom edge is the content's (lowest molecule + 24), and the container
    // is given the columns' width and that height; else the bottom edge is
    // the container's own height.
    void layout(UIMoleculeContainer& container, bool sizeContainer, int x, int y);
};
