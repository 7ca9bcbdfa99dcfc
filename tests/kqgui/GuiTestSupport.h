#pragma once
// What the kqgui tests share: a handler that answers as it is told and
// keeps what it saw, popups and pages made from the library's template 101,
// and a text table of the test's own.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>
#include "uicomponent/UIDialogProcedures.h"
#include "uicomponent/UIDllMain.h"
#include "uicomponent/UIMessageHandler.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"
#include "platform/MachineRoot.h"
#include "platform/PlatformTesting.h"
#include "platform/WinPropSheet.h"
#include "platform/WinResource.h"

namespace kqguitest {

class RecordingHandler : public UIMessageHandler {
public:
    struct Answer {
        bool handled;
        LRESULT result;
    };
    // Answers message with answer; every other message is left alone.
    void AnswerWith(UINT message, Answer answer) { answers[message] = answer; }
    bool handleMessage(const _UIWindowsMessage& record) override {
        seen.push_back(record.message);
        levels.push_back(record.level);
        if (onMessage) onMessage(record);
        auto found = answers.find(record.message);
        if (found == answers.end()) return false;
        record.result = found->second.result;
        return found->second.handled;
    }
    bool Saw(UINT message) const {
        for (UINT m : seen) {
            if (m == message) return true;
        }
        return false;
    }

    std::map<UINT, Answer> answers;
    std::function<void(const _UIWindowsMessage&)> onMessage;
    std::vector<UINT> seen;
    std::vector<int> levels;
};

// A modeless popup on template 101, shown and settled (its picture taken);
// fill adds its content first.
inline HWND OpenPopup(UIRoutingBlock& block, const std::function<void(HWND)>& fill = nullptr) {
    HWND dialog = CreateDialogParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), nullptr, &DialogProcedure,
                                     reinterpret_cast<LPARAM>(&block));
    if (dialog != nullptr) {
        if (fill) fill(dialog);
        ShowWindow(dialog, SW_SHOW);
        PlatformPumpMessagesUntilIdle(1000);
    }
    return dialog;
}

// A page on template 101 as the page manager makes it: its PROPSHEETPAGEW
// points to the routing block.
inline HWND OpenPage(PROPSHEETPAGEW& page, UIRoutingBlock& block, LPCWSTR templateField) {
    page = PROPSHEETPAGEW();
    page.dwSize = sizeof page;
    page.hInstance = GetUIDllModuleHandle();
    page.pszTemplate = templateField;
    page.pfnDlgProc = &CPSUIDialogProcedure;
    page.lParam = reinterpret_cast<LPARAM>(&block);
    HWND dialog = CreateDialogParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), nullptr, &CPSUIDialogProcedure,
                                     reinterpret_cast<LPARAM>(&page));
    if (dialog != nullptr) {
        ShowWindow(dialog, SW_SHOW);
        PlatformPumpMessagesUntilIdle(1000);
    }
    return dialog;
}

// Gives the calling thread a text table of these lines ("number<TAB>text")
// in the language's folder (tables are read once per path and process).
inline void UseTextTable(const std::string& language, const std::string& lines) {
    const std::string folder = PlatformMachineRoot() + "/drive_c/Lang/" + language;
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/kqtxt.txt") << lines;
    const std::string path = "C:\\Lang\\" + language + "\\kqtxt.txt";
    if (!TextResourceLoader::Initialize(CZString(path.c_str()), true)) {
        throw std::runtime_error("the test's text table was not taken");
    }
}

}  // namespace kqguitest
