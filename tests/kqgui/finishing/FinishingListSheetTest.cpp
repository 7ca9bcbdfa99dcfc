// The finishing lists of the paper page in the common sheet of a seeded
// queue of each family whose paper page shows them, made from the family's
// shipped product data (its finisher's "finishings"). With nothing chosen
// the lists show "None" and neither the settings file nor the ticket
// carries a finishing; a value chosen from the first list reaches both, a
// new process that reads the settings file back shows it, and choosing
// "None" there takes it out again. A printer that staples and punches keeps
// a staple and a punch chosen together.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "uicomponent/framework/UIManager.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinListBox.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinUser.h"
#include "datamodel/ground/ValueIds.h"

namespace finishing_list_sheet_test {

namespace {

using kqguitest::kUserWait;

// A seeded queue of each family whose paper page shows the finishing
// lists (QuillSP's shows none).
const char* const kQueues[] = {"OBYC", "DG48", "VSJG", "PUKL"};
constexpr char16_t kNone[] = u"None";
// The finishing lists by their labels.
const char16_t* const kLists[] = {u"Stapling:", u"Hole punching:", u"Folding:"};

std::u16string ItemText(HWND combo, LRESULT item) {
    WCHAR text[512] = {};
    if (item < 0 || SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text)) < 0)
        return std::u16string();
    return std::u16string(text);
}

std::u16string Shown(HWND combo) { return ItemText(combo, SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

// The visible combo box right below the visible label of text, or null.
HWND ListBelow(HWND page, const char16_t* label) {
    for (HWND text : kqguitest::DescendantsOfClass(page, u"Static")) {
        if (!IsWindowVisible(text) || kqguitest::WindowText(text) != label) continue;
        RECT above{};
        GetWindowRect(text, &above);
        for (HWND combo : kqguitest::DescendantsOfClass(page, u"ComboBox")) {
            RECT box{};
            GetWindowRect(combo, &box);
            if (IsWindowVisible(combo) && box.left == above.left && box.top >= above.bottom && box.top - above.bottom < 8)
                return combo;
        }
    }
    return nullptr;
}

// Turns the sheet's pages until one shows a finishing list; the first
// list it shows (Stapling, else Hole punching, else Folding).
HWND FinishingList(HWND sheet) {
    for (int i = 0; i < 16; ++i) {
        if (!SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0)) break;
        PlatformWaitForIdle(sheet, kUserWait);
        for (const char16_t* label : kLists)
            if (HWND list = ListBelow(kqguitest::CurrentPage(sheet), label)) return list;
    }
    return nullptr;
}

// The settings file as the sheet's export writes it, or the ticket.
std::string Export(DataModelFeatureServices& model, DataModelIds::FeaturesParticipatingInFormatEnum purpose) {
    ByteBuffer out;
    model.GetZpifTranslator(purpose)->ExportToBuffer(
        out,
        purpose == DataModelIds::FPE_ZPIF_FILE_FEATURES ? AttributeTranslatorForXml::E_RAW_XML_OUTPUT
                                                        : AttributeTranslatorForXml::E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT,
        true);
    return std::string(out.begin(), out.end());
}

bool CarriesFinishing(const std::string& document) { return document.find("<finishings") != std::string::npos; }

// Runs the sheet of queue with the user's steps, then OK.
std::string RunSheet(kqguitest::UIRuleQueue& queue, const std::function<void(HWND sheet)>& steps) {
    return kqguitest::RunCommonSheetThenOk(kqguitest::CommonSheetOf(queue), steps);
}

enum ChildAnswer : int {
    kAgreed = 0,
    kNoList = 10,
    kNotShown = 11,
    kStillStapled = 12,
    kFailed = 13,
};

// A new process: the queue populated anew, the settings file read, the
// finishing list looked at, "None" chosen and the sheet confirmed.
int OpenAgain(const char* queueName, const std::string& settingsFile, const std::u16string& staple) {
    int answer = kFailed;
    std::thread([&] {
        try {
            kqguitest::RegisterPrivateFeatures();
            kqguitest::UIRuleQueue queue(queueName, nullptr, nullptr, 0, queueName);
            DataModelFeatureServices& model = queue.Queue().Model();
            model.GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
                ->ImportFromBuffer(ByteBuffer(reinterpret_cast<const unsigned char*>(settingsFile.data()),
                                              static_cast<unsigned long>(settingsFile.size())),
                                   AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                   AttributeTranslator::E_ACTION_REPLACE);
            const std::string faults = RunSheet(queue, [&](HWND sheet) {
                HWND list = FinishingList(sheet);
                if (list == nullptr) {
                    answer = kNoList;
                    return;
                }
                kqguitest::CaptureState(sheet, std::string("finishing-reopened-") + queueName);
                if (Shown(list) != staple) {
                    answer = kNotShown;
                    return;
                }
                PlatformChooseItem(list, static_cast<int>(SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                                       reinterpret_cast<LPARAM>(kNone))));
                PlatformWaitForIdle(sheet, kUserWait);
                answer = Shown(list) == kNone ? kAgreed : kNotShown;
            });
            if (!faults.empty() && answer == kAgreed) answer = kFailed;
            if (answer == kAgreed && CarriesFinishing(Export(model, DataModelIds::FPE_ZPIF_FILE_FEATURES)))
                answer = kStillStapled;
        } catch (...) {
            answer = kFailed;
        }
    }).join();
    return answer;
}

}  // namespace

