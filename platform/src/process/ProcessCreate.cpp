// CreateProcessW: Windows command lines started as Linux programs.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstddef>
#include <vector>
#include "platform/src/files/FileErrors.h"
#include "platform/src/files/PathResolve.h"
#include "platform/src/files/PathText.h"
#include "platform/src/process/ProcessCommandLine.h"
#include "platform/src/process/ProgramContent.h"
#include "platform/src/process/ProcessObject.h"
#include "platform/system/WinError.h"
#include "platform/process/WinProcess.h"

extern char** environ;

namespace {

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// 0 when path is a program we may start, else the Windows error. A program
// by its content that the caller owns gets the execute bits of its read
// bits (a download has none), as Windows starts an image by what it holds.
DWORD CheckProgram(const std::string& path, bool giveExecuteBits = false) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return kqplatform::ErrorForPath(errno, path);
    if (S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
    if (access(path.c_str(), X_OK) == 0) return 0;
    if (!giveExecuteBits || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || !kqplatform::IsProgramByContent(path))
        return ERROR_ACCESS_DENIED;
    const mode_t execute = (st.st_mode & 0444) >> 2;
    if (chmod(path.c_str(), (st.st_mode & 07777) | execute) != 0 || access(path.c_str(), X_OK) != 0)
        return ERROR_ACCESS_DENIED;
    return 0;
}

std::string OwnFolder() {
    std::string path(PATH_MAX, '\0');
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return std::string();
    path.resize(static_cast<size_t>(length));
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// The program a bare name stands for: the calling program's folder, the
// system folder, the Windows folder, then $PATH.
bool SearchProgram(const std::u16string& name, std::string& program) {
    std::vector<std::string> candidates;
    std::string own = OwnFolder();
    if (!own.empty()) candidates.push_back(own + "/" + kqplatform::NarrowPath(name));
    for (const char16_t* folder : {u"C:\\Windows\\System32\\", u"C:\\Windows\\"}) {
        std::string path;
        std::u16string windows = folder + name;
        if (kqplatform::TranslatePath(windows.c_str(), kqplatform::kParseCheckNames, path)) candidates.push_back(path);
    }
    const char* searchPath = std::getenv("PATH");
    std::string list = searchPath != nullptr ? searchPath : "/usr/local/bin:/usr/bin:/bin";
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string folder = list.substr(start, end - start);
        // Empty and relative entries would mean the current directory.
        if (!folder.empty() && folder[0] == '/') candidates.push_back(folder + "/" + kqplatform::NarrowPath(name));
        start = end + 1;
    }
    for (const std::string& candidate : candidates) {
        if (CheckProgram(candidate) == 0) {
            program = candidate;
            return true;
        }
    }
    return false;
}

DWORD SpawnError(int error) {
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    default: return kqplatform::ErrorFromErrno(error);
    }
}

struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

}  // namespace

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL, DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory,
                    LPSTARTUPINFOW startupInfo, LPPROCESS_INFORMATION processInformation) {
    const bool hasApplication = applicationName != nullptr && *applicationName != 0;
    const bool hasCommandLine = commandLine != nullptr && *commandLine != 0;
    if (processInformation == nullptr || (!hasApplication && !hasCommandLine)) return Fail(ERROR_INVALID_PARAMETER);
    if ((creationFlags & (DEBUG_PROCESS | CREATE_SUSPENDED)) || environment != nullptr) {
        return Fail(ERROR_NOT_SUPPORTED);
    }
    if (startupInfo != nullptr && startupInfo->cb >= offsetof(STARTUPINFOW, hStdInput) &&
        (startupInfo->dwFlags & STARTF_USESTDHANDLES)) {
        return Fail(ERROR_NOT_SUPPORTED);
    }

    // Without a command line the program gets its own name, whole, as its
    // only argument (a path with spaces is not split into several).
    std::vector<std::u16string> arguments;
    if (hasCommandLine) arguments = kqplatform::SplitCommandLine(commandLine);
    if (arguments.empty()) arguments.push_back(applicationName);

    std::string program;
    if (hasApplication) {
        if (!kqplatform::TranslatePath(applicationName, kqplatform::kParseCheckNames, program)) return FALSE;
    } else {
        const std::u16string& name = arguments[0];
        if (name.find_first_of(u"\\/:") != std::u16string::npos) {
            if (!kqplatform::TranslatePath(name.c_str(), kqplatform::kParseCheckNames, program)) return FALSE;
        } else if (!SearchProgram(name, program)) {
            return Fail(ERROR_FILE_NOT_FOUND);
        }
    }
    if (DWORD error = CheckProgram(program, true)) return Fail(error);

    SpawnSetup setup;
    std::string folder;
    if (currentDirectory != nullptr) {
        if (!kqplatform::TranslatePath(currentDirectory, kqplatform::kParseCheckNames, folder)) return FALSE;
        struct stat st;
        if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY);
        posix_spawn_file_actions_addchdir_np(&setup.actions, folder.c_str());
    }
    // The child starts with no blocked and no ignored signals.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> narrow;
    narrow.reserve(arguments.size());
    for (const std::u16string& argument : arguments) narrow.push_back(kqplatform::NarrowPath(argument));
    std::vector<char*> argv;
    for (std::string& argument : narrow) argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    int result = posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (result != 0) return Fail(SpawnError(result));

    std::shared_ptr<kqplatform::ProcessState> state = kqplatform::WatchChild(pid);
    processInformation->hProcess =
        kqplatform::RegisterHandle(std::make_shared<kqplatform::ProcessObject>(state, PROCESS_ALL_ACCESS));
    processInformation->hThread = kqplatform::RegisterHandle(std::make_shared<kqplatform::ProcessThreadObject>(state));
    processInformation->dwProcessId = static_cast<DWORD>(pid);
    processInformation->dwThreadId = static_cast<DWORD>(pid);
    return TRUE;
}
