#pragma once
// UIControlData: the definition of one control of a molecule, as far as the
// framework reads it: its type code. Molecules that read more of their
// control definitions extend it.
#include "uicomponent/KqGuiApi.h"

class KQGUI_API UIControlData {
public:
    explicit UIControlData(int type);
    virtual ~UIControlData();

    int getType() const { return m_type; }

private:
    int m_type;
};