class FinishingListSheet : public ::testing::TestWithParam<const char*> {};

TEST_P(FinishingListSheet, NothingChosenShowsNoneAndAChosenStapleIsWrittenAndShownInANewProcess) {
    const char* const queueName = GetParam();
    kqguitest::RegisterPrivateFeatures();
    {
        kqguitest::UIRuleQueue queue(queueName, nullptr, nullptr, 0, queueName);
        DataModelFeatureServices& model = queue.Queue().Model();
        bool found = false;
        EXPECT_EQ(RunSheet(queue,
                           [&](HWND sheet) {
                               if (FinishingList(sheet) == nullptr) return;
                               found = true;
                               HWND page = kqguitest::CurrentPage(sheet);
                               // The lists line up with the column's other lists.
                               HWND above = ListBelow(page, u"Output destination:");
                               ASSERT_NE(above, nullptr);
                               RECT column{};
                               GetWindowRect(above, &column);
                               for (const char16_t* label : kLists) {
                                   if (HWND list = ListBelow(page, label)) {
                                       EXPECT_EQ(Shown(list), kNone) << kqtest::N(label);
                                       RECT box{};
                                       GetWindowRect(list, &box);
                                       EXPECT_EQ(box.left, column.left) << kqtest::N(label);
                                       EXPECT_EQ(box.right, column.right) << kqtest::N(label);
                                   }
                               }
                               kqguitest::CaptureState(sheet, std::string("finishing-none-") + queueName);
                           }),
                  "");
        ASSERT_TRUE(found) << queueName << " shows no finishing list";
        for (DataModelIds::FeaturesParticipatingInFormatEnum purpose :
             {DataModelIds::FPE_ZPIF_FILE_FEATURES, DataModelIds::FPE_ZPIF_PRINT_FEATURES}) {
            const std::string document = Export(model, purpose);
            EXPECT_FALSE(CarriesFinishing(document)) << document;
        }
    }
    std::string settingsFile;
    std::u16string staple;  // or punch
    {
        kqguitest::UIRuleQueue queue(queueName, nullptr, nullptr, 0, queueName);
        DataModelFeatureServices& model = queue.Queue().Model();
        EXPECT_EQ(RunSheet(queue,
                           [&](HWND sheet) {
                               HWND list = FinishingList(sheet);
                               ASSERT_NE(list, nullptr);
                               ASSERT_GE(SendMessageW(list, CB_GETCOUNT, 0, 0), 2);
                               ASSERT_EQ(ItemText(list, 0), kNone);
                               ASSERT_TRUE(PlatformChooseItem(list, 1));
                               PlatformWaitForIdle(sheet, kUserWait);
                               staple = Shown(list);
                               EXPECT_NE(staple, kNone);
                               kqguitest::CaptureState(sheet, std::string("finishing-stapled-") + queueName);
                           }),
                  "");
        settingsFile = Export(model, DataModelIds::FPE_ZPIF_FILE_FEATURES);
        EXPECT_TRUE(CarriesFinishing(settingsFile)) << settingsFile;
        const std::string ticket = Export(model, DataModelIds::FPE_ZPIF_PRINT_FEATURES);
        EXPECT_TRUE(CarriesFinishing(ticket)) << ticket;
    }
    EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return OpenAgain(queueName, settingsFile, staple); }),
              std::vector<int>{kAgreed});
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, FinishingListSheet, ::testing::ValuesIn(kQueues),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

