// The paper page's offset and separator-sheet lists and the multiple
// finishing popup, worked as a user works them on queues made from the
// shipped product data: a value chosen in the page's list, or a punch with
// its position chosen in the popup the Finishing... button opens (alone or
// after staples and their position), then the popup's OK and the sheet's OK. A new process reads the settings file and
// the ticket written then: the feature the control is bound to holds the
// value and nothing else changed. The sheet's Cancel keeps nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/translators/AttributeTranslatorForXml.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/support/ChildProcesses.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/controls/WinPropSheet.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace finishing_effect_test {

namespace {

using kqguitest::Narrow;
using kqguitest::ShippedQueue;

constexpr char kQuillSP[] = "XALU";
constexpr char kFennic[] = "PUKL";

// How the case's value is chosen: in the paper page's list under its label,
// or in the multiple finishing popup (its hole punch list, then the
// position radio).
enum class Control { kPageList, kFinishingPopup };

struct Case {
    const char* name;
    const char* queue;
    Control control;
    int label;        // the text of the list's label
    int value;        // the entry chosen in the list
    const char16_t* position;  // the punch position radio clicked in the popup (null: none)
    const char* tag;  // the element of the settings file and the ticket that holds the feature
    std::vector<const char16_t*> path;  // the feature the control is bound to
    bool list;                          // it is a list of values
    std::vector<const char16_t*> kept;  // its values afterwards, in any order
    // The element a rule of the printer changes along with the choice (a
    // punched job goes to a chosen output bin, not the automatic one), or null.
    const char* ruled;
    // In the popup, before the punch: the staple set chosen in its list (0:
    // none) and the staple position radio then clicked (null: none).
    int staples = 0;
    const char16_t* staplePosition = nullptr;
};

FeatureIdWithContext PathOf(const std::vector<const char16_t*>& keywords) {
    FeatureIdWithContext path;
    for (const char16_t* keyword : keywords) path.PushFeature(FeatureId(CZString(keyword)));
    return path;
}

std::string Exported(DataModelFeatureServices& model, DataModelIds::FeaturesParticipatingInFormatEnum purpose) {
    ByteBuffer out;
    model.GetZpifTranslator(purpose)->ExportToBuffer(out,
                                                     purpose == DataModelIds::FPE_ZPIF_FILE_FEATURES
                                                         ? AttributeTranslatorForXml::E_RAW_XML_OUTPUT
                                                         : AttributeTranslatorForXml::E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT,
                                                     true);
    return std::string(out.begin(), out.end());
}

// The settings file and the ticket as the sheet's OK leaves them.
struct Kept {
    std::string file;
    std::string ticket;
};

Kept KeptBy(DataModelFeatureServices& model) {
    return {Exported(model, DataModelIds::FPE_ZPIF_FILE_FEATURES), Exported(model, DataModelIds::FPE_ZPIF_PRINT_FEATURES)};
}

// The element named by tag, from its start tag to its end tag; empty when
// it is not there.
std::string ElementOf(const std::string& text, const std::string& tag) {
    const std::size_t start = text.find("<" + tag + " ");
    if (start == std::string::npos) return std::string();
    const std::size_t end = text.find("</" + tag + ">", start);
    return end == std::string::npos ? std::string() : text.substr(start, end + tag.size() + 3 - start);
}

// The text without the element named by tag.
std::string Without(std::string text, const std::string& tag) {
    const std::string element = ElementOf(text, tag);
    if (!element.empty()) text.erase(text.find(element), element.size());
    return text;
}

std::string Keyword(const CZString& text) { return text.GetAsMultiByte().data(); }

// The keywords the feature at path holds: a list's items, an option's value.
std::set<std::string> ValuesAt(DataModelFeatureServices& model, const Case& c) {
    const FeatureIdWithContext path = PathOf(c.path);
    std::set<std::string> values;
    if (c.list) {
        ListOfValuesRef list = model.GetListOfValues(path);
        for (unsigned i = 0; i < list.GetNumItems(); ++i)
            values.insert(Keyword(list.GetOptionFeature(i).GetValue().GetValueName()));
        return values;
    }
    ValueId value;
    if (model.GetOptionFeature(path).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) values.insert(Keyword(value.GetValueName()));
    return values;
}

// The visible combo box right below the visible label text in window.
HWND ListUnder(HWND window, int label) {
    return kqguitest::ControlBelow(window, TextResourceLoader::LoadStringW(label).c_str(), u"ComboBox");
}

// The option value the combo box's chosen entry stands for; -1 when none.
int ChosenValue(HWND combo) {
    const LRESULT chosen = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (chosen < 0) return -1;
    const auto* item =
        reinterpret_cast<const UIComboListItem*>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(chosen), 0));
    return item != nullptr ? item->value : -1;
}

void Choose(HWND window, HWND combo, int value) {
    ASSERT_NE(combo, nullptr) << "the list is not shown";
    const int entry = kqguitest::EntryOfValue(combo, value);
    ASSERT_GE(entry, 0) << "value " << value << " is not listed";
    PlatformChooseItem(combo, entry);
    PlatformWaitForIdle(window, kqguitest::kUserWait);
    EXPECT_EQ(ChosenValue(combo), value) << "the list let go of the choice";
}

