#pragma once
// What the tests of the library's roots share: a queue of one family made
// from its shipped product data in any UI mode, the features the document
// pages show, the user's walk through every page of a sheet (a picture of
// each), and the checks that every shown control and every laid-out molecule
// lies inside its page, area or popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/framework/UIMoleculeContainer.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PictureFaultsSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/TvTabTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "utilities/ground/Exceptions.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/controls/WinListBox.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinTabControl.h"
#include "datamodel/ground/FeatureIds.h"

namespace kqguitest {

// The fax job's collection (the cover sheet, the confirmation, the sender's
// charge number and the recipients) and the fax prefix: with them the job
// type offers fax and the LAN-fax features are declared.
inline void OfferFax(ICapabilitiesIntegrator& caps) {
    using Source = kqcoretest::JobFeaturesSource;
    const auto path = [](std::initializer_list<int> features) {
        FeatureIdWithContext path;
        for (int feature : features) path.PushFeature(Source::Feature(feature));
        return path;
    };
    const FeatureIdWithContext job;
    caps.AddSupportedFeature(job, Source::Feature(345), true);
    caps.AddSupportedFeature(job, Source::Feature(FeatureIds::kFaxOutCol), true);
    caps.AddSupportedFeatures(Source::Top(FeatureIds::kFaxOutCol),
                              {Source::Feature(334), Source::Feature(335), Source::Feature(336), Source::Feature(337),
                               Source::Feature(FeatureIds::kZdrvLanfaxCoversheetCol),
                               Source::Feature(FeatureIds::kRecipientsCol), Source::Feature(FeatureIds::kSenderCol)},
                              true);
    caps.AddSupportedFeatures(path({FeatureIds::kFaxOutCol, FeatureIds::kSenderCol}), {Source::Feature(346)}, true);
    caps.AddSupportedFeatures(path({FeatureIds::kFaxOutCol, FeatureIds::kZdrvLanfaxCoversheetCol}),
                              {Source::Feature(364), Source::Feature(371)}, true);
    caps.AddSupportedFeatures(
        path({FeatureIds::kFaxOutCol, FeatureIds::kRecipientsCol}),
        {Source::Feature(379), Source::Feature(380), Source::Feature(381), Source::Feature(382), Source::Feature(383)},
        true);
    const std::vector<std::pair<int, std::vector<int>>> faxOptions = {
        {334, {8210, 8211}}, {335, {8360, 8361}}, {336, {8370, 8371}}, {337, {8220, 8221}}};
    for (const auto& [feature, values] : faxOptions) {
        std::vector<ValueId> ids;
        for (int value : values) ids.push_back(Source::Value(value));
        caps.SetSupportedValues(path({FeatureIds::kFaxOutCol, feature}), ids, false);
    }
}

// What the printer offers besides a seeded queue's features: the features
// the document pages show, with the values their choices list.
inline void OfferThePagesFeatures(ICapabilitiesIntegrator& caps) {
    const struct {
        const char16_t* feature;
        std::vector<const char16_t*> values;
    } offered[] = {
        {u"adjust-lightness", {}},
        {u"adjust-contrast", {}},
        {u"adjust-bw-darkness-value", {}},
        {u"zdrv-color-output-correction", {u"automatic", u"srgb", u"none"}},
        {u"color-adjustment-set", {u"automatic", u"srgb", u"none"}},
        {u"print-settings", {u"none", u"all-color-adjustments"}},
        {u"embedded-profiles", {u"automatic", u"always-use", u"never-use"}},
        {u"zdrv-black-configuration", {u"use-rgb-color-settings", u"use-cmyk-color-settings", u"use-gray-settings"}},
        {u"zdrv-page-layout", {u"1-up", u"2-up", u"4-up", u"6-up", u"9-up", u"16-up"}},
        {u"zdrv-page-layout-outlines", {u"on", u"off"}},
        {u"zdrv-ms-orientation", {u"ms-portrait", u"ms-landscape", u"ms-rotated-landscape"}},
        {u"sides", {u"one-sided", u"two-sided-long-edge", u"two-sided-short-edge"}},
        {u"print-quality-level", {}},
        {u"output-bin", {}},
    };
    const FeatureIdWithContext job;
    for (const auto& offer : offered) {
        const FeatureId feature{CZString(offer.feature)};
        caps.AddSupportedFeatures(job, {feature}, true);
        std::vector<ValueId> values;
        for (const char16_t* value : offer.values) values.emplace_back(feature, CZString(value));
        if (!values.empty()) caps.SetSupportedValues(FeatureIdWithContext(feature), values, false);
    }
    for (const char16_t* source : {u"undefined-source-rgb-text", u"undefined-source-rgb-images",
                                   u"undefined-source-cmyk-text", u"undefined-source-cmyk-images",
                                   u"undefined-spot-color-text", u"undefined-spot-color-images",
                                   u"undefined-source-gray-text", u"undefined-source-gray-images",
                                   u"rendering-intent-text", u"rendering-intent-images"}) {
        caps.AddSupportedFeatures(job, {FeatureId(CZString(source))}, true);
    }
}

// The visible child windows of a page or popup that reach outside its client
// area, by class and text; empty when all lie inside.
inline std::string ControlsOutside(HWND page) {
    RECT client{};
    GetClientRect(page, &client);
    std::string outside;
    for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        RECT rect{};
        GetWindowRect(child, &rect);
        POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
        MapWindowPoints(nullptr, page, corners, 2);
        if (corners[0].x < 0 || corners[0].y < 0 || corners[1].x > client.right || corners[1].y > client.bottom) {
            WCHAR name[64] = {};
            GetClassNameW(child, name, 64);
            outside += Narrow(name) + " '" + Narrow(WindowText(child)) + "'; ";
        }
    }
    return outside;
}