namespace {

// A printer of the family that staples and punches: the unit its shipped
// settings leave out is installed (the installable option offers that value
// alone), so its paper page offers both lists.
struct Equipped {
    const char* queue;
    const char16_t* option;
    const char16_t* installed;
    int punch;           // the hole punching entry chosen
    int punchFinishing;  // the "finishings" value it stands for
};

const Equipped kEquipped[] = {
    {"OBYC", u"zdrv-device-optional-hole-punch", u"optional-hole-punch-2_3hole", ValueIds::kZdrvUiFinshingHolePunch_Zdrv_90,
     90},
    {"DG48", u"zdrv-device-optional-finisher", u"optional-finisher-installed", ValueIds::kZdrvUiFinshingHolePunch_Zdrv_91,
     91},
};

constexpr int kStapleTopLeft = 20;

std::unique_ptr<kqguitest::UIRuleQueue> EquippedQueue(const Equipped& e) {
    const auto install = [e](ICapabilitiesIntegrator& caps) {
        const FeatureId option{CZString(e.option)};
        caps.SetSupportedValues(FeatureIdWithContext(option), {ValueId(option, CZString(e.installed))}, false);
    };
    return std::make_unique<kqguitest::UIRuleQueue>(e.queue, nullptr, install, 0, e.queue);
}

// The option value the combo box's chosen entry stands for; -1 when none.
int ChosenValue(HWND combo) {
    const LRESULT chosen = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (chosen < 0) return -1;
    const auto* item =
        reinterpret_cast<const UIComboListItem*>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(chosen), 0));
    return item != nullptr ? item->value : -1;
}

// Whether the document's finishings hold the value (an enum) of number.
bool Finishes(const std::string& document, int number) {
    const size_t start = document.find("<finishings");
    const size_t end = document.find("</finishings>", start);
    if (start == std::string::npos || end == std::string::npos) return false;
    return document.substr(start, end - start).find(">" + std::to_string(number) + "</value>") != std::string::npos;
}

enum BothAnswer : int {
    kBothShown = 0,
    kListsMissing = 10,
    kStapleLost = 11,
    kPunchLost = 12,
    kBothFailed = 13,
};

