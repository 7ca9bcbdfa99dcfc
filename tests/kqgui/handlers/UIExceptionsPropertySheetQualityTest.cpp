// The image-quality page of QuillSP's tabbed page-exception popup, on the
// queue made from the shipped product data: opened from the Special Pages
// page's Exceptions... button and its second tab, each control the page
// shows worked as a user works it (the gloss and halftone lists, the
// tone-curve box, the image-shift popup its button opens, whose OK hands
// both front shifts, typed in millimetres and shown in inches, to the
// exception's working copy, and the exception's OK to the job). Smoothing, which
// the exception offers, stays hidden there and the darkness disabled, by
// the production family's and the PostScript driver's device rules. Once
// the popup and the sheet are confirmed a new process that reads the
// settings file finds every change inside the page exception and nothing
// else changed. Cancel keeps nothing at any level: the exception popup of
// each family that has one, and every popup its pages open, cancelled or
// confirmed before the exception is cancelled. And a paper type chosen on
// the Paper page's paper menu is kept, in the job's own media type from
// which its effective type is derived.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "tests/kqgui/CancelTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/kqgui/paper/PaperMenuSheetSupport.h"
#include "tests/support/ChildProcesses.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/framework/UITab.h"
#include "uicomponent/framework/UITabManager.h"
#include "uicomponent/molecules/UICompositeMolecule.h"
#include "uicomponent/molecules/UIMenuMolecule.h"
#include "uicomponent/molecules/UIPopupMenu.h"
#include "uicomponent/controls/UIButtonControl.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinTrackbar.h"
#include "platform/gdi/WinUserDraw.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMenu.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace exceptions_quality_test {

