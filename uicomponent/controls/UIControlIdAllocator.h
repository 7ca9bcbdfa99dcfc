#pragma once
// UIControlIdAllocator: the dialog control ids of one molecule container.
// Features below 2331 give ten times their number; texts, hyperlink texts,
// images and buttons without a feature give ids computed from two numbers
// their molecule supplies; everything else takes the next of a counter that
// starts at the container's base plus 50000 and steps by 10. Every id handed
// out is recorded, and no path hands out a recorded id again.
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"

class UIControlIdAllocator {
public:
    // base: 0 for pages, 500 for popups.
    explicit UIControlIdAllocator(int base);
    virtual ~UIControlIdAllocator();

    // feature: the molecule's feature number (1: none); moleculeType: its
    // factory type; a, b: what tells like controls apart (-1: nothing).
    int allocateId(int feature, int moleculeType, int a, int b);
    // The first of start, start + 10, ... not handed out yet (info buttons
    // from 60000).
    int allocateIdFrom(int start);

private:
    // The id of a text (types 16, 17), image (18) or button (19) control
    // from a and b; -1 for another type or an a of 0 and below.
    static int ComputeId(int moleculeType, int a, int b);
    bool IsTaken(int id) const;
    int Record(int id);
    int NextCounterId();

    int m_counter;
    std::vector<int> m_allocated;
};
