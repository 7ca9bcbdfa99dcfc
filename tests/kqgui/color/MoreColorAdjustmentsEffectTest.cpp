// The per-object colour adjustments as a user reaches them on a queue of each
// family whose shipped product data offers "adjust-custom-color-col": the
// colour page's "Color management..." opens the colour-management sheet,
// whose pages' buttons open the popup of their combination of object type
// and source space. There the user chooses the popup's own adjustments,
// types or moves a slider to 20 and confirms both: the settings file the
// sheet leaves carries one item of that combination holding the value, a
// new process that reads the file finds it there, and nothing else in the
// file changed; the job's ticket carries the item too. Cancel in the popup
// leaves the file as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/support/ChildProcesses.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinTrackbar.h"
#include "platform/windows/WinUser.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace more_color_adjustments_effect_test {

namespace {

using kqguitest::kUserWait;
using kqguitest::Narrow;

constexpr char16_t kPopupTitle[] = u"More Color Adjustments";
constexpr char16_t kChoiceLabel[] = u"More color adjustments";
constexpr char16_t kOwnAdjustments[] = u"Use these adjustments";
constexpr int kValue = 20;

// How the user sets the value: typed into the box beside the slider, or
// the slider moved with the arrow key.
enum class Entry { kTyped, kMoved };

// Each page's "More adjustments..." buttons: the one under the text and
// graphics choices, and the one under the images choices (to its right).
constexpr char16_t kMoreAdjustments[] = u"More adjustments...";
enum class Column { kText, kImages };

struct Combination {
    const char* name;
    const char16_t* page;  // the colour-management sheet's tab
    Column button;         // on that page
    const char16_t* blackAndGray;  // chosen first on the page; null: none
    int objectType;
    int sourceSpace;
    const char16_t* slider;  // the label above the slider set
    Entry entry;
};

const Combination kCombinations[] = {
    {"rgb-text", u"RGB", Column::kText, nullptr, ValueIds::kCustomObjectType_TextAndGraphics,
     ValueIds::kCustomSourceSpace_Rgb, u"Lightness", Entry::kTyped},
    {"rgb-images", u"RGB", Column::kImages, nullptr, ValueIds::kCustomObjectType_Images,
     ValueIds::kCustomSourceSpace_Rgb, u"Contrast", Entry::kMoved},
    {"cie-text", u"Color Profiles", Column::kText, nullptr, ValueIds::kCustomObjectType_TextAndGraphics,
     ValueIds::kCustomSourceSpace_Cie, u"Saturation", Entry::kTyped},
    {"cie-images", u"Color Profiles", Column::kImages, nullptr, ValueIds::kCustomObjectType_Images,
     ValueIds::kCustomSourceSpace_Cie, u"Lightness", Entry::kMoved},
    {"gray-text", u"Gray", Column::kText, u"Use the gray settings",
     ValueIds::kCustomObjectType_TextAndGraphics, ValueIds::kCustomSourceSpace_Monochrome, u"Contrast", Entry::kMoved},
    {"gray-images", u"Gray", Column::kImages, u"Use the gray settings", ValueIds::kCustomObjectType_Images,
     ValueIds::kCustomSourceSpace_Monochrome, u"Lightness", Entry::kTyped},
};

// The families whose shipped data offer the per-object adjustments (the
// Caldris queue prints PCL XL, for which the colour rules take them away).
const char* const kQueues[] = {"OBYC"};

const char16_t* MemberOf(const char16_t* slider) {
    const std::u16string label(slider);
    if (label == u"Lightness") return u"adjust-lightness";
    if (label == u"Contrast") return u"adjust-contrast";
    return u"adjust-saturation";
}

// The visible push button of window captioned caption, or null.
HWND ButtonCaptioned(HWND window, const char16_t* caption) {
    for (HWND button : kqguitest::DescendantsOfClass(window, u"Button"))
        if (IsWindowVisible(button) && kqguitest::WindowText(button) == caption) return button;
    return nullptr;
}

// The visible "More adjustments..." button of page in column, or null.
HWND MoreAdjustmentsButton(HWND page, Column column) {
    HWND found = nullptr;
    LONG left = 0;
    for (HWND button : kqguitest::DescendantsOfClass(page, u"Button")) {
        if (!IsWindowVisible(button) || kqguitest::WindowText(button) != kMoreAdjustments) continue;
        RECT rect{};
        GetWindowRect(button, &rect);
        if (found == nullptr || (column == Column::kText ? rect.left < left : rect.left > left)) {
            found = button;
            left = rect.left;
        }
    }
    return found;
}

// Brings the tab titled title of sheet to the front; its page, or null.
HWND TurnTo(HWND sheet, const char16_t* title) {
    for (int tab = 0; tab < kqguitest::TabCount(sheet); ++tab) {
        if (kqguitest::TabTitle(sheet, tab) != title) continue;
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        return kqguitest::CurrentPage(sheet);
    }
    return nullptr;
}

// The page of sheet that holds the "Color management..." button, in front.
HWND ColourManagementButton(HWND sheet) {
    for (int tab = 0; tab < kqguitest::TabCount(sheet); ++tab) {
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        if (HWND button = ButtonCaptioned(kqguitest::CurrentPage(sheet), u"Color management...")) return button;
    }
    return nullptr;
}

// The slider below label in popup and its box (the edit to its right).
struct SliderSet {
    HWND slider = nullptr;
    HWND box = nullptr;
};

SliderSet SliderBelow(HWND popup, const char16_t* label) {
    SliderSet set;
    set.slider = kqguitest::ControlBelow(popup, label, u"msctls_trackbar32");
    if (set.slider == nullptr) return set;
    RECT bar{};
    GetWindowRect(set.slider, &bar);
    LONG nearest = 0;
    for (HWND edit : kqguitest::DescendantsOfClass(popup, u"Edit")) {
        RECT box{};
        GetWindowRect(edit, &box);
        if (!IsWindowVisible(edit) || box.left < bar.right || box.top >= bar.bottom || box.bottom <= bar.top) continue;
        if (set.box == nullptr || box.left < nearest) {
            set.box = edit;
            nearest = box.left;
        }
    }
    return set;
}

// What the user did in the popup and saw there.
struct Seen {
    bool popupShown = false;
    std::string faults;      // of the popup, of the page that opened it
    std::vector<std::string> choices;
    int sliderAt = -1000;    // after setting the value
    std::string boxShows;
    bool ticketCarriesItems = false;
};

// The settings file as the sheet's export writes it, or the job's ticket.
std::string Export(DataModelFeatureServices& model, DataModelIds::FeaturesParticipatingInFormatEnum purpose) {
    ByteBuffer out;
    model.GetZpifTranslator(purpose)->ExportToBuffer(
        out,
        purpose == DataModelIds::FPE_ZPIF_FILE_FEATURES ? AttributeTranslatorForXml::E_RAW_XML_OUTPUT
                                                        : AttributeTranslatorForXml::E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT,
        true);
    return std::string(out.begin(), out.end());
}

bool CarriesItems(const std::string& document) { return document.find("adjust-custom-color-col") != std::string::npos; }

// The file without its per-object adjustments element; empty when it has
// none.
std::string WithoutItems(const std::string& file, std::string& items) {
    const size_t start = file.find("<adjust-custom-color-col");
    items.clear();
    if (start == std::string::npos) return file;
    const std::string end = "</adjust-custom-color-col>";
    const size_t stop = file.find(end, start);
    if (stop == std::string::npos) return file;
    size_t from = file.rfind('\n', start);
    from = from == std::string::npos ? start : from + 1;
    size_t to = file.find('\n', stop);
    to = to == std::string::npos ? file.size() : to + 1;
    items = file.substr(start, stop + end.size() - start);
    return file.substr(0, from) + file.substr(to);
}

// What the user does in the popup: nothing (kNone), or the own adjustments
// chosen, the value set and OK (kSet) or Cancel (kCancel).
enum class InPopup { kNotOpened, kCancel, kSet };

// One run of the sheet of queue: the colour-management sheet opened through
// its button, the combination's page brought up (its black-and-gray choice
// made), the popup opened through the page's button and worked as asked;
// OK on both sheets. Answers the settings file; seen.ticketCarriesItems
// whether the job's ticket carries the per-object adjustments.
std::string RunOnce(const char* queueName, const Combination& c, InPopup inPopup, Seen& seen) {
    kqguitest::ShippedQueue queue(queueName, UI_MODE_DOCUMENT);
    const std::string picture = std::string(queueName) + "-" + c.name;
    const std::string faults = kqguitest::RunCommonSheetThenOk(
        {&queue.Manager(), &queue.Model(), &queue.Strings()}, [&](HWND sheet) {
            HWND opener = ColourManagementButton(sheet);
            ASSERT_NE(opener, nullptr) << "no Color management... button";
            PlatformClick(opener);
            HWND management = PlatformWaitForWindow(nullptr, u"#32770", u"Color Management", -1, kUserWait);
            ASSERT_NE(management, nullptr);
            PlatformWaitForIdle(management, kUserWait);
            HWND page = TurnTo(management, c.page);
            ASSERT_NE(page, nullptr) << Narrow(c.page);
            if (c.blackAndGray != nullptr) {
                HWND black = kqguitest::ControlBelow(page, u"Black and gray:", u"ComboBox");
                ASSERT_NE(black, nullptr);
                const std::vector<std::string> entries = kqguitest::EntriesOf(black);
                const auto at = std::find(entries.begin(), entries.end(), Narrow(c.blackAndGray));
                ASSERT_NE(at, entries.end());
                PlatformChooseItem(black, static_cast<int>(at - entries.begin()));
                PlatformWaitForIdle(management, kUserWait);
            }
            if (inPopup != InPopup::kNotOpened) {
                const std::string pageFaults = kqguitest::PageFaults(page);
                if (!pageFaults.empty()) seen.faults += "page " + Narrow(c.page) + ": " + pageFaults;
                kqguitest::CaptureState(management, "more-color-page-" + picture);
                HWND button = MoreAdjustmentsButton(page, c.button);
                ASSERT_NE(button, nullptr);
                ASSERT_TRUE(IsWindowEnabled(button));
                PlatformClick(button);
                HWND popup = PlatformWaitForWindow(nullptr, u"#32770", kPopupTitle, -1, kUserWait);
                seen.popupShown = popup != nullptr;
                ASSERT_NE(popup, nullptr);
                PlatformWaitForIdle(popup, kUserWait);
                kqguitest::CaptureState(popup, "more-color-opened-" + picture);
                seen.faults += kqguitest::ShownFaults(popup);
                HWND choice = kqguitest::ControlBelow(popup, kChoiceLabel, u"ComboBox");
                ASSERT_NE(choice, nullptr) << "no global / per-object choice";
                seen.choices = kqguitest::EntriesOf(choice);
                if (inPopup == InPopup::kSet) {
                    const auto own = std::find(seen.choices.begin(), seen.choices.end(), Narrow(kOwnAdjustments));
                    ASSERT_NE(own, seen.choices.end());
                    PlatformChooseItem(choice, static_cast<int>(own - seen.choices.begin()));
                    PlatformWaitForIdle(popup, kUserWait);
                    const SliderSet set = SliderBelow(popup, c.slider);
                    ASSERT_NE(set.slider, nullptr) << Narrow(c.slider);
                    ASSERT_NE(set.box, nullptr) << Narrow(c.slider);
                    if (c.entry == Entry::kTyped) {
                        PlatformClick(set.box);
                        SendMessageW(set.box, EM_SETSEL, 0, -1);
                        PlatformType(set.box, u"20");
                        PlatformPressKey(set.box, VK_TAB);
                    } else {
                        PlatformClick(set.slider);
                        PlatformWaitForIdle(popup, kUserWait);
                        // The click pages toward the pointer; from where the
                        // thumb stands, the arrow keys carry it to 20.
                        for (int i = 0; i < 300; ++i) {
                            const int at = static_cast<int>(SendMessageW(set.slider, TBM_GETPOS, 0, 0));
                            if (at == kValue) break;
                            PlatformPressKey(set.slider, at < kValue ? VK_RIGHT : VK_LEFT);
                            PlatformWaitForIdle(popup, kUserWait);
                        }
                    }
                    PlatformWaitForIdle(popup, kUserWait);
                    seen.sliderAt = static_cast<int>(SendMessageW(set.slider, TBM_GETPOS, 0, 0));
                    seen.boxShows = Narrow(kqguitest::WindowText(set.box));
                    kqguitest::CaptureState(popup, "more-color-set-" + picture);
                    PlatformClick(ButtonCaptioned(popup, u"OK"));
                } else {
                    PlatformClick(ButtonCaptioned(popup, u"Cancel"));
                }
                PlatformWaitForIdle(management, kUserWait);
                EXPECT_FALSE(IsWindow(popup)) << "the popup stays";
            }
            PlatformClick(ButtonCaptioned(management, u"OK"));
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(management)) << "the colour-management sheet stays";
        });
    EXPECT_EQ(faults, "");
    seen.ticketCarriesItems = CarriesItems(Export(queue.Model(), DataModelIds::FPE_ZPIF_PRINT_FEATURES));
    return Export(queue.Model(), DataModelIds::FPE_ZPIF_FILE_FEATURES);
}

