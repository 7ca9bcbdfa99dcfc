#pragma once
// A modal popup on the library's template 101 for the control tests: the
// test makes its controls on the UI thread (at WM_INITDIALOG or later
// through OnUi), the dialog hands WM_COMMAND to them as a molecule would and
// keeps every notification, and a scripted user plays the test's actions.
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>
#include "uicomponent/framework/UIMessageManager.h"
#include "uicomponent/ground/UIServices.h"
#include "tests/kqgui/GuiTestSupport.h"

namespace kqguitest {

class ControlTestDialog : public UIMessageHandler {
public:
    static const UINT kRun = WM_APP + 60;

    ControlTestDialog() { m_manager.registerDialogHandler(this); }
    ~ControlTestDialog() override { m_manager.unregisterDialogHandler(this); }

    bool handleMessage(const _UIWindowsMessage& message) override {
        switch (message.message) {
            case WM_INITDIALOG:
                services.getDialogConversion().initDialogConversions(message.hwnd);
                SetWindowTextW(message.hwnd, m_caption.c_str());
                if (onInit) onInit(message.hwnd);
                return false;
            case kRun:
                (*reinterpret_cast<std::function<void()>*>(message.lParam))();
                return true;
            case WM_COMMAND: {
                {
                    std::lock_guard<std::mutex> guard(m_lock);
                    m_notes.emplace_back(LOWORD(message.wParam), HIWORD(message.wParam));
                }
                for (UIMessageHandler* control : controls) {
                    if (control->handleMessage(message)) return true;
                }
                return false;
            }
            default:
                return onMessage ? onMessage(message) : false;
        }
    }

    // Opens the dialog under caption and plays actions (given the dialog) as
    // the user; the dialog is closed after them. What went wrong, or empty.
    std::string Run(const std::u16string& caption, const std::function<void(HWND)>& actions) {
        m_caption = caption;
        PlatformScriptedUser user([&] {
            HWND dialog = PlatformWaitForWindow(nullptr, nullptr, m_caption.c_str(), -1, 5000);
            if (dialog == nullptr) return;
            PlatformWaitForIdle(dialog, 5000);
            actions(dialog);
            PlatformWaitForIdle(dialog, 5000);
            OnUi(dialog, [dialog] { EndDialog(dialog, IDOK); });
        });
        DialogBoxParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), nullptr, &DialogProcedure,
                        reinterpret_cast<LPARAM>(&m_block));
        return user.Finish();
    }

    // Runs work on the dialog's (UI) thread and waits for it.
    static void OnUi(HWND dialog, std::function<void()> work) {
        SendMessageW(dialog, kRun, 0, reinterpret_cast<LPARAM>(&work));
    }

    // The notification codes the dialog got from control id.
    std::vector<WORD> NotesOf(int id) {
        std::lock_guard<std::mutex> guard(m_lock);
        std::vector<WORD> codes;
        for (const auto& note : m_notes) {
            if (note.first == id) codes.push_back(note.second);
        }
        return codes;
    }

    UIServices services;
    std::function<void(HWND)> onInit;                                // on the UI thread, at WM_INITDIALOG
    std::function<bool(const _UIWindowsMessage&)> onMessage;         // any other message
    std::vector<UIMessageHandler*> controls;                         // offered WM_COMMAND in order

private:
    UIMessageManager m_manager;
    UIRoutingBlock m_block{&m_manager, 1};
    std::u16string m_caption;
    std::mutex m_lock;
    std::vector<std::pair<int, WORD>> m_notes;
};

}  // namespace kqguitest
