#include "startup/UtilityManager.h"

#include <vector>

#include "platform/windows/WinCursor.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/gdi/WinPaint.h"
#include "platform/windows/WinResource.h"
#include "platform/shell/WinShell.h"
#include "platform/gdi/WinUserDraw.h"
#include "platform/files/WinVersion.h"
#include "startup/StartupBackground.h"
#include "startup/StartupDefinition.h"
#include "startup/StartupLanguages.h"
#include "startup/StartupMacros.h"
#include "startup/StartupRoutines.h"
#include "uicomponent/framework/AboutBox.h"
#include "uicomponent/ground/UIImageUtility.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace {

constexpr COLORREF kLabelColour = RGB(221, 221, 221);
constexpr COLORREF kHoverColour = RGB(204, 51, 51);

// A built-in background: the "BINARY" resource (a bitmap file) drawn at its
// own size at the top-left corner.
void DrawBuiltInBackground(DataBin& bin, HDC dc, int id) {
    const HRSRC found = FindResourceW(bin.instance, MAKEINTRESOURCEW(id), u"BINARY");
    if (found == nullptr) return;
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(bin.instance, found)));
    const std::vector<unsigned char> file(bytes, bytes + SizeofResource(bin.instance, found));
    DrawBackgroundFile(bin.drawDib, dc, file, -1, -1);
}

// The command's three comma-separated parts, each at most 255 characters.
std::vector<CZString> MessageParts(const CZString& command) {
    std::vector<CZString> parts(3);
    int start = 0;
    for (int part = 0; part < 3 && start <= command.GetLength(); ++part) {
        const int comma = part < 2 ? command.Find(u',', start) : -1;
        const int end = comma < 0 ? command.GetLength() : comma;
        parts[part] = StartupCut(command.Mid(start, end - start), 255);
        if (comma < 0) break;
        start = comma + 1;
    }
    return parts;
}

