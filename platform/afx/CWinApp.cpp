#include "platform/afx/CWinApp.h"

#include "platform/windows/WinMessageBox.h"
#include "platform/windows/WinResource.h"
#include "platform/shell/WinShell.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "platform/files/WinVersion.h"

namespace {

CWinApp* g_app = nullptr;

std::u16string ProgramStem() {
    WCHAR path[MAX_PATH + 1] = {};
    std::u16string text(path, GetModuleFileNameW(nullptr, path, MAX_PATH + 1));
    text = text.substr(text.find_last_of(u"\\/") + 1);
    const size_t dot = text.rfind(u'.');
    return dot != std::u16string::npos && dot > 0 ? text.substr(0, dot) : text;
}

void DebugLine(const std::u16string& text) { OutputDebugStringW((text + u"\r\n").c_str()); }

std::u16string Wide(LPCSTR text) {
    std::u16string wide;
    if (text == nullptr) return wide;
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0) return wide;
    wide.assign(static_cast<size_t>(length), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length) - 1);
    return wide;
}

std::string Ansi(const std::u16string& text) {
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &narrow[0], size, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(size) - 1);
    return narrow;
}

}  // namespace

CWinApp::CWinApp(LPCWSTR appName) {
    g_app = this;
    m_pszAppName = appName != nullptr ? appName : ProgramStem();
    PlatformRegisterStringResource(nullptr, AFX_IDP_FAILED_MAPI_LOAD, u"Unable to load mail system support.");
    PlatformRegisterStringResource(nullptr, AFX_IDP_INVALID_MAPI_DLL, u"Mail system DLL is invalid.");
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

HINSTANCE AfxGetResourceHandle() { return g_app != nullptr ? g_app->m_hInstance : nullptr; }

int CWinApp::ExitInstance() { return m_exitCode; }

BOOL CWinApp::OnIdle(LONG count) {
    if (count == 0) CWnd::DeleteTempMap();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* message) {
    if (m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr) return FALSE;
    WCHAR name[16] = {};
    GetClassNameW(m_pMainWnd->m_hWnd, name, 16);
    return std::u16string(name) == u"#32770" && IsDialogMessageW(m_pMainWnd->m_hWnd, message);
}

int CWinApp::Run() {
    MSG message = {};
    LONG idleCount = 0;
    for (;;) {
        while (!PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) break;
        }
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            if (got == 0) m_exitCode = static_cast<int>(message.wParam);
            break;
        }
        if (!PreTranslateMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        idleCount = 0;
    }
    return ExitInstance();
}

void CWinApp::SetRegistryKey(LPCWSTR key) {
    m_pszRegistryKey = key != nullptr ? key : u"";
    m_pszProfileName = m_pszAppName;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    // A stand-in for the program's name, so the arguments follow the
    // argument rules rather than the program-name rule.
    const std::u16string line = u"program " + m_lpCmdLine;
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(line.c_str(), &count);
    if (arguments == nullptr) return;
    for (int i = 1; i < count; ++i) {
        const WCHAR* argument = arguments[i];
        const BOOL flag = argument[0] == u'/' || argument[0] == u'-';
        info.ParseParam(flag ? argument + 1 : argument, flag, i == count - 1);
    }
    LocalFree(arguments);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    if (info.m_bRunEmbedded || info.m_bRunAutomated) {
        DebugLine(u"The program is no automation server: " + std::u16string(info.m_bRunEmbedded ? u"/Embedding" : u"/Automation") +
                  u" ends it.");
        return FALSE;
    }
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
    case CCommandLineInfo::FileNothing: return TRUE;
    case CCommandLineInfo::FileOpen:
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        DebugLine(u"No document template opens \"" + info.m_strFileName + u"\".");
        return FALSE;
    case CCommandLineInfo::FileDDE: DebugLine(u"The program takes no DDE commands: /dde ends it."); return FALSE;
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister:
        DebugLine(u"The program registers no server: /Register and /Unregister end it.");
        return FALSE;
    default: return TRUE;
    }
}

int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
    HWND owner = nullptr;
    CWnd::GetSafeOwner(nullptr, &owner);
    CWinApp* app = AfxGetApp();
    const std::u16string caption = app != nullptr ? app->m_pszAppName : u"";
    if ((type & MB_ICONMASK) == 0) {
        const UINT buttons = type & MB_TYPEMASK;
        type |= buttons == MB_OK || buttons == MB_OKCANCEL ? MB_ICONEXCLAMATION : buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? MB_ICONQUESTION : 0;
    }
    return MessageBoxW(owner, text, caption.c_str(), type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
    WCHAR text[1024] = {};
    LoadStringW(nullptr, textId, text, 1024);
    return AfxMessageBox(text, type, helpId == static_cast<UINT>(-1) ? textId : helpId);
}

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return -1;
    app->m_hInstance = instance;
    // The wide line the narrow one was made from, as a Unicode program reads
    // it: nothing is lost to the ANSI code page.
    const std::u16string wide = PathGetArgsW(GetCommandLineW());
    app->m_lpCmdLine = commandLine != nullptr && Ansi(wide) != commandLine ? Wide(commandLine) : wide;
    app->m_nCmdShow = show;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd != nullptr && app->m_pMainWnd->m_hWnd != nullptr) app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