namespace {

constexpr char kQuillSP[] = "XALU";
constexpr unsigned long kTopAndBottomAreas = 3;

using kqguitest::kUserWait;
using kqguitest::Narrow;

// The element named by tag in the settings file, from its start tag to its
// end tag; empty when it is not there.
std::string ElementOf(const std::string& file, const std::string& tag) {
    const std::size_t start = file.find("<" + tag + " ");
    if (start == std::string::npos) return std::string();
    const std::size_t end = file.find("</" + tag + ">", start);
    return end == std::string::npos ? std::string() : file.substr(start, end - start);
}

FeatureIdWithContext Top(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

// The path inside the first page exception.
FeatureIdWithContext InTheException(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(FeatureIds::kPageOverrides), ListOfValuesItemId(0));
    for (int feature : features) path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

int OptionAt(DataModelFeatureServices& model, const FeatureIdWithContext& path) {
    if (!model.IsFeatureSupported(path, true)) return -2;
    ValueId value;
    if (!model.GetOptionFeature(path).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return -1;
    return static_cast<int>(value.GetValueEnum());
}

bool SpecifiedAt(DataModelFeatureServices& model, const FeatureIdWithContext& path) {
    std::unique_ptr<FeatureRef> feature = model.GetFeature(path);
    return feature != nullptr && feature->IsSpecified();
}

// The lines, "+" or "-", in which model's settings differ from fresh.
std::vector<std::string> LinesAgainst(const std::vector<std::string>& fresh, DataModelFeatureServices& model) {
    const std::string difference = kqguitest::SnapshotDifference(fresh, kqguitest::SettingsSnapshot(model));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < difference.size()) {
        const std::size_t end = difference.find('\n', start);
        lines.push_back(difference.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// The entry of value chosen in the list below label, as a user chooses it;
// false when there is no such list or entry, or it already shows the value.
bool ChooseBelow(HWND window, const char16_t* label, int value) {
    HWND list = kqguitest::ControlBelow(window, label, u"ComboBox");
    const int entry = list != nullptr ? kqguitest::EntryOfValue(list, value) : -1;
    if (entry < 0 || SendMessageW(list, CB_GETCURSEL, 0, 0) == entry) return false;
    PlatformChooseItem(list, entry);
    PlatformWaitForIdle(window, kUserWait);
    return true;
}

// The text typed into the box below label and the focus moved on, as a
// user types it.
bool TypeBelow(HWND window, const char16_t* label, const char16_t* text) {
    HWND box = kqguitest::ControlBelow(window, label, u"Edit");
    if (box == nullptr) return false;
    PlatformClick(box);
    PlatformPressKey(box, VK_END);
    for (int i = 0; i < 8; ++i) PlatformPressKey(box, VK_BACK);
    PlatformType(box, text);
    PlatformPressKey(box, VK_TAB);
    PlatformWaitForIdle(window, kUserWait);
    return true;
}

std::u16string TextBelow(HWND window, const char16_t* label) {
    HWND box = kqguitest::ControlBelow(window, label, u"Edit");
    return box != nullptr ? kqguitest::WindowText(box) : u"(no box)";
}

// The popup the button of the caption opens, worked by work and confirmed
// with its OK; false when the button, the popup or a control is missing.
bool WorkThePopupOf(HWND page, const std::u16string& caption, const char16_t* title,
                    const std::function<bool(HWND)>& work, const std::string& picture) {
    HWND button = kqguitest::EnabledButtonCaptioned(page, caption);
    if (button == nullptr) return false;
    PlatformClick(button);
    HWND popup = PlatformWaitForWindow(nullptr, u"#32770", title, -1, kUserWait);
    if (popup == nullptr) return false;
    PlatformWaitForIdle(popup, kUserWait);
    const bool worked = work(popup);
    kqguitest::CaptureState(popup, picture);
    HWND ok = kqguitest::EnabledButtonCaptioned(popup, u"OK");
    if (ok == nullptr) return false;
    PlatformClick(ok);
    PlatformWaitForIdle(page, kUserWait);
    return worked && !IsWindow(popup);
}

// Add Page Exception opened from the Special Pages page, the pages typed on
// its first page and its second page brought to the front by its tab; the
// popup, null when a step fails.
HWND OpenTheQualityPage(HWND sheet, const char16_t* pages) {
    kqguitest::ShowTheSpecialPagesPage(sheet);
    HWND opener = kqguitest::BitmapButtonAbove(kqguitest::CurrentPage(sheet), u"Exceptions...");
    EXPECT_NE(opener, nullptr) << "no Exceptions... button";
    if (opener == nullptr) return nullptr;
    PlatformClick(opener);
    HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Add Page Exception", -1, kUserWait);
    EXPECT_NE(popup, nullptr) << "no page exception";
    if (popup == nullptr) return nullptr;
    PlatformWaitForIdle(popup, kUserWait);
    EXPECT_TRUE(TypeBelow(kqguitest::CurrentPage(popup), u"Pages:", pages)) << "no pages box";
    EXPECT_EQ(kqguitest::TabCount(popup), 2);
    EXPECT_EQ(Narrow(kqguitest::TabTitle(popup, 1)), "Image Quality");
    PostMessageW(popup, PSM_SETCURSEL, 1, 0);
    PlatformWaitForIdle(popup, kUserWait);
    return popup;
}

// What a user works on the image-quality page, one control at a time.
struct Worked {
    const char* what;
    std::function<bool(HWND page)> work;
};

const std::vector<Worked>& TheQualityControls() {
    static const std::vector<Worked> controls = {
        {"gloss",
         [](HWND page) {
             return ChooseBelow(page, u"Gloss level", ValueIds::kZdrvUiOutputGlossLevel_ZdrvUiClearcoatClear);
         }},
        {"halftone",
         [](HWND page) { return ChooseBelow(page, u"Halftone (graphics)", ValueIds::kHalftoneGraphics_Stochastic); }},
        {"tone curve", [](HWND page) { return TypeBelow(page, u"Tone curve", u"Soft"); }},
        {"image shift",
         [](HWND page) {
             return WorkThePopupOf(
                 page, u"Image shift...", u"Image Shift",
                 [](HWND popup) {
                     return ChooseBelow(popup, u"Shift", ValueIds::kZdrvImageShiftOptions_ImageShiftIndependent) &&
                            TypeBelow(popup, u"Front side, horizontal", u"5") &&
                            TypeBelow(popup, u"Front side, vertical", u"1.1") &&
                            ChooseBelow(popup, u"Units", ValueIds::kZdrvUnits_DrvUnitsInches);
                 },
                 "exception-image-shift");
         }},
    };
    return controls;
}

}  // namespace

class ExceptionsQualityPage : public kqguitest::LibraryRootsFixture {};

// Every control of the page worked, the summaries following the popups; the
// exception added holds each change and nothing else changed, as a new
// process that reads the settings file finds.
TEST_F(ExceptionsQualityPage, EachControlChangesTheExceptionOnlyAfterOkAndInANewProcess) {
    std::vector<std::string> failed;
    std::u16string shiftBefore, shiftAfter;
    bool smoothingShown = true, smoothingOffered = false, darknessEnabled = true, shiftInTheWorkingCopy = false;
    std::string before, file, fileBeforeTheExceptionsOk;
    {
        kqguitest::UIRuleQueue queue(kQuillSP, nullptr, nullptr, kTopAndBottomAreas, kQuillSP);
        DataModelFeatureServices& model = queue.Queue().Model();
        before = kqguitest::SettingsFileOf(model);
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            HWND popup = OpenTheQualityPage(sheet, u"3");
            ASSERT_NE(popup, nullptr);
            HWND page = kqguitest::CurrentPage(popup);
            kqguitest::CaptureState(popup, "exception-quality-before");
            // The production family's device rules hide smoothing in page
            // exceptions, though the exception offers it.
            smoothingShown = kqguitest::ControlBelow(page, u"Anti-aliasing", u"ComboBox") != nullptr;
            kqguitest::UIThreadCall::Run(sheet, [&] {
                smoothingOffered = model.IsFeatureSupported(
                    Top({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kAntiAliasing}), true);
            });
            // The PostScript driver's device rules leave the darkness
            // unspecified: its controls stay disabled.
            darknessEnabled = IsWindowEnabled(kqguitest::ControlBelow(page, u"Darkness", u"msctls_trackbar32"));
            shiftBefore = TextBelow(page, u"Image shift");
            for (const Worked& control : TheQualityControls())
                if (!control.work(page)) failed.push_back(control.what);
            shiftAfter = TextBelow(page, u"Image shift");
            // The image-shift popup's OK handed its work to the exception's
            // working copy; the job gets none of it before the exception's OK.
            kqguitest::UIThreadCall::Run(sheet, [&] {
                shiftInTheWorkingCopy =
                    SpecifiedAt(model, Top({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kYSide1ImageShift}));
                fileBeforeTheExceptionsOk = kqguitest::SettingsFileOf(model);
            });
            kqguitest::CaptureState(popup, "exception-quality-worked");
            PlatformClickButton(GetDlgItem(popup, IDOK));
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(popup)) << "OK did not close the page exception";
        });
        EXPECT_EQ(faults, "");
        EXPECT_EQ(model.GetListOfValues(Top({FeatureIds::kPageOverrides})).GetNumItems(), 1u);
        ASSERT_NO_THROW(file = kqguitest::SettingsFileOf(model));
    }
    EXPECT_EQ(failed, std::vector<std::string>{}) << "controls not worked";
    EXPECT_TRUE(smoothingOffered) << "the exception does not offer smoothing";
    EXPECT_FALSE(smoothingShown) << "smoothing is shown in the exception";
    EXPECT_FALSE(darknessEnabled) << "the darkness is enabled";
    EXPECT_TRUE(shiftInTheWorkingCopy) << "the image-shift popup's OK left the exception's working copy as it was";
    EXPECT_EQ(fileBeforeTheExceptionsOk, before) << "the job got the exception before its OK";
    // In hundredths of a millimetre, as the popup showed them in inches at
    // its OK: 5 mm as 0.20 in, 1.1 mm as 0.04 in.
    const std::string exception = ElementOf(file, "page-overrides");
    EXPECT_NE(exception.find("<x-side1-image-shift syntax=\"integer\">508<"), std::string::npos) << exception;
    EXPECT_NE(exception.find("<y-side1-image-shift syntax=\"integer\">102<"), std::string::npos) << exception;
    EXPECT_NE(Narrow(shiftAfter), Narrow(shiftBefore)) << "the image-shift summary did not follow";
    const auto readBack = [&](int) {
        kqguitest::RegisterPrivateFeatures();
        // The file of the queue before the change, read the same way.
        std::vector<std::string> fresh;
        {
            kqguitest::UIRuleQueue unchanged(kQuillSP, nullptr, nullptr, kTopAndBottomAreas, kQuillSP);
            kqguitest::ReadSettingsFile(unchanged.Queue().Model(), before);
            fresh = kqguitest::SettingsSnapshot(unchanged.Queue().Model());
        }
        kqguitest::UIRuleQueue queue(kQuillSP, nullptr, nullptr, kTopAndBottomAreas, kQuillSP);
        DataModelFeatureServices& model = queue.Queue().Model();
        kqguitest::ReadSettingsFile(model, file);
        if (model.GetListOfValues(Top({FeatureIds::kPageOverrides})).GetNumItems() != 1) return 10;
        const struct {
            std::initializer_list<int> path;
            int value;
        } options[] = {
            {{FeatureIds::kOutputGlossCol, FeatureIds::kOutputGlossLevel}, ValueIds::kOutputGlossLevel_Clear},
            {{FeatureIds::kHalftoneGraphics}, ValueIds::kHalftoneGraphics_Stochastic},
        };
        int code = 11, failure = 0;
        for (const auto& option : options) {
            const int found = OptionAt(model, InTheException(option.path));
            if (found != option.value) {
                fprintf(stderr, "option %d of the exception: %d\n", code, found);
                if (failure == 0) failure = code;
            }
            ++code;
        }
        if (OptionAt(model, InTheException({FeatureIds::kTrc, FeatureIds::kTrcName})) < 0 && failure == 0) failure = 21;
        if (!SpecifiedAt(model, InTheException({FeatureIds::kXSide1ImageShift})) && failure == 0) failure = 22;
        if (failure != 0) return failure;
        // Nothing outside the exception differs from the file before.
        for (const std::string& line : LinesAgainst(fresh, model)) {
            if (line.rfind("+ /page-overrides", 0) == 0 || line.rfind("- /page-overrides", 0) == 0) continue;
            // The job's mark that it has exceptions follows the list; the
            // UI's private state is no setting of the job.
            if (line.find(" /zdrv-one-or-more-exceptions = ") == 1 || line.find(" /zdrv-priv-ui-") == 1) continue;
            fprintf(stderr, "outside the exception: %s\n", line.c_str());
            failure = 23;
        }
        if (failure != 0) return failure;
        return 0;
    };
    EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0}) << file;
}