// A new process: the equipped queue populated anew, the settings file read,
// the sheet shown and confirmed: both lists show the choices and the
// settings file still carries both.
int ReadBothAgain(const Equipped& e, const std::string& settingsFile) {
    int answer = kBothFailed;
    std::thread([&] {
        try {
            kqguitest::RegisterPrivateFeatures();
            std::unique_ptr<kqguitest::UIRuleQueue> queue = EquippedQueue(e);
            DataModelFeatureServices& model = queue->Queue().Model();
            model.GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
                ->ImportFromBuffer(ByteBuffer(reinterpret_cast<const unsigned char*>(settingsFile.data()),
                                              static_cast<unsigned long>(settingsFile.size())),
                                   AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                   AttributeTranslator::E_ACTION_REPLACE);
            const std::string faults = RunSheet(*queue, [&](HWND sheet) {
                if (FinishingList(sheet) == nullptr) return;
                HWND page = kqguitest::CurrentPage(sheet);
                HWND staples = ListBelow(page, kLists[0]);
                HWND punches = ListBelow(page, kLists[1]);
                kqguitest::CaptureState(sheet, std::string("finishing-both-reopened-") + e.queue);
                if (staples == nullptr || punches == nullptr) answer = kListsMissing;
                else if (ChosenValue(staples) != ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_20) answer = kStapleLost;
                else if (ChosenValue(punches) != e.punch) answer = kPunchLost;
                else answer = kBothShown;
            });
            if (!faults.empty() && answer == kBothShown) answer = kBothFailed;
            const std::string kept = Export(model, DataModelIds::FPE_ZPIF_FILE_FEATURES);
            if (answer == kBothShown && !Finishes(kept, kStapleTopLeft)) answer = kStapleLost;
            if (answer == kBothShown && !Finishes(kept, e.punchFinishing)) answer = kPunchLost;
        } catch (...) {
            answer = kBothFailed;
        }
    }).join();
    return answer;
}

class FinishingBothListsSheet : public ::testing::TestWithParam<Equipped> {};

// A staple chosen, then a punch, and the sheet confirmed: the settings file
// and the ticket carry both, and a new process reads both back.
TEST_P(FinishingBothListsSheet, AStapleAndAPunchChosenTogetherAreKeptInANewProcess) {
    const Equipped& e = GetParam();
    kqguitest::RegisterPrivateFeatures();
    std::string settingsFile;
    {
        std::unique_ptr<kqguitest::UIRuleQueue> queue = EquippedQueue(e);
        DataModelFeatureServices& model = queue->Queue().Model();
        EXPECT_EQ(RunSheet(*queue,
                           [&](HWND sheet) {
                               ASSERT_NE(FinishingList(sheet), nullptr);
                               HWND page = kqguitest::CurrentPage(sheet);
                               const int chosen[] = {ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_20, e.punch};
                               for (int i = 0; i < 2; ++i) {
                                   HWND list = ListBelow(page, kLists[i]);
                                   ASSERT_NE(list, nullptr) << kqtest::N(kLists[i]);
                                   const int entry = kqguitest::EntryOfValue(list, chosen[i]);
                                   ASSERT_GE(entry, 0) << kqtest::N(kLists[i]);
                                   ASSERT_TRUE(PlatformChooseItem(list, entry));
                                   PlatformWaitForIdle(sheet, kUserWait);
                               }
                               for (int i = 0; i < 2; ++i)
                                   EXPECT_EQ(ChosenValue(ListBelow(page, kLists[i])), chosen[i])
                                       << kqtest::N(kLists[i]) << " let go";
                               kqguitest::CaptureState(sheet, std::string("finishing-both-") + e.queue);
                           }),
                  "");
        settingsFile = Export(model, DataModelIds::FPE_ZPIF_FILE_FEATURES);
        const std::string ticket = Export(model, DataModelIds::FPE_ZPIF_PRINT_FEATURES);
        for (const std::string& document : {settingsFile, ticket}) {
            EXPECT_TRUE(Finishes(document, kStapleTopLeft)) << document;
            EXPECT_TRUE(Finishes(document, e.punchFinishing)) << document;
        }
    }
    EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return ReadBothAgain(e, settingsFile); }),
              std::vector<int>{kBothShown});
}

INSTANTIATE_TEST_SUITE_P(StaplingAndPunching, FinishingBothListsSheet, ::testing::ValuesIn(kEquipped),
                         [](const ::testing::TestParamInfo<Equipped>& info) { return std::string(info.param.queue); });

}  // namespace

}  // namespace finishing_list_sheet_test
