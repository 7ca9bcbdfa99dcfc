// The watermark list of the layout page in the common sheet of a seeded
// queue of each family: the list's New button opens the editor for a new
// watermark, OK stores it in the user's store, lists and selects it, and
// the document's settings carry it. The settings file and the ticket are
// written after the sheet closes; the watermark features take part in
// neither, as the feature table has it. A new process on the same machine
// root lists the watermark, reads the settings file back and, with the
// document's settings, shows it chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/watermark/UIWatermarkListHandler.h"
#include "datamodel/datamodeldll/manager/DataModelManager.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/files/UTF8Ini.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinListBox.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinUser.h"
#include "datamodel/datamodeldll/FeatureIds.h"

namespace watermark_list_sheet_test {

namespace {

using kqguitest::kUserWait;

// A seeded queue of each controller family.
const char* const kQueues[] = {"OBYC", "DG48", "XALU", "VSJG", "PUKL"};
constexpr char16_t kNewButton[] = u"New watermark...";
constexpr char16_t kEditorTitle[] = u"Watermark";

// The queue's printer offers the document pages, fax and the watermark list.
void OfferTheWatermarkList(ICapabilitiesIntegrator& caps) {
    kqguitest::OfferThePagesFeatures(caps);
    kqguitest::OfferFax(caps);
    caps.AddSupportedFeatures(FeatureIdWithContext(), {FeatureId(CZString(u"zdrv-watermark"))}, true);
}

FeatureIdWithContext Watermark() { return FeatureIdWithContext(FeatureId(CZString(u"zdrv-watermark"))); }

// The descendants of window of a class, in window order.
std::vector<HWND> Descendants(HWND window, const char16_t* className) {
    struct Search {
        const char16_t* className;
        std::vector<HWND> found;
    } search{className, {}};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            WCHAR name[64] = {};
            GetClassNameW(child, name, 64);
            if (std::u16string(name) == s->className) s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::u16string ItemText(HWND combo, LRESULT item) {
    WCHAR text[512] = {};
    if (item < 0 || SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text)) < 0)
        return std::u16string();
    return std::u16string(text);
}

// Turns the sheet's pages until one shows a visible control for which found
// answers a window; that window, or null.
template <typename Find>
HWND FindOnSomePage(HWND sheet, Find found) {
    for (int i = 0; i < 16; ++i) {
        if (!SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0)) break;
        PlatformWaitForIdle(sheet, kUserWait);
        if (HWND window = found(kqguitest::CurrentPage(sheet))) return window;
    }
    return nullptr;
}

HWND NewButton(HWND page) {
    for (HWND button : Descendants(page, u"Button"))
        if (IsWindowVisible(button) && kqguitest::WindowText(button) == kNewButton) return button;
    return nullptr;
}

// The watermark list: the visible combo box that lists name.
HWND ListNaming(HWND page, const std::u16string& name) {
    for (HWND combo : Descendants(page, u"ComboBox")) {
        if (!IsWindowVisible(combo)) continue;
        const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i)
            if (ItemText(combo, i) == name) return combo;
    }
    return nullptr;
}

CZString ReadStore(const WCHAR* section, const WCHAR* key) {
    WCHAR buffer[512] = {};
    UTF8Ini().GetPrivateProfileStringW(section, key, u"<absent>", buffer, 512,
                                       UIWatermarkListHandler::PrintStorePath().c_str());
    return CZString(buffer);
}

std::unique_ptr<AttributeBytesListTranslator> DevmodeTranslator(DataModelFeatureServices& model) {
    return model.GetAttributeBytesListTranslator(DataModelIds::FPE_DEVMODE_FEATURES, DataModelIds::IOECONTEXT_EXCLUSIVE,
                                                 DataModelIds::IOEFE_INCLUSIVE);
}

// The settings file as the sheet's export writes it, or the ticket as a
// print job carries it in its PJL header.
std::string ExportTicket(DataModelFeatureServices& model, DataModelIds::FeaturesParticipatingInFormatEnum purpose) {
    ByteBuffer out;
    model.GetZpifTranslator(purpose)->ExportToBuffer(
        out,
        purpose == DataModelIds::FPE_ZPIF_FILE_FEATURES ? AttributeTranslatorForXml::E_RAW_XML_OUTPUT
                                                        : AttributeTranslatorForXml::E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT,
        true);
    return std::string(out.begin(), out.end());
}

