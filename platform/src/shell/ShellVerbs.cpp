// ShellExecuteW's recorded verbs: documents opened, folders explored and
// programs elevated are recorded; an elevated program starts as the caller.
#include "platform/src/shell/ShellVerbs.h"

#include <deque>
#include <mutex>
#include "platform/system/PlatformRecords.h"
#include "platform/shell/PlatformShellRequests.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/shell/WinShell.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"

namespace {

// Decides which ShellExecuteW calls are recorded and what they return. ShellExecuteRecordedVerb
// resolves the file against the directory, looks at its attributes and, for a verb it handles,
// calls Record and sets the result. The requests sit in one list guarded by this lock, from which
// the functions at the end copy or clear. Requests() takes no lock itself, so its callers must
// hold it.
std::mutex g_requestsLock;
std::deque<PlatformShellRequest>& Requests() {
    static auto* requests = new std::deque<PlatformShellRequest>();
    return *requests;
}

// Null becomes an empty string, so a record does not tell an argument left out from an empty one.
std::u16string Text(LPCWSTR text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

void Record(LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder) {
    PlatformShellRequest request{Text(verb), Text(file), Text(parameters), Text(folder)};
    // Must come before the push below, which moves the strings out of request.
    PlatformAppendRecord("shell-requests", {request.verb, request.file, request.parameters, request.folder});
    std::lock_guard<std::mutex> guard(g_requestsLock);
    Requests().push_back(std::move(request));
    if (Requests().size() > 1000) Requests().pop_front();
}

bool VerbIs(LPCWSTR verb, const char16_t* name) { return verb != nullptr && _wcsicmp(verb, name) == 0; }

// ShellExecuteW returns a number dressed as a handle: above 32 is success, 32 or less an SE_ERR
// code. The 42 used below is such a success.
HINSTANCE Code(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

// The file as the shell opens it: relative to directory when one is given.
std::u16string Resolved(LPCWSTR file, LPCWSTR directory) {
    std::u16string name = Text(file);
    // "C:" alone would mean the drive's current directory; "C:\" names its root.
    if (name.size() == 2 && name[1] == u':') name += u'\\';  // a drive's root
    // "a.txt" is relative, while "C:\a.txt" and "\a.txt" are not. "a.txt" in "C:\docs" becomes
    // "C:\docs\a.txt".
    const bool relative = name.size() < 2 || (name[1] != u':' && name[0] != u'\\');
    if (!relative || directory == nullptr || directory[0] == 0) return name;
    std::u16string folder(directory);
    if (folder.back() != u'\\') folder += u'\\';
    return folder + name;
}

}  // namespace

namespace kqplatform {

bool ShellExecuteRecordedVerb(LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show,
                              HINSTANCE& result) {
    // On false the result is not set, and the caller has to go on with the request.
    if (file == nullptr || file[0] == 0) return false;
    // A missing or empty verb counts as "open".
    const bool open = verb == nullptr || verb[0] == 0 || VerbIs(verb, u"open");
    const std::u16string path = Resolved(file, directory);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (VerbIs(verb, u"explore")) {
        // Both failures give the same SE_ERR_PNF; only the last error tells a missing path from a
        // file that is no folder. Neither is recorded, yet the call counts as handled.
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            SetLastError(attributes == INVALID_FILE_ATTRIBUTES ? ERROR_PATH_NOT_FOUND : ERROR_DIRECTORY);
            result = Code(SE_ERR_PNF);
            return true;
        }
        // The file is recorded as the caller gave it, not in its resolved form.
        Record(verb, file, parameters, directory);
        SetLastError(ERROR_SUCCESS);
        result = Code(42);
        return true;
    }
    if (VerbIs(verb, u"runas")) {
        // The elevation is recorded; the program starts as the caller.
        Record(verb, file, parameters, directory);
        // The verb is now "open", so the nested call cannot enter this branch again. Its result
        // and last error become those of the whole call.
        result = ShellExecuteW(nullptr, u"open", file, parameters, directory, show);
        return true;
    }
    // SHGFI_EXETYPE yields 0 for a file that is not an executable, which is what makes it a
    // document here. Programs, folders and names that do not exist fall through to false.
    if (open && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        SHGetFileInfoW(path.c_str(), 0, nullptr, 0, SHGFI_EXETYPE) == 0) {
        Record(u"open", file, parameters, directory);
        SetLastError(ERROR_SUCCESS);
        result = Code(42);
        return true;
    }
    return false;
}

}  // namespace kqplatform

std::vector<PlatformShellRequest> PlatformShellRequests() {
    std::lock_guard<std::mutex> guard(g_requestsLock);
    return {Requests().begin(), Requests().end()};
}

void PlatformResetShellRequests() {
    std::lock_guard<std::mutex> guard(g_requestsLock);
    Requests().clear();
}