enum ChildAnswer : int {
    kKept = 0,
    kNoItem = 10,
    kOtherItems = 11,
    kWrongItem = 12,
    kWrongValue = 13,
    kFailed = 14,
};

// A new process: the queue made anew, the settings file read, the items of
// "adjust-custom-color-col" looked at.
int ReadBack(const char* queueName, const std::string& file, const Combination& c) {
    int answer = kFailed;
    std::thread([&] {
        try {
            kqguitest::ShippedQueue queue(queueName, UI_MODE_DOCUMENT);
            DataModelFeatureServices& model = queue.Model();
            model.GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
                ->ImportFromBuffer(
                    ByteBuffer(reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size())),
                    AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, AttributeTranslator::E_ACTION_REPLACE);
            const ListOfValuesRef items = model.GetListOfValues(kqguitest::Path({u"adjust-custom-color-col"}));
            if (items.GetNumItems() == 0) {
                answer = kNoItem;
                return;
            }
            if (items.GetNumItems() != 1) {
                answer = kOtherItems;
                return;
            }
            const ListOfFeaturesRef item = items.GetListOfFeatures(0);
            ValueId spot;
            item.GetOptionFeature(FeatureId(CZString(u"custom-spot-emulation"))).GetValue(spot, FeatureRef::UFAE_NO_ASSERT);
            const ListOfValuesRef types = item.GetListOfValues(FeatureId(CZString(u"custom-object-type")));
            const ListOfValuesRef spaces = item.GetListOfValues(FeatureId(CZString(u"custom-source-space")));
            if (spot.GetValueEnum() != ValueIds::kCustomSpotEmulation_No || types.GetNumItems() != 1 ||
                spaces.GetNumItems() != 1 || types.GetOptionFeature(0).GetValue().GetValueEnum() != c.objectType ||
                spaces.GetOptionFeature(0).GetValue().GetValueEnum() != c.sourceSpace) {
                answer = kWrongItem;
                return;
            }
            int value = 0;
            const bool has = item.GetIntegerFeature(FeatureId(CZString(MemberOf(c.slider))))
                                 .GetValue(value);
            answer = has && value == kValue ? kKept : kWrongValue;
        } catch (...) {
            answer = kFailed;
        }
    }).join();
    return answer;
}

}  // namespace

