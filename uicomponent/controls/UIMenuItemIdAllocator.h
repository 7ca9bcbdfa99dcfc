#pragma once
// UIMenuItemIdAllocator: the command ids of one popup menu's items: the
// group key times 10000 plus an offset from the item's definition, or from a
// running counter that the menu resets before it builds.
#include "uicomponent/ground/KqGuiApi.h"

class ListOfFeaturesRef;
class UIMenuItemBaseData;

class UIMenuItemIdAllocator {
public:
    UIMenuItemIdAllocator();
    virtual ~UIMenuItemIdAllocator();

    // Offsets: a value item's value mod 3000 + 2000 (5001 and values above
    // 10146 count); kind 1 (action code p, parameter q) (p x 50 + q mod 50)
    // mod 4000 + 5000; kinds 2 to 6 the number of the item's feature in the
    // context; anything else, or no item, the counter's next value + 9000.
    int allocateId(int key, const UIMenuItemBaseData* item, const ListOfFeaturesRef& context);
    void reset() { m_counter = 0; }

private:
    int m_counter;
};
