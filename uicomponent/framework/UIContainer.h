#pragma once
// UIContainer: the empty base of every molecule container.
#include "uicomponent/framework/KqGuiApi.h"

class UIContainer {
public:
    virtual ~UIContainer();
    virtual void dump() const;
};