void ShowDefinitionMessage(DataBin& bin, const CZString& command) {
    const std::vector<CZString> parts = MessageParts(command);
    if (parts[0].Compare(u"MB_OK-MB_ICONINFORMATION") != 0) return;
    CZString caption;
    CZString text;
    StartupDocument* document = StartupDefinitionDocument();
    if (document != nullptr) {
        if (!parts[1].IsEmpty()) document->GlobalText(parts[1].c_str(), caption, 255);
        if (!parts[2].IsEmpty()) document->GlobalText(parts[2].c_str(), text, 1027);
    }
    MessageBoxW(bin.mainWindow, text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

void OpenProgram(const StartupEntry& entry) {
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    CZString lower = entry.command;
    lower.MakeLower();
    if (lower.Find(u"orchelan.exe") >= 0) {
        _MISCRoutines* routines = StartupMiscRoutines();
        const bool elevate = routines != nullptr && !routines->IsUserAdmin(544) && routines->GetOSClass() >= 5;
        ShellExecuteW(nullptr, elevate ? u"runas" : u"open", entry.command.c_str(), entry.parameters.c_str(), nullptr,
                      SW_SHOWNORMAL);
        return;
    }
    const CZString folder = ZelorUtilities::getPathFromFileName(entry.command);
    ShellExecuteW(nullptr, u"open", entry.command.c_str(), entry.parameters.c_str(), folder.c_str(), SW_SHOWNORMAL);
}

}  // namespace

UtilityManager& StartupUtility() {
    static UtilityManager manager;
    return manager;
}

UtilityManager::~UtilityManager() {
    if (m_banner != nullptr) m_banner->Release();
    SetStartupBannerPicture(nullptr);
}

void UtilityManager::LoadBanner(HINSTANCE instance, int productBanner) {
    if (m_banner != nullptr) m_banner->Release();
    m_banner = nullptr;
    const int id = productBanner == 0 ? 143 : productBanner == 1 ? 1017 : 0;
    if (id != 0) {
        HGLOBAL block = UIImageUtility::ZLoadPictureFromResInt(instance, 0, MAKEINTRESOURCEW(id));
        if (block != nullptr) m_banner = UIImageUtility::ZLoadPicture(block, 1);
    }
    SetStartupBannerPicture(m_banner);
}

bool StartupFilterAllows(const CZString& filter) {
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    if (!GetVersionExW(&version)) return false;
    const bool nt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    const bool nineX = version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
    const bool before41 = version.dwMajorVersion < 4 || (version.dwMajorVersion == 4 && version.dwMinorVersion == 0);
    if (filter.Compare(u"NA") == 0) return true;
    if (filter.Compare(u"NT-2000") == 0) return nt;
    if (filter.Compare(u"NT4-Only") == 0) return nt && version.dwMajorVersion == 4;
    if (filter.Compare(u"2000-Better") == 0) return nt && version.dwMajorVersion >= 5;
    if (filter.Compare(u"9X-ALL") == 0) return nineX;
    if (filter.Compare(u"95-Only") == 0) return nineX && before41;
    if (filter.Compare(u"98-Better") == 0) return nineX && !before41;
    return false;
}

void UtilityManager::PaintStartupWindow(HWND window) {
    DataBin& bin = StartupData();
    PAINTSTRUCT paint = {};
    const HDC dc = BeginPaint(window, &paint);
    if (!bin.background.empty()) {
        DrawBackgroundFile(bin.drawDib, dc, bin.background);
    } else if (bin.productBanner == 0 || bin.productBanner == 1) {
        DrawBuiltInBackground(bin, dc, bin.productBanner == 0 ? 144 : 145);
    } else {
        // No picture: the window's plain background, so that a hover or a
        // description repainted without erasing is not drawn over the last.
        FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kLabelColour);
    const HGDIOBJ oldFont = SelectObject(dc, bin.entryFont);
    for (int m = 0; m <= bin.lastEntry && m < kStartupEntrySlots; ++m) {
        StartupEntry& entry = bin.entries[m];
        if (entry.enabled == 0) continue;
        RECT rectangle = bin.rectangles[m];
        if (m == bin.hoverIndex) {
            SetTextColor(dc, kHoverColour);
            rectangle = RECT{rectangle.left + 3, rectangle.top + 3, rectangle.right + 3, rectangle.bottom + 3};
        }
        std::vector<WCHAR> label(entry.label.c_str(), entry.label.c_str() + entry.label.GetLength() + 1);
        DrawTextW(dc, label.data(), -1, &rectangle, DT_SINGLELINE | DT_VCENTER);
        SetTextColor(dc, kLabelColour);
    }
    SelectObject(dc, bin.descriptionFont);
    if (bin.hoverIndex >= 0 && bin.hoverIndex < kStartupEntrySlots) {
        const CZString& text = bin.entries[bin.hoverIndex].description;
        std::vector<WCHAR> description(text.c_str(), text.c_str() + text.GetLength() + 1);
        RECT area = bin.rectangles[kStartupDescriptionArea];
        DrawTextW(dc, description.data(), -1, &area, DT_WORDBREAK | DT_VCENTER | DT_CENTER);
    }
    SelectObject(dc, oldFont);
    EndPaint(window, &paint);
}

void UtilityManager::ExecuteLinkAction(int index) {
    DataBin& bin = StartupData();
    if (index < 0 || index > bin.lastEntry || index >= kStartupEntrySlots) return;
    StartupEntry& entry = bin.entries[index];
    ExpandStartupMacros(entry.command);
    ExpandStartupMacros(entry.parameters);
    if (!StartupFilterAllows(entry.filter)) {
        MessageBoxW(nullptr, TextResourceLoader::LoadStringW(40612).c_str(), TextResourceLoader::LoadStringW(40611).c_str(),
                    MB_ICONQUESTION);
        return;
    }
    const CZString& action = entry.action;
    if (action.Compare(u"Exit Program") == 0) {
        SendMessageW(bin.mainWindow, WM_DESTROY, 0, 0);
    } else if (action.Compare(u"Open Document") == 0 || action.Compare(u"Open URL") == 0) {
        ShellExecuteW(nullptr, u"open", entry.command.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    } else if (action.Compare(u"Open EXE") == 0) {
        OpenProgram(entry);
    } else if (action.Compare(u"Open Explorer") == 0) {
        ShellExecuteW(nullptr, u"explore", entry.command.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    } else if (action.Compare(u"Change Language") == 0) {
        ShowStartupLanguageDialog();
    } else if (action.Compare(u"MessageBox") == 0) {
        ShowDefinitionMessage(bin, entry.command);
    } else if (action.Compare(u"Change XML Stream") == 0) {
        bin.menuClass = StartupCut(entry.command, kStartupClassNameLength);
        if (StartupDefinitionDocument() != nullptr) ReadStartupDefinition(bin, *StartupDefinitionDocument());
        InvalidateRect(bin.mainWindow, nullptr, FALSE);
        UpdateWindow(bin.mainWindow);
    }
}

void UtilityManager::ShowStartupAboutBox() {
    DataBin& bin = StartupData();
    AboutBox about(bin.mainWindow);
    _AboutBoxParameters parameters;
    parameters.title = TextResourceLoader::LoadStringW(42500);
    parameters.subtitle.Format(u"%s %s", TextResourceLoader::LoadStringW(253).c_str(), u"5.167.12.0N 2010.09.17");
    // The notice's years: 2010 for each number the text asks for.
    const CZString notice = TextResourceLoader::LoadStringW(468);
    std::vector<CZString> lines = {ZelorUtilities::SafeFormatString(notice.c_str(), 2010, 2010),
                                   TextResourceLoader::LoadStringW(11208)};
    parameters.lines = &lines;
    parameters.picture = static_cast<DWORD>(bin.productBanner);
    about.Display(parameters);
}
