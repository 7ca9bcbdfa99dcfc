#include "tests/kqgui/tours/TourSupport.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "uicomponent/molecules/UICompositeMolecule.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/framework/UIOffTab.h"
#include "uicomponent/framework/UIPopupDialog.h"
#include "uicomponent/framework/UIPopupLauncher.h"
#include "uicomponent/framework/UITab.h"
#include "uicomponent/framework/UITabManager.h"
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/molecules/UIMenuMolecule.h"
#include "uicomponent/molecules/UIPopupMenu.h"
#include "uicomponent/datalayer/UIMenuItemBaseData.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/RangeFeatureRefs.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "utilities/attributebytes/AttributeBytes.h"
#include "utilities/attributebytes/AttributeBytesId.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "tests/kqgui/CancelTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/HostDevModeSupport.h"
#include "tests/kqgui/datalayer/KeywordTextSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "tests/kqgui/PictureFaultsSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/ProductLineSweep.h"
#include "tests/support/TestSupport.h"
#include "environment/User.h"
#include "utilities/ground/Exceptions.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/controls/WinListBox.h"
#include "platform/controls/WinListView.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinTrackbar.h"
#include "platform/controls/WinUpDown.h"
#include "platform/dialogs/WinChooseDialogs.h"
#include "platform/dialogs/WinCommDlg.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMenu.h"
#include "platform/windows/WinMessageBox.h"
#include "uicomponent/summaries/UISpecialPagesSummaryMolecule.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace tour_support {

void OfferThePagesAndFax(ICapabilitiesIntegrator& caps) {
    kqguitest::OfferThePagesFeatures(caps);
    kqguitest::OfferFax(caps);
    // The custom highlight colours of the per-object colour popups.
    caps.AddSupportedFeature(FeatureIdWithContext(), kqcoretest::JobFeaturesSource::Feature(211), true);
}

std::vector<DialogId> TabbedKeys(const UIData& model) {
    std::vector<DialogId> keys;
    for (DialogId key = 1; key < kKeyEnd; ++key) {
        std::vector<UIContainerData*> pages, areas;
        if (model.findTabbedPopup(key, pages, areas)) keys.push_back(key);
        for (UIContainerData* container : pages) delete container;
        for (UIContainerData* container : areas) delete container;
    }
    return keys;
}

HWND PopupOwnedBy(HWND sheet) {
    struct Search {
        HWND sheet;
        HWND found;
    } search{sheet, nullptr};
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            WCHAR kind[16] = {};
            GetClassNameW(window, kind, 16);
            if (window == s->sheet || !IsWindowVisible(window) || CZString(kind).CompareNoCase(u"#32770") != 0)
                return TRUE;
            HWND owner = GetWindow(window, GW_OWNER);
            if (owner == nullptr || (owner != s->sheet && GetAncestor(owner, GA_ROOT) != s->sheet)) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

namespace {

// The popups whose combo boxes still list nothing or show no choice on the
// toured queues, each with those boxes as BlankCombos reports them and why;
// any other blank combo box of a popup the tours open fails them.
struct StillBlank {
    DialogId key;
    const char* combos;
    const char* why;
};

const std::vector<StillBlank> kStillBlank = {
};

// The blank combo boxes a report of BlankCombos names, one each ("combo box
// 1750 shows no choice").
std::set<std::string> BlankCombosIn(const std::string& report) {
    std::set<std::string> found;
    for (size_t at = report.find("combo box "); at != std::string::npos; at = report.find("combo box ", at + 1))
        found.insert(report.substr(at, report.find(';', at) - at));
    return found;
}

}  // namespace

std::string UnlistedBlankCombos(DialogId key, const std::string& report) {
    std::set<std::string> listed;
    for (const StillBlank& row : kStillBlank)
        if (row.key == key) listed = BlankCombosIn(row.combos);
    std::string unlisted;
    for (const std::string& combo : BlankCombosIn(report))
        if (listed.count(combo) == 0) unlisted += combo + "; ";
    return unlisted;
}

std::vector<SeenPage> RunQueueSheet(ShippedQueue& queue, const std::string& picture,
                                    const std::function<void(HWND)>& more) {
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
    std::vector<SeenPage> seen;
    const std::string user = kqguitest::RunCommonSheet(run, IDCANCEL, [&](HWND sheet) {
        seen = VisitEveryPage(sheet, picture);
        if (more) more(sheet);
    });
    EXPECT_EQ(user, "");
    return seen;
}

void CollectMoleculeTypes(const std::vector<UIMolecule*>& molecules, std::set<int>& types) {
    for (const UIMolecule* molecule : molecules) {
        types.insert(molecule->getDefinition().getType());
        if (const auto* composite = dynamic_cast<const UICompositeMolecule*>(molecule)) {
            CollectMoleculeTypes(composite->getChildren(), types);
        }
    }
}

void OfferThePopupsFeatures(ICapabilitiesIntegrator& caps) {
    OfferThePagesAndFax(caps);
    const FeatureIdWithContext job;
    for (const char16_t* keyword :
         {u"web-link-system", u"web-link-support", u"web-link-supplies", u"web-link-documentation",
          u"zdrv-image-shift-options", u"x-side1-image-shift", u"y-side1-image-shift", u"x-side2-image-shift",
          u"y-side2-image-shift", u"zdrv-image-shift-units", u"zdrv-copies-selection", u"job-password",
          u"media-mismatch-property-policy"}) {
        caps.AddSupportedFeatures(job, {FeatureId(CZString(keyword))}, true);
    }
    caps.AddSupportedFeatures(job, {FeatureId(FeatureIds::kWebLinkRegister)}, true);
    FeatureIdWithContext saveInfo;
    saveInfo.PushFeature(FeatureId(CZString(u"job-save-disposition")));
    caps.AddSupportedFeatures(job, {FeatureId(CZString(u"job-save-disposition"))}, true);
    caps.AddSupportedFeatures(saveInfo, {FeatureId(CZString(u"save-info"))}, true);
    saveInfo.PushFeature(FeatureId(CZString(u"save-info")));
    const FeatureId context{CZString(u"save-context")};
    caps.AddSupportedFeatures(saveInfo, {context}, true);
    FeatureIdWithContext saveContext = saveInfo;
    saveContext.PushFeature(context);
    caps.SetSupportedValues(saveContext, {ValueId(context, CZString(u"public")), ValueId(context, CZString(u"private"))},
                            false);
    caps.AddSupportedFeatures(job, {FeatureId(CZString(u"page-ranges"))}, true);
    // The background form the layout page's button edits.
    caps.AddSupportedFeatures(job, {FeatureId(CZString(u"forms-col"))}, true);
    caps.AddSupportedFeatures(FeatureIdWithContext(FeatureId(CZString(u"forms-col"))),
                              {FeatureId(CZString(u"form-name")), FeatureId(CZString(u"form-cycle-start"))}, true);
    // The PCL trays' scratch item, whose paper the tray popup's summary shows.
    const auto path = [](std::initializer_list<const char16_t*> keywords) {
        FeatureIdWithContext at;
        for (const char16_t* keyword : keywords) at.PushFeature(FeatureId(CZString(keyword)));
        return at;
    };
    caps.AddSupportedFeatures(job, {FeatureId(CZString(u"zdrv-ui-pcl-tray-temp-col"))}, true);
    caps.AddSupportedFeatures(path({u"zdrv-ui-pcl-tray-temp-col"}),
                              {FeatureId(CZString(u"zdrv-effective-col")), FeatureId(CZString(u"media-col"))}, true);
    caps.AddSupportedFeatures(path({u"zdrv-ui-pcl-tray-temp-col", u"zdrv-effective-col"}),
                              {FeatureId(CZString(u"media-col"))}, true);
    caps.AddSupportedFeatures(path({u"zdrv-ui-pcl-tray-temp-col", u"zdrv-effective-col", u"media-col"}),
                              {FeatureId(CZString(u"zdrv-media-size-option")), FeatureId(CZString(u"media-type"))},
                              true);
    caps.AddSupportedFeatures(path({u"zdrv-ui-pcl-tray-temp-col", u"media-col"}),
                              {FeatureId(CZString(u"media-color"))}, true);
    // The named papers' edit collection, whose members the named paper
    // list shows as columns: the name and the colour.
    caps.AddSupportedFeatures(job, {FeatureId(CZString(u"zdrv-new-edit-named-paper-col"))}, true);
    caps.AddSupportedFeatures(path({u"zdrv-new-edit-named-paper-col"}), {FeatureId(CZString(u"media-col"))}, true);
    caps.AddSupportedFeatures(path({u"zdrv-new-edit-named-paper-col", u"media-col"}),
                              {FeatureId(CZString(u"media-key")), FeatureId(CZString(u"media-color"))}, true);
    // The image shift's choices and its units.
    const FeatureId shift{CZString(u"zdrv-image-shift-options")};
    caps.SetSupportedValues(path({u"zdrv-image-shift-options"}),
                            {ValueId(shift, CZString(u"image-shift-independent")),
                             ValueId(shift, CZString(u"image-shift-mirror-x")),
                             ValueId(shift, CZString(u"image-shift-mirror-both"))},
                            false);
    const FeatureId shiftUnits{CZString(u"zdrv-image-shift-units")};
    caps.SetSupportedValues(path({u"zdrv-image-shift-units"}),
                            {ValueId(shiftUnits, CZString(u"drv-units-millimeters")),
                             ValueId(shiftUnits, CZString(u"drv-units-inches"))},
                            false);
    const FeatureId copies{CZString(u"zdrv-copies-selection")};
    caps.SetSupportedValues(path({u"zdrv-copies-selection"}),
                            {ValueId(copies, CZString(u"Use-Application-Copies")),
                             ValueId(copies, CZString(u"Override-Application-Copies")),
                             ValueId(copies, CZString(u"Printer-Default-Copies"))},
                            false);
}

void ChooseBeforeThePopups(DataModelManager& features) {
    const auto at = [](std::initializer_list<const char16_t*> keywords) {
        FeatureIdWithContext feature;
        for (const char16_t* keyword : keywords) feature.PushFeature(FeatureId(CZString(keyword)));
        return feature;
    };
    features.GetDimensionFeature(at({u"zdrv-media-size-custom-width"})).SetValue(Dimension(8.5, Dimension::INCHES));
    features.GetDimensionFeature(at({u"zdrv-media-size-custom-length"})).SetValue(Dimension(11.0, Dimension::INCHES));
    const FeatureId jobType{CZString(u"zdrv-job-type")};
    features.GetOptionFeature(at({u"zdrv-job-type"})).SetValue(ValueId(jobType, CZString(u"secure-print")), true,
                                                               false);
}

std::vector<HWND> ShownOfClass(HWND popup, const char16_t* kind) {
    std::vector<HWND> found;
    for (HWND child = FindWindowExW(popup, nullptr, kind, nullptr); child != nullptr;
         child = FindWindowExW(popup, child, kind, nullptr))
        if (IsWindowVisible(child)) found.push_back(child);
    return found;
}

Band BandsOf(std::vector<kqguitest::ShownControl> shown,
             const std::function<bool(const kqguitest::ShownControl&)>& isRow) {
    std::sort(shown.begin(), shown.end(),
              [](const kqguitest::ShownControl& a, const kqguitest::ShownControl& b) { return a.rect.top < b.rect.top; });
    Band band;
    LONG lastRow = -1, bottom = -1;
    std::string above;
    for (const kqguitest::ShownControl& control : shown) {
        if (isRow(control)) {
            if (lastRow >= 0 && (band.pitch == 0 || control.rect.top - lastRow < band.pitch))
                band.pitch = control.rect.top - lastRow;
            lastRow = control.rect.top;
        }
        if (bottom >= 0 && control.rect.top - bottom > band.widest) {
            band.widest = control.rect.top - bottom;
            band.where = "between '" + above + "' and " + kqguitest::Described(control);
        }
        if (control.rect.bottom > bottom) {
            bottom = control.rect.bottom;
            above = control.text.empty() ? control.kind : control.text;
        }
    }
    return band;
}

namespace {

// The molecule types of the popup the launcher runs, its children's too,
// read on the popup's own thread.
std::set<int> RunningPopupTypes(const UIPopupLauncher& launcher, HWND popup) {
    std::set<int> types;
    kqguitest::UIThreadCall::Run(popup, [&] {
        if (UIPopupDialog* running = launcher.getRunningPopup()) CollectMoleculeTypes(running->getMolecules(), types);
    });
    return types;
}

}  // namespace

HWND ControlCaptioned(HWND window, const std::u16string& caption) {
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        const bool matches = caption.empty() ? IsBitmapButton(child) : kqguitest::WindowText(child) == caption;
        if (IsWindowEnabled(child) && matches) return child;
        if (HWND inner = ControlCaptioned(child, caption)) return inner;
    }
    return nullptr;
}