// An exception added with a clear coat, then chosen in the Special Pages
// list and edited with Edit...: its image-quality page shows the clear coat
// and what is changed there replaces it, in the one exception.
TEST_F(ExceptionsQualityPage, EditingAnExceptionChangesItsImageQuality) {
    int shownBefore = -1;
    bool edited = false;
    std::string file;
    {
        kqguitest::UIRuleQueue queue(kQuillSP, nullptr, nullptr, kTopAndBottomAreas, kQuillSP);
        DataModelFeatureServices& model = queue.Queue().Model();
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            HWND added = OpenTheQualityPage(sheet, u"6");
            ASSERT_NE(added, nullptr);
            EXPECT_TRUE(ChooseBelow(kqguitest::CurrentPage(added), u"Gloss level",
                                    ValueIds::kZdrvUiOutputGlossLevel_ZdrvUiClearcoatClear));
            PlatformClickButton(GetDlgItem(added, IDOK));
            PlatformWaitForIdle(sheet, kUserWait);
            ASSERT_FALSE(IsWindow(added)) << "OK did not close the page exception";
            HWND page = kqguitest::CurrentPage(sheet);
            const std::vector<HWND> lists = kqguitest::VisibleDescendantsOfClass(page, u"SysListView32");
            ASSERT_EQ(lists.size(), 1u) << "no Special Pages list";
            PlatformChooseItem(lists.front(), 0);
            PlatformWaitForIdle(sheet, kUserWait);
            HWND edit = kqguitest::BitmapButtonAbove(page, u"Edit...");
            ASSERT_NE(edit, nullptr) << "no Edit... button";
            PlatformClick(edit);
            HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Edit Page Exceptions", -1, kUserWait);
            ASSERT_NE(popup, nullptr) << "no page exceptions to edit";
            PlatformWaitForIdle(popup, kUserWait);
            PostMessageW(popup, PSM_SETCURSEL, 1, 0);
            PlatformWaitForIdle(popup, kUserWait);
            HWND quality = kqguitest::CurrentPage(popup);
            HWND gloss = kqguitest::ControlBelow(quality, u"Gloss level", u"ComboBox");
            if (gloss != nullptr) {
                const auto* item = reinterpret_cast<const UIComboListItem*>(
                    SendMessageW(gloss, CB_GETITEMDATA, SendMessageW(gloss, CB_GETCURSEL, 0, 0), 0));
                if (item != nullptr) shownBefore = item->value;
            }
            edited = ChooseBelow(quality, u"Gloss level", ValueIds::kZdrvUiOutputGlossLevel_ZdrvUiClearcoatNone) &&
                     ChooseBelow(quality, u"Halftone (graphics)", ValueIds::kHalftoneGraphics_Stochastic);
            kqguitest::CaptureState(popup, "exception-quality-edited");
            PlatformClickButton(GetDlgItem(popup, IDOK));
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(popup)) << "OK did not close the page exceptions";
        });
        EXPECT_EQ(faults, "");
        ASSERT_NO_THROW(file = kqguitest::SettingsFileOf(model));
    }
    EXPECT_EQ(shownBefore, static_cast<int>(ValueIds::kZdrvUiOutputGlossLevel_ZdrvUiClearcoatClear))
        << "the edited exception's gloss";
    EXPECT_TRUE(edited);
    const auto readBack = [&](int) {
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UIRuleQueue queue(kQuillSP, nullptr, nullptr, kTopAndBottomAreas, kQuillSP);
        DataModelFeatureServices& model = queue.Queue().Model();
        kqguitest::ReadSettingsFile(model, file);
        if (model.GetListOfValues(Top({FeatureIds::kPageOverrides})).GetNumItems() != 1) return 10;
        if (OptionAt(model, InTheException({FeatureIds::kOutputGlossCol, FeatureIds::kOutputGlossLevel})) !=
            ValueIds::kOutputGlossLevel_None)
            return 11;
        if (OptionAt(model, InTheException({FeatureIds::kHalftoneGraphics})) != ValueIds::kHalftoneGraphics_Stochastic)
            return 12;
        return 0;
    };
    EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0}) << file;
}

