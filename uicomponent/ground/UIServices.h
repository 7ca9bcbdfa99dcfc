#pragma once
// UIServices: what every dialog of one user interface shares: the
// dialog-unit conversion of the dialog being set up (each page, off-tab area
// and popup binds it to its window at WM_INITDIALOG; controls then convert
// with it) and where the help file is.
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/ui/DialogConversion.h"

class FeatureServices;
class ProductData;

class KQGUI_API UIServices {
public:
    UIServices();
    virtual ~UIServices();
    UIServices(const UIServices&) = delete;
    UIServices& operator=(const UIServices&) = delete;

    DialogConversion& getDialogConversion() { return *m_dialogConversion; }

    // The value of "zdrv-help-path"; empty when it is unsupported or unset.
    // The product data is not consulted.
    static CZString GetHelpFile(FeatureServices& features, ProductData& product);

private:
    DialogConversion* m_dialogConversion;  // owned
};
