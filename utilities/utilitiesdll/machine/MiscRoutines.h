#pragma once
// Installer-style chores: copying files and folders under an overwrite
// policy, deleting folders, finding and ending processes by executable
// name, starting a program, special-folder paths and version strings.
// Nothing here raises; failures are answers of false (or 0). The class has
// no state.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/process/WinProcess.h"
#include "platform/controls/WinToolTip.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API MiscRoutines {
public:
    enum OverwriteFilesEnum : int {
        OverwriteAlways = 0,
        OverwriteNever = 1,
        OverwriteIfNewer = 2,
        OverwriteIfNewerOrSame = 3
    };
    enum WaitTypeEnum : int { WaitNone = 0, WaitForInputIdle = 1, WaitForThreadEnd = 2 };
    // The result of comparing a first with a second version.
    enum VersionEnum : int { VersionInvalid = 0, VersionFirstNewer = 1, VersionSecondNewer = 2, VersionEqual = 3 };

    // "Newer" is the higher file version when either file has one, else the
    // later last-write time. unused is passed on by ZCopyFileDir only.
    bool ZCopyFile(const CZString& source, const CZString& target, OverwriteFilesEnum mode, bool unused,
                   bool isFolder);
    // Copies the pattern's matches of source into target, folders through
    // the shell. Changes the process's current folder while it runs.
    bool ZCopyFileDir(const CZString& source, const CZString& target, const CZString& pattern, bool createTarget,
                      bool clearTargetFirst, OverwriteFilesEnum mode, bool unused);
    // keepFolder: answers whether every file was deleted. Otherwise whether
    // the folder itself is gone. scheduleOnRestart marks the files that
    // could not be deleted for deletion at the next restart.
    bool DeleteDir(const CZString& folder, bool recurse, bool scheduleOnRestart, bool keepFolder);
    // Cuts text with an ellipsis to the control's width, measured in the
    // control's context and font. When it had to be cut: the cut text is
    // the control's text when asked; with makeToolTip the full text goes to
    // toolTipText (with stripMnemonics "&&" as "&" and other "&" removed)
    // and toolInfo is filled for a centred, subclassing tool of the control
    // on parent, whose text is toolTipText's buffer; text becomes the cut
    // copy; answers true. Otherwise the text is set as is when asked and the
    // answer is false.
    bool FormatStringToFitControlSize(HWND parent, HWND control, CZString& text, CZString& toolTipText,
                                      bool setControlText, bool makeToolTip, TOOLINFOW& toolInfo,
                                      bool stripMnemonics);
    bool DoesThisFileExist(const CZString& path);
    bool DoesThisFileOrFolderExist(const CZString& path);
    // Whether the shell recognises the file as a program.
    bool IsFileValidExe(const CZString& path);
    // csidl: the shell's folder identifiers (platform/files/WinFile.h).
    bool GetCSIDLPath(CZString& path, int csidl);
    // A blank application or command line is passed as none. With
    // processOut the caller receives the process handle and closes it.
    bool LaunchBinary(const CZString& application, const CZString& commandLine, WaitTypeEnum wait,
                      HANDLE* processOut, const STARTUPINFOW* startup);
    // The first process, of any user, whose executable file name equals
    // name ignoring case.
    bool ZlrFindProcess(const CZString& name, DWORD& processId);
    // Ends the calling user's processes of that executable name (others are
    // never touched): asks their windows to close and waits up to timeout,
    // or ends them at once with force. Without all, only the first. Answers
    // the last round's result: 0 nothing found or failed, 1 ended on
    // request, 2 ended by force.
    int ZlrKillProcess(const CZString& name, DWORD timeout, bool force, bool all);
    // Window enumeration callback: posts WM_CLOSE to the windows of the
    // process whose id is lParam.
    static BOOL TerminateAppEnum(HWND window, LPARAM processId);
    // Enables the privilege in the process's own token.
    void SetTokenPrivs(const CZString& privilege);
    // Asks (Yes/No, no owner window) whether to restart now and, on Yes,
    // asks the system to restart. Blank texts take the library's own.
    void ZlrRebootDlg(const CZString& message, const CZString& title);
    // "a.b.c.d" (1 to 4 parts) as ((a x 65536 + b) x 65536 + c) x 65536 + d.
    bool GetULLVersionFromStringVersion(const CZString& text, ULONGLONG& version);
    VersionEnum CompareFileVersionStrings(const CZString& first, const CZString& second);
};
