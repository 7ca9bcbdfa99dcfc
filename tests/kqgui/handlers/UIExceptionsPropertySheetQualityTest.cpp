// The image-quality page of QuillSP's tabbed page-exception popup, on the
// queue made from the shipped product data: opened from the Special Pages
// page's Exceptions... button and its second tab, each control the page
// shows worked as a user works it (the gloss and halftone lists, the
// tone-curve box, the image-shift popup its button opens). Smoothing, which
// the exception offers, stays hidden there and the darkness disabled, by
// the production family's and the PostScript driver's device rules. Once
// the popup and the sheet are confirmed a new process that reads the
// settings file finds every change inside the page exception and nothing
// else changed; Cancel keeps nothing. And a paper type chosen on the Paper
// page's paper menu is kept, in the job's own media type from which its
// effective type is derived.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "tests/kqgui/CancelTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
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
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMenu.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace exceptions_quality_test {

namespace {

constexpr char kQuillSP[] = "XALU";
constexpr unsigned long kTopAndBottomAreas = 3;
constexpr int kPaperMenuType = 40;

using kqguitest::kUserWait;
using kqguitest::Narrow;

// The settings file as the sheet's export writes it.
std::string SettingsFile(DataModelFeatureServices& model) {
    ByteBuffer out;
    model.GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
        ->ExportToBuffer(out, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    return std::string(out.begin(), out.end());
}

// The element named by tag in the settings file, from its start tag to its
// end tag; empty when it is not there.
std::string ElementOf(const std::string& file, const std::string& tag) {
    const std::size_t start = file.find("<" + tag + " ");
    if (start == std::string::npos) return std::string();
    const std::size_t end = file.find("</" + tag + ">", start);
    return end == std::string::npos ? std::string() : file.substr(start, end - start);
}

void ImportSettingsFile(DataModelFeatureServices& model, const std::string& file) {
    model.GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
        ->ImportFromBuffer(ByteBuffer(reinterpret_cast<const unsigned char*>(file.data()),
                                      static_cast<unsigned long>(file.size())),
                           AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, AttributeTranslator::E_ACTION_REPLACE);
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

// The sheet's Special Pages page in front, as a user clicks its tab.
void ShowTheSpecialPagesPage(HWND sheet) {
    for (int tab = 0; tab < kqguitest::TabCount(sheet); ++tab)
        if (kqguitest::TabTitle(sheet, tab) == u"Special Pages") PostMessageW(sheet, PSM_SETCURSEL, tab, 0);
    PlatformWaitForIdle(sheet, kUserWait);
}

// A bitmap button: an owner-drawn button, which carries no caption.
bool IsBitmapButton(HWND window) {
    WCHAR kind[16] = {};
    GetClassNameW(window, kind, 16);
    return CZString(kind).CompareNoCase(u"Button") == 0 &&
           (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & 0xF) == BS_OWNERDRAW;
}

// The bitmap button right above the visible label text (the special pages'
// buttons carry their words below them); null when none.
HWND BitmapButtonAbove(HWND window, const std::u16string& label) {
    for (HWND text : kqguitest::VisibleDescendantsOfClass(window, u"Static")) {
        if (kqguitest::WindowText(text) != label) continue;
        RECT below{};
        GetWindowRect(text, &below);
        for (HWND button : kqguitest::VisibleDescendantsOfClass(window, u"Button")) {
            RECT box{};
            GetWindowRect(button, &box);
            if (IsBitmapButton(button) && box.bottom <= below.top && below.top - box.bottom < 8 &&
                box.left < below.right && below.left < box.right)
                return button;
        }
    }
    return nullptr;
}

// The visible, enabled push button of the caption in window; null when none.
HWND ButtonCaptioned(HWND window, const std::u16string& caption) {
    for (HWND button : kqguitest::VisibleDescendantsOfClass(window, u"Button"))
        if (IsWindowEnabled(button) && kqguitest::WindowText(button) == caption) return button;
    return nullptr;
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
    HWND button = ButtonCaptioned(page, caption);
    if (button == nullptr) return false;
    PlatformClick(button);
    HWND popup = PlatformWaitForWindow(nullptr, u"#32770", title, -1, kUserWait);
    if (popup == nullptr) return false;
    PlatformWaitForIdle(popup, kUserWait);
    const bool worked = work(popup);
    kqguitest::CaptureState(popup, picture);
    HWND ok = ButtonCaptioned(popup, u"OK");
    if (ok == nullptr) return false;
    PlatformClick(ok);
    PlatformWaitForIdle(page, kUserWait);
    return worked && !IsWindow(popup);
}

// Add Page Exception opened from the Special Pages page, the pages typed on
// its first page and its second page brought to the front by its tab; the
// popup, null when a step fails.
HWND OpenTheQualityPage(HWND sheet, const char16_t* pages) {
    ShowTheSpecialPagesPage(sheet);
    HWND opener = BitmapButtonAbove(kqguitest::CurrentPage(sheet), u"Exceptions...");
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
                            TypeBelow(popup, u"Front side, horizontal", u"5");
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
    bool smoothingShown = true, smoothingOffered = false, darknessEnabled = true;
    std::string before, file;
    {
        kqguitest::UIRuleQueue queue(kQuillSP, nullptr, nullptr, kTopAndBottomAreas, kQuillSP);
        DataModelFeatureServices& model = queue.Queue().Model();
        UIManager& manager = queue.Manager();
        before = SettingsFile(model);
        kqguitest::CommonSheetRun run{&manager, &model, &queue.Queue().Strings()};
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
            kqguitest::CaptureState(popup, "exception-quality-worked");
            PlatformClickButton(GetDlgItem(popup, IDOK));
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(popup)) << "OK did not close the page exception";
        });
        EXPECT_EQ(faults, "");
        EXPECT_EQ(model.GetListOfValues(Top({FeatureIds::kPageOverrides})).GetNumItems(), 1u);
        ASSERT_NO_THROW(file = SettingsFile(model));
    }
    EXPECT_EQ(failed, std::vector<std::string>{}) << "controls not worked";
    EXPECT_TRUE(smoothingOffered) << "the exception does not offer smoothing";
    EXPECT_FALSE(smoothingShown) << "smoothing is shown in the exception";
    EXPECT_FALSE(darknessEnabled) << "the darkness is enabled";
    // 5 mm, in hundredths of a millimetre.
    EXPECT_NE(ElementOf(file, "page-overrides").find("<x-side1-image-shift syntax=\"integer\">500<"),
              std::string::npos)
        << file;
    EXPECT_NE(Narrow(shiftAfter), Narrow(shiftBefore)) << "the image-shift summary did not follow";
    const auto readBack = [&](int) {
        kqguitest::RegisterPrivateFeatures();
        // The file of the queue before the change, read the same way.
        std::vector<std::string> fresh;
        {
            kqguitest::UIRuleQueue unchanged(kQuillSP, nullptr, nullptr, kTopAndBottomAreas, kQuillSP);
            ImportSettingsFile(unchanged.Queue().Model(), before);
            fresh = kqguitest::SettingsSnapshot(unchanged.Queue().Model());
        }
        kqguitest::UIRuleQueue queue(kQuillSP, nullptr, nullptr, kTopAndBottomAreas, kQuillSP);
        DataModelFeatureServices& model = queue.Queue().Model();
        ImportSettingsFile(model, file);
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
        UIManager& manager = queue.Manager();
        kqguitest::CommonSheetRun run{&manager, &model, &queue.Queue().Strings()};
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
            HWND edit = BitmapButtonAbove(page, u"Edit...");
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
        ASSERT_NO_THROW(file = SettingsFile(model));
    }
    EXPECT_EQ(shownBefore, static_cast<int>(ValueIds::kZdrvUiOutputGlossLevel_ZdrvUiClearcoatClear))
        << "the edited exception's gloss";
    EXPECT_TRUE(edited);
    const auto readBack = [&](int) {
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UIRuleQueue queue(kQuillSP, nullptr, nullptr, kTopAndBottomAreas, kQuillSP);
        DataModelFeatureServices& model = queue.Queue().Model();
        ImportSettingsFile(model, file);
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

// The same controls worked, then the popup cancelled: no exception, no
// setting of the job changed, and the file the sheet leaves is the one
// before.
TEST_F(ExceptionsQualityPage, CancelKeepsNothing) {
    std::vector<std::string> failed;
    std::string before, after, difference;
    {
        kqguitest::UIRuleQueue queue(kQuillSP, nullptr, nullptr, kTopAndBottomAreas, kQuillSP);
        DataModelFeatureServices& model = queue.Queue().Model();
        UIManager& manager = queue.Manager();
        before = SettingsFile(model);
        const std::vector<std::string> snapshot = kqguitest::SettingsSnapshot(model);
        kqguitest::CommonSheetRun run{&manager, &model, &queue.Queue().Strings()};
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            HWND popup = OpenTheQualityPage(sheet, u"4");
            ASSERT_NE(popup, nullptr);
            HWND page = kqguitest::CurrentPage(popup);
            for (const Worked& control : TheQualityControls())
                if (!control.work(page)) failed.push_back(control.what);
            PlatformClickButton(GetDlgItem(popup, IDCANCEL));
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(popup)) << "Cancel did not close the page exception";
            // Opening the sheet and the popup prepares the UI's own state
            // and the popup's scratch collection; nothing else may differ.
            kqguitest::UIThreadCall::Run(sheet, [&] {
                for (const std::string& line : LinesAgainst(snapshot, model))
                    if (line.rfind("+ /zdrv-ui-page-overrides-temp-col", 0) != 0 &&
                        line.rfind("+ /zdrv-priv-ui-", 0) != 0 && line.rfind("- /zdrv-priv-ui-", 0) != 0)
                        difference += line + "\n";
            });
        });
        EXPECT_EQ(faults, "");
        EXPECT_EQ(model.GetListOfValues(Top({FeatureIds::kPageOverrides})).GetNumItems(), 0u);
        after = SettingsFile(model);
    }
    EXPECT_EQ(failed, std::vector<std::string>{}) << "controls not worked";
    EXPECT_EQ(difference, "") << "the settings after Cancel";
    EXPECT_EQ(after, before);
}

