#include "utilities/ground/NoHangMessageBox.h"

#include "utilities/ground/CZString.h"
#include "utilities/ground/FileNameParts.h"
#include "platform/system/HostContext.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/process/WinThread.h"

namespace ZelorUtilities {

namespace {
CZString ProcessModuleName() {
    WCHAR path[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return getFileNameFromFullPath(CZString(path));
}
}  // namespace

bool MayBeANonInteractiveProcess() {
    PlatformHostContext context = PlatformGetHostContext();
    return context == PlatformHostContext::Spooler || context == PlatformHostContext::Service;
}

// Never waits for a user: in a non-interactive process the box is recorded
// by the message-box sink with the service flags and answered IDNO at once,
// as nobody can answer it there.
int NoHangDebugMessageBox(HWND owner, const WCHAR* text, const WCHAR* caption, UINT style) {
    bool nonInteractive = MayBeANonInteractiveProcess();
    CZString fullCaption;
    fullCaption.Format(nonInteractive ? u"%s (Non-Interactive Process: %s)" : u"%s (Process: %s)",
                       caption != nullptr ? caption : u"", ProcessModuleName().c_str());
    if (nonInteractive) {
        MessageBoxW(nullptr, text, fullCaption, style | MB_SERVICE_NOTIFICATION | MB_SETFOREGROUND);
        return IDNO;
    }
    int answer = MessageBoxW(owner, text, fullCaption, style);
    return answer != 0 ? answer : IDNO;
}

}  // namespace ZelorUtilities