// The settings hold a value of "zdrv-watermark".
bool HoldsAWatermark(const AttributeBytesRawList& settings) {
    AttributeBytesIndexedList indexed;
    indexed.ImportFromRawList(settings);
    return indexed.GetAttributeBytesPtr(AttributeBytesFeatureId(FeatureIds::kZdrvWatermark)) != nullptr;
}

// A new process's answer: 0 when the watermark is listed and chosen.
enum ChildAnswer : int {
    kShown = 0,
    kNotListed = 10,
    kNotChosenInTheModel = 11,
    kNoListOnAnyPage = 12,
    kNotChosenInTheList = 13,
    kFailed = 14,
    kSettingsFileRefused = 15,
};

// In a thread of its own, so that no dictionary value made by the parent's
// thread is seen: the queue populated anew, the settings file read, and
// the sheet's watermark list looked at.
int OpenAgain(const char* queueName, const AttributeBytesRawList& devmode, const std::string& settingsFile) {
    int answer = kFailed;
    std::thread([&answer, &devmode, &settingsFile, queueName] {
        try {
            kqguitest::RegisterPrivateFeatures();
            kqguitest::UIRuleQueue queue(queueName, OfferTheWatermarkList, nullptr, 0, queueName);
            DataModelFeatureServices& model = queue.Queue().Model();
            if (!ValueId::DoesValueIdExist(FeatureId(CZString(u"zdrv-watermark")), CZString(u"1"))) {
                answer = kNotListed;
                return;
            }
            try {
                model.GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
                    ->ImportFromBuffer(ByteBuffer(reinterpret_cast<const unsigned char*>(settingsFile.data()),
                                                  static_cast<unsigned long>(settingsFile.size())),
                                       AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                       AttributeTranslator::E_ACTION_REPLACE);
            } catch (...) {
                answer = kSettingsFileRefused;
                return;
            }
            DevmodeTranslator(model)->ImportSettings(devmode, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                                     AttributeTranslator::E_ACTION_REPLACE);
            if (model.GetOptionFeature(Watermark()).GetValue().GetValueName() != u"1") {
                answer = kNotChosenInTheModel;
                return;
            }
            UIManager& manager = queue.Manager();
            kqguitest::CommonSheetRun run{&manager, &model, &queue.Queue().Strings()};
            PlatformScriptedUser user([&] {
                HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
                if (sheet == nullptr) return;
                PlatformWaitForIdle(sheet, kUserWait);
                HWND list = FindOnSomePage(sheet, [](HWND page) { return ListNaming(page, u"DRAFT"); });
                if (list == nullptr) {
                    answer = kNoListOnAnyPage;
                } else {
                    kqguitest::CaptureState(sheet, std::string("watermark-list-reopened-") + queueName);
                    answer = ItemText(list, SendMessageW(list, CB_GETCURSEL, 0, 0)) == u"DRAFT" ? kShown
                                                                                              : kNotChosenInTheList;
                }
                PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
            });
            DWORD result = 0;
            CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
            if (!user.Finish().empty() && answer == kShown) answer = kFailed;
        } catch (...) {
            answer = kFailed;
        }
    }).join();
    return answer;
}

}  // namespace

class WatermarkListSheet : public ::testing::TestWithParam<const char*> {};