// ---- What a page shows: overlaps, emptiness and headings ----

// A visible child of a page, with its rectangle in the page's client
// coordinates.
struct ShownControl {
    HWND window = nullptr;
    std::string kind;  // class name
    std::string text;
    RECT rect{};
    LONG style = 0;
};

inline std::vector<ShownControl> ShownControls(HWND page) {
    std::vector<ShownControl> shown;
    for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        ShownControl control;
        control.window = child;
        WCHAR name[64] = {};
        GetClassNameW(child, name, 64);
        control.kind = Narrow(name);
        control.text = Narrow(WindowText(child));
        GetWindowRect(child, &control.rect);
        MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&control.rect), 2);
        control.style = GetWindowLongW(child, GWL_STYLE);
        shown.push_back(control);
    }
    return shown;
}

inline bool IsButtonKind(const ShownControl& control, LONG kind) {
    return CZString(control.kind.c_str()).CompareNoCase(u"Button") == 0 && (control.style & 0xF) == kind;
}
inline bool IsGroupBox(const ShownControl& control) { return IsButtonKind(control, 7); }

// A heading: a group box, or a static text drawn in a bold font.
inline bool IsHeading(const ShownControl& control) {
    if (IsGroupBox(control)) return true;
    if (CZString(control.kind.c_str()).CompareNoCase(u"Static") != 0 || control.text.empty()) return false;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control.window, WM_GETFONT, 0, 0));
    LOGFONTW description{};
    return font != nullptr && GetObjectW(font, sizeof(description), &description) != 0 &&
           description.lfWeight >= 600;
}

// A control that shows a setting's value and lets the user change it.
inline bool ShowsASetting(const ShownControl& control) {
    const CZString kind(control.kind.c_str());
    for (const char16_t* valueKind : {u"ComboBox", u"ListBox", u"Edit", u"msctls_trackbar32", u"msctls_updown32",
                                      u"SysListView32", u"SysTreeView32"}) {
        if (kind.CompareNoCase(valueKind) == 0) return true;
    }
    // Check boxes and radio buttons of every style.
    for (LONG buttonKind : {2, 3, 4, 5, 6, 9}) {
        if (IsButtonKind(control, buttonKind)) return true;
    }
    return false;
}

inline std::string Described(const ShownControl& control) {
    return control.kind + " '" + control.text + "' at " + std::to_string(control.rect.left) + "," +
           std::to_string(control.rect.top) + "-" + std::to_string(control.rect.right) + "," +
           std::to_string(control.rect.bottom);
}

// A picture that holds another control wholly inside it: a frame.
inline bool Frames(const ShownControl& outer, const ShownControl& inner) {
    return CZString(outer.kind.c_str()).CompareNoCase(u"Static") == 0 && outer.text.empty() &&
           inner.rect.left >= outer.rect.left && inner.rect.top >= outer.rect.top &&
           inner.rect.right <= outer.rect.right && inner.rect.bottom <= outer.rect.bottom;
}