class MoreColorAdjustmentsEffect : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { PlatformResetMessageBoxes(); }
};

TEST_P(MoreColorAdjustmentsEffect, AValueSetInAPopupReachesTheItemOfItsCombinationAndCancelKeepsNothing) {
    const char* const queueName = GetParam();
    for (const Combination& c : kCombinations) {
        SCOPED_TRACE(c.name);
        Seen untouched, cancelled, set;
        // The sheets confirmed with the popup not opened, cancelled, worked.
        const std::string before = RunOnce(queueName, c, InPopup::kNotOpened, untouched);
        const std::string afterCancel = RunOnce(queueName, c, InPopup::kCancel, cancelled);
        const std::string after = RunOnce(queueName, c, InPopup::kSet, set);
        std::string items;
        WithoutItems(before, items);
        EXPECT_EQ(items, "") << "an item before any popup";
        EXPECT_TRUE(cancelled.popupShown);
        EXPECT_EQ(cancelled.faults, "");
        EXPECT_EQ(cancelled.choices, (std::vector<std::string>{"Use the global adjustments", "Use these adjustments"}));
        EXPECT_EQ(afterCancel, before) << "Cancel changed the settings file";
        EXPECT_TRUE(set.popupShown);
        EXPECT_EQ(set.sliderAt, kValue);
        EXPECT_EQ(set.boxShows, "20");
        EXPECT_EQ(WithoutItems(after, items), before) << "more than the item changed";
        EXPECT_NE(items, "") << after;
        EXPECT_FALSE(untouched.ticketCarriesItems);
        EXPECT_FALSE(cancelled.ticketCarriesItems);
        EXPECT_TRUE(set.ticketCarriesItems) << "the job's ticket carries no per-object adjustment";
        EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return ReadBack(queueName, after, c); }), std::vector<int>{kKept})
            << items;
    }
}

