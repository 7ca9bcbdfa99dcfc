#pragma once
// UtilityManager: the startup menu's painting, the actions of its entries
// and its About box, on the program's record DataBin. One instance.
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinPicture.h"
#include "platform/system/WinTypes.h"
#include "startup/DataBin.h"

class UtilityManager {
public:
    UtilityManager() = default;
    // Releases the banner picture.
    ~UtilityManager();
    UtilityManager(const UtilityManager&) = delete;
    UtilityManager& operator=(const UtilityManager&) = delete;

    // Paints the background, the labels and the description of the record.
    void PaintStartupWindow(HWND window);
    // Expands the entry's macros, checks its filter against the running
    // Windows and carries out its action.
    void ExecuteLinkAction(int entry);
    void ShowStartupAboutBox();

    // The banner of the ProductBanner value (143 or 1017; other values none).
    void LoadBanner(HINSTANCE instance, int productBanner);
    IPicture* Banner() const { return m_banner; }

private:
    IPicture* m_banner = nullptr;
};

UtilityManager& StartupUtility();

// Whether a Windows-version filter lets the entry run on the running Windows.
bool StartupFilterAllows(const CZString& filter);