// The pairs of visible controls of a page that overlap (a group box may
// hold controls, a picture may frame one), by class, text and rectangle;
// empty when none do.
inline std::string ControlsOverlapping(HWND page) {
    const std::vector<ShownControl> shown = ShownControls(page);
    std::string overlapping;
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const ShownControl& a = shown[i];
            const ShownControl& b = shown[j];
            if (IsGroupBox(a) || IsGroupBox(b) || Frames(a, b) || Frames(b, a)) continue;
            const LONG width = std::min(a.rect.right, b.rect.right) - std::max(a.rect.left, b.rect.left);
            const LONG height = std::min(a.rect.bottom, b.rect.bottom) - std::max(a.rect.top, b.rect.top);
            if (width > 0 && height > 0) overlapping += Described(a) + " and " + Described(b) + "; ";
        }
    }
    return overlapping;
}

// A page that offers the user nothing: no visible, enabled control that
// shows a setting, and at most one enabled button to open a dialog.
inline bool IsEmptyPage(HWND page) {
    int buttons = 0;
    for (const ShownControl& control : ShownControls(page)) {
        if (!IsWindowEnabled(control.window)) continue;
        if (ShowsASetting(control)) return false;
        if (IsButtonKind(control, 0) || IsButtonKind(control, 1) || IsButtonKind(control, 11)) ++buttons;
    }
    return buttons < 2;
}

// The shown, enabled buttons of a page that move or delete the selected
// entry of a list ("Move up", "Move down", "Delete") while the page shows no
// list for them to act on; empty when there are none or a list shows.
inline std::string ButtonsWithoutTheirList(HWND page) {
    std::string buttons;
    bool list = false;
    for (const ShownControl& control : ShownControls(page)) {
        const CZString kind(control.kind.c_str());
        for (const char16_t* listKind : {u"ListBox", u"ComboBox", u"SysListView32", u"SysTreeView32"})
            list = list || kind.CompareNoCase(listKind) == 0;
        if (!IsButtonKind(control, 0) && !IsButtonKind(control, 1)) continue;
        if (!IsWindowEnabled(control.window)) continue;
        if (control.text == "Move up" || control.text == "Move down" || control.text == "Delete")
            buttons += Described(control) + "; ";
    }
    return list ? std::string() : buttons;
}

// The headings of a page with nothing under them: a group box that holds no
// visible control, a bold text with no control other than a heading that
// starts within three of its heights below it and across its width.
inline std::string OrphanHeadings(HWND page) {
    const std::vector<ShownControl> shown = ShownControls(page);
    std::string orphans;
    for (const ShownControl& heading : shown) {
        if (!IsHeading(heading)) continue;
        bool held = false;
        if (IsGroupBox(heading)) {
            for (const ShownControl& other : shown) {
                held = held || (&other != &heading && other.rect.left >= heading.rect.left &&
                                other.rect.right <= heading.rect.right && other.rect.top >= heading.rect.top &&
                                other.rect.bottom <= heading.rect.bottom);
            }
        } else {
            const LONG reach = heading.rect.bottom + 3 * (heading.rect.bottom - heading.rect.top);
            for (const ShownControl& other : shown) {
                if (&other == &heading || other.rect.top < heading.rect.bottom || other.rect.top > reach) continue;
                if (other.rect.right <= heading.rect.left || other.rect.left >= heading.rect.right) continue;
                if (IsHeading(other)) continue;
                held = true;
            }
        }
        if (!held) orphans += Described(heading) + "; ";
    }
    return orphans;
}

// ---- What a window shows a user: the screen, captions and pictures ----

constexpr LONG kScreenWidth = 1024;
constexpr LONG kScreenHeight = 768;

// The window itself, or the top-level window it sits in, when it reaches
// beyond the screen (its buttons out of reach); empty when it fits.
inline std::string BeyondTheScreen(HWND window) {
    HWND top = GetAncestor(window, GA_ROOT);
    if (top == nullptr) top = window;
    RECT rect{};
    GetWindowRect(top, &rect);
    if (rect.left >= 0 && rect.top >= 0 && rect.right <= kScreenWidth && rect.bottom <= kScreenHeight)
        return std::string();
    return "'" + Narrow(WindowText(top)) + "' at " + std::to_string(rect.left) + "," + std::to_string(rect.top) +
           "-" + std::to_string(rect.right) + "," + std::to_string(rect.bottom) + " reaches beyond the " +
           std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + " screen";
}