// Where the per-object adjustments are not offered (the Caldris queue's PCL
// XL takes them away), the colour-management pages show no button for
// them, so none opens an empty popup.
TEST(MoreColorAdjustmentsButtons, AreNotShownWhereThePerObjectAdjustmentsAreNotOffered) {
    PlatformResetMessageBoxes();
    kqguitest::ShippedQueue queue("VSJG", UI_MODE_DOCUMENT);
    std::vector<std::string> shown;
    int pages = 0;
    const std::string faults = kqguitest::RunCommonSheetThenOk(
        {&queue.Manager(), &queue.Model(), &queue.Strings()}, [&](HWND sheet) {
            HWND opener = ColourManagementButton(sheet);
            ASSERT_NE(opener, nullptr) << "no Color management... button";
            PlatformClick(opener);
            HWND management = PlatformWaitForWindow(nullptr, u"#32770", u"Color Management", -1, kUserWait);
            ASSERT_NE(management, nullptr);
            PlatformWaitForIdle(management, kUserWait);
            for (const char16_t* title : {u"RGB", u"CMYK", u"Spot Color", u"Color Profiles", u"Gray"}) {
                HWND page = TurnTo(management, title);
                if (page == nullptr) continue;
                ++pages;
                kqguitest::CaptureState(management, "more-color-none-" + Narrow(title));
                if (ButtonCaptioned(page, kMoreAdjustments) != nullptr) shown.push_back(Narrow(title));
            }
            PlatformClick(ButtonCaptioned(management, u"Cancel"));
            PlatformWaitForIdle(sheet, kUserWait);
        });
    EXPECT_EQ(faults, "");
    EXPECT_GT(pages, 0);
    EXPECT_EQ(shown, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, MoreColorAdjustmentsEffect, ::testing::ValuesIn(kQueues),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace more_color_adjustments_effect_test