namespace {

// What the job gets at one moment: the model's settings as lines, the
// settings file, the job's ticket, the printer's settings and the user's
// preferences (every feature, the UI's own and its working copies too).
struct JobState {
    std::vector<std::string> settings;
    std::string file;
    std::multiset<std::string> ticket, device, preferences;
};

// The records of a list, in order of their bytes: a list written again
// may hold them in another order.
std::multiset<std::string> Records(const AttributeBytesRawList& list) {
    std::multiset<std::string> records;
    for (std::unique_ptr<AttributeBytesListIterator> it = list.GetIterator(); list.IsValid(*it);) {
        const ByteBuffer bytes = list.GetNextAttributeBytes(*it).GetAttributeBytesState();
        records.insert(std::string(bytes.begin(), bytes.end()));
    }
    return records;
}

std::multiset<std::string> Exported(DataModelFeatureServices& model, DataModelIds::FeaturesParticipatingInFormatEnum of) {
    return Records(model.GetAttributeBytesListTranslator(of, DataModelIds::IOECONTEXT_EXCLUSIVE,
                                                         DataModelIds::IOEFE_INCLUSIVE)
                       ->ExportSettings());
}

// Taken on window's thread, the model's.
JobState JobStateOf(HWND window, DataModelFeatureServices& model) {
    JobState state;
    kqguitest::UIThreadCall::Run(window, [&] {
        state.settings = kqguitest::SettingsSnapshot(model);
        state.file = kqguitest::SettingsFileOf(model);
        state.ticket = Exported(model, DataModelIds::FPE_DEVMODE_FEATURES);
        state.device = Exported(model, DataModelIds::FPE_DEVICE_FEATURES);
        state.preferences = Exported(model, DataModelIds::FPE_USER_PREFERENCE_FEATURES);
    });
    return state;
}

// What differs between two states; empty when nothing does.
std::string Difference(const JobState& before, const JobState& after) {
    std::string difference = kqguitest::SnapshotDifference(before.settings, after.settings);
    if (before.file != after.file) difference += "the settings file changed\n";
    if (before.ticket != after.ticket) difference += "the ticket changed\n";
    if (before.device != after.device) difference += "the printer's settings changed\n";
    if (before.preferences != after.preferences) difference += "the user's preferences changed\n";
    return difference;
}

// The visible top-level dialogs.
std::set<HWND> ShownDialogs() {
    std::set<HWND> shown;
    EnumWindows(
        [](HWND candidate, LPARAM data) -> BOOL {
            if (kqguitest::WindowClass(candidate) == u"#32770" && IsWindowVisible(candidate))
                reinterpret_cast<std::set<HWND>*>(data)->insert(candidate);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// A dialog shown that was not before; null when none came within the wait.
HWND NewDialog(const std::set<HWND>& before, HWND window) {
    for (int slice = 0; slice < 50; ++slice) {
        for (HWND shown : ShownDialogs())
            if (before.count(shown) == 0) return shown;
        PlatformWaitForIdle(window, kUserWait / 50);
    }
    return nullptr;
}

// The shown, enabled push buttons of page whose caption ends in "...":
// each opens a popup.
std::vector<HWND> Openers(HWND page) {
    std::vector<HWND> openers;
    for (HWND button : kqguitest::VisibleDescendantsOfClass(page, u"Button")) {
        const LONG type = GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK;
        const std::u16string caption = kqguitest::WindowText(button);
        if (IsWindowEnabled(button) && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) && caption.size() > 3 &&
            caption.compare(caption.size() - 3, 3, u"...") == 0)
            openers.push_back(button);
    }
    return openers;
}

// The shown combo boxes of window whose entries do not fit their box: the
// widest entry, with the room the list gives its entries and the arrow,
// against the box's width; empty when each fits.
std::string CutComboEntries(HWND window) {
    std::string cut;
    for (HWND combo : kqguitest::VisibleDescendantsOfClass(window, u"ComboBox")) {
        HDC dc = GetDC(combo);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(GetParent(combo), WM_GETFONT, 0, 0)));
        SIZE o{};
        GetTextExtentPoint32W(dc, u"O", 1, &o);
        LONG widest = 0;
        std::u16string widestText;
        const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT item = 0; item < count; ++item) {
            std::u16string text(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, item, 0)) + 1, u'\0');
            SendMessageW(combo, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text.data()));
            text.resize(text.size() - 1);
            SIZE size{};
            GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &size);
            if (size.cx > widest) {
                widest = size.cx;
                widestText = text;
            }
        }
        SelectObject(dc, old);
        ReleaseDC(combo, dc);
        RECT box{};
        GetWindowRect(combo, &box);
        const LONG needed = widest + o.cx + GetSystemMetrics(SM_CXVSCROLL);
        if (needed > box.right - box.left)
            cut += "combo box " + std::to_string(GetDlgCtrlID(combo)) + " cuts '" + Narrow(widestText) + "': needs " +
                   std::to_string(needed) + ", has " + std::to_string(box.right - box.left) + "; ";
    }
    return cut;
}