// The shown push buttons and group boxes under window (at any depth) with
// no caption: a button that says nothing, a frame with no heading; buttons
// that draw a picture or draw themselves do not count.
inline std::string BlankCaptions(HWND window) {
    struct Search {
        HWND window;
        std::string faults;
    } search{window, {}};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            WCHAR name[32] = {};
            GetClassNameW(child, name, 32);
            if (CZString(name).CompareNoCase(u"Button") != 0 || !IsWindowVisible(child)) return TRUE;
            const LONG style = GetWindowLongW(child, GWL_STYLE);
            const LONG kind = style & 0xF;
            if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON && kind != BS_GROUPBOX) return TRUE;
            if ((style & (BS_BITMAP | BS_ICON)) != 0) return TRUE;
            const std::u16string caption = WindowText(child);
            if (caption.find_first_not_of(u" \t&") != std::u16string::npos) return TRUE;
            RECT rect{};
            GetWindowRect(child, &rect);
            MapWindowPoints(nullptr, s->window, reinterpret_cast<POINT*>(&rect), 2);
            if (rect.right <= rect.left || rect.bottom <= rect.top) return TRUE;
            s->faults += std::string(kind == BS_GROUPBOX ? "group box" : "button") + " " +
                         std::to_string(GetDlgCtrlID(child)) + " at " + std::to_string(rect.left) + "," +
                         std::to_string(rect.top) + " has no caption; ";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.faults;
}

// The shown combo boxes under window (at any depth) that list nothing or
// show no choice: a box a user opens to find it empty, or one standing
// blank; empty when none.
inline std::string BlankCombos(HWND window) {
    std::string faults;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lParam) -> BOOL {
            WCHAR name[32] = {};
            GetClassNameW(child, name, 32);
            if (CZString(name).CompareNoCase(u"ComboBox") != 0 || !IsWindowVisible(child)) return TRUE;
            const LRESULT count = SendMessageW(child, CB_GETCOUNT, 0, 0);
            const bool chosen = SendMessageW(child, CB_GETCURSEL, 0, 0) != CB_ERR || !WindowText(child).empty();
            if (count > 0 && chosen) return TRUE;
            *reinterpret_cast<std::string*>(lParam) += "combo box " + std::to_string(GetDlgCtrlID(child)) +
                                                       (count == 0 ? " lists nothing; " : " shows no choice; ");
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&faults));
    return faults;
}

inline bool IsRadioButton(const ShownControl& control) {
    return IsButtonKind(control, BS_RADIOBUTTON) || IsButtonKind(control, BS_AUTORADIOBUTTON);
}

// The groups of radio buttons of a page or popup that nothing names: no
// text, heading, frame or other choice ends above the first button of the
// group (within four of its heights) across the group's width. A group is
// a run of shown radio buttons in window order, each new one starting at a
// button with WS_GROUP; by the groups' first captions; empty when each
// group has its label.
inline std::string UnlabelledRadioGroups(HWND window) {
    const std::vector<ShownControl> shown = ShownControls(window);
    std::vector<std::vector<size_t>> groups;
    bool inRun = false;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (!IsRadioButton(shown[i])) {
            inRun = false;
            continue;
        }
        if (!inRun || (shown[i].style & WS_GROUP) != 0) groups.emplace_back();
        groups.back().push_back(i);
        inRun = true;
    }
    std::string faults;
    for (const std::vector<size_t>& group : groups) {
        if (group.size() < 2) continue;
        const ShownControl& first = shown[group.front()];
        LONG left = first.rect.left, right = first.rect.right;
        for (size_t i : group) {
            left = std::min(left, shown[i].rect.left);
            right = std::max(right, shown[i].rect.right);
        }
        const LONG reach = 4 * (first.rect.bottom - first.rect.top);
        bool named = false;
        for (size_t i = 0; i < shown.size() && !named; ++i) {
            if (std::find(group.begin(), group.end(), i) != group.end()) continue;
            const ShownControl& other = shown[i];
            const bool text = CZString(other.kind.c_str()).CompareNoCase(u"Static") == 0 && !other.text.empty();
            const bool choice = IsButtonKind(other, BS_CHECKBOX) || IsButtonKind(other, BS_AUTOCHECKBOX) ||
                                IsRadioButton(other);
            if (IsGroupBox(other)) {
                named = !other.text.empty() && other.rect.top <= first.rect.top && other.rect.left <= first.rect.left &&
                        other.rect.right >= first.rect.right && other.rect.bottom >= first.rect.bottom;
                continue;
            }
            if (!text && !choice) continue;
            named = other.rect.bottom <= first.rect.top + 2 && other.rect.bottom >= first.rect.top - reach &&
                    other.rect.right > left && other.rect.left < right;
        }
        if (!named) faults += "the choices '" + first.text + "', '" + shown[group[1]].text + "'; ";
    }
    return faults;
}