// The case's control worked on the sheet's paper page, its picture left.
void Work(HWND sheet, const Case& c) {
    HWND page = kqguitest::CurrentPage(sheet);
    if (c.control == Control::kPageList) {
        Choose(sheet, ListUnder(page, c.label), c.value);
        kqguitest::CaptureState(sheet, std::string("finishing-effect-") + c.name);
        return;
    }
    HWND opener = kqguitest::EnabledButtonCaptioned(page, TextResourceLoader::LoadStringW(47944).c_str());
    ASSERT_NE(opener, nullptr) << "no Finishing... button";
    PlatformClick(opener);
    HWND popup = PlatformWaitForWindow(nullptr, u"#32770", TextResourceLoader::LoadStringW(40201).c_str(), -1,
                                       kqguitest::kUserWait);
    ASSERT_NE(popup, nullptr) << "no multiple finishing popup";
    PlatformWaitForIdle(popup, kqguitest::kUserWait);
    kqguitest::CaptureState(popup, std::string("finishing-effect-opened-") + c.name);
    EXPECT_EQ(kqguitest::ShownFaults(popup), "");
    if (c.staples != 0) {
        Choose(popup, ListUnder(popup, 40091), c.staples);
        if (c.staplePosition != nullptr) {
            HWND staple = kqguitest::EnabledButtonCaptioned(popup, c.staplePosition);
            ASSERT_NE(staple, nullptr) << "no staple position " << Narrow(c.staplePosition) << " shown";
            PlatformClick(staple);
            PlatformWaitForIdle(popup, kqguitest::kUserWait);
            EXPECT_EQ(SendMessageW(staple, BM_GETCHECK, 0, 0), BST_CHECKED) << "the staple position let go";
        }
        kqguitest::CaptureState(popup, std::string("finishing-effect-stapled-") + c.name);
    }
    Choose(popup, ListUnder(popup, c.label), c.value);
    kqguitest::CaptureState(popup, std::string("finishing-effect-chosen-") + c.name);
    if (c.position != nullptr) {
        HWND radio = kqguitest::EnabledButtonCaptioned(popup, c.position);
        ASSERT_NE(radio, nullptr) << "no position " << Narrow(c.position) << " shown";
        PlatformClick(radio);
        PlatformWaitForIdle(popup, kqguitest::kUserWait);
        EXPECT_EQ(SendMessageW(radio, BM_GETCHECK, 0, 0), BST_CHECKED) << "the position let go";
    }
    kqguitest::CaptureState(popup, std::string("finishing-effect-") + c.name);
    EXPECT_EQ(kqguitest::ShownFaults(popup), "");
    PlatformClick(kqguitest::EnabledButtonCaptioned(popup, u"OK"));
    PlatformWaitForIdle(sheet, kqguitest::kUserWait);
    EXPECT_FALSE(IsWindow(popup)) << "OK did not close the popup";
}

// The sheet of the queue run by the scripted user, who works the case's
// control and presses OK; what the user reported.
std::string RunSheetThenOk(ShippedQueue& queue, const Case& c) {
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
    return kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) { Work(sheet, c); });
}

// The manager's sheet run as a host runs it (its changes undone unless it
// is accepted); the scripted user works the case's control and presses
// Cancel. What the user reported.
std::string RunSheetThenCancel(ShippedQueue& queue, const Case& c) {
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", nullptr, -1, kqguitest::kUserWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kqguitest::kUserWait);
        Work(sheet, c);
        PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
    });
    EXPECT_FALSE(kqguitest::RunSheetAsHost(queue.Manager(), queue.Model(), queue.Strings()));
    return user.Finish();
}

enum ReadBack : int {
    kReadBack = 0,
    kNotInTheModel = 10,
    kNotInTheTicket = 11,
    kOtherChanges = 12,
    kReadBackFailed = 13,
};

// The queue made anew, the settings file read into it; the bound feature
// holds the case's values, the ticket carries them, and without the bound
// feature's element the file and the ticket are what they were before the
// user's choice.
int ReadBack(const Case& c, const Kept& before, const Kept& after) {
    try {
        ShippedQueue queue(c.queue, UI_MODE_DOCUMENT);
        DataModelFeatureServices& model = queue.Model();
        model.GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
            ->ImportFromBuffer(ByteBuffer(reinterpret_cast<const unsigned char*>(after.file.data()),
                                          static_cast<unsigned long>(after.file.size())),
                               AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                               AttributeTranslator::E_ACTION_REPLACE);
        std::set<std::string> expected;
        for (const char16_t* keyword : c.kept) expected.insert(Narrow(keyword));
        if (ValuesAt(model, c) != expected) return kNotInTheModel;
        const std::string element = ElementOf(after.ticket, c.tag);
        for (const std::string& keyword : expected)
            if (element.find(">" + keyword + "<") == std::string::npos) return kNotInTheTicket;
        const auto rest = [&c](const std::string& text) {
            return c.ruled != nullptr ? Without(Without(text, c.tag), c.ruled) : Without(text, c.tag);
        };
        if (rest(after.file) != rest(before.file) || rest(after.ticket) != rest(before.ticket)) return kOtherChanges;
        return kReadBack;
    } catch (...) {
        return kReadBackFailed;
    }
}

