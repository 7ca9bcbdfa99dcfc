#pragma once
// The application object: one per program, reached through AfxGetApp. The
// framework's entry (AfxWinMain) gives it the program's module and command
// line, calls InitInstance, runs the message loop while it answers true and
// ends with ExitInstance's result.
#include <string>

#include "platform/afx/CCommandLineInfo.h"
#include "platform/afx/CWnd.h"

// The framework's own texts, registered as the program's strings by the
// application object.
#define AFX_IDP_FAILED_MAPI_LOAD 61840
#define AFX_IDP_INVALID_MAPI_DLL 61841

class CWinApp : public CObject {
public:
    // The one application object; the name is the application's (null: the
    // program's file name without folder and extension).
    explicit CWinApp(LPCWSTR appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    // The exit status; 0 unless a WM_QUIT gave one.
    virtual int ExitInstance();
    // The message loop: while the queue is empty OnIdle(0), OnIdle(1), ...
    // until it answers FALSE, then the next message; WM_QUIT ends it with
    // ExitInstance. Temporary window objects are deleted at idle time.
    virtual int Run();
    // More idle work wanted; the framework's own idle work is at count 0.
    virtual BOOL OnIdle(LONG count);
    // Before a message is dispatched: TRUE when it was handled (a dialog
    // message of the main window, when it is a modeless dialog).
    virtual BOOL PreTranslateMessage(MSG* message);

    // The registry key below HKEY_CURRENT_USER\Software for the program's
    // settings: "Software\<key>\<application name>".
    void SetRegistryKey(LPCWSTR key);
    // m_lpCmdLine split by Windows' argument rules, each argument handed to
    // info.ParseParam with its leading '/' or '-' removed as flag.
    void ParseCommandLine(CCommandLineInfo& info);
    // What the standard switches ask: a new document opens through a
    // registered template (none: nothing), a named document or print
    // switches need one (none: FALSE); the print switches print and end
    // (FALSE); registration, automation, embedding and DDE end (FALSE) with a
    // line in the debug output. TRUE when the program is to go on.
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    // Modeless windows (the framework's dialogs and boxes) are enabled.
    void EnableModeless(BOOL enable) { m_modelessEnabled = enable; }
    BOOL IsModelessEnabled() const { return m_modelessEnabled; }

    HINSTANCE m_hInstance = nullptr;
    std::u16string m_lpCmdLine;  // after the program's name
    int m_nCmdShow = SW_SHOWDEFAULT;
    std::u16string m_pszAppName;
    std::u16string m_pszRegistryKey;
    std::u16string m_pszProfileName;
    CWnd* m_pMainWnd = nullptr;

private:
    int m_exitCode = 0;
    BOOL m_modelessEnabled = TRUE;
    friend int AfxWinMain(HINSTANCE, HINSTANCE, LPSTR, int);
};

CWinApp* AfxGetApp();
// The module whose resources the program's windows load: the application's
// (null, the program, without one).
HINSTANCE AfxGetResourceHandle();

// A box owned by the safe owner, captioned with the application's name; its
// answer.
int AfxMessageBox(LPCWSTR text, UINT type = 0, UINT helpId = 0);
// The program's string id as the text (an empty text when it has none).
int AfxMessageBox(UINT textId, UINT type = 0, UINT helpId = static_cast<UINT>(-1));

// The framework's program entry, for a program's WinMain. The command line
// is the process's own wide one when commandLine is its ANSI form, else
// commandLine.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
