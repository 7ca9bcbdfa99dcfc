// The child's user: a script of steps and the watch for a program left
// waiting (see platform/windows/PlatformUserScript.h).
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/PlatformRecords.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/PlatformUserScript.h"
#include "platform/windows/WinMenu.h"
#include "platform/dialogs/WinPrintDlg.h"
#include "platform/windows/WinDialog.h"
#include "platform/files/WinFile.h"
#include "platform/shell/WinShell.h"
#include "platform/windows/WinUser.h"
#include "platform/src/windows/MessageBoxAnswers.h"
#include "platform/src/files/PathText.h"

namespace {

// In milliseconds, for each single wait and not for a whole step: a "type" step waits for idle
// twice.
constexpr DWORD kStepBound = 10000;
// Starts out true so that, without a script, Watch counts from the beginning. While it is false,
// Watch keeps resetting its clock.
std::atomic<bool> g_scriptEnded{true};

// Runs the steps one at a time. It carries the current window from one step to the next and the
// reason of the failure that ends the script.
struct Player {
    HWND window = nullptr;
    std::string failure;

    bool Fail(const std::string& what) {
        failure = what;
        return false;
    }

    // The window's child of that id, else its first visible descendant of it
    // (controls of a page inside the window); "<id>.<n>" is the n-th visible
    // descendant of that id.
    HWND Control(const std::u16string& id) {
        if (window == nullptr) return nullptr;
        const std::string text = kqplatform::NarrowPath(id);
        const size_t dot = text.find('.');
        const int number = std::atoi(text.substr(0, dot).c_str());
        // "12" gives number 12 and place 0, which allows the direct child lookup; "12.2" gives
        // place 2 and goes straight to the search.
        const int place = dot == std::string::npos ? 0 : std::atoi(text.c_str() + dot + 1);
        if (place == 0) {
            if (HWND child = GetDlgItem(window, number)) return child;
        }
        struct Search {
            int id, left;
            HWND found;
        } search{number, place > 0 ? place : 1, nullptr};
        EnumChildWindows(
            window,
            [](HWND child, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                // The tests run left to right, so left drops just for a visible window with the
                // right id. With left at 2, the first match brings it to 1 and goes on, and the
                // second brings it to 0 and is taken.
                if (GetDlgCtrlID(child) != s->id || !IsWindowVisible(child) || --s->left > 0) return TRUE;
                s->found = child;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    static UINT Key(const std::string& name) {
        const struct {
            const char* name;
            UINT key;
        } keys[] = {{"return", 0x0D}, {"escape", 0x1B}, {"tab", 0x09}, {"space", 0x20},
                    {"left", 0x25},   {"up", 0x26},     {"right", 0x27}, {"down", 0x28}};
        for (const auto& k : keys) {
            if (name == k.name) return k.key;
        }
        // Other keys are given as numbers, decimal or with 0x: "0x70" is 112. An unknown name
        // becomes 0, which PlatformPressKey refuses, so the step fails.
        return static_cast<UINT>(std::strtoul(name.c_str(), nullptr, 0));
    }

    bool Play(const std::u16string& verb, const std::u16string& rest) {
        // Splits at the first blank alone: "12 hello world" gives "12" and "hello world". Steps
        // whose argument may hold blanks, such as captions and paths, use rest whole.
        const size_t blank = rest.find(u' ');
        const std::u16string first = rest.substr(0, blank);
        const std::u16string second = blank == std::u16string::npos ? u"" : rest.substr(blank + 1);
        if (verb == u"window") {
            window = PlatformWaitForWindow(nullptr, nullptr, rest.c_str(), -1, kStepBound);
            return window != nullptr || Fail("no such window");
        }
        if (verb == u"answer") {
            kqplatform::QueueMessageBoxAnswerAfter(std::atoi(kqplatform::NarrowPath(first).c_str()), second);
            return true;
        }
        if (verb == u"print") {
            // The next print dialog prints on that queue (the default one
            // when none is named); a dialog left unanswered is cancelled.
            PlatformQueuePrintDialogAnswer({rest, 1});
            return true;
        }
        if (verb == u"file") {
            // Looks every 50 ms, up to 200 times. It works without a window, as do the steps above
            // it.
            for (int waited = 0; waited < static_cast<int>(kStepBound); waited += 50) {
                if (GetFileAttributesW(rest.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            return Fail("no such file");
        }
        if (window == nullptr) return Fail("no window yet");
        // The steps from here on act on the current window. Waiting for idle first lets its thread
        // work through what the step before had posted.
        if (!PlatformWaitForIdle(window, kStepBound)) return Fail("the window stays busy");
        if (verb == u"click") {
            // Posted, as a user's click arrives: a button that opens a modal
            // dialog must not hold the script until that dialog ends.
            HWND button = Control(first);
            const bool usable = button != nullptr && IsWindowEnabled(button) && IsWindowVisible(button);
            return (usable && PostMessageW(button, BM_CLICK, 0, 0)) || Fail("no such button");
        }
        if (verb == u"type") {
            HWND control = Control(first);
            if (control == nullptr) return Fail("no such control");
            // A user clicks into the control first; the focus is its thread's.
            if (!PlatformClick(control) || !PlatformWaitForIdle(window, kStepBound)) return Fail("cannot click it");
            SetFocus(control);
            return PlatformType(control, second.c_str()) || Fail("cannot type that");
        }
        if (verb == u"choose") {
            HWND control = Control(first);
            if (control == nullptr) return Fail("no such control");
            return PlatformChooseItem(control, std::atoi(kqplatform::NarrowPath(second).c_str())) ||
                   Fail("cannot choose that");
        }
        if (verb == u"menu") {
            PlatformQueueMenuPickText(rest.c_str());
            return true;
        }
        if (verb == u"key") {
            return PlatformPressKey(window, Key(kqplatform::NarrowPath(rest))) || Fail("cannot press that");
        }
        if (verb == u"capture") {
            const char* folder = std::getenv("KQ_SCREENSHOTS");
            // Without a folder the step counts as done, so the same script can run where no
            // pictures are wanted.
            if (folder == nullptr) return true;
            std::string place = folder;
            if (const char* name = std::getenv("KQ_SCREENSHOT_NAME")) {
                place += std::string("/") + name;
                // The result is not looked at, as the folder may exist from an earlier capture.
                // With "/shots", "run1" and the step "capture main", the picture is
                // "/shots/run1/main.png".
                mkdir(place.c_str(), 0777);
            }
            const std::u16string path = kqplatform::WidePath(place + "/") + rest + u".png";
            return PlatformCaptureWindow(window, path.c_str()) || Fail("cannot capture");
        }
        return Fail("unknown step");
    }
};

void PlayScript(std::vector<std::u16string> lines) {
    Player player;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::u16string line = lines[i];
        while (!line.empty() && (line.back() == u'\r' || line.back() == u' ')) line.pop_back();
        // Blank lines and comments are skipped but still counted, so the number recorded below is
        // the line's place in the script, from 1. Leading blanks are not trimmed: an indented line
        // has an empty verb and fails.
        if (line.empty() || line[0] == u'#') continue;
        const size_t blank = line.find(u' ');
        const std::u16string verb = line.substr(0, blank);
        const std::u16string rest = blank == std::u16string::npos ? u"" : line.substr(blank + 1);
        if (!player.Play(verb, rest)) {
            PlatformAppendRecord("user-script", {kqplatform::WidePath(std::to_string(i + 1)), line,
                                                 kqplatform::WidePath(player.failure)});
            // Later steps build on this one, so the first failure ends the script.
            break;
        }
    }
    // Reached after a failure too, so that Watch can then end a program left waiting.
    g_scriptEnded.store(true);
}

BOOL CollectWindow(HWND window, LPARAM list) {
    if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// The visible top-level windows, when every one's thread waits for input.
std::vector<HWND> WaitingWindows() {
    std::vector<HWND> windows;
    EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        // A bound of 0 makes it one look without sleeping. One busy window empties the whole
        // result, so the caller cannot tell that from having no visible window.
        if (!PlatformWaitForIdle(window, 0)) return {};
    }
    return windows;
}

// Never returns: it either goes on looking or ends the process. The time counts from the last look
// that found a busy window, no window or a running script, so a single such look starts it again.
void Watch(int seconds) {
    auto since = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::vector<HWND> waiting = WaitingWindows();
        if (waiting.empty() || !g_scriptEnded.load()) {
            since = std::chrono::steady_clock::now();
            continue;
        }
        if (std::chrono::steady_clock::now() - since < std::chrono::seconds(seconds)) continue;
        // Said in one line: a person at a terminal learns why the program ends.
        std::string captions;
        for (HWND window : waiting) {
            WCHAR caption[256] = {};
            GetWindowTextW(window, caption, 256);
            PlatformAppendRecord("user-waits", {caption});
            captions += (captions.empty() ? "\"" : ", \"") + kqplatform::NarrowPath(caption) + "\"";
        }
        std::fprintf(stderr,
                     "kqplatform: no one answered %s for %d s (KQ_USER_WAIT_SECONDS), so the program ends (3)\n",
                     captions.c_str(), seconds);
        std::fflush(stderr);
        // Ends at once, without destructors or exit handlers, which would otherwise run while the
        // window threads are still going.
        std::_Exit(3);
    }
}

}  // namespace

void PlatformStartUserScript() {
    const char* wait = std::getenv("KQ_USER_WAIT_SECONDS");
    // Unset, zero, negative and unreadable values fall back to 30 seconds.
    const int seconds = wait != nullptr && std::atoi(wait) > 0 ? std::atoi(wait) : 30;
    if (const char* path = std::getenv("KQ_USER_SCRIPT")) {
        std::vector<std::u16string> lines;
        std::ifstream file(path);
        std::string line;
        while (std::getline(file, line)) lines.push_back(kqplatform::WidePath(line));
        // Set before either thread starts. If PlayScript set it itself, Watch could see a script
        // as ended before it had begun, and a very short script's end could be overwritten.
        g_scriptEnded.store(false);
        std::thread(PlayScript, std::move(lines)).detach();
    }
    std::thread(Watch, seconds).detach();
}