namespace {

// Every branch of the tree opened, as the user opens each in turn.
void ExpandEveryBranch(HWND tree, HTREEITEM item) {
    for (; item != nullptr;
         item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        ExpandEveryBranch(tree, reinterpret_cast<HTREEITEM>(
                                    SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))));
    }
}

// The row of the tree-view tab whose text begins with label, counted as
// the user sees the rows once every branch is open; -1 when there is none.
int TreeRowLabelled(HWND tree, const std::u16string& label) {
    const std::vector<std::u16string> rows = kqguitest::TvAllRows(tree);
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t start = rows[i].find_first_not_of(u' ');
        if (start != std::u16string::npos && rows[i].compare(start, label.size(), label) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

HWND FirstChildOfClass(HWND window, const char16_t* className) {
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR kind[32] = {};
        GetClassNameW(child, kind, 32);
        if (IsWindowVisible(child) && CZString(kind).CompareNoCase(className) == 0) return child;
    }
    return nullptr;
}

std::vector<std::string> VisibleEntries(HWND window) {
    std::vector<std::string> entries;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR kind[16] = {};
        GetClassNameW(child, kind, 16);
        if (IsWindowVisible(child) && CZString(kind).CompareNoCase(u"Edit") == 0) {
            entries.push_back(Narrow(kqguitest::WindowText(child)));
        }
    }
    return entries;
}

MetPopup MeetPopup(const UIPopupLauncher& launcher, HWND owner, const std::u16string& title, DialogId key,
                   const std::function<void(HWND)>& act) {
    MetPopup met;
    HWND popup = PlatformWaitForWindow(nullptr, u"#32770", title.c_str(), -1, kUserWait);
    if (popup == nullptr) return met;
    PlatformWaitForIdle(popup, kUserWait);
    met.shown = true;
    met.types = RunningPopupTypes(launcher, popup);
    met.entries = VisibleEntries(popup);
    met.faults = kqguitest::TourFaults(popup);
    if (kqguitest::HoldsOnlyItsButtons(popup)) met.faults += "holds only its buttons\n";
    met.blank = kqguitest::BlankCombosOfPopup(popup);
    kqguitest::CaptureState(popup, "opened-" + std::to_string(key));
    if (act) {
        act(popup);
        PlatformWaitForIdle(owner, kUserWait);
        if (!IsWindow(popup)) return met;
        // What the work shows (a list filled only after a choice) is checked too.
        const std::string worked = kqguitest::TourFaults(popup);
        if (!worked.empty()) met.faults += "once worked: " + worked;
    }
    PlatformPressKey(popup, VK_ESCAPE);
    PlatformWaitForIdle(owner, kUserWait);
    met.closedByEscape = !IsWindow(popup);
    if (!met.closedByEscape) PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
    return met;
}

std::vector<std::string> Snapshot(HWND window, DataModelFeatureServices& model) {
    std::vector<std::string> lines;
    kqguitest::UIThreadCall::Run(window, [&] { lines = kqguitest::SettingsSnapshot(model); });
    return lines;
}

std::string Missing(const std::vector<std::string>& from, const std::vector<std::string>& to, const char* mark) {
    const std::set<std::string> held(to.begin(), to.end());
    std::string text;
    for (const std::string& line : from)
        if (held.count(line) == 0) text += std::string(mark) + line + "\n";
    return text;
}

MenuRounds WorkAndCloseOpened(HWND sheet, const std::function<bool(const char*)>& open, const ControlOpener& opener,
                              DataModelFeatureServices& model, bool clickIntoEdits) {
    MenuRounds rounds;
    const std::vector<std::string> first = Snapshot(sheet, model);
    if (!open("cancel")) return rounds;
    HWND popup = PlatformWaitForWindow(nullptr, u"#32770", opener.title.c_str(), -1, kUserWait);
    if (popup == nullptr) return rounds;
    PlatformWaitForIdle(popup, kUserWait);
    kqguitest::WorkTheControls(popup, clickIntoEdits);
    if (IsWindow(popup)) kqguitest::CaptureState(popup, "worked-" + std::to_string(opener.key));
    if (IsWindow(popup)) PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
    for (int slice = 0; slice < 50 && IsWindow(popup); ++slice) PlatformWaitForIdle(sheet, kUserWait / 50);
    PlatformWaitForIdle(sheet, kUserWait);
    rounds.leftByCancel = kqguitest::SnapshotDifference(first, Snapshot(sheet, model));

    const std::vector<std::string> before = Snapshot(sheet, model);
    if (!open("ok")) return rounds;
    popup = PlatformWaitForWindow(nullptr, u"#32770", opener.title.c_str(), -1, kUserWait);
    if (popup == nullptr) return rounds;
    PlatformWaitForIdle(popup, kUserWait);
    kqguitest::WorkTheControls(popup, clickIntoEdits);
    if (!IsWindow(popup)) return rounds;
    const std::vector<std::string> during = Snapshot(popup, model);
    rounds.worked = kqguitest::SnapshotDifference(before, during);
    PlatformClick(ControlCaptioned(popup, u"OK"));
    for (int slice = 0; slice < 50 && IsWindow(popup); ++slice) PlatformWaitForIdle(sheet, kUserWait / 50);
    rounds.closedByOk = !IsWindow(popup);
    if (!rounds.closedByOk) {
        kqguitest::CancelDialogsOver(popup);
        PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
        for (int slice = 0; slice < 50 && IsWindow(popup); ++slice) PlatformWaitForIdle(sheet, kUserWait / 50);
    }
    PlatformWaitForIdle(sheet, kUserWait);
    const std::vector<std::string> after = Snapshot(sheet, model);
    // What the work added is still there, and what it took away stays away.
    std::vector<std::string> added, taken;
    const std::set<std::string> had(before.begin(), before.end()), has(during.begin(), during.end());
    for (const std::string& line : during)
        if (had.count(line) == 0) added.push_back(line);
    for (const std::string& line : before)
        if (has.count(line) == 0) taken.push_back(line);
    rounds.lostByOk = Missing(added, after, "- ");
    const std::set<std::string> now(after.begin(), after.end());
    for (const std::string& line : taken)
        if (now.count(line) != 0) rounds.lostByOk += "+ " + line + "\n";
    rounds.ran = true;
    return rounds;
}

namespace {

// The lines of a snapshot difference but those of the watermark editor's
// mode, which the editor's opener sets and its OK clears.
std::string WithoutModes(const std::string& difference) {
    std::istringstream lines(difference);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line.find("/zdrv-priv-ui-wm = ") == std::string::npos) kept += line + "\n";
    return kept;
}

}  // namespace

void ExpectRounds(const std::map<DialogId, MenuRounds>& rounds, const std::vector<ControlOpener>& openers,
                  const char* again) {
    for (const ControlOpener& opener : openers) {
        if (opener.act) continue;
        SCOPED_TRACE("popup " + std::to_string(opener.key) + " from '" + Narrow(opener.caption) + "'");
        const auto found = rounds.find(opener.key);
        ASSERT_NE(found, rounds.end()) << "not worked";
        EXPECT_TRUE(found->second.ran) << again;
        EXPECT_EQ(found->second.leftByCancel, "") << "Cancel left a change";
        EXPECT_TRUE(found->second.closedByOk) << "OK did not close it";
        EXPECT_EQ(WithoutModes(found->second.lostByOk), "") << "OK did not keep what was worked:\n"
                                                            << found->second.worked;
    }
}