// The item of a list box that shows in part at its bottom, or -1.
inline int ListItemCutAtTheBottom(HWND list) {
    RECT client{};
    GetClientRect(list, &client);
    const LONG border = (GetWindowLongW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0 ? 2
                        : (GetWindowLongW(list, GWL_STYLE) & WS_BORDER) != 0   ? 1
                                                                                : 0;
    const LONG bottom = client.bottom - border;
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0)); i >= 0 && i < count; ++i) {
        RECT item{};
        if (SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) == LB_ERR ||
            item.top >= bottom)
            break;
        if (item.bottom > bottom) return i;
    }
    return -1;
}

// The shown labels of a page or popup drawn on one line that their text
// does not fit: push buttons, check boxes and radio buttons (the mark
// beside the text taken off), texts on one line or only one line high, and
// a list item in part at the bottom of its list; by class and text, empty
// when every label fits.
inline std::string CutCaptions(HWND window) {
    std::string cut;
    for (const ShownControl& control : ShownControls(window)) {
        if (CZString(control.kind.c_str()).CompareNoCase(u"ListBox") == 0) {
            const int item = ListItemCutAtTheBottom(control.window);
            if (item >= 0) {
                const LRESULT length = SendMessageW(control.window, LB_GETTEXTLEN, static_cast<WPARAM>(item), 0);
                std::u16string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, u'\0');
                SendMessageW(control.window, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text.data()));
                cut += Described(control) + " shows '" + Narrow(text.c_str()) + "' in part; ";
            }
            continue;
        }
        if (control.text.empty() || control.rect.right <= control.rect.left || control.rect.bottom <= control.rect.top)
            continue;
        const bool button = CZString(control.kind.c_str()).CompareNoCase(u"Button") == 0;
        const bool text = CZString(control.kind.c_str()).CompareNoCase(u"Static") == 0;
        const LONG kind = control.style & (button ? 0xF : SS_TYPEMASK);
        LONG mark = 0;
        if (button) {
            if ((control.style & (BS_BITMAP | BS_ICON | BS_MULTILINE)) != 0 || kind == BS_GROUPBOX ||
                kind == BS_OWNERDRAW)
                continue;
            if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON && (control.style & BS_PUSHLIKE) == 0) mark = 16;
        } else if (!text || (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT && kind != SS_SIMPLE &&
                             kind != SS_LEFTNOWORDWRAP)) {
            continue;
        }
        std::u16string shown;
        const std::u16string written = WindowText(control.window);
        const bool prefixes = button || (control.style & SS_NOPREFIX) == 0;
        for (size_t i = 0; i < written.size(); ++i) {
            if (prefixes && written[i] == u'&' && i + 1 < written.size()) ++i;
            shown += written[i];
        }
        if (shown.find(u'\n') != std::u16string::npos) continue;
        HDC dc = GetDC(control.window);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control.window, WM_GETFONT, 0, 0)));
        SIZE size{};
        GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(shown.c_str()), static_cast<int>(shown.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(control.window, dc);
        const LONG width = control.rect.right - control.rect.left - mark;
        const bool oneLine = button || kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP ||
                             control.rect.bottom - control.rect.top < 2 * size.cy;
        if (oneLine && size.cx > width + 1)
            cut += Described(control) + " needs " + std::to_string(size.cx + mark) + "; ";
    }
    return cut;
}