TEST_P(WatermarkListSheet, ANewWatermarkIsStoredListedChosenWrittenAndFoundAgainByANewProcess) {
    const char* const queueName = GetParam();
    kqguitest::RegisterPrivateFeatures();
    AttributeBytesRawList devmode;
    std::string settingsFile;
    std::string ticket;
    {
        kqguitest::UIRuleQueue queue(queueName, OfferTheWatermarkList, nullptr, 0, queueName);
        DataModelFeatureServices& model = queue.Queue().Model();
        EXPECT_FALSE(model.GetOptionFeature(Watermark()).IsSpecified());
        UIManager& manager = queue.Manager();
        kqguitest::CommonSheetRun run{&manager, &model, &queue.Queue().Strings()};
        PlatformScriptedUser user([&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
            HWND button = FindOnSomePage(sheet, NewButton);
            ASSERT_NE(button, nullptr) << "no page shows the watermark list's New button";
            // The editor runs modally inside the click.
            PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                         reinterpret_cast<LPARAM>(button));
            HWND editor = PlatformWaitForWindow(nullptr, u"#32770", kEditorTitle, -1, kUserWait);
            ASSERT_NE(editor, nullptr);
            PlatformWaitForIdle(editor, kUserWait);
            kqguitest::CaptureState(editor, std::string("watermark-editor-new-") + queueName);
            // Name, then text: the shown edits of the first column, top down.
            std::vector<HWND> edits;
            RECT frame{};
            GetWindowRect(editor, &frame);
            for (HWND edit : Descendants(editor, u"Edit")) {
                RECT box{};
                GetWindowRect(edit, &box);
                if (IsWindowVisible(edit) && box.left - frame.left < 100) edits.push_back(edit);
            }
            std::sort(edits.begin(), edits.end(), [](HWND a, HWND b) {
                RECT ra{}, rb{};
                GetWindowRect(a, &ra);
                GetWindowRect(b, &rb);
                return ra.top < rb.top;
            });
            ASSERT_GE(edits.size(), 2u);
            PlatformClick(edits[1]);
            ASSERT_TRUE(PlatformType(edits[1], u"DRAFT"));
            PlatformWaitForIdle(editor, kUserWait);
            // The name follows the text.
            EXPECT_EQ(kqguitest::WindowText(edits[0]), u"DRAFT");
            kqguitest::CaptureState(editor, std::string("watermark-editor-draft-") + queueName);
            PostMessageW(editor, WM_COMMAND, IDOK, 0);
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(editor));
            HWND list = ListNaming(kqguitest::CurrentPage(sheet), u"DRAFT");
            ASSERT_NE(list, nullptr) << "the new watermark is not listed";
            EXPECT_EQ(ItemText(list, SendMessageW(list, CB_GETCURSEL, 0, 0)), u"DRAFT");
            kqguitest::CaptureState(sheet, std::string("watermark-list-new-") + queueName);
            PlatformClickButton(GetDlgItem(sheet, IDOK));
        });
        DWORD result = 0;
        CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
        EXPECT_EQ(user.Finish(), "");
        // The user's store holds it...
        EXPECT_EQ(ReadStore(u"1", u"NAME"), u"DRAFT");
        EXPECT_EQ(ReadStore(u"1", u"Text"), u"DRAFT");
        EXPECT_EQ(ReadStore(u"General", u"NextID"), u"2");
        // ...the model chose it...
        EXPECT_EQ(model.GetOptionFeature(Watermark()).GetValue().GetValueName(), u"1");
        // ...and the document's settings the spooler keeps carry it.
        devmode = DevmodeTranslator(model)->ExportSettings();
        EXPECT_TRUE(HoldsAWatermark(devmode));
        // The settings file and the ticket are written after the sheet
        // closes, with the sheet's settings and without the watermark.
        ASSERT_NO_THROW(settingsFile = ExportTicket(model, DataModelIds::FPE_ZPIF_FILE_FEATURES));
        ASSERT_NO_THROW(ticket = ExportTicket(model, DataModelIds::FPE_ZPIF_PRINT_FEATURES));
        for (const std::string* document : {&settingsFile, &ticket}) {
            EXPECT_NE(document->find("<job-template-attributes"), std::string::npos) << *document;
            EXPECT_EQ(document->find("zdrv-watermark"), std::string::npos) << *document;
            EXPECT_EQ(document->find("zdrv-priv-"), std::string::npos) << *document;
        }
        EXPECT_EQ(ticket.compare(0, 10, "@PJL ZCPT "), 0) << ticket;
    }
    EXPECT_EQ(kqtest::RunInChildren(
                  1, [&](int) { return OpenAgain(queueName, devmode, settingsFile); }),
              std::vector<int>{kShown});
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, WatermarkListSheet, ::testing::ValuesIn(kQueues),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace watermark_list_sheet_test