namespace {

// The opener's control found on a page of the sheet and clicked (a tree
// row chosen and its button pressed); false when no page shows it.
bool ClickTheOpener(HWND sheet, const ControlOpener& opener) {
    for (int tab = 0; tab < kqguitest::TabCount(sheet); ++tab) {
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        HWND page = kqguitest::CurrentPage(sheet);
        if (opener.treeRow) {
            HWND tree = GetDlgItem(page, kTreeViewId);
            if (tree == nullptr) continue;
            ExpandEveryBranch(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
            PlatformWaitForIdle(sheet, kUserWait);
            const int row = TreeRowLabelled(tree, opener.caption);
            if (row < 0) continue;
            if (!PlatformChooseItem(tree, row)) continue;
            PlatformWaitForIdle(sheet, kUserWait);
            PlatformClick(GetDlgItem(tree, kTreeViewPushButtonId));
        } else {
            HWND control = ControlCaptioned(page, opener.caption);
            if (control == nullptr) continue;
            // A click as the mouse makes it: the popup it opens runs on
            // while this thread goes on.
            PlatformClick(control);
        }
        return true;
    }
    return false;
}

}  // namespace

std::map<DialogId, MetPopup> OpenFromTheControls(const UIPopupLauncher& launcher, HWND sheet,
                                                 const std::vector<ControlOpener>& openers) {
    std::map<DialogId, MetPopup> met;
    for (const ControlOpener& opener : openers)
        if (ClickTheOpener(sheet, opener))
            met[opener.key] = MeetPopup(launcher, sheet, opener.title, opener.key, opener.act);
    return met;
}

void ExpectMet(const std::map<DialogId, MetPopup>& met, const std::vector<ControlOpener>& openers) {
    for (const ControlOpener& opener : openers) {
        SCOPED_TRACE("popup " + std::to_string(opener.key) + " from '" + Narrow(opener.caption) + "'");
        const auto found = met.find(opener.key);
        ASSERT_NE(found, met.end()) << "no control opens it";
        EXPECT_TRUE(found->second.shown);
        EXPECT_EQ(found->second.faults, "");
        EXPECT_EQ(UnlistedBlankCombos(opener.key, found->second.blank), "") << found->second.blank;
        if (!opener.actConfirms) {
            EXPECT_TRUE(found->second.closedByEscape);
        }
        for (int type : opener.types) EXPECT_EQ(found->second.types.count(type), 1u) << "type " << type;
        if (!opener.entries.empty()) {
            EXPECT_EQ(found->second.entries, opener.entries);
        }
    }
}

FeatureServices* g_tourFeatures = nullptr;

void OpenOnTheDocumentSheet(const char* queueName, const std::vector<ControlOpener>& openers) {
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue(queueName, nullptr, nullptr, kTopAndBottomAreas, queueName);
    g_tourFeatures = &queue.Queue().Model();
    ChooseBeforeThePopups(queue.Queue().Model());
    UIManager& manager = queue.Manager();
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
    std::map<DialogId, MetPopup> met;
    std::map<DialogId, MenuRounds> rounds;
    const std::string user = kqguitest::RunCommonSheet(run, IDCANCEL, [&](HWND sheet) {
        met = OpenFromTheControls(*manager.getPopupLauncher(), sheet, openers);
        // Each popup met and without work of its own opened again from
        // its control, worked and cancelled, then worked and confirmed.
        for (const ControlOpener& opener : openers)
            if (!opener.act && met.count(opener.key) != 0)
                rounds[opener.key] = WorkAndCloseOpened(
                    sheet, [&](const char*) { return ClickTheOpener(sheet, opener); }, opener,
                    queue.Queue().Model(), false);
    }, 120000);
    EXPECT_EQ(user, "");
    ExpectMet(met, openers);
    ExpectRounds(rounds, openers, "not opened again from its control");
}

std::unique_ptr<AttributeBytesListTranslator> JobSettingsTranslator(DataModelFeatureServices& model) {
    return model.GetAttributeBytesListTranslator(DataModelIds::FPE_DEVMODE_FEATURES, DataModelIds::IOECONTEXT_EXCLUSIVE,
                                                 DataModelIds::IOEFE_INCLUSIVE);
}

bool Names(const NamedControl& row, const std::string& family, const std::string& where, const std::string& label) {
    const bool exactly = row.where[0] == '=';
    return (std::string(row.family) == "*" || family == row.family) &&
           (row.where[0] == '\0' || (exactly ? where == row.where + 1 : where.find(row.where) != std::string::npos)) &&
           (row.label[0] == '\0' ? row.where[0] != '\0' : label == row.label);
}

const NamedControl* Named(const NamedControl* begin, const NamedControl* end, const std::string& family,
                          const std::string& where, const std::string& label) {
    for (const NamedControl* row = begin; row != end; ++row)
        if (row->reason[0] != '\0' && Names(*row, family, where, label)) return row;
    return nullptr;
}

namespace {

// The user's watermark stores, print and LAN fax, which the watermark
// editor writes and printing reads; none when the user's folder is unknown.
std::vector<std::u16string> WatermarkStores() {
    try {
        const CZString folder = User(CZString(u"PrinterDriver")).GetUserApplicationDirectory() + u"\\Zelor";
        return {std::u16string((folder + u"\\ZlrWmV5.ini").c_str()), std::u16string((folder + u"\\ZlrFaxWmV5.ini").c_str())};
    } catch (const ExceptionUserFailure&) {
        return {};
    }
}

}  // namespace

std::string WatermarkStoreText() {
    std::string text;
    const char* names[] = {"print", "fax"};
    const std::vector<std::u16string> stores = WatermarkStores();
    for (size_t i = 0; i < stores.size() && i < 2; ++i) text += std::string("== ") + names[i] + "\n" + kqtest::GetFile(stores[i]);
    return text;
}

void ForgetWatermarkStores() {
    for (const std::u16string& path : WatermarkStores()) {
        SetFileAttributesW(reinterpret_cast<LPCWSTR>(path.c_str()), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(reinterpret_cast<LPCWSTR>(path.c_str()));
    }
}

namespace {

// The sections of the stores' text, "print [1]" and so on, with their lines.
std::map<std::string, std::string> StoreSections(const std::string& stores) {
    std::map<std::string, std::string> sections;
    std::istringstream lines(stores);
    std::string store, section;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, 3, "== ") == 0) {
            store = line.substr(3);
            section.clear();
            continue;
        }
        if (!line.empty() && line[0] == '[') {
            section = line;
            std::transform(section.begin(), section.end(), section.begin(),
                           [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
            sections[store + " " + section];
            continue;
        }
        if (!line.empty()) sections[store + " " + section] += line + "\n";
    }
    return sections;
}

// The watermarks the stores' two texts hold differently ([General], which
// hands out the ids, aside), joined by ", "; empty when none.
std::string ChangedWatermarks(const std::string& before, const std::string& after, int* count = nullptr) {
    const std::map<std::string, std::string> a = StoreSections(before), b = StoreSections(after);
    std::set<std::string> names;
    for (const auto& section : a) names.insert(section.first);
    for (const auto& section : b) names.insert(section.first);
    std::string changed;
    int changes = 0;
    for (const std::string& name : names) {
        if (name.find("[general]") != std::string::npos) continue;
        const auto x = a.find(name), y = b.find(name);
        if (x != a.end() && y != b.end() && x->second == y->second) continue;
        changed += (changed.empty() ? "" : ", ") + name + (x == a.end() ? " added" : y == b.end() ? " removed" : "");
        ++changes;
    }
    if (count != nullptr) *count = changes;
    return changed;
}

}  // namespace

std::string DeviceModeOf(DataModelFeatureServices& model) {
    const std::vector<BYTE> bytes = kqguitest::HostDevMode(model);
    return std::string(bytes.begin(), bytes.end());
}

namespace {

// A device mode a host hands a new process, taken into its model.
void ImportDeviceMode(DataModelFeatureServices& model, const std::string& deviceMode) {
    if (!deviceMode.empty()) kqguitest::LoadHostDevMode(model, std::vector<BYTE>(deviceMode.begin(), deviceMode.end()));
}

bool IsTheUIsOwn(const std::string& line);

// The keyword of the feature a record holds; empty for another record.
std::string RecordKeyword(const AttributeBytes& record) {
    const AttributeBytesId& id = record.GetAttributeBytesId();
    if (const auto* named = dynamic_cast<const AttributeBytesNewFeatureId*>(&id))
        return kqguitest::SnapshotText(named->GetNewFeatureId());
    if (const auto* numbered = dynamic_cast<const AttributeBytesFeatureId*>(&id)) {
        try {
            return kqguitest::SnapshotText(
                FeatureId(static_cast<DataModelIds::tagFeatureEnum>(numbered->GetFeatureId())).GetAsCpssString());
        } catch (...) {
            return std::string();
        }
    }
    return std::string();
}

// Whether a record of the user's preferences holds one of the user's
// preferences proper: the preferences a host keeps also carry the UI's own
// features (its working state and copies), of which only the recently used
// names are the user's. Known by feature, once.
bool UsersOwnPreference(const AttributeBytes& record) {
    static std::mutex lock;
    static std::map<std::string, bool> known;
    const AttributeBytesId& id = record.GetAttributeBytesId();
    std::string key;
    if (const auto* named = dynamic_cast<const AttributeBytesNewFeatureId*>(&id))
        key = kqguitest::SnapshotText(named->GetNewFeatureId());
    else if (const auto* numbered = dynamic_cast<const AttributeBytesFeatureId*>(&id))
        key = "#" + std::to_string(numbered->GetFeatureId());
    std::lock_guard<std::mutex> one(lock);
    const auto found = known.find(key);
    if (found != known.end()) return found->second;
    const std::string keyword = RecordKeyword(record);
    return known[key] = keyword.compare(0, 14, "zdrv-priv-mru-") == 0 || !IsTheUIsOwn("/" + keyword + " ");
}

}  // namespace

std::multiset<std::string> RecordsOf(const AttributeBytesRawList& list, bool preferences) {
    std::multiset<std::string> records;
    for (std::unique_ptr<AttributeBytesListIterator> it = list.GetIterator(); list.IsValid(*it);) {
        const auto& record = list.GetNextAttributeBytes(*it);
        if (preferences && !UsersOwnPreference(record)) continue;
        const ByteBuffer bytes = record.GetAttributeBytesState();
        records.insert(std::string(bytes.begin(), bytes.end()));
    }
    return records;
}

namespace {

// The records of the first list the second does not hold, as they read,
// each after sign; at most limit of them.
std::string RecordsOnlyIn(const AttributeBytesRawList& list, const std::multiset<std::string>& other, bool preferences,
                          const char* sign, int limit) {
    std::string text;
    for (std::unique_ptr<AttributeBytesListIterator> it = list.GetIterator(); list.IsValid(*it) && limit > 0;) {
        const auto& record = list.GetNextAttributeBytes(*it);
        if (preferences && !UsersOwnPreference(record)) continue;
        const ByteBuffer bytes = record.GetAttributeBytesState();
        if (other.count(std::string(bytes.begin(), bytes.end())) != 0) continue;
        text += std::string("    ") + sign + kqguitest::SnapshotText(record.GetDumpDisplayString(false)).substr(0, 160) + "\n";
        --limit;
    }
    return text;
}

// The records only one of two lists holds (their records by RecordsOf), as
// they read ("-" before, "+" after), a few of them; empty when they hold
// the same.
std::string RecordsDifference(const AttributeBytesRawList& before, const std::multiset<std::string>& a,
                              const AttributeBytesRawList& after, const std::multiset<std::string>& b,
                              bool preferences = false) {
    if (a == b) return std::string();
    return RecordsOnlyIn(before, b, preferences, "- ", 4) + RecordsOnlyIn(after, a, preferences, "+ ", 4);
}

}  // namespace

namespace {

std::unique_ptr<AttributeBytesListTranslator> PreferencesTranslator(DataModelFeatureServices& model) {
    return model.GetAttributeBytesListTranslator(DataModelIds::FPE_USER_PREFERENCE_FEATURES,
                                                 DataModelIds::IOECONTEXT_EXCLUSIVE, DataModelIds::IOEFE_INCLUSIVE);
}

std::unique_ptr<AttributeBytesListTranslator> DeviceSettingsTranslator(DataModelFeatureServices& model) {
    return model.GetAttributeBytesListTranslator(DataModelIds::FPE_DEVICE_FEATURES, DataModelIds::IOECONTEXT_EXCLUSIVE,
                                                 DataModelIds::IOEFE_INCLUSIVE);
}

}  // namespace

JobState WhatTheJobGets(DataModelFeatureServices& model) {
    JobState state;
    state.settings = kqguitest::SettingsSnapshot(model);
    state.file = SettingsFileOf(model);
    state.ticket = JobSettingsTranslator(model)->ExportSettings();
    state.device = DeviceSettingsTranslator(model)->ExportSettings();
    state.preferences = PreferencesTranslator(model)->ExportSettings();
    state.watermarks = WatermarkStoreText();
    state.deviceMode = DeviceModeOf(model);
    state.ticketRecords = RecordsOf(state.ticket, false);
    state.deviceRecords = RecordsOf(state.device, false);
    state.preferenceRecords = RecordsOf(state.preferences, true);
    return state;
}

JobState JobStateOf(HWND window, DataModelFeatureServices& model) {
    JobState state;
    kqguitest::UIThreadCall::Run(window, [&] { state = WhatTheJobGets(model); });
    return state;
}

namespace {

// What differs between two states of what the job gets; empty when none.
std::string FileOrTicketDifference(const JobState& before, const JobState& after) {
    std::string difference;
    if (before.file != after.file) difference += "the settings file changed\n";
    const std::string ticket = RecordsDifference(before.ticket, before.ticketRecords, after.ticket, after.ticketRecords),
                      device = RecordsDifference(before.device, before.deviceRecords, after.device, after.deviceRecords),
                      preferences = RecordsDifference(before.preferences, before.preferenceRecords, after.preferences,
                                                      after.preferenceRecords, true);
    if (!ticket.empty()) difference += "the ticket changed:\n" + ticket;
    if (!device.empty()) difference += "the printer's settings changed:\n" + device;
    if (!preferences.empty()) difference += "the user's preferences changed:\n" + preferences;
    if (before.watermarks != after.watermarks)
        difference += "the watermark store changed (" + ChangedWatermarks(before.watermarks, after.watermarks) + ")\n";
    if (before.deviceMode != after.deviceMode) difference += "the device mode changed\n";
    return difference;
}

// Whether a snapshot line, or every line of a difference, is of a feature
// the user interface keeps for itself (its private features, its own
// "zdrv-ui-" features, its working copies of a collection), which a popup
// hands on to the job at its OK.
bool IsTheUIsOwn(const std::string& line) {
    const size_t path = line.find('/');
    const size_t step = line.find_first_of("/ ", path + 1);
    const std::string first = path == std::string::npos ? std::string() : line.substr(path + 1, step - path - 1);
    const std::string working = "-temp-col";
    return line.find("/zdrv-priv-") != std::string::npos || first.compare(0, 8, "zdrv-ui-") == 0 ||
           (first.size() > working.size() && first.compare(first.size() - working.size(), working.size(), working) == 0);
}

// Features that only change what the sheet shows.
bool OnlyShown(const std::string& line) {
    return line.find("/zdrv-priv-ui-color-mimic-show-preview ") != std::string::npos;
}

bool OnlyTheUIsOwn(const std::string& difference) {
    std::istringstream lines(difference);
    bool any = false;
    for (std::string line; std::getline(lines, line);) {
        if (!IsTheUIsOwn(line)) return false;
        any = true;
    }
    return any;
}

}  // namespace

std::string LeftByCancel(const JobState& before, const JobState& after) {
    const std::string kept = FileOrTicketDifference(before, after);
    std::string left = kept;
    std::istringstream lines(kqguitest::SnapshotDifference(before.settings, after.settings));
    // Beside what the job gets, the UI's own features that changed tell what left it.
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 2 && line.compare(0, 6, "the sa") != 0 && !OnlyShown(line) &&
            (!IsTheUIsOwn(line) || !kept.empty()))
            left += line + "\n";
    return left;
}

