#pragma once
// InvalidPrinterDlg: the invalid-printer page (template 109): the user names
// the model of an address that nobody identified.
#include <vector>

#include "communications/commdll/DeviceDiscovery.h"
#include "installer/installer2/pages/BaseWindow.h"

class InvalidPrinterDlg : public BaseWindow {
public:
    static constexpr int kWarningPictureId = 1043;
    static constexpr int kHeadingId = 1083;
    static constexpr int kExplanationId = 1065;
    static constexpr int kModelListId = 1082;
    static constexpr int kInstallId = 1008;

    // instance: the module of the template and the warning picture.
    InvalidPrinterDlg(const PageResources& resources, HINSTANCE instance);
    ~InvalidPrinterDlg();

    // The distinct model names of the discovery filter, in record order.
    static std::vector<CZString> ModelNamesOf(const ModelsToDiscover& models);
    void SetModelNames(const std::vector<CZString>& names) { modelNames = names; }
    // Modal, centred on owner: 1 after "Install" (the selection recorded),
    // 2 or IDCANCEL when refused.
    INT_PTR Show(HWND owner);
    // The model name at the selected index; empty outside the list.
    CZString GetSelectedModel() const;

    INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    void LoadTexts() override;

private:
    void ReleasePicture();

    const PageResources& resources;
    HINSTANCE instance;
    std::vector<CZString> modelNames;
    IPicture* warningPicture = nullptr;
    int selectedIndex = -1;
};