// What working the exception met: what is wrong (a blank or cut list, a
// Cancel that kept something), and the titles of the popups opened.
struct Met {
    std::string faults;
    std::vector<std::string> opened;
};

// A user's work on one page of the exception popup, named where.
using PageWork = std::function<void(HWND page, const std::string& where, Met& met, DataModelFeatureServices&)>;

// Every popup the page's buttons open, worked and cancelled (what the job
// gets stays as it was at the click), then worked again and confirmed;
// then every control of the page worked.
void WorkEverythingOn(HWND page, const std::string& where, Met& met, DataModelFeatureServices& model) {
    HWND popup = GetAncestor(page, GA_ROOT);
    for (HWND opener : Openers(page)) {
        const std::string here = where + " / " + Narrow(kqguitest::WindowText(opener));
        for (const bool confirm : {false, true}) {
            const JobState atTheClick = JobStateOf(popup, model);
            const std::set<HWND> shown = ShownDialogs();
            PlatformClick(opener);
            HWND inner = NewDialog(shown, popup);
            if (inner == nullptr) {
                met.faults += here + ": opens nothing\n";
                break;
            }
            PlatformWaitForIdle(inner, kUserWait);
            if (!confirm) {
                const std::string title = Narrow(kqguitest::WindowText(inner));
                met.opened.push_back(title);
                kqguitest::CaptureState(inner, "opened-" + title);
                const std::string shows = kqguitest::BlankCombos(inner) + CutComboEntries(inner);
                if (!shows.empty()) met.faults += here + ": " + shows + "\n";
            }
            kqguitest::WorkTheControls(inner, true);
            kqguitest::CancelDialogsOver(inner);
            PlatformClick(kqguitest::EnabledButtonCaptioned(inner, confirm ? u"OK" : u"Cancel"));
            for (int slice = 0; slice < 50 && IsWindow(inner); ++slice) PlatformWaitForIdle(popup, kUserWait / 50);
            if (IsWindow(inner)) {
                met.faults += here + (confirm ? ": OK" : ": Cancel") + " did not close it\n";
                PostMessageW(inner, WM_COMMAND, IDCANCEL, 0);
                PlatformWaitForIdle(popup, kUserWait);
                break;
            }
            PlatformWaitForIdle(popup, kUserWait);
            const std::string kept = Difference(atTheClick, JobStateOf(popup, model));
            if (!confirm && !kept.empty()) met.faults += here + ": Cancel kept\n" + kept;
        }
    }
    kqguitest::WorkTheControls(page, true);
}

