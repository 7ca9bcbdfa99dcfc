#pragma once
// UIDialogActionData: one action of a popup's open or OK list: its kind, the
// feature it concerns (1: none) and a parameter, handed through as given;
// the popup dialogs interpret them.
#include "uicomponent/ground/KqGuiApi.h"

class UIDialogActionData {
public:
    UIDialogActionData(int kind, int feature, int parameter);
    virtual ~UIDialogActionData();

    int getKind() const { return m_kind; }
    int getFeature() const { return m_feature; }
    int getParameter() const { return m_parameter; }

private:
    int m_kind;
    int m_feature;
    int m_parameter;
};