// What every page and popup of the tour must not show beside its words: a
// window beyond the screen, a blank caption, a cut label, choices nothing
// names, a picture that draws nothing or a number; empty when none.
inline std::string ShownFaults(HWND window) {
    std::string faults;
    const std::string beyond = BeyondTheScreen(window);
    if (!beyond.empty()) faults += "beyond the screen: " + beyond + "\n";
    const std::string captions = BlankCaptions(window);
    if (!captions.empty()) faults += "blank captions: " + captions + "\n";
    const std::string cut = CutCaptions(window);
    if (!cut.empty()) faults += "cut labels: " + cut + "\n";
    const std::string unnamed = UnlabelledRadioGroups(window);
    if (!unnamed.empty()) faults += "choices with no label: " + unnamed + "\n";
    const std::string pictures = PictureFaults(window);
    if (!pictures.empty()) faults += "pictures: " + pictures + "\n";
    return faults;
}

// A popup that offers the user nothing but its own buttons (OK, Cancel,
// Help, Close): every shown child is one of those push buttons.
inline bool HoldsOnlyItsButtons(HWND popup) {
    for (const ShownControl& control : ShownControls(popup)) {
        if (!IsButtonKind(control, 0) && !IsButtonKind(control, 1)) return false;
        if (control.text != "OK" && control.text != "Cancel" && control.text != "Help" && control.text != "Close")
            return false;
    }
    return true;
}

// What is wrong with a page a user sees: controls outside it or over one
// another, no setting to change, a heading over nothing, buttons acting on
// a list that is not there, a picture that draws nothing or a number; empty
// when none.
inline std::string PageFaults(HWND page) {
    std::string faults;
    const std::string outside = ControlsOutside(page);
    if (!outside.empty()) faults += "outside the page: " + outside + "\n";
    const std::string overlapping = ControlsOverlapping(page);
    if (!overlapping.empty()) faults += "overlapping: " + overlapping + "\n";
    if (IsEmptyPage(page)) faults += "no setting to change\n";
    const std::string orphans = OrphanHeadings(page);
    if (!orphans.empty()) faults += "headings over nothing: " + orphans + "\n";
    const std::string listless = ButtonsWithoutTheirList(page);
    if (!listless.empty()) faults += "buttons with no list to act on: " + listless + "\n";
    const std::string pictures = PictureFaults(page);
    if (!pictures.empty()) faults += "pictures: " + pictures + "\n";
    return faults;
}

// Runs OPEN, which shows the popup captioned CAPTION modally; once it has
// settled the scripted user cancels it. Answers its pictures that draw
// nothing or carry a number (PictureFaults), "not shown" when it never
// appeared, or what OPEN raised.
inline std::string PictureFaultsInPopup(const std::u16string& caption, const std::function<void()>& open) {
    std::string found = "not shown";
    PlatformScriptedUser user([&] {
        HWND window = PlatformWaitForWindow(nullptr, u"#32770", caption.c_str(), -1, kUserWait);
        ASSERT_NE(window, nullptr) << Narrow(caption);
        PlatformWaitForIdle(window, kUserWait);
        found = PictureFaults(window);
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    });
    try {
        open();
    } catch (const ZelorException& raised) {
        found = std::string("raised ") + raised.what();
    }
    EXPECT_EQ(user.Finish(), "") << Narrow(caption);
    return found;
}

// Runs OPEN, which shows the popup captioned CAPTION modally; once it has
// settled (leaving its picture) the scripted user cancels it. Answers the
// controls reaching outside it, "not shown" when it never appeared, or what
// OPEN raised.
inline std::string ControlsOutsidePopup(const std::u16string& caption, const std::function<void()>& open) {
    std::string found = "not shown";
    PlatformScriptedUser user([&] {
        HWND window = PlatformWaitForWindow(nullptr, u"#32770", caption.c_str(), -1, kUserWait);
        ASSERT_NE(window, nullptr) << Narrow(caption);
        PlatformWaitForIdle(window, kUserWait);
        found = ControlsOutside(window);
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    });
    try {
        open();
    } catch (const ZelorException& raised) {
        found = std::string("raised ") + raised.what();
    }
    EXPECT_EQ(user.Finish(), "") << Narrow(caption);
    return found;
}