namespace {

// The entry of the menu, at any depth, that reads text: its command; 0 when
// none does.
int ItemReading(const UIPopupMenu& menu, const std::u16string& text) {
    for (const auto& item : menu.getItems()) {
        if (const auto* submenu = dynamic_cast<const UIPopupMenuSubMenuItem*>(item.get())) {
            if (submenu->getChild() == nullptr) continue;
            if (const int found = ItemReading(*submenu->getChild(), text)) return found;
            continue;
        }
        if ((item->getFlags() & MF_GRAYED) == 0 && std::u16string(item->getText().c_str()) == text)
            return item->getCommandId();
    }
    return 0;
}

UIMenuMolecule* PaperMenuOf(UIManager& manager) {
    for (UITab* page : manager.getTabManager()->getPages())
        for (UIMolecule* molecule : page->getMolecules())
            if (auto* menu = dynamic_cast<UIMenuMolecule*>(molecule))
                if (molecule->getDefinition().getType() == kPaperMenuType) return menu;
    return nullptr;
}

}  // namespace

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
        kqguitest::CommonSheetRun run{&manager, &model, &queue.Queue().Strings()};
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            UIMenuMolecule* menu = nullptr;
            HWND button = nullptr;
            kqguitest::UIThreadCall::Run(sheet, [&] {
                menu = PaperMenuOf(manager);
                if (menu != nullptr && menu->getTextButton() != nullptr) button = menu->getTextButton()->getHwnd();
            });
            ASSERT_NE(button, nullptr) << "no paper menu on the Paper page";
            PlatformClick(button);
            PlatformWaitForIdle(sheet, kUserWait);
            int command = 0;
            kqguitest::UIThreadCall::Run(sheet, [&] {
                if (menu->getMenu() != nullptr) command = ItemReading(*menu->getMenu(), u"Cardstock");
            });
            ASSERT_NE(command, 0) << "no Cardstock in the paper menu";
            PlatformQueueMenuPick(static_cast<UINT>(command));
            PlatformClick(button);
            PlatformWaitForIdle(sheet, kUserWait);
            chosen = true;
            kqguitest::CaptureState(sheet, "paper-type-chosen");
        });
        EXPECT_EQ(faults, "");
        effective = OptionAt(model, Top({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType}));
        general = OptionAt(model, Top({FeatureIds::kMediaCol, FeatureIds::kMediaType}));
        ASSERT_NO_THROW(file = SettingsFile(model));
    }
    EXPECT_TRUE(chosen);
    EXPECT_EQ(effective, static_cast<int>(ValueIds::kMediaType_Cardstock)) << "the effective type on the sheet";
    EXPECT_EQ(general, static_cast<int>(ValueIds::kMediaType_Cardstock)) << "the job's own type on the sheet";
    const auto readBack = [&](int) {
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UIRuleQueue queue(kQuillSP, nullptr, nullptr, kTopAndBottomAreas, kQuillSP);
        DataModelFeatureServices& model = queue.Queue().Model();
        ImportSettingsFile(model, file);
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
