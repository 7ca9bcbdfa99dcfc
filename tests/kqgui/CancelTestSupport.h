#pragma once
// What the Cancel tests compare and how they reach the UI thread: the
// current settings of a data model as lines, one per stored value and per
// list holding values ("path = value", "(unspecified)" marked), in the
// tree's order, so that two snapshots are equal exactly when the model
// holds the same values (taken on the model's UI thread only); work run on
// a window's UI thread from the scripted user's; and the controls of a
// dialog worked as a user would before its Cancel.
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/AttributeId.h"
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/attributes/ListValue.h"
#include "datamodel/attributes/ListValueIterator.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/windows/WinUser.h"

namespace kqguitest {

inline std::string SnapshotText(const CZString& text) { return text.GetAsMultiByte().data(); }

inline void SnapshotLines(const ListValue& list, const std::string& path, std::vector<std::string>& lines) {
    for (std::unique_ptr<ListValueIterator> it = list.GetIterator(); list.IsValid(*it); list.Increment(*it)) {
        const Attribute* member = list.GetAttribute(*it);
        if (member == nullptr) continue;
        const AttributeId* id = member->GetAttributeIdPtr();
        const std::string here = path + "/" + (id != nullptr ? SnapshotText(id->GetAsCpssString()) : "?");
        const AttributeValue* value = member->GetAttributeValue();
        if (value == nullptr) {
            lines.push_back(here + " (no value)");
        } else if (value->IsList()) {
            // A list is told by the values it holds: an empty one made and
            // left holds no setting.
            std::vector<std::string> members;
            SnapshotLines(value->GetListValue(), here, members);
            if (members.empty()) continue;
            lines.push_back(here + (value->IsSpecified() ? " [list]" : " [list] (unspecified)"));
            lines.insert(lines.end(), members.begin(), members.end());
        } else {
            lines.push_back(here + " = " + SnapshotText(value->GetAsCpssString()) +
                            (value->IsSpecified() ? "" : " (unspecified)"));
        }
    }
}

inline std::vector<std::string> SettingsSnapshot(DataModelFeatureServices& model) {
    std::vector<std::string> lines;
    SnapshotLines(model.GetCurrentSettingsRef().GetRootListOfAttributes(), std::string(), lines);
    return lines;
}

// The lines only one of the two snapshots holds, "-" before, "+" after;
// empty when they are equal.
inline std::string SnapshotDifference(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::vector<std::string> a = before, b = after, gone, added;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(gone));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(added));
    std::string text;
    for (const std::string& line : gone) text += "- " + line + "\n";
    for (const std::string& line : added) text += "+ " + line + "\n";
    if (text.empty() && before != after) text = "the same lines in another order\n";
    return text;
}

// Runs work on the thread of window from the scripted user's: the window
// procedure is replaced for one sent message. One call at a time.
class UIThreadCall {
public:
    static void Run(HWND window, const std::function<void()>& work) {
        std::lock_guard<std::mutex> one(Lock());
        Call& call = Current();
        call.work = &work;
        call.previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
        SendMessageW(window, kMessage, 0, 0);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(call.previous));
        call.work = nullptr;
    }

private:
    static constexpr UINT kMessage = WM_APP + 93;
    struct Call {
        const std::function<void()>* work = nullptr;
        WNDPROC previous = nullptr;
    };
    static Call& Current() {
        static Call call;
        return call;
    }
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        Call& call = Current();
        if (message == kMessage && call.work != nullptr) {
            (*call.work)();
            return 1;
        }
        return CallWindowProcW(call.previous, window, message, wParam, lParam);
    }
};

inline std::u16string WindowClass(HWND window) {
    WCHAR name[32] = {};
    GetClassNameW(window, name, 32);
    return name;
}

inline std::vector<HWND> AllDescendants(HWND window) {
    std::vector<HWND> found;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

inline bool UsableControl(HWND control) {
    return IsWindow(control) && IsWindowVisible(control) && IsWindowEnabled(control);
}

// Another dialog the work opened over the popup (a nested popup, a
// sheet): cancelled, so that the popup's own Cancel is what the test sees.
inline void CancelDialogsOver(HWND popup) {
    for (int round = 0; round < 4; ++round) {
        struct Search {
            HWND popup;
            HWND over = nullptr;
        } search{popup};
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto& search = *reinterpret_cast<Search*>(data);
                if (window != search.popup && WindowClass(window) == u"#32770" && IsWindowVisible(window) &&
                    GetWindow(window, GW_OWNER) == search.popup)
                    search.over = window;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.over == nullptr) return;
        PostMessageW(search.over, WM_COMMAND, IDCANCEL, 0);
        PlatformWaitForIdle(popup, kUserWait);
    }
}

// Changes what each control of the popup shows, as a user would: every
// check box and every radio button not chosen is clicked, every combo box
// and list box with a choice gets another item, every edit gets text. With
// clickIntoEdits each edit is clicked into before the keys go to it, as a
// user does; without, the keys go to whichever control of the popup's
// thread holds the focus (focus set from this thread does not reach it).
inline void WorkTheControls(HWND popup, bool clickIntoEdits = false) {
    for (HWND control : AllDescendants(popup)) {
        if (!IsWindow(popup)) return;
        if (!UsableControl(control)) continue;
        const std::u16string kind = WindowClass(control);
        const LONG style = GetWindowLongW(control, GWL_STYLE);
        const int id = GetDlgCtrlID(control);
        if (kind == u"Button") {
            if (id == IDOK || id == IDCANCEL) continue;
            const LONG type = style & BS_TYPEMASK;
            const bool check = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
                               type == BS_AUTO3STATE;
            const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
            if (!check && !(radio && SendMessageW(control, BM_GETCHECK, 0, 0) != BST_CHECKED)) continue;
            PlatformClickButton(control);
        } else if (kind == u"ComboBox" || kind == u"ListBox") {
            const bool combo = kind == u"ComboBox";
            const LRESULT count = SendMessageW(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
            if (count < 2) continue;
            const LRESULT current = SendMessageW(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
            PlatformChooseItem(control, static_cast<int>(current < 0 ? 0 : (current + 1) % count));
        } else if (kind == u"Edit") {
            if ((style & ES_READONLY) != 0) continue;
            if (clickIntoEdits) {
                PlatformClick(control);
                PlatformWaitForIdle(popup, kUserWait);
            } else {
                SetFocus(control);
            }
            PlatformType(control, (style & ES_NUMBER) != 0 ? u"7" : u"Q7");
        } else {
            continue;
        }
        PlatformWaitForIdle(popup, kUserWait);
        CancelDialogsOver(popup);
    }
}

}  // namespace kqguitest