namespace {

// Whether a box tells of a failure: the error icon, or the words of the
// product's error boxes.
bool IsErrorBox(const PlatformMessageBoxRecord& box) {
    return (box.type & 0xF0u) == MB_ICONERROR || box.text.find(u"could not complete the operation") != std::u16string::npos ||
           box.text.find(u"unexpected system error") != std::u16string::npos;
}

std::string BoxText(const PlatformMessageBoxRecord& box) {
    std::string text = Narrow(box.text);
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return "'" + Narrow(box.caption) + "': \"" + text + "\"";
}

}  // namespace

namespace {

std::string StepText(const Step& step) {
    switch (step.kind) {
        case Step::kPage: return step.number < 0 ? "strip" : "page " + std::to_string(step.number + 1);
        case Step::kTab: return "tab " + std::to_string(step.number + 1);
        case Step::kButton: break;
    }
    return "button " + std::to_string(step.number) + " '" + step.label + "'" +
           (step.entry.empty() ? "" : " entry '" + step.entry + "'");
}

}  // namespace

std::string RouteText(const Route& route) {
    std::string text;
    for (const Step& step : route) text += (text.empty() ? "" : " / ") + StepText(step);
    return text;
}

namespace {

// The keyword of the feature a control's id stands for (a molecule's
// controls take ten ids from its feature's number times ten); empty for an
// id no feature gave.
std::string BoundKeyword(HWND control) {
    const int id = GetDlgCtrlID(control);
    if (id < 10 || id >= 23310) return std::string();
    try {
        return kqguitest::SnapshotText(
            FeatureId(static_cast<DataModelIds::tagFeatureEnum>(id / 10)).GetAsCpssString());
    } catch (...) {
        return std::string();
    }
}

}  // namespace

bool DifferenceNames(const std::string& difference, const std::string& keyword) {
    const std::string step = "/" + keyword;
    for (size_t at = difference.find(step); at != std::string::npos; at = difference.find(step, at + 1)) {
        const char next = at + step.size() < difference.size() ? difference[at + step.size()] : '\n';
        if (next == ' ' || next == '/' || next == '\n' || next == '[') return true;
    }
    return false;
}

namespace {

// The text a control's user reads as its name: its own caption for a
// button, else the nearest shown text to its left on its row or right above
// it (below it for a bitmap button).
std::string LabelOf(HWND control) {
    const bool button = WindowClass(control) == u"Button";
    if (button && !kqguitest::WindowText(control).empty()) return Narrow(kqguitest::WindowText(control));
    HWND parent = GetParent(control);
    RECT box{};
    GetWindowRect(control, &box);
    std::string label;
    LONG best = 1 << 30;
    for (HWND text = GetWindow(parent, GW_CHILD); text != nullptr; text = GetWindow(text, GW_HWNDNEXT)) {
        if (!IsWindowVisible(text) || WindowClass(text) != u"Static" || kqguitest::WindowText(text).empty()) continue;
        RECT at{};
        GetWindowRect(text, &at);
        LONG distance = -1;
        if (at.right <= box.left + 2 && at.bottom > box.top && at.top < box.bottom) distance = box.left - at.right;
        else if (at.bottom <= box.top + 2 && box.top - at.bottom < 24 && at.left < box.right && box.left < at.right)
            distance = box.top - at.bottom;
        else if (button && at.top >= box.bottom - 2 && at.top - box.bottom < 12 && at.left < box.right &&
                 box.left < at.right)
            distance = at.top - box.bottom;  // a bitmap button's words stand below it
        if (distance >= 0 && distance < best) {
            best = distance;
            label = Narrow(kqguitest::WindowText(text));
        }
    }
    return label;
}

// A control that shows a setting a user changes, by kind; empty for any other.
std::string EditableKind(HWND control) {
    const std::u16string kind = WindowClass(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (kind == u"Button") {
        const LONG type = style & BS_TYPEMASK;
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE)
            return "check box";
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return "radio button";
        return std::string();
    }
    if (kind == u"ComboBox") return "combo box";
    if (kind == u"ListBox") return "list";
    if (kind == u"Edit") return (style & ES_READONLY) != 0 ? std::string() : "edit";
    if (kind == u"msctls_trackbar32") return "slider";
    if (kind == u"msctls_updown32") return "spin";
    return std::string();
}

// A push button that opens something or acts (OK, Cancel, Help and the info
// buttons aside).
bool IsOpener(HWND control) {
    if (WindowClass(control) != u"Button") return false;
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW) return false;
    const int id = GetDlgCtrlID(control);
    if (id == IDOK || id == IDCANCEL || id == IDHELP || id >= 60000) return false;
    const std::u16string text = kqguitest::WindowText(control);
    return text != u"OK" && text != u"Cancel" && text != u"Help" && text != u"Close" && text != u"Apply";
}

// What a user types into the boxes that take a form of their own, by
// label; null for a box that takes any text.
const char* TypedInto(const std::string& label) {
    static const std::map<std::string, const char*> forms = {
        {"Exception pages", "2-3"}, {"Pages:", "2-3"}, {"Pages", "2-3"}};
    const auto found = forms.find(label);
    return found != forms.end() ? found->second : nullptr;
}

// The number a box shows, when it shows one.
bool NumberShown(const std::u16string& text, double& number) {
    const std::string narrow = Narrow(text);
    if (narrow.empty()) return false;
    char* end = nullptr;
    number = std::strtod(narrow.c_str(), &end);
    return end != nullptr && *end == '\0';
}

// The text Narrow made, wide again.
std::u16string Wide(const std::string& text) {
    std::u16string wide;
    for (char c : text) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
    return wide;
}

