#pragma once
// Fixed places of a composite molecule's children: a child put at a point
// with a width of its own, or moved by a difference. Internal to kqgui.
#include "uicomponent/framework/UIMolecule.h"

namespace UIChildPlacement {

// Places child at (x, y), width wide; with width < 0 it is only moved there.
inline void PlaceChild(UIMolecule* child, int x, int y, int width) {
    if (child == nullptr) return;
    if (width < 0) {
        child->setPosition(x, y);
        return;
    }
    child->setSize(width, child->getHeight());
    child->place(x, y, width);
}

// Moves child by (dx, dy).
inline void MoveChild(UIMolecule* child, int dx, int dy) {
    if (child != nullptr && (dx != 0 || dy != 0)) child->setPosition(child->getX() + dx, child->getY() + dy);
}

}  // namespace UIChildPlacement