// Each control of the image-quality page as a user sets it (the image
// shift in its popup, confirmed).
void WorkTheQualityControls(HWND page, const std::string&, Met& met, DataModelFeatureServices&) {
    for (const Worked& control : TheQualityControls())
        if (!control.work(page)) met.faults += std::string(control.what) + " not worked\n";
}

}  // namespace

// On each family's shipped queue the exception popup opened from the
// Special Pages page and worked, then cancelled: every popup its pages open
// keeps nothing at its Cancel, nor after its OK once the exception is
// cancelled; the exception's Cancel leaves the model's settings, the
// settings file, the ticket, the printer's settings and the user's
// preferences as they were before it opened.
TEST_F(ExceptionsQualityPage, CancelAtEveryLevelKeepsNothing) {
    const struct {
        const char* queue;
        const char* how;
        PageWork work;
        int page;  // the page worked; -1 each
        std::vector<std::string> opens;  // the popups the pages' buttons open
    } cases[] = {
        // Quenta's sheet has no Special Pages page.
        {kQuillSP, "each quality control", WorkTheQualityControls, 1, {}},
        {kQuillSP, "everything", WorkEverythingOn, -1, {"Image Shift"}},
        {"DG48", "everything", WorkEverythingOn, -1, {}},
        {"PUKL", "everything", WorkEverythingOn, -1, {}},
        {"VSJG", "everything", WorkEverythingOn, -1, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.queue) + ": " + row.how);
        kqguitest::UIRuleQueue queue(row.queue, nullptr, nullptr, kTopAndBottomAreas, row.queue);
        DataModelFeatureServices& model = queue.Queue().Model();
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        Met met;
        std::string kept = "not cancelled";
        const std::string user = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            kqguitest::ShowTheSpecialPagesPage(sheet);
            const JobState before = JobStateOf(sheet, model);
            HWND opener = kqguitest::BitmapButtonAbove(kqguitest::CurrentPage(sheet), u"Exceptions...");
            ASSERT_NE(opener, nullptr) << "no Exceptions... button";
            const std::set<HWND> shown = ShownDialogs();
            PlatformClick(opener);
            HWND popup = NewDialog(shown, sheet);
            ASSERT_NE(popup, nullptr) << "no page exception";
            PlatformWaitForIdle(popup, kUserWait);
            // A tabbed popup's pages, or the dialog itself.
            const int tabs = kqguitest::TabCount(popup);
            for (int tab = 0; tab < std::max(tabs, 1); ++tab) {
                if (row.page >= 0 && tab != row.page) continue;
                if (tabs > 0) {
                    PostMessageW(popup, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
                    PlatformWaitForIdle(popup, kUserWait);
                }
                HWND page = tabs > 0 ? kqguitest::CurrentPage(popup) : popup;
                row.work(page, tabs > 0 ? Narrow(kqguitest::TabTitle(popup, tab)) : "the exception", met, model);
                kqguitest::CaptureState(popup, std::string(row.queue) + "-worked-" + std::to_string(tab));
            }
            kqguitest::CancelDialogsOver(popup);
            PlatformClick(kqguitest::EnabledButtonCaptioned(popup, u"Cancel"));
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(popup)) << "Cancel did not close the page exception";
            kept = Difference(before, JobStateOf(sheet, model));
        });
        EXPECT_EQ(user, "");
        EXPECT_EQ(met.faults, "");
        EXPECT_EQ(met.opened, row.opens);
        EXPECT_EQ(kept, "") << "the exception's Cancel kept this";
        EXPECT_EQ(model.GetListOfValues(Top({FeatureIds::kPageOverrides})).GetNumItems(), 0u);
    }
}

