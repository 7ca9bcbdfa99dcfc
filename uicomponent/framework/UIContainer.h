#pragma once
// UIContainer: the empty base of every molecule container.
#include "uicomponent/ground/KqGuiApi.h"

class UIContainer {
public:
    virtual ~UIContainer();
    virtual void dump() const;
};
