#pragma once
// What the Cancel tests compare and how they reach the UI thread: the
// current settings of a data model as lines, one per stored value and per
// list holding values ("path = value", "(unspecified)" marked), in the
// tree's order, so that two snapshots are equal exactly when the model
// holds the same values (taken on the model's UI thread only); and work
// run on a window's UI thread from the scripted user's.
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
#include "datamodel/datamodeldll/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/Settings.h"
#include "platform/WinUser.h"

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

}  // namespace kqguitest