// A paper type chosen from the Paper page's paper menu stays chosen: the
// job's effective type is derived from the job's own media type, so the
// choice is stored there too, and a new process that reads the settings
// file has it as both.
TEST_F(ExceptionsQualityPage, APaperTypeChosenOnThePaperPageIsKeptInANewProcess) {
    bool chosen = false;
    int effective = 0, general = 0;
    std::string file;
    {
        kqguitest::UIRuleQueue queue(kQuillSP, nullptr, nullptr, kTopAndBottomAreas, kQuillSP);
        DataModelFeatureServices& model = queue.Queue().Model();
        UIManager& manager = queue.Manager();
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            const kqguitest::SheetPaperMenu menu = kqguitest::PaperMenuOf(manager, sheet);
            ASSERT_NE(menu.button, nullptr) << "no paper menu on the Paper page";
            ASSERT_TRUE(kqguitest::ChooseFromThePaperMenu(sheet, menu, kqguitest::Reading(u"Cardstock")))
                << "no Cardstock in the paper menu";
            chosen = true;
            kqguitest::CaptureState(sheet, "paper-type-chosen");
        });
        EXPECT_EQ(faults, "");
        effective = OptionAt(model, Top({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType}));
        general = OptionAt(model, Top({FeatureIds::kMediaCol, FeatureIds::kMediaType}));
        ASSERT_NO_THROW(file = kqguitest::SettingsFileOf(model));
    }
    EXPECT_TRUE(chosen);
    EXPECT_EQ(effective, static_cast<int>(ValueIds::kMediaType_Cardstock)) << "the effective type on the sheet";
    EXPECT_EQ(general, static_cast<int>(ValueIds::kMediaType_Cardstock)) << "the job's own type on the sheet";
    const auto readBack = [&](int) {
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UIRuleQueue queue(kQuillSP, nullptr, nullptr, kTopAndBottomAreas, kQuillSP);
        DataModelFeatureServices& model = queue.Queue().Model();
        kqguitest::ReadSettingsFile(model, file);
        if (OptionAt(model, Top({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType})) !=
            ValueIds::kMediaType_Cardstock)
            return 10;
        if (OptionAt(model, Top({FeatureIds::kMediaCol, FeatureIds::kMediaType})) != ValueIds::kMediaType_Cardstock)
            return 11;
        return 0;
    };
    EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0}) << file;
}

}  // namespace exceptions_quality_test