// An entry of a combo box or list box; empty for none.
std::string EntryText(HWND control, bool combo, LRESULT index) {
    if (combo) return Narrow(kqguitest::ComboItemText(control, index));
    WCHAR text[512] = {};
    if (index < 0 || SendMessageW(control, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) >= 511) return std::string();
    SendMessageW(control, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return Narrow(text);
}

// The control worked once, as a user does, to a value other than the one it
// shows: a check box clicked, a radio button not chosen clicked, another
// entry of a list chosen, a box's text chosen and typed over (a number one
// more, or one less on the second try) and left with Tab, a slider moved by
// its arrow key, a spin's arrow clicked. False when it offers no other
// value. chosen: what the user chose as the control then shows it (the
// entry's words, the text typed, the box's state); empty where the user
// chooses no value of their own (a slider, a spin).
bool WorkOnce(HWND control, const std::string& kind, HWND window, int attempt, std::string& chosen) {
    chosen.clear();
    if (kind == "check box") {
        const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
        const bool twoStates = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
        const bool on = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        PlatformClickButton(control);
        if (twoStates) chosen = on ? "off" : "on";
    } else if (kind == "radio button") {
        if (SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) return false;
        PlatformClickButton(control);
        chosen = "on";
    } else if (kind == "combo box" || kind == "list") {
        const bool combo = kind == "combo box";
        const LRESULT count = SendMessageW(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
        if (count < 2) return false;
        const LRESULT current = SendMessageW(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
        const int index = static_cast<int>(current < 0 ? 0 : (current + 1 + attempt) % count);
        chosen = EntryText(control, combo, index);
        PlatformChooseItem(control, index);
    } else if (kind == "edit") {
        const std::u16string shown = kqguitest::WindowText(control);
        double number = 0;
        std::u16string typed;
        if (NumberShown(shown, number)) {
            const double next = attempt == 0 ? number + 1 : number - 1;
            std::ostringstream text;
            text << next;
            typed = Wide(text.str());
        } else if (const char* form = TypedInto(LabelOf(control))) {
            typed = Wide(form);
        } else {
            typed = (GetWindowLongW(control, GWL_STYLE) & ES_NUMBER) != 0 ? u"1234" : u"Tour7";
        }
        PlatformClick(control);
        PlatformWaitForIdle(window, kUserWait);
        SendMessageW(control, EM_SETSEL, 0, -1);
        PlatformType(control, reinterpret_cast<LPCWSTR>(typed.c_str()));
        PlatformWaitForIdle(window, kUserWait);
        PlatformPressKey(control, VK_TAB);
        chosen = Narrow(typed);
    } else if (kind == "slider") {
        const LRESULT position = SendMessageW(control, TBM_GETPOS, 0, 0);
        const LRESULT highest = SendMessageW(control, TBM_GETRANGEMAX, 0, 0);
        PlatformClick(control);
        PlatformWaitForIdle(window, kUserWait);
        if (SendMessageW(control, TBM_GETPOS, 0, 0) != position) return true;
        PlatformPressKey(control, (position < highest) == (attempt == 0) ? VK_RIGHT : VK_LEFT);
    } else if (kind == "spin") {
        RECT client{};
        GetClientRect(control, &client);
        const bool up = attempt == 0;
        POINT arrow{client.right / 2, up ? client.bottom / 4 : client.bottom * 3 / 4};
        if (client.right > client.bottom) arrow = {up ? client.right * 3 / 4 : client.right / 4, client.bottom / 2};
        PlatformClick(control, &arrow);
    } else {
        return false;
    }
    PlatformWaitForIdle(window, kUserWait);
    return true;
}

// The entries of a combo box or list box.
int Entries(HWND control, const std::string& kind) {
    return static_cast<int>(SendMessageW(control, kind == "combo box" ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
}

// What a control shows of its value.
std::string ShownValue(HWND control, const std::string& kind) {
    if (kind == "check box" || kind == "radio button")
        return SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? "on" : "off";
    if (kind == "slider") return std::to_string(SendMessageW(control, TBM_GETPOS, 0, 0));
    if (kind == "spin") {
        HWND buddy = reinterpret_cast<HWND>(SendMessageW(control, UDM_GETBUDDY, 0, 0));
        return buddy != nullptr ? Narrow(kqguitest::WindowText(buddy)) : std::string();
    }
    if (kind == "combo box") return Narrow(kqguitest::ComboShown(control));
    if (kind == "list") return EntryText(control, false, SendMessageW(control, LB_GETCURSEL, 0, 0));
    return Narrow(kqguitest::WindowText(control));
}

}  // namespace

bool ShowsChosen(const std::string& kind, const std::string& chosen, const std::string& shown) {
    if (chosen == shown) return true;
    double typed = 0;
    if (kind != "edit" || !NumberShown(Wide(chosen), typed)) return false;
    char* end = nullptr;
    const double number = std::strtod(shown.c_str(), &end);
    return end != shown.c_str() && std::fabs(number - typed) < 1e-6;
}

namespace {

// The settings as SettingsSnapshot has them, but each item of a list of
// values named by its place ("value#2"), so that a line tells the item it
// is in.
void ItemLines(const ListValue& list, const std::string& path, std::vector<std::string>& lines) {
    for (std::unique_ptr<ListValueIterator> it = list.GetIterator(); list.IsValid(*it); list.Increment(*it)) {
        const Attribute* member = list.GetAttribute(*it);
        if (member == nullptr) continue;
        const AttributeId* id = member->GetAttributeIdPtr();
        std::string step = id != nullptr ? kqguitest::SnapshotText(id->GetAsCpssString()) : "?";
        if (const auto* item = dynamic_cast<const ListOfValuesItemId*>(id))
            step += "#" + std::to_string(item->GetItemIndex());
        const std::string here = path + "/" + step;
        const AttributeValue* value = member->GetAttributeValue();
        if (value == nullptr) {
            lines.push_back(here + " (no value)");
        } else if (value->IsList()) {
            std::vector<std::string> members;
            ItemLines(value->GetListValue(), here, members);
            if (members.empty()) continue;
            lines.push_back(here + " [list]");
            lines.insert(lines.end(), members.begin(), members.end());
        } else {
            lines.push_back(here + " = " + kqguitest::SnapshotText(value->GetAsCpssString()));
        }
    }
}

std::vector<std::string> ItemSnapshot(DataModelFeatureServices& model) {
    std::vector<std::string> lines;
    ItemLines(model.GetCurrentSettingsRef().GetRootListOfAttributes(), std::string(), lines);
    return lines;
}

// A path as ItemLines writes it; empty for the job level.
std::string PathText(const FeatureIdWithContext& path) {
    std::vector<FeatureIdWithContext> components;
    path.GetComponents(components);
    std::string text;
    for (const FeatureIdWithContext& component : components) {
        SettingIdWithContext::ItemIds items;
        const FeatureId& feature = component.GetFeatureId(items);
        text += "/" + kqguitest::SnapshotText(feature.GetAsCpssString());
        for (const ListOfValuesItemId& item : items) text += "/value#" + std::to_string(item.GetItemIndex());
    }
    return text;
}

// The list a popup was handed: its container's.
struct HandedList : UIMoleculeContainer {
    static const ListOfFeaturesRef& Of(const UIMoleculeContainer& popup) { return popup.*(&HandedList::m_features); }
};

// Whether a line of ItemLines (after "- " or "+ ") lies inside the path.
bool Inside(const std::string& line, const std::string& path) {
    const std::string setting = line.size() > 2 ? line.substr(2) : line;
    return setting.compare(0, path.size(), path) == 0 &&
           (setting.size() == path.size() || setting[path.size()] == '/' || setting[path.size()] == ' ');
}

// The collection the launcher's rows have a popup edit, from what its
// opener handed (given): the custom colour adjustments (33), the tray's
// working copy (120), the front cover (145), a per-object colour popup's
// item of "adjust-custom-color-col" inside the given list (188 to 193, 195
// to 204: the item the popup was handed, which must lie there), the back
// pad cover inside the given pad printing (242), the given list otherwise.
// Empty for the job level. fault: what is wrong with what was handed.
std::string CollectionByTheRows(DialogId key, const std::string& given, const std::string* handed,
                                std::string& fault) {
    std::string rows;
    switch (key) {
        case 33: rows = "/zdrv-custom-config-color-adjustments-col"; break;
        case 120: rows = "/zdrv-ui-pcl-tray-temp-col"; break;
        case 145: rows = "/cover-front"; break;
        case 242: rows = given + "/pad-printing/cover-back-pad"; break;
        default: rows = given; break;
    }
    if ((key >= 188 && key <= 193) || (key >= 195 && key <= 204)) {
        const std::string items = given + "/adjust-custom-color-col/value#";
        if (handed == nullptr || handed->compare(0, items.size(), items) != 0 ||
            handed->find('/', items.size()) != std::string::npos) {
            fault = "handed '" + (handed != nullptr ? *handed : std::string("?")) + "', not an item of " + given +
                    "/adjust-custom-color-col\n";
            return given + "/adjust-custom-color-col";
        }
        return *handed;
    }
    if (handed != nullptr && *handed != rows) fault = "handed '" + *handed + "' where its rows give '" + rows + "'\n";
    return rows;
}

}  // namespace

std::string NoteBoxes(Tour& tour, const std::string& here, std::string* errors) {
    const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    std::string texts;
    for (size_t i = tour.boxesSeen; i < boxes.size(); ++i) {
        texts += (texts.empty() ? "" : "; ") + BoxText(boxes[i]);
        if (!IsErrorBox(boxes[i])) continue;
        tour.errors.push_back(here + ": shows an error box " + BoxText(boxes[i]));
        if (errors != nullptr) *errors += BoxText(boxes[i]) + "\n";
    }
    tour.boxesSeen = boxes.size();
    return texts;
}

namespace {

// Whether a popup shows an enabled control that changes a setting or opens
// something (a tabbed popup's pages count).
bool OffersAnything(HWND popup) {
    for (HWND control : AllDescendants(popup))
        if (UsableControl(control) && (!EditableKind(control).empty() || IsOpener(control))) return true;
    return false;
}

// The visible top-level dialogs.
std::set<HWND> ShownDialogs() {
    std::set<HWND> shown;
    EnumWindows(
        [](HWND candidate, LPARAM data) -> BOOL {
            if (WindowClass(candidate) == u"#32770" && IsWindowVisible(candidate))
                reinterpret_cast<std::set<HWND>*>(data)->insert(candidate);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// A visible dialog that was not among those shown before; null when none
// came within the wait.
HWND NewDialog(const std::set<HWND>& before, HWND window, int slices) {
    for (int slice = 0; slice < slices; ++slice) {
        for (HWND shown : ShownDialogs())
            if (before.count(shown) == 0) return shown;
        PlatformWaitForIdle(window, kUserWait / 50);
    }
    return nullptr;
}

// A popup closed with its Cancel, and what it opened over itself before.
void CancelPopup(HWND popup, HWND window) {
    kqguitest::CancelDialogsOver(popup);
    if (IsWindow(popup)) PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
    for (int slice = 0; slice < 50 && IsWindow(popup); ++slice) PlatformWaitForIdle(window, kUserWait / 50);
    if (IsWindow(popup)) PostMessageW(popup, WM_CLOSE, 0, 0);
    PlatformWaitForIdle(window, kUserWait);
}

// What a font, colour or file dialog of the platform asks for; those answer
// from the platform's sink on their own once shown. Null for any other window.
const char* CommonDialogAsks(HWND dialog) {
    if (GetDlgItem(dialog, COLOR_MIX) != nullptr) return "asks for a colour";
    if (GetDlgItem(dialog, edt1) != nullptr && GetDlgItem(dialog, lst1) != nullptr) return "asks for a file";
    if (GetDlgItem(dialog, cmb1) != nullptr && GetDlgItem(dialog, cmb3) != nullptr) return "asks for a font";
    return nullptr;
}

}  // namespace

namespace {

void TourOpener(Tour& tour, HWND opener, HWND window, const std::string& where, int depth);

HWND FindReadable(HWND window, const Readable& readable, bool strip);

// The keys of the watermark the editor wrote that its controls show, by
// label: the name, the density, the angle (in tenths of a degree), the
// orientation and the kind.
const struct {
    const char* label;
    const char* key;  // in lower case
    const char* form;
} kWatermarkKeys[] = {
    {"Name:", "name", "text"},
    {"Density (%):", "density", "number"},
    {"Angle (degrees):", "fontescapement", "tenths"},
    {"Orientation:", "portrait", "portrait"},
    {"Type:", "watermark type", "kind"},
};

// What the one watermark a popup's OK wrote (section, as ChangedWatermarks
// names it, in the stores' text) holds against what the popup's controls
// showed (atOk: by label and kind; an edit box's words before a slider's);
// empty when it holds what they showed.
std::string WatermarkNotAsShown(const std::string& stores, const std::string& section,
                                const std::map<std::string, std::string>& atOk) {
    const std::string name = section.substr(0, section.find(" added"));
    const std::map<std::string, std::string> sections = StoreSections(stores);
    const auto found = sections.find(name);
    if (found == sections.end()) return std::string();
    std::map<std::string, std::string> keys;
    std::istringstream lines(found->second);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = line.substr(0, equals);
        std::transform(key.begin(), key.end(), key.begin(),
                       [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
        keys[key] = line.substr(equals + 1);
    }
    std::string wrong;
    for (const auto& row : kWatermarkKeys) {
        auto shown = atOk.find(std::string(row.label) + " edit");
        if (shown == atOk.end()) shown = atOk.find(std::string(row.label) + " combo box");
        if (shown == atOk.end()) continue;
        const std::string form = row.form;
        std::string expected = shown->second;
        if (form == "tenths") expected = std::to_string(std::atoi(shown->second.c_str()) * 10);
        else if (form == "number") expected = std::to_string(std::atoi(shown->second.c_str()));
        else if (form == "portrait") expected = shown->second == "Portrait" ? "1" : shown->second == "Landscape" ? "0" : "?";
        else if (form == "kind")
            expected = shown->second == "Text" ? "0" : shown->second == "Time stamp" ? "1" : shown->second == "Picture" ? "2" : "?";
        const auto held = keys.find(row.key);
        const std::string value = held == keys.end() ? "(none)" : held->second;
        if (value != expected)
            wrong += "the watermark it wrote (" + name + ") holds " + row.key + "=" + value + " where '" + row.label +
                     "' showed '" + shown->second + "'\n";
    }
    return wrong;
}

// What open opens (a click on an opener, or an entry of its menu), reached
// by step from the window toured. A popup is met once: each of its controls
// worked in turn (its tabs too), every change inside the collection its
// launcher's rows give it; then on the fresh sheet its Cancel, which leaves
// everything as it was before open, and otherwise its OK, which keeps the
// work and hands the UI's own part of it to what the job gets. Without a
// popup, what it did is its effect. Answers the menu's entries when open
// showed a menu.
std::vector<PlatformMenuRecord> TourOpened(Tour& tour, const std::function<void()>& open, const Step& step,
                                           HWND window, const std::string& where, const std::string& label,
                                           const std::string& kind, int depth) {
    const std::string here = where + " / " + kind + " '" + label + "'";
    const JobState before = JobStateOf(window, *tour.model);
    const size_t helps = PlatformHtmlHelpRecords().size(), links = PlatformShellOpenRecords().size(),
                 files = PlatformFileDialogRecords().size(), fonts = PlatformFontDialogRecords().size(),
                 colours = PlatformColorDialogRecords().size();
    NoteBoxes(tour, where);
    PlatformResetMenus();
    const std::set<HWND> shown = ShownDialogs();
    std::string givenPath;
    open();
    PlatformWaitForIdle(window, kUserWait);
    HWND popup = NewDialog(shown, window, 10);
    if (popup == nullptr) {
        // A menu, or an action whose effect is what it changed or showed.
        std::vector<PlatformMenuRecord> menus = PlatformMenuRecords();
        if (!menus.empty() && kind != "menu item") {
            tour.actions.push_back(here + ": opens a menu");
            NoteBoxes(tour, here);
            return {menus.back()};
        }
        PlatformWaitForIdle(window, kUserWait);
        const JobState after = JobStateOf(window, *tour.model);
        Worked worked;
        worked.family = tour.family;
        worked.where = where;
        worked.label = label;
        worked.kind = kind;
        worked.route = tour.route;
        worked.depth = depth;
        worked.fresh = tour.fresh;
        const std::string boxes = NoteBoxes(tour, here, &worked.errors);
        std::string effect;
        if (PlatformHtmlHelpRecords().size() != helps) effect = "opens the help";
        else if (PlatformShellOpenRecords().size() != links) effect = "opens a web page";
        else if (PlatformFileDialogRecords().size() != files) effect = "asks for a file";
        else if (PlatformFontDialogRecords().size() != fonts) effect = "asks for a font";
        else if (PlatformColorDialogRecords().size() != colours) effect = "asks for a colour";
        else if (!boxes.empty()) effect = "shows a message " + boxes;
        if (!effect.empty()) {
            tour.actions.push_back(here + ": " + effect);
            if (!boxes.empty() && worked.errors.empty() &&
                !Named(tour.reasons.showsAMessage.data(),
                       tour.reasons.showsAMessage.data() + tour.reasons.showsAMessage.size(), tour.family, where, label))
                tour.errors.push_back(here + ": shows a message it is not meant to show: " + boxes);
            return {};
        }
        worked.difference = kqguitest::SnapshotDifference(before.settings, after.settings);
        worked.reachesTheJob = !FileOrTicketDifference(before, after).empty();
        worked.uiOwnOnly = OnlyTheUIsOwn(worked.difference);
        tour.worked.push_back(worked);
        return {};
    }
    if (const char* asks = CommonDialogAsks(popup)) {
        for (int slice = 0; slice < 50 && IsWindow(popup); ++slice) PlatformWaitForIdle(window, kUserWait / 50);
        if (IsWindow(popup)) PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
        PlatformWaitForIdle(window, kUserWait);
        tour.actions.push_back(here + ": " + asks);
        NoteBoxes(tour, here);
        return {};
    }
    PlatformWaitForIdle(popup, kUserWait);
    NoteBoxes(tour, here);
    MetThroughOpener met;
    const std::string title = Narrow(kqguitest::WindowText(popup));
    met.where = here + " > " + title;
    met.title = title;
    met.fresh = tour.fresh;
    // What the popup was launched with and handed, read on its thread.
    bool requested = false, isPopup = false;
    std::string handed;
    kqguitest::UIThreadCall::Run(popup, [&] {
        if (const UIPopupLauncher::Request* request = tour.launcher->getRunningRequest()) {
            requested = true;
            met.key = request->id;
            givenPath = PathText(request->features.GetFeatureIdWithContextRef());
        }
        UIPopupDialog* running = tour.launcher->getRunningPopup();
        if (running != nullptr && running->getId() == met.key) {
            isPopup = true;
            handed = PathText(HandedList::Of(*running).GetFeatureIdWithContextRef());
        }
    });
    if (!requested) {
        const auto found = tour.tabbedTitles.find(title);
        if (found != tour.tabbedTitles.end()) met.key = found->second;
        met.handed = "opened outside the popup launcher\n";
    }
    tour.openedKeys.insert(met.key);
    if (!OffersAnything(popup)) {
        // An informational popup: nothing in it to change.
        tour.actions.push_back(met.where + ": shows information only");
        kqguitest::CaptureState(popup, "effect-information-" + std::to_string(met.key));
        CancelPopup(popup, window);
        NoteBoxes(tour, met.where);
        return {};
    }
    if (depth == 0 && !tour.fresh) {
        Route route = tour.route;
        route.push_back(step);
        tour.openers.push_back({route, where, label, kind});
    }
    if (requested) met.collection = CollectionByTheRows(met.key, givenPath, isPopup ? &handed : nullptr, met.handed);
    const JobState opened = JobStateOf(popup, *tour.model);
    std::vector<std::string> openedItems;
    if (!met.collection.empty()) kqguitest::UIThreadCall::Run(popup, [&] { openedItems = ItemSnapshot(*tour.model); });
    tour.route.push_back(step);
    const Route popupRoute = tour.route;
    const size_t workedFrom = tour.worked.size();
    if (kqguitest::TabCount(popup) > 0) {
        // A tabbed popup: each of its pages in turn.
        for (int tab = 0; tab < kqguitest::TabCount(popup) && IsWindow(popup); ++tab) {
            PostMessageW(popup, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
            PlatformWaitForIdle(popup, kUserWait);
            Step page;
            page.kind = Step::kTab;
            page.number = tab;
            tour.route.push_back(page);
            TourWindow(tour, kqguitest::CurrentPage(popup), popup,
                       met.where + " > " + Narrow(kqguitest::TabTitle(popup, tab)), depth + 1);
            tour.route.pop_back();
        }
    } else {
        TourWindow(tour, popup, window, met.where, depth + 1);
    }
    tour.route.pop_back();
    if (!IsWindow(popup)) {
        met.lostByOk = "closed by its work\n";
        tour.popups.push_back(met);
        return {};
    }
    const JobState during = JobStateOf(popup, *tour.model);
    if (!met.collection.empty()) {
        std::vector<std::string> duringItems;
        kqguitest::UIThreadCall::Run(popup, [&] { duringItems = ItemSnapshot(*tour.model); });
        std::istringstream lines(kqguitest::SnapshotDifference(openedItems, duringItems));
        for (std::string line; std::getline(lines, line);) {
            if (line.size() < 3 || Inside(line, met.collection)) continue;
            // The UI's private features stand at the top level.
            bool besides = line.compare(2, 11, "/zdrv-priv-") == 0;
            for (const BesideItsCollection& row : tour.reasons.besidesItsCollection)
                besides = besides || (met.collection == row.collection && Inside(line, row.setting));
            if (!besides) met.outside += line + "\n";
        }
    }
    kqguitest::CaptureState(popup, "effect-" + std::to_string(met.key) + (tour.fresh ? "-fresh" : ""));
    if (tour.fresh) {
        // Cancel leaves everything as it was before the popup opened.
        CancelPopup(popup, window);
        NoteBoxes(tour, met.where + " / Cancel");
        met.leftByCancel = LeftByCancel(before, JobStateOf(window, *tour.model));
        tour.popups.push_back(met);
        return {};
    }
    // What the popup's own controls show as it is confirmed, by label and kind.
    std::map<std::string, std::string> atOk;
    for (size_t i = workedFrom; i < tour.worked.size(); ++i) {
        const Worked& worked = tour.worked[i];
        if (worked.route.size() != popupRoute.size() || RouteText(worked.route) != RouteText(popupRoute)) continue;
        if (HWND control = FindReadable(popup, {worked.route, worked.id, worked.kind, worked.label}, false))
            atOk[worked.label + " " + worked.kind] = ShownValue(control, worked.kind);
    }
    PlatformClick(ControlCaptioned(popup, u"OK"));
    for (int slice = 0; slice < 50 && IsWindow(popup); ++slice) PlatformWaitForIdle(window, kUserWait / 50);
    met.closedByOk = !IsWindow(popup);
    if (!met.closedByOk) CancelPopup(popup, window);
    PlatformWaitForIdle(window, kUserWait);
    NoteBoxes(tour, met.where + " / OK");
    const JobState after = JobStateOf(window, *tour.model);
    // What the work set of the job's own features is still set, and what it
    // took away stays away; work on the UI's own features reaches the job.
    const std::set<std::string> had(opened.settings.begin(), opened.settings.end()),
        has(during.settings.begin(), during.settings.end()), now(after.settings.begin(), after.settings.end());
    bool ownWork = false;
    for (const std::string& line : during.settings) {
        if (had.count(line) != 0 || OnlyShown(line)) continue;
        if (IsTheUIsOwn(line)) ownWork = true;
        else if (now.count(line) == 0) met.lostByOk += "- " + line + "\n";
    }
    for (const std::string& line : opened.settings) {
        if (has.count(line) != 0 || OnlyShown(line)) continue;
        if (IsTheUIsOwn(line)) ownWork = true;
        else if (now.count(line) != 0) met.lostByOk += "+ " + line + "\n";
    }
    if (!met.lostByOk.empty()) met.lostByOk = "OK did not keep the work:\n" + met.lostByOk;
    // A popup opened inside another hands its work to that popup's working
    // state: the job gets it at the enclosing popup's OK, judged there.
    if (ownWork && depth == 0 && FileOrTicketDifference(opened, after).empty())
        met.lostByOk += "OK handed nothing of the work to what the job gets\n";
    // A popup writes at most the one watermark it edits.
    int watermarks = 0;
    const std::string changed = ChangedWatermarks(opened.watermarks, after.watermarks, &watermarks);
    met.written = changed;
    if (watermarks > 1) met.watermarks = "OK changed more than the watermark it edits: " + changed + "\n";
    if (watermarks == 1) met.watermarks += WatermarkNotAsShown(after.watermarks, changed, atOk);
    tour.popups.push_back(met);
    return {};
}

// An entry of a menu: its command, its text, and whether it is checked.
struct MenuEntry {
    UINT id;
    std::string text;
    bool checked;
    bool inSubMenu;
};

void CollectMenuEntries(const UIPopupMenu& menu, std::vector<MenuEntry>& entries, bool inSubMenu = false) {
    for (const auto& item : menu.getItems()) {
        if ((item->getFlags() & MF_GRAYED) != 0) continue;
        if (const auto* submenu = dynamic_cast<const UIPopupMenuSubMenuItem*>(item.get())) {
            if (submenu->getChild() != nullptr) CollectMenuEntries(*submenu->getChild(), entries, true);
            continue;
        }
        if (item->getCommandId() <= 0) continue;
        entries.push_back({static_cast<UINT>(item->getCommandId()), kqguitest::SnapshotText(item->getText()),
                           (item->getFlags() & MF_CHECKED) != 0, inSubMenu});
    }
}

UIMenuMolecule* MenuMoleculeOf(const std::vector<UIMolecule*>& molecules, HWND button) {
    for (UIMolecule* molecule : molecules) {
        if (auto* menu = dynamic_cast<UIMenuMolecule*>(molecule))
            if (menu->getTextButton() != nullptr && menu->getTextButton()->getHwnd() == button) return menu;
        if (const auto* composite = dynamic_cast<const UICompositeMolecule*>(molecule))
            if (UIMenuMolecule* inner = MenuMoleculeOf(composite->getChildren(), button)) return inner;
    }
    return nullptr;
}

// The enabled entries, at any depth, of the menu the button of a page or
// area showed, read on window's thread; empty when no menu molecule owns it.
std::vector<MenuEntry> MenuEntries(UIManager& manager, HWND window, HWND button) {
    std::vector<MenuEntry> entries;
    kqguitest::UIThreadCall::Run(window, [&] {
        const UITabManager* tabs = manager.getTabManager();
        if (tabs == nullptr) return;
        UIMenuMolecule* molecule = nullptr;
        for (UITab* page : tabs->getPages())
            if (molecule == nullptr) molecule = MenuMoleculeOf(page->getMolecules(), button);
        for (UIOffTab* area : tabs->getOffTabs())
            if (molecule == nullptr) molecule = MenuMoleculeOf(area->getMolecules(), button);
        if (molecule != nullptr && molecule->getMenu() != nullptr) CollectMenuEntries(*molecule->getMenu(), entries);
    });
    return entries;
}

// The step that clicks the opener, choosing the entry of its menu when one is given.
Step OpenerStep(HWND opener, const std::string& label, const std::string& entry = std::string(), UINT entryId = 0,
                bool byText = false) {
    Step step;
    step.kind = Step::kButton;
    step.number = GetDlgCtrlID(opener);
    step.label = label;
    step.entry = entry;
    step.entryId = entryId;
    step.entryByText = byText;
    return step;
}

// What a user does to take a button step: the entry of its menu queued, then the click.
void TakeStep(const Step& step, HWND opener) {
    if (!step.entry.empty() || step.entryId != 0) {
        if (step.entryByText) PlatformQueueMenuPickText(reinterpret_cast<LPCWSTR>(Wide(step.entry).c_str()));
        else PlatformQueueMenuPick(step.entryId);
    }
    PlatformClick(opener);
}

// An opener clicked and what it opens met; for a menu, each entry but the
// checked one (what the opener shows) chosen in turn (on the fresh sheet
// only those that open something, "...").
void TourOpener(Tour& tour, HWND opener, HWND window, const std::string& where, int depth) {
    const std::string label = LabelOf(opener);
    const std::string here = where + " / button '" + label + "'";
    const Step click = OpenerStep(opener, label);
    const std::vector<PlatformMenuRecord> menu =
        TourOpened(tour, [&] { TakeStep(click, opener); }, click, window, where, label, "button", depth);
    if (menu.empty()) return;
    const std::vector<MenuEntry> entries = MenuEntries(*tour.manager, window, opener);
    std::map<UINT, int> shared;
    for (const MenuEntry& entry : entries) ++shared[entry.id];
    for (const MenuEntry& entry : entries) {
        const UINT id = entry.id;
        if (entry.checked || !IsWindow(opener)) continue;
        const std::string text = entry.text.empty() ? "command " + std::to_string(id) : entry.text;
        if (tour.fresh && (text.size() < 3 || text.compare(text.size() - 3, 3, "...") != 0)) continue;
        // The entries of one feature's values share their command: a user
        // picks them by what they say.
        const Step pick = OpenerStep(opener, label, entry.text, id, shared[id] >= 2 && !entry.text.empty());
        TourOpened(tour, [&] { TakeStep(pick, opener); }, pick, window, here, text, "menu item", depth);
    }
}

}  // namespace

void TourWindow(Tour& tour, HWND window, HWND owner, const std::string& where, int depth) {
    std::set<HWND> done;
    // On the sheet itself only its own controls: the strips beside the pages.
    const bool strip = depth == 0 && window == owner;
    for (int round = 0; round < 2; ++round) {
        std::vector<HWND> controls = AllDescendants(window);
        if (strip)
            controls.erase(std::remove_if(controls.begin(), controls.end(),
                                          [&](HWND control) {
                                              return GetParent(control) != window ||
                                                     WindowClass(control) == u"#32770" ||
                                                     WindowClass(control) == u"SysTabControl32";
                                          }),
                           controls.end());
        // What the job gets as the last control left it.
        JobState last = JobStateOf(window, *tour.model);
        for (HWND control : controls) {
            if (!IsWindow(window)) return;
            if (done.count(control) != 0 || !UsableControl(control)) continue;
            if (depth < 2 && IsOpener(control)) {
                done.insert(control);
                TourOpener(tour, control, window, where, depth);
                if (!IsWindow(window)) return;
                last = JobStateOf(window, *tour.model);
                continue;
            }
            const std::string kind = EditableKind(control);
            if (kind.empty()) continue;
            Worked worked;
            worked.family = tour.family;
            worked.where = where;
            worked.label = LabelOf(control);
            worked.kind = kind;
            worked.keyword = BoundKeyword(control);
            worked.route = tour.route;
            worked.id = GetDlgCtrlID(control);
            worked.depth = depth;
            worked.fresh = tour.fresh;
            const std::string here = where + " / " + kind + " '" + worked.label + "'";
            const JobState before = last;
            worked.shownBefore = ShownValue(control, kind);
            bool changed = false, workedOnce = false;
            const int attempts = kind == "combo box" || kind == "list" ? Entries(control, kind) - 1 : 2;
            for (int attempt = 0; attempt < attempts && !changed; ++attempt) {
                std::string chosen;
                if (!WorkOnce(control, kind, window, attempt, chosen)) break;
                workedOnce = true;
                worked.chosen = chosen;
                if (UsableControl(control)) worked.shownAfter = ShownValue(control, kind);
                kqguitest::CancelDialogsOver(window);
                NoteBoxes(tour, here, &worked.errors);
                if (!IsWindow(window)) return;
                last = JobStateOf(window, *tour.model);
                worked.difference = kqguitest::SnapshotDifference(before.settings, last.settings);
                worked.reachesTheJob = !FileOrTicketDifference(before, last).empty();
                worked.uiOwnOnly = OnlyTheUIsOwn(worked.difference);
                changed = !worked.difference.empty();
                if (!changed && (kind == "check box" || kind == "radio button")) break;
            }
            if (!workedOnce) {
                // The chosen radio button is worked once another is chosen;
                // a list of one entry offers no other value.
                if (kind != "radio button" && round == 1) tour.oneValue.push_back(here);
                continue;
            }
            done.insert(control);
            if (!UsableControl(control)) worked.shownAfter = "(not shown)";
            tour.worked.push_back(worked);
        }
    }
    (void)owner;
    for (HWND control : AllDescendants(window)) {
        if (done.count(control) != 0 || WindowClass(control) != u"Button" || !IsOpener(control)) continue;
        tour.left.push_back(where + " / button '" + LabelOf(control) + "'" +
                            (IsWindowVisible(control) ? "" : " hidden") + (IsWindowEnabled(control) ? "" : " disabled"));
    }
}

namespace {

// The controls to read, by the way to them: those of one window, and the
// windows its steps lead to.
struct ReadNode {
    std::vector<const Readable*> here;
    std::vector<std::pair<Step, ReadNode>> next;
    ReadNode& child(const Step& step) {
        for (auto& found : next)
            if (StepText(found.first) == StepText(step)) return found.second;
        next.emplace_back(step, ReadNode());
        return next.back().second;
    }
};

// The control a readable names in window: of its id, kind and label, or
// failing the id (one a counter gave may differ) of its kind and label;
// null when none is there.
HWND FindReadable(HWND window, const Readable& readable, bool strip) {
    HWND byLabel = nullptr;
    for (HWND control : AllDescendants(window)) {
        if (strip && GetParent(control) != window) continue;
        if (EditableKind(control) != readable.kind || LabelOf(control) != readable.label) continue;
        if (GetDlgCtrlID(control) == readable.id) return control;
        if (byLabel == nullptr) byLabel = control;
    }
    return byLabel;
}

// The opener a button step clicks in window: of its id and label, else of
// its id alone (a menu's button shows the value chosen), else of its label;
// null when it is not there to click.
HWND FindOpener(HWND window, const Step& step, bool strip) {
    HWND byId = nullptr, byLabel = nullptr;
    for (HWND control : AllDescendants(window)) {
        if ((strip && GetParent(control) != window) || !UsableControl(control) || !IsOpener(control)) continue;
        const bool id = GetDlgCtrlID(control) == step.number, label = LabelOf(control) == step.label;
        if (id && label) return control;
        if (id && byId == nullptr) byId = control;
        if (label && byLabel == nullptr) byLabel = control;
    }
    return byId != nullptr ? byId : byLabel;
}

void MarkAll(const ReadNode& node, const std::string& mark, std::map<std::string, std::string>& shown) {
    for (const Readable* readable : node.here) shown[readable->key()] = mark;
    for (const auto& next : node.next) MarkAll(next.second, mark, shown);
}

// The node's controls read in content (the window of dialog that shows
// them), then each step taken and what it leads to read, the popups it
// opens cancelled.
void ReadWindow(const ReadNode& node, HWND dialog, HWND content, bool strip, std::map<std::string, std::string>& shown) {
    for (const Readable* readable : node.here) {
        HWND control = FindReadable(content, *readable, strip);
        shown[readable->key()] = control == nullptr ? "(not there)"
                                 : !IsWindowVisible(control) ? "(hidden)"
                                                             : ShownValue(control, readable->kind);
    }
    for (const auto& next : node.next) {
        const Step& step = next.first;
        if (step.kind == Step::kTab) {
            PostMessageW(dialog, PSM_SETCURSEL, static_cast<WPARAM>(step.number), 0);
            PlatformWaitForIdle(dialog, kUserWait);
            HWND page = kqguitest::CurrentPage(dialog);
            if (page == nullptr) MarkAll(next.second, "(no such tab)", shown);
            else ReadWindow(next.second, dialog, page, false, shown);
            continue;
        }
        HWND opener = FindOpener(content, step, strip);
        if (opener == nullptr) {
            MarkAll(next.second, "(its opener is not there)", shown);
            continue;
        }
        PlatformResetMenus();
        const std::set<HWND> before = ShownDialogs();
        TakeStep(step, opener);
        PlatformWaitForIdle(content, kUserWait);
        HWND popup = NewDialog(before, content, 20);
        if (popup == nullptr) {
            MarkAll(next.second, "(not opened)", shown);
            continue;
        }
        PlatformWaitForIdle(popup, kUserWait);
        ReadWindow(next.second, popup, popup, false, shown);
        CancelPopup(popup, content);
    }
}

}  // namespace

std::map<std::string, std::string> ReadTheSheet(HWND sheet, const std::vector<Readable>& readables) {
    ReadNode root;
    for (const Readable& readable : readables) {
        ReadNode* node = &root;
        for (const Step& step : readable.route) node = &node->child(step);
        node->here.push_back(&readable);
    }
    std::map<std::string, std::string> shown;
    for (const auto& page : root.next) {
        if (page.first.kind != Step::kPage) continue;
        if (page.first.number < 0) {
            ReadWindow(page.second, sheet, sheet, true, shown);
            continue;
        }
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(page.first.number), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        ReadWindow(page.second, sheet, kqguitest::CurrentPage(sheet), false, shown);
    }
    return shown;
}

std::vector<Readable> ReadablesOf(const Tour& tour) {
    std::vector<Readable> readables;
    for (const Worked& worked : tour.worked)
        if (!worked.fresh && worked.id != 0 && !worked.kind.empty() && worked.kind != "button" &&
            worked.kind != "menu item")
            readables.push_back({worked.route, worked.id, worked.kind, worked.label});
    return readables;
}

std::set<DialogId> PopupsWithOpeners(UIManager& manager, HWND sheet, FeatureServices& features,
                                     std::map<DialogId, std::string>& openedFrom) {
    std::set<DialogId> opened;
    kqguitest::UIThreadCall::Run(sheet, [&] {
        const UITabManager* tabs = manager.getTabManager();
        if (tabs == nullptr) return;
        SetOfSettingIds settings;
        std::set<DialogId> popups, tabbed;
        for (UITab* page : tabs->getPages()) {
            std::set<DialogId> found, foundTabbed;
            page->collectSettingIds(settings, found, foundTabbed);
            for (DialogId key : found) openedFrom.emplace(key, "page " + std::to_string(page->getId()));
            for (DialogId key : foundTabbed) openedFrom.emplace(key, "page " + std::to_string(page->getId()));
            popups.insert(found.begin(), found.end());
            tabbed.insert(foundTabbed.begin(), foundTabbed.end());
        }
        for (UIOffTab* area : tabs->getOffTabs()) {
            std::set<DialogId> found, foundTabbed;
            area->collectSettingIds(settings, found, foundTabbed);
            for (DialogId key : found) openedFrom.emplace(key, "area " + std::to_string(area->getId()));
            popups.insert(found.begin(), found.end());
            tabbed.insert(foundTabbed.begin(), foundTabbed.end());
        }
        std::set<DialogId> pending = popups;
        opened.insert(tabbed.begin(), tabbed.end());
        while (!pending.empty()) {
            const DialogId key = *pending.begin();
            pending.erase(pending.begin());
            if (!opened.insert(key).second) continue;
            UIContainerData* definition = nullptr;
            std::unique_ptr<UIPopupDialog> popup(
                manager.getPopupLauncher()->createPopupForDialogId(key, features.GetFeatures(), definition));
            const std::unique_ptr<UIContainerData> owned(definition);
            if (!popup) continue;
            std::set<DialogId> inner, innerTabbed;
            popup->collectSettingIds(settings, inner, innerTabbed);
            for (DialogId found : inner) {
                openedFrom.emplace(found, "popup " + std::to_string(key));
                if (opened.count(found) == 0) pending.insert(found);
            }
            for (DialogId found : innerTabbed) openedFrom.emplace(found, "popup " + std::to_string(key));
            opened.insert(innerTabbed.begin(), innerTabbed.end());
        }
    });
    return opened;
}

namespace {

}  // namespace

std::vector<std::string> UnspecifiedCollections(const std::vector<std::string>& settings) {
    const std::string mark = " [list] (unspecified)";
    std::vector<std::string> paths;
    for (const std::string& line : settings)
        if (line.size() > mark.size() && line.compare(line.size() - mark.size(), mark.size(), mark) == 0)
            paths.push_back(line.substr(0, line.size() - mark.size()) + "/");
    return paths;
}

bool InsideOneOf(const std::string& line, const std::vector<std::string>& collections) {
    for (const std::string& collection : collections)
        if (line.compare(0, collection.size(), collection) == 0) return true;
    return false;
}

int ReadBackTheJob(const char* queueName, UIMode mode, const JobState& kept, const std::vector<std::string>& changed,
                   const std::vector<Readable>& readables, const std::string& lost, const std::string& shown) {
    int answer = 19;
    std::thread([&] {
        try {
            kqguitest::RegisterPrivateFeatures();
            ShippedQueue queue(queueName, mode, 1, mode == UI_MODE_DOCUMENT ? kTopAndBottomAreas : 0);
            DataModelManager& model = queue.Model();
            ReadSettingsFile(model, kept.file);
            const auto import = [&](std::unique_ptr<AttributeBytesListTranslator> translator,
                                    const AttributeBytesRawList& list) {
                if (!list.IsEmpty())
                    translator->ImportSettings(list, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                               AttributeTranslator::E_ACTION_REPLACE);
            };
            import(DeviceSettingsTranslator(model), kept.device);
            import(PreferencesTranslator(model), kept.preferences);
            import(JobSettingsTranslator(model), kept.ticket);
            ImportDeviceMode(model, kept.deviceMode);
            const std::vector<std::string> read = kqguitest::SettingsSnapshot(model);
            const std::set<std::string> held(read.begin(), read.end());
            std::string missing;
            for (const std::string& line : changed)
                if (held.count(line) == 0 && !IsTheUIsOwn(line) && !OnlyShown(line) &&
                    line.find(" (unspecified)") == std::string::npos)
                    missing += line + "\n";
            std::ofstream(lost) << missing;
            std::map<std::string, std::string> again;
            if (!readables.empty()) {
                kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
                const std::string user = kqguitest::RunCommonSheetThenCancel(run, [&](HWND sheet) {
                    again = ReadTheSheet(sheet, readables);
                });
                if (!user.empty()) again["(the scripted user)"] = user;
            }
            std::ofstream out(shown);
            for (const auto& value : again) out << value.first << '\t' << value.second << '\n';
            answer = missing.empty() ? 0 : 10;
        } catch (...) {
            answer = 19;
        }
    }).join();
    return answer;
}

std::string Written(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> ShownInTheNewProcess(const std::string& path) {
    std::map<std::string, std::string> shown;
    std::istringstream lines(Written(path));
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) shown[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return shown;
}

void TourTheOpenersAgain(Tour& tour, HWND sheet, const std::vector<Opener>& openers) {
    for (const Opener& opener : openers) {
        if (opener.route.size() != 2) continue;
        const Step& page = opener.route[0];
        const Step& click = opener.route[1];
        HWND window = sheet;
        if (page.number >= 0) {
            PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(page.number), 0);
            PlatformWaitForIdle(sheet, kUserWait);
            window = kqguitest::CurrentPage(sheet);
        }
        HWND button = FindOpener(window, click, page.number < 0);
        if (button == nullptr) {
            // An opener the earlier work showed (the covers' Edit... once there are covers).
            tour.left.push_back(opener.where + " / " + opener.kind + " '" + opener.label + "' not there on a fresh sheet");
            continue;
        }
        tour.route = {page};
        TourOpened(tour, [&] { TakeStep(click, button); }, click, window, opener.where, opener.label, opener.kind, 0);
    }
    tour.route.clear();
}

}  // namespace tour_support