// The molecules of a laid-out container that reach outside the rectangle
// of width by height dialog units at (left, top), by type and place; empty
// when all lie inside.
inline std::string MoleculesOutside(const UIMoleculeContainer& container, int left, int top, int width,
                                    int height) {
    std::string outside;
    for (const UIMolecule* molecule : container.getMolecules()) {
        const int x = molecule->getX(), y = molecule->getY();
        if (x < left || y < top || x + molecule->getWidth() > left + width ||
            y + molecule->getHeight() > top + height) {
            outside += "type " + std::to_string(molecule->getDefinition().getType()) + " at " + std::to_string(x) +
                       "," + std::to_string(y) + " size " + std::to_string(molecule->getWidth()) + "x" +
                       std::to_string(molecule->getHeight()) + "; ";
        }
    }
    return outside;
}

inline int VisibleControls(HWND page) {
    int count = 0;
    for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        count += IsWindowVisible(child) ? 1 : 0;
    }
    return count;
}

// What the user saw of each page of a sheet: its tab title, how many
// controls showed, those outside the page and the first row of its tree
// (empty without a tree).
struct SeenPage {
    std::u16string title;
    int controls = 0;
    std::string outside;
    std::u16string treeHeading;
};

// Visits every page of the sheet in order, leaving a picture of each.
inline std::vector<SeenPage> VisitEveryPage(HWND sheet, const std::string& picture) {
    std::vector<SeenPage> seen;
    std::vector<std::u16string> titles;
    const std::u16string joined = TabTitles(sheet);
    for (size_t start = 0, end = 0; !joined.empty() && end != std::u16string::npos; start = end + 1) {
        end = joined.find(u'|', start);
        titles.push_back(joined.substr(start, end - start));
    }
    for (size_t i = 0; i < titles.size(); ++i) {
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        HWND page = CurrentPage(sheet);
        const std::vector<std::u16string> rows = TvAllRows(GetDlgItem(page, kTreeViewId));
        seen.push_back(SeenPage{titles[i], VisibleControls(page), ControlsOutside(page),
                                rows.empty() ? std::u16string() : rows.front()});
        CaptureState(sheet, picture + "-" + std::to_string(i + 1));
    }
    return seen;
}

// Each page of the sheet shown again, with what is wrong with it
// (PageFaults), by tab title; empty when every page is sound.
inline std::string FaultsOfEveryPage(HWND sheet) {
    std::string faults;
    const std::u16string joined = TabTitles(sheet);
    std::vector<std::u16string> titles;
    for (size_t start = 0, end = 0; !joined.empty() && end != std::u16string::npos; start = end + 1) {
        end = joined.find(u'|', start);
        titles.push_back(joined.substr(start, end - start));
    }
    for (size_t i = 0; i < titles.size(); ++i) {
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        const std::string found = PageFaults(CurrentPage(sheet));
        if (!found.empty()) faults += "page '" + Narrow(titles[i]) + "':\n" + found;
    }
    return faults;
}

// A queue made from its family's shipped product data alone, its printer
// named as the queue, in a UI mode and workflow. A product line's queue
// ("line:<id>") is made from the line's shipped product cabinet, as an
// installed queue of its model is, its printer named as the model.
struct ShippedQueue {
    ShippedQueue(const char* name, UIMode mode, Workflow workflow = 1, unsigned long offTabMask = 0)
        : queue((RegisterPrivateFeatures(), name), nullptr, nullptr, offTabMask, PrinterName(name),
                kqrules::kFamilyProduct, mode, workflow) {}
    static std::string PrinterName(const std::string& name) {
        return kqrules::DeviceRuleQueue::IsLineQueue(name) ? kqrules::ReadShippedLine(name.substr(5)).model : name;
    }
    UIManager& Manager() { return queue.Manager(); }
    DataModelManager& Model() { return queue.Queue().Model(); }
    ProductStringLoader& Strings() { return queue.Queue().Strings(); }
    UIRuleQueue queue;
};

// What the plug-in initialises for a shipped queue's sheet.
inline CommonSheetRun CommonSheetOf(ShippedQueue& shipped) { return CommonSheetOf(shipped.queue); }

// The tests of the roots start with no message box answered and the UI's
// private features known.
class LibraryRootsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformResetMessageBoxes();
        RegisterPrivateFeatures();
    }
};

}  // namespace kqguitest
