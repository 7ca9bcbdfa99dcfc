#pragma once
// VantraHDInstallDlg: the web-install page (template 105): the printer that
// a printer's own web pages named through the browser's cookies, with
// "Next" to install it, "Find Other Printers" for the search
// page, or Cancel.
#include "communications/commdll/PrintingDevice.h"
#include "installer/installer2/pages/BaseWindow.h"

class PathVariableTable;

class VantraHDInstallDlg final : public BaseWindow {
public:
    static constexpr int kDescriptionId = 1089;
    static constexpr int kFindOthersId = 1060;

    // The result after the page: 0 closed without a choice (the value after
    // construction; the page never resets it), 1 cancelling confirmed, 2
    // "Next", 3 "Find Other Printers".
    enum Result { kNoChoice = 0, kCancelled = 1, kInstall = 2, kFindOthers = 3 };

    // instance: the module of the template.
    explicit VantraHDInstallDlg(HINSTANCE instance);

    // The caller sets these before each showing.
    void Prepare(const PageResources& pageResources, const PrintingDevice& found, PathVariableTable& table) {
        resources = &pageResources;
        device = &found;
        variables = &table;
    }
    // Modal without owner; always 0 (the caller reads GetResult).
    INT_PTR Show();
    int GetResult() const { return result; }

    // The description: text 40544 with the device's system name, model and
    // address, its "\n" as "\r\n".
    static CZString Description(const PrintingDevice& device);

    INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    void LoadTexts() override;

private:
    HINSTANCE instance;
    int result = kNoChoice;
    const PageResources* resources = nullptr;
    const PrintingDevice* device = nullptr;
    PathVariableTable* variables = nullptr;
};
