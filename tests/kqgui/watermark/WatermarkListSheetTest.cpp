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
#include "datamodel/manager/DataModelManager.h"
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
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "watermark/WatermarkStore.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinEdit.h"
#include "platform/controls/WinListBox.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinUserDraw.h"
#include "platform/system/WinString.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinUser.h"
#include "datamodel/ground/FeatureIds.h"

namespace watermark_list_sheet_test {

namespace {

using kqguitest::kUserWait;

// A seeded queue of each controller family.
const char* const kQueues[] = {"OBYC", "DG48", "XALU", "VSJG", "PUKL"};
constexpr char16_t kNewButton[] = u"New watermark...";
constexpr char16_t kEditButton[] = u"Edit watermark...";
constexpr char16_t kNone[] = u"None";
constexpr char16_t kEditorTitle[] = u"Watermark";

// The queue's printer offers the document pages, fax and the watermark list.
void OfferTheWatermarkList(ICapabilitiesIntegrator& caps) {
    kqguitest::OfferThePagesFeatures(caps);
    kqguitest::OfferFax(caps);
    caps.AddSupportedFeatures(FeatureIdWithContext(), {FeatureId(CZString(u"zdrv-watermark"))}, true);
}

FeatureIdWithContext Watermark() { return FeatureIdWithContext(FeatureId(CZString(u"zdrv-watermark"))); }

// The descendants of window of a class, in window order.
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

HWND ButtonNamed(HWND page, const char16_t* caption) {
    for (HWND button : kqguitest::DescendantsOfClass(page, u"Button"))
        if (IsWindowVisible(button) && kqguitest::WindowText(button) == caption) return button;
    return nullptr;
}

HWND NewButton(HWND page) { return ButtonNamed(page, kNewButton); }
HWND EditButton(HWND page) { return ButtonNamed(page, kEditButton); }

// The watermark list: the visible combo box nearest above the list's New
// button, in its column.
HWND WatermarkList(HWND page) {
    HWND button = NewButton(page);
    if (button == nullptr) return nullptr;
    RECT below{};
    GetWindowRect(button, &below);
    HWND found = nullptr;
    LONG nearest = 0;
    for (HWND combo : kqguitest::DescendantsOfClass(page, u"ComboBox")) {
        RECT box{};
        GetWindowRect(combo, &box);
        if (!IsWindowVisible(combo) || box.bottom > below.top || box.right < below.left || box.left > below.right)
            continue;
        if (found == nullptr || box.bottom > nearest) {
            found = combo;
            nearest = box.bottom;
        }
    }
    return found;
}

// The watermark list: the visible combo box that lists name.
HWND ListNaming(HWND page, const std::u16string& name) {
    for (HWND combo : kqguitest::DescendantsOfClass(page, u"ComboBox")) {
        if (!IsWindowVisible(combo)) continue;
        const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i)
            if (ItemText(combo, i) == name) return combo;
    }
    return nullptr;
}

std::u16string Shown(HWND combo) { return ItemText(combo, SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

// Clicks a button of the page; the editor it opens runs modally inside the
// click: the editor, settled.
HWND OpenEditor(HWND button) {
    PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    HWND editor = PlatformWaitForWindow(nullptr, u"#32770", kEditorTitle, -1, kUserWait);
    if (editor != nullptr) PlatformWaitForIdle(editor, kUserWait);
    return editor;
}

// The editor's name and text edits: the shown edits of its first column,
// top down.
std::vector<HWND> NameAndText(HWND editor) {
    std::vector<HWND> edits;
    RECT frame{};
    GetWindowRect(editor, &frame);
    for (HWND edit : kqguitest::DescendantsOfClass(editor, u"Edit")) {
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
    return edits;
}

// The pixels of the editor's preview page that are neither paper nor frame:
// the watermark drawn on it.
int PreviewInk(HWND editor) {
    HWND preview = nullptr;
    LONG largest = 0;
    for (HWND child : kqguitest::DescendantsOfClass(editor, u"Static")) {
        RECT box{};
        GetWindowRect(child, &box);
        const LONG area = (box.right - box.left) * (box.bottom - box.top);
        if (IsWindowVisible(child) && (GetWindowLongW(child, GWL_STYLE) & SS_NOTIFY) != 0 && area > largest) {
            preview = child;
            largest = area;
        }
    }
    if (preview == nullptr) return 0;
    RECT client{};
    GetClientRect(preview, &client);
    HDC dc = GetDC(preview);
    int ink = 0;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            const COLORREF p = GetPixel(dc, x, y);
            if (p != RGB(255, 255, 255) && p != GetSysColor(COLOR_BTNFACE) && p != GetSysColor(COLOR_BTNSHADOW)) ++ink;
        }
    }
    ReleaseDC(preview, dc);
    return ink;
}

CZString ReadStore(const WCHAR* section, const WCHAR* key) {
    WCHAR buffer[512] = {};
    UTF8Ini().GetPrivateProfileStringW(section, key, u"<absent>", buffer, 512,
                                       UIWatermarkListHandler::PrintStorePath().c_str());
    return CZString(buffer);
}

struct StoreRow {
    const char16_t* section;
    const char16_t* key;
    std::u16string value;  // "<absent>": no such key
};

void ExpectStore(const std::vector<StoreRow>& rows, const std::string& path) {
    for (const StoreRow& row : rows)
        EXPECT_EQ(ReadStore(row.section, row.key), CZString(row.value.c_str()))
            << path << ": [" << kqtest::N(row.section) << "] " << kqtest::N(row.key);
}

// The keys every text watermark the editor saves holds, as the store's
// table gives them, beside the rows of the path that made it.
std::vector<StoreRow> TextWatermarkRows(const char16_t* section, std::vector<StoreRow> rows) {
    for (const StoreRow& row : std::vector<StoreRow>{{section, u"XOffset", u"0"},
                                                     {section, u"YOffset", u"0"},
                                                     {section, u"Version", u"4"},
                                                     {section, u"Watermark Type", u"0"},
                                                     {section, u"FontHeight", u"72"},
                                                     {section, u"FontEscapement", u"450"},
                                                     {section, u"FontFaceName", u"Arial"},
                                                     {section, u"TimeStampFormat", u"0"},
                                                     {u"General", u"Version", u"1"},
                                                     {u"-1", u"Version", u"<absent>"},
                                                     {u"-1", u"NAME", u"<absent>"}})
        rows.push_back(row);
    return rows;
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

// The stored watermark the model chose: its id, or 0 when it chose none
// (unspecified, or the list's "-2").
int ChosenId(DataModelFeatureServices& model) {
    ValueId value;
    if (!model.GetOptionFeature(Watermark()).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return 0;
    const int id = _wtoi(value.GetValueName().c_str());
    return id > 0 ? id : 0;
}

// The settings hold a value of "zdrv-watermark".
bool HoldsAWatermark(const AttributeBytesRawList& settings) {
    AttributeBytesIndexedList indexed;
    indexed.ImportFromRawList(settings);
    return indexed.GetAttributeBytesPtr(AttributeBytesFeatureId(FeatureIds::kZdrvWatermark)) != nullptr;
}

// A new process's answer: 0 when the list shows what was expected.
enum ChildAnswer : int {
    kShown = 0,
    kNotListed = 10,
    kNotChosenInTheModel = 11,
    kNoListOnAnyPage = 12,
    kNotChosenInTheList = 13,
    kFailed = 14,
    kSettingsFileRefused = 15,
    kListed = 16,
    kChosenInTheModel = 17,
    kChosenInTheDocument = 18,
};

// What a new process is to find: the watermark of id (its name shown), or,
// for id 0, none chosen; the ids listed and not listed besides.
struct Expected {
    int id = 0;
    std::u16string name;
    std::vector<int> listed;
    std::vector<int> unlisted;
};

Expected Chosen(int id, const std::u16string& name) { return Expected{id, name, {id}, {}}; }
Expected NoneChosen(std::vector<int> listed, std::vector<int> unlisted = {}) {
    return Expected{0, std::u16string(), std::move(listed), std::move(unlisted)};
}

bool IsListed(int id) {
    CZString name;
    name.Format(u"%d", id);
    return ValueId::DoesValueIdExist(FeatureId(CZString(u"zdrv-watermark")), name);
}

// In a thread of its own, so that no dictionary value made by the parent's
// thread is seen: the queue populated anew, the settings file and the
// document's settings read when there are any, the sheet's watermark list
// looked at and the sheet confirmed; without a watermark expected, the
// document's settings it leaves hold none.
int OpenAgain(const char* queueName, const AttributeBytesRawList& devmode, const std::string& settingsFile,
              const Expected& expected) {
    int answer = kFailed;
    std::thread([&answer, &devmode, &settingsFile, &expected, queueName] {
        try {
            kqguitest::RegisterPrivateFeatures();
            kqguitest::UIRuleQueue queue(queueName, OfferTheWatermarkList, nullptr, 0, queueName);
            DataModelFeatureServices& model = queue.Queue().Model();
            CZString id;
            id.Format(u"%d", expected.id);
            for (int listed : expected.listed) {
                if (!IsListed(listed)) {
                    answer = kNotListed;
                    return;
                }
            }
            for (int unlisted : expected.unlisted) {
                if (IsListed(unlisted)) {
                    answer = kListed;
                    return;
                }
            }
            if (!settingsFile.empty()) {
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
            }
            if (!devmode.IsEmpty())
                DevmodeTranslator(model)->ImportSettings(devmode, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                                         AttributeTranslator::E_ACTION_REPLACE);
            OptionFeatureRef watermark = model.GetOptionFeature(Watermark());
            if (expected.id > 0 && watermark.GetValue().GetValueName() != id) {
                answer = kNotChosenInTheModel;
                return;
            }
            if (expected.id == 0 && ChosenId(model) != 0) {
                answer = kChosenInTheModel;
                return;
            }
            kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
            const std::string user = kqguitest::RunCommonSheet(run, IDOK, [&](HWND sheet) {
                HWND list = FindOnSomePage(sheet, WatermarkList);
                const std::u16string shown = expected.id > 0 ? expected.name : std::u16string(kNone);
                if (list == nullptr) {
                    answer = kNoListOnAnyPage;
                } else {
                    kqguitest::CaptureState(sheet, std::string("watermark-list-reopened-") + queueName);
                    answer = Shown(list) == shown ? kShown : kNotChosenInTheList;
                    // "None" and the listed watermarks.
                    if (answer == kShown && SendMessageW(list, CB_GETCOUNT, 0, 0) != 1 + static_cast<LRESULT>(expected.listed.size()))
                        answer = kNotListed;
                }
            }, 5000, false);
            if (!user.empty() && answer == kShown) answer = kFailed;
            if (answer == kShown && expected.id == 0 && ChosenId(model) != 0) answer = kChosenInTheDocument;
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
        EXPECT_EQ(ChosenId(model), 0);
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string user = kqguitest::RunCommonSheet(run, IDOK, [&](HWND sheet) {
            HWND button = FindOnSomePage(sheet, NewButton);
            ASSERT_NE(button, nullptr) << "no page shows the watermark list's New button";
            HWND editor = OpenEditor(button);
            ASSERT_NE(editor, nullptr);
            kqguitest::CaptureState(editor, std::string("watermark-editor-new-") + queueName);
            std::vector<HWND> edits = NameAndText(editor);
            ASSERT_GE(edits.size(), 2u);
            PlatformClick(edits[1]);
            ASSERT_TRUE(PlatformType(edits[1], u"DRAFT"));
            PlatformWaitForIdle(editor, kUserWait);
            // The name follows the text; the preview shows it.
            EXPECT_EQ(kqguitest::WindowText(edits[0]), u"DRAFT");
            EXPECT_GT(PreviewInk(editor), 0) << "the preview shows no text";
            kqguitest::CaptureState(editor, std::string("watermark-editor-draft-") + queueName);
            PostMessageW(editor, WM_COMMAND, IDOK, 0);
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(editor));
            HWND list = ListNaming(kqguitest::CurrentPage(sheet), u"DRAFT");
            ASSERT_NE(list, nullptr) << "the new watermark is not listed";
            EXPECT_EQ(Shown(list), u"DRAFT");
            EXPECT_TRUE(IsWindowEnabled(list)) << "the list is disabled after New";
            // The booklet's options are never open to a booklet that cannot
            // be chosen.
            HWND page = kqguitest::CurrentPage(sheet);
            if (HWND booklet = ButtonNamed(page, u"Booklet")) {
                HWND options = ButtonNamed(page, u"Booklet options...");
                ASSERT_NE(options, nullptr);
                EXPECT_FALSE(IsWindowEnabled(options) && !IsWindowEnabled(booklet));
            }
            kqguitest::CaptureState(sheet, std::string("watermark-list-new-") + queueName);
        });
        EXPECT_EQ(user, "");
        // The user's store holds it, as the store gives a new watermark...
        ExpectStore(TextWatermarkRows(u"1", {{u"1", u"NAME", u"DRAFT"},
                                             {u"1", u"Text", u"DRAFT"},
                                             {u"1", u"DENSITY", u"25"},
                                             {u"1", u"PORTRAIT", u"1"},
                                             {u"1", u"PAPERID", u"1"},
                                             {u"1", u"PaperX_in10thMm", u"2159"},
                                             {u"1", u"PaperY_in10thMm", u"2794"},
                                             {u"General", u"NextID", u"2"},
                                             {u"2", u"NAME", u"<absent>"}}),
                    "new");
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
    EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return OpenAgain(queueName, devmode, settingsFile, Chosen(1, u"DRAFT")); }),
              std::vector<int>{kShown});
}

// Edit with nothing chosen makes a new watermark: stored under a new id
// with the store's defaults for one never stored, listed and chosen; an
// edit of it then rewrites its section and hands out no id.
TEST_P(WatermarkListSheet, EditWithNothingChosenStoresANewWatermarkAndEditingItRewritesItsSection) {
    const char* const queueName = GetParam();
    kqguitest::RegisterPrivateFeatures();
    AttributeBytesRawList devmode;
    const bool letter = OperatingSystem().UseEnglishPaperSizes();
    {
        kqguitest::UIRuleQueue queue(queueName, OfferTheWatermarkList, nullptr, 0, queueName);
        DataModelFeatureServices& model = queue.Queue().Model();
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string user = kqguitest::RunCommonSheet(run, IDOK, [&](HWND sheet) {
            HWND list = FindOnSomePage(sheet, WatermarkList);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(Shown(list), kNone) << "nothing chosen, the list shows a watermark";
            kqguitest::CaptureState(sheet, std::string("watermark-list-none-") + queueName);
            HWND page = kqguitest::CurrentPage(sheet);
            ASSERT_NE(EditButton(page), nullptr);
            HWND editor = OpenEditor(EditButton(page));
            ASSERT_NE(editor, nullptr);
            kqguitest::CaptureState(editor, std::string("watermark-editor-nothing-chosen-") + queueName);
            std::vector<HWND> edits = NameAndText(editor);
            ASSERT_GE(edits.size(), 2u);
            PlatformClick(edits[1]);
            ASSERT_TRUE(PlatformType(edits[1], u"CONFIDENTIAL"));
            PlatformWaitForIdle(editor, kUserWait);
            EXPECT_EQ(kqguitest::WindowText(edits[0]), u"CONFIDENTIAL");
            EXPECT_GT(PreviewInk(editor), 0) << "the preview shows no text";
            kqguitest::CaptureState(editor, std::string("watermark-editor-confidential-") + queueName);
            PostMessageW(editor, WM_COMMAND, IDOK, 0);
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(editor));
            list = WatermarkList(page);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(Shown(list), u"CONFIDENTIAL");
            EXPECT_TRUE(IsWindowEnabled(list));
            // The stored one, edited: the text grows, the name stays.
            editor = OpenEditor(EditButton(page));
            ASSERT_NE(editor, nullptr);
            edits = NameAndText(editor);
            ASSERT_GE(edits.size(), 2u);
            EXPECT_EQ(kqguitest::WindowText(edits[1]), u"CONFIDENTIAL");
            PlatformClick(edits[1]);
            SendMessageW(edits[1], EM_SETSEL, 12, 12);
            ASSERT_TRUE(PlatformType(edits[1], u" COPY"));
            PlatformWaitForIdle(editor, kUserWait);
            kqguitest::CaptureState(editor, std::string("watermark-editor-stored-") + queueName);
            PostMessageW(editor, WM_COMMAND, IDOK, 0);
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_EQ(Shown(WatermarkList(page)), u"CONFIDENTIAL");
        });
        EXPECT_EQ(user, "");
        ExpectStore(TextWatermarkRows(u"1", {{u"1", u"NAME", u"CONFIDENTIAL"},
                                             {u"1", u"Text", u"CONFIDENTIAL COPY"},
                                             {u"1", u"DENSITY", u"100"},
                                             {u"1", u"PORTRAIT", u"1"},
                                             {u"1", u"PAPERID", letter ? u"1" : u"9"},
                                             {u"1", u"PaperX_in10thMm", letter ? u"2159" : u"2100"},
                                             {u"1", u"PaperY_in10thMm", letter ? u"2794" : u"2970"},
                                             {u"General", u"NextID", u"2"},
                                             {u"2", u"NAME", u"<absent>"}}),
                    "edit with nothing chosen, then of the stored one");
        EXPECT_EQ(model.GetOptionFeature(Watermark()).GetValue().GetValueName(), u"1");
        devmode = DevmodeTranslator(model)->ExportSettings();
    }
    EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return OpenAgain(queueName, devmode, {}, Chosen(1, u"CONFIDENTIAL")); }),
              std::vector<int>{kShown});
}

// A user whose store holds the three first watermarks gets none on a job
// that chose none; a deleted one is listed no more.
TEST_P(WatermarkListSheet, TheFirstJobHasNoWatermarkAndADeletedOneIsNotListed) {
    const char* const queueName = GetParam();
    kqguitest::RegisterPrivateFeatures();
    const CZString store = UIWatermarkListHandler::PrintStorePath();
    ASSERT_FALSE(store.IsEmpty());
    OperatingSystem::CreateDirectoryW(store.Left(store.ReverseFind(u'\\')));
    ASSERT_EQ(Add3PreExistingWm(store.c_str()), 3);
    EXPECT_EQ(kqtest::RunInChildren(
                  1, [&](int) { return OpenAgain(queueName, {}, {}, NoneChosen({1, 2, 3})); }),
              std::vector<int>{kShown});
    ASSERT_EQ(zWmDelete(store.c_str(), 2), 1);
    EXPECT_EQ(kqtest::RunInChildren(
                  1, [&](int) { return OpenAgain(queueName, {}, {}, NoneChosen({1, 3}, {2})); }),
              std::vector<int>{kShown});
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, WatermarkListSheet, ::testing::ValuesIn(kQueues),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace watermark_list_sheet_test