// ReadBack in a new process, on a thread of its own as a host's.
int ReadBackInANewProcess(const Case& c, const Kept& before, const Kept& after) {
    int answer = kReadBackFailed;
    std::thread([&] { answer = ReadBack(c, before, after); }).join();
    return answer;
}

const Case kCases[] = {
    {"offset-each-job-quillsp", kQuillSP, Control::kPageList, 47930, ValueIds::kJobOffset_OffsetJob, nullptr, "job-offset",
     {u"job-offset"}, true, {u"offset-job"}, nullptr},
    {"offset-each-job-fennic", kFennic, Control::kPageList, 47930, ValueIds::kJobOffset_OffsetJob, nullptr, "job-offset",
     {u"job-offset"}, true, {u"offset-job"}, nullptr},
    {"slip-sheets", kQuillSP, Control::kPageList, 47943, ValueIds::kSeparatorSheetsType_SlipSheets, nullptr,
     "separator-sheets", {u"separator-sheets", u"separator-sheets-type"}, false, {u"slip-sheets"}, nullptr},
    {"end-sheet", kQuillSP, Control::kPageList, 47943, ValueIds::kSeparatorSheetsType_EndSheet, nullptr, "separator-sheets",
     {u"separator-sheets", u"separator-sheets-type"}, false, {u"end-sheet"}, nullptr},
    {"two-holes-top", kQuillSP, Control::kFinishingPopup, 40368, ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_2,
     u"Top", "finishings", {u"finishings"}, true, {u"90", u"94"}, "output-bin"},
    {"three-holes-right", kQuillSP, Control::kFinishingPopup, 40368,
     ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_3, u"Right", "finishings",
     {u"finishings"}, true, {u"91", u"95"}, "output-bin"},
    {"four-holes-bottom", kQuillSP, Control::kFinishingPopup, 40368,
     ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_4, u"Bottom", "finishings",
     {u"finishings"}, true, {u"92", u"96"}, "output-bin"},
    // Staples first, then the punch: the one staple's position is the only
    // one the printer has, the punch position one of the two that fit it; two
    // staples take their punch position from the staple position.
    {"one-staple-two-holes-left", kQuillSP, Control::kFinishingPopup, 40368,
     ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_2, u"Left", "finishings", {u"finishings"}, true,
     {u"20", u"90", u"93"}, "output-bin", ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_1, u"Top left"},
    {"one-staple-three-holes-top", kQuillSP, Control::kFinishingPopup, 40368,
     ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_3, u"Top", "finishings", {u"finishings"}, true,
     {u"20", u"91", u"94"}, "output-bin", ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_1, u"Top left"},
    {"one-staple-four-holes-left", kQuillSP, Control::kFinishingPopup, 40368,
     ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_4, u"Left", "finishings", {u"finishings"}, true,
     {u"20", u"92", u"93"}, "output-bin", ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_1, u"Top left"},
    {"two-staples-left-four-holes", kQuillSP, Control::kFinishingPopup, 40368,
     ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_4, nullptr, "finishings", {u"finishings"}, true,
     {u"28", u"92", u"93"}, "output-bin", ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_2, u"Left"},
};

class FinishingEffect : public kqguitest::LibraryRootsFixture {};

// Each case's choice, confirmed in the popup and on the sheet, is in the
// settings file and the ticket, as a new process reads them, and nothing
// else is.
TEST_F(FinishingEffect, AChoiceConfirmedIsKeptInTheBoundFeatureAlone) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Kept before, after;
        {
            ShippedQueue queue(c.queue, UI_MODE_DOCUMENT);
            ASSERT_NO_THROW(before = KeptBy(queue.Model()));
            EXPECT_EQ(RunSheetThenOk(queue, c), "");
            ASSERT_NO_THROW(after = KeptBy(queue.Model()));
        }
        EXPECT_NE(after.file, before.file) << "nothing was kept";
        EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return ReadBackInANewProcess(c, before, after); }),
                  std::vector<int>{kReadBack})
            << "before:\n" << before.file << "\nafter:\n" << after.file << "\nticket:\n" << after.ticket;
    }
}

// The same choices and the popup's OK, then the sheet's Cancel: the
// settings file and the ticket are what they were.
TEST_F(FinishingEffect, TheSheetsCancelKeepsNothing) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ShippedQueue queue(c.queue, UI_MODE_DOCUMENT);
        const Kept before = KeptBy(queue.Model());
        EXPECT_EQ(RunSheetThenCancel(queue, c), "");
        const Kept after = KeptBy(queue.Model());
        EXPECT_EQ(after.file, before.file);
        EXPECT_EQ(after.ticket, before.ticket);
    }
}

}  // namespace
}  // namespace finishing_effect_test
