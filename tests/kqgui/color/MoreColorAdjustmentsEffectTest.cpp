// The per-object colour adjustments as a user reaches them on a queue of each
// family whose shipped product data offers "adjust-custom-color-col": the
// colour page's "Color management..." opens the colour-management sheet,
// whose profiles and gray pages' buttons open the popup of their
// combination of object type and source space (the RGB, CMYK and spot
// colour pages hold their two lists alone). There the user chooses the popup's own adjustments,
// types or moves a slider to 20 and confirms both: the settings file the
// sheet leaves carries one item of that combination holding the value, a
// new process that reads the file finds it there, and nothing else in the
// file changed; the job's ticket carries the item too. Cancel in the popup
// leaves the file as it was.
// "Advanced color management..." opens the same pages over the custom
// configuration's colour management, the collection
// "zdrv-custom-config-color-adjustments-col": its choices and the items its
// per-object popups add are kept inside that collection and nowhere else,
// Cancel in either popup keeps nothing, and the colour page's defaults
// reach them. On the gray page of either sheet the lists that black and
// gray set show in words the value they are given.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "tests/kqgui/CancelTestSupport.h"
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

// The colour page's two colour-management sheets: the job's own, and the
// custom configuration's, whose features are those inside its collection.
struct Sheet {
    const char* name;
    const char16_t* opener;      // the colour page's button
    const char16_t* title;       // of the sheet it opens
    const char16_t* collection;  // null: the job's own features
};
const Sheet kJobSheet{"job", u"Color management...", u"Color Management", nullptr};
const Sheet kCustomSheet{"custom", u"Advanced color management...", u"Advanced Color Management",
                         u"zdrv-custom-config-color-adjustments-col"};

// The feature of the path names at the place sheet edits.
FeatureIdWithContext Inside(const Sheet& sheet, std::initializer_list<const char16_t*> names) {
    FeatureIdWithContext path;
    if (sheet.collection != nullptr) path.PushFeature(FeatureId(CZString(sheet.collection)));
    for (const char16_t* name : names) path.PushFeature(FeatureId(CZString(name)));
    return path;
}

// The profiles and gray pages' "More adjustments..." buttons: the one under
// the text and graphics choices, and the one under the images choices (to
// its right).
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
    {"cie-text", u"Color Profiles", Column::kText, nullptr, ValueIds::kCustomObjectType_TextAndGraphics,
     ValueIds::kCustomSourceSpace_Cie, u"Lightness", Entry::kTyped},
    {"cie-images", u"Color Profiles", Column::kImages, nullptr, ValueIds::kCustomObjectType_Images,
     ValueIds::kCustomSourceSpace_Cie, u"Saturation", Entry::kMoved},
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

// The button captioned opener of the page of sheet that holds it, that page
// in front.
HWND ColourManagementButton(HWND sheet, const char16_t* opener) {
    for (int tab = 0; tab < kqguitest::TabCount(sheet); ++tab) {
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        if (HWND button = ButtonCaptioned(kqguitest::CurrentPage(sheet), opener)) return button;
    }
    return nullptr;
}

// Opens the colour-management sheet that the colour page's button opener
// opens, and answers it (null when it does not open).
HWND OpenColourManagement(HWND sheet, const Sheet& management) {
    HWND opener = ColourManagementButton(sheet, management.opener);
    EXPECT_NE(opener, nullptr) << "no " << Narrow(management.opener) << " button";
    if (opener == nullptr) return nullptr;
    PlatformClick(opener);
    HWND opened = PlatformWaitForWindow(nullptr, u"#32770", management.title, -1, kUserWait);
    EXPECT_NE(opened, nullptr) << Narrow(management.title);
    if (opened != nullptr) PlatformWaitForIdle(opened, kUserWait);
    return opened;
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
    std::string choiceShown;  // as the popup opens
    int sliderAt = -1000;     // after setting the value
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

// What the job keeps of a sheet's settings (the host stores it with the
// job) and the settings as the model holds them, one line a value.
struct Kept {
    AttributeBytesRawList job;
    std::vector<std::string> settings;
};

std::unique_ptr<AttributeBytesListTranslator> JobSettingsTranslator(DataModelFeatureServices& model) {
    return model.GetAttributeBytesListTranslator(DataModelIds::FPE_DEVMODE_FEATURES, DataModelIds::IOECONTEXT_EXCLUSIVE,
                                                 DataModelIds::IOEFE_INCLUSIVE);
}

Kept KeptBy(DataModelFeatureServices& model) {
    return {JobSettingsTranslator(model)->ExportSettings(), kqguitest::SettingsSnapshot(model)};
}

// The lines of the difference of two snapshots that name no setting inside
// the custom configuration's collection; empty when all do.
std::string OutsideTheCollection(const std::string& difference) {
    const std::string inside = "/" + Narrow(kCustomSheet.collection);
    std::string outside;
    size_t from = 0;
    while (from < difference.size()) {
        size_t end = difference.find('\n', from);
        if (end == std::string::npos) end = difference.size();
        const std::string line = difference.substr(from, end - from);
        if (line.find(inside) == std::string::npos) outside += line + "\n";
        from = end + 1;
    }
    return outside;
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

// On the property sheet: the colour-management sheet opened through its
// button, the combination's page brought up (its black-and-gray choice
// made), the popup opened through the page's button and worked as asked
// (the slider set to value); OK on the colour-management sheet (Cancel
// unless keepSheet).
void WorkTheSheet(HWND sheet, const std::string& picture, const Combination& c, InPopup inPopup, Seen& seen,
                  const Sheet& sheetKind, bool keepSheet, int value = kValue) {
    HWND management = OpenColourManagement(sheet, sheetKind);
    ASSERT_NE(management, nullptr);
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
        seen.choiceShown = Narrow(kqguitest::WindowText(choice));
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
                const std::string typed = std::to_string(value);
                PlatformType(set.box, std::u16string(typed.begin(), typed.end()).c_str());
                PlatformPressKey(set.box, VK_TAB);
            } else {
                PlatformClick(set.slider);
                PlatformWaitForIdle(popup, kUserWait);
                // The click pages toward the pointer; from where the
                // thumb stands, the arrow keys carry it to 20.
                for (int i = 0; i < 300; ++i) {
                    const int at = static_cast<int>(SendMessageW(set.slider, TBM_GETPOS, 0, 0));
                    if (at == value) break;
                    PlatformPressKey(set.slider, at < value ? VK_RIGHT : VK_LEFT);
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
    PlatformClick(ButtonCaptioned(management, keepSheet ? u"OK" : u"Cancel"));
    PlatformWaitForIdle(sheet, kUserWait);
    EXPECT_FALSE(IsWindow(management)) << "the colour-management sheet stays";
}

// One run of the sheet of queue, worked as WorkTheSheet does, then OK on
// the property sheet. Answers the settings file; kept, when given, receives
// what the job kept; seen.ticketCarriesItems whether the job's ticket
// carries the per-object adjustments.
std::string RunOnce(const char* queueName, const Combination& c, InPopup inPopup, Seen& seen,
                    const Sheet& sheetKind = kJobSheet, bool keepSheet = true, Kept* kept = nullptr) {
    kqguitest::ShippedQueue queue(queueName, UI_MODE_DOCUMENT);
    const std::string picture = std::string(queueName) + "-" + sheetKind.name + "-" + c.name;
    const std::string faults = kqguitest::RunCommonSheetThenOk(
        {&queue.Manager(), &queue.Model(), &queue.Strings()},
        [&](HWND sheet) { WorkTheSheet(sheet, picture, c, inPopup, seen, sheetKind, keepSheet); });
    EXPECT_EQ(faults, "");
    if (kept != nullptr) *kept = KeptBy(queue.Model());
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
    kElsewhere = 15,
};

// A new process: the queue made anew, the settings file read (or what the
// job kept, when given), the items of "adjust-custom-color-col" at the place
// sheet edits looked at; for the custom configuration's the job's own list
// found empty.
int ReadBack(const char* queueName, const std::string& file, const Combination& c, const Sheet& sheet = kJobSheet,
             const AttributeBytesRawList* job = nullptr) {
    int answer = kFailed;
    std::thread([&] {
        try {
            kqguitest::ShippedQueue queue(queueName, UI_MODE_DOCUMENT);
            DataModelFeatureServices& model = queue.Model();
            if (job != nullptr) {
                JobSettingsTranslator(model)->ImportSettings(*job,
                                                             AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                                             AttributeTranslator::E_ACTION_REPLACE);
            } else {
                model.GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
                    ->ImportFromBuffer(ByteBuffer(reinterpret_cast<const unsigned char*>(file.data()),
                                                  static_cast<unsigned long>(file.size())),
                                       AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                       AttributeTranslator::E_ACTION_REPLACE);
            }
            // Read inside the collection, the list may give the job's own
            // items; the job's list tells whether an item went there.
            if (sheet.collection != nullptr &&
                model.GetListOfValues(Inside(kJobSheet, {u"adjust-custom-color-col"})).GetNumItems() != 0) {
                answer = kElsewhere;
                return;
            }
            const ListOfValuesRef items = model.GetListOfValues(Inside(sheet, {u"adjust-custom-color-col"}));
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

// One run of the sheet of queue: the custom configuration's
// colour-management sheet opened through its button, "Vivid RGB" chosen for
// RGB text and graphics, OK (Cancel unless keepSheet) on it; with
// thenDefaults the colour page's defaults restored (the page's Defaults
// event, on the sheet's thread); OK on the property sheet. Answers what was
// kept; shown receives what the box shows once chosen.
Kept RunChoosingOnTheAdvancedSheet(const char* queueName, bool keepSheet, std::string& shown,
                                   bool thenDefaults = false) {
    kqguitest::ShippedQueue queue(queueName, UI_MODE_DOCUMENT);
    const std::string faults =
        kqguitest::RunCommonSheetThenOk(kqguitest::CommonSheetOf(queue), [&](HWND sheet) {
            HWND management = OpenColourManagement(sheet, kCustomSheet);
            ASSERT_NE(management, nullptr);
            HWND page = TurnTo(management, u"RGB");
            ASSERT_NE(page, nullptr);
            HWND text = kqguitest::ControlBelow(page, u"Text and graphics:", u"ComboBox");
            ASSERT_NE(text, nullptr);
            const std::vector<std::string> entries = kqguitest::EntriesOf(text);
            const auto at = std::find(entries.begin(), entries.end(), "Vivid RGB");
            ASSERT_NE(at, entries.end());
            PlatformChooseItem(text, static_cast<int>(at - entries.begin()));
            PlatformWaitForIdle(management, kUserWait);
            shown = Narrow(kqguitest::WindowText(text));
            kqguitest::CaptureState(management, std::string("advanced-colour-chosen-") + queueName);
            PlatformClick(ButtonCaptioned(management, keepSheet ? u"OK" : u"Cancel"));
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(management)) << "the colour-management sheet stays";
            if (!thenDefaults) return;
            ASSERT_NE(ColourManagementButton(sheet, kCustomSheet.opener), nullptr);
            HWND colourPage = kqguitest::CurrentPage(sheet);
            kqguitest::UIThreadCall::Run(colourPage, [&] {
                queue.Model().ProcessEvent(
                    EventNotification(EventId(DataModelIds::EVENT_DRIVER_UI_DEFAULT), colourPage));
            });
            PlatformWaitForIdle(sheet, kUserWait);
        });
    EXPECT_EQ(faults, "");
    return KeptBy(queue.Model());
}

enum ChoiceAnswer : int {
    kChoiceKept = 0,
    kChoiceNotInside = 20,
    kChoiceInTheJob = 21,
    kChoiceFailed = 22,
    kChoiceNotReset = 23,
};

// The value name of the option feature at path, "" when it has none.
std::string OptionAt(DataModelFeatureServices& model, const FeatureIdWithContext& path) {
    ValueId value;
    if (!model.GetOptionFeature(path).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return "";
    return Narrow(value.GetValueName().c_str());
}

void Import(DataModelFeatureServices& model, const AttributeBytesRawList& job) {
    JobSettingsTranslator(model)->ImportSettings(job, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                                 AttributeTranslator::E_ACTION_REPLACE);
}

// A new process: the queue made anew, what the job kept of the untouched
// sheet read and then what it kept after the choice: the choice is inside
// the collection, and the job's own RGB text setting is as it was.
int ReadTheChoiceBack(const char* queueName, const AttributeBytesRawList& before, const AttributeBytesRawList& after) {
    int answer = kChoiceFailed;
    std::thread([&] {
        try {
            kqguitest::ShippedQueue queue(queueName, UI_MODE_DOCUMENT);
            DataModelFeatureServices& model = queue.Model();
            const FeatureIdWithContext job = Inside(kJobSheet, {u"undefined-source-rgb-text"});
            const FeatureIdWithContext inside = Inside(kCustomSheet, {u"undefined-source-rgb-text"});
            Import(model, before);
            const std::string jobBefore = OptionAt(model, job);
            Import(model, after);
            if (OptionAt(model, inside) != "vivid-rgb") {
                answer = kChoiceNotInside;
            } else {
                answer = OptionAt(model, job) == jobBefore ? kChoiceKept : kChoiceInTheJob;
            }
        } catch (...) {
            answer = kChoiceFailed;
        }
    }).join();
    return answer;
}

// A new process: the queue made anew and what the job kept after the
// choice and the colour page's defaults read: the setting inside the
// collection is the one a fresh queue holds.
int ReadTheDefaultsBack(const char* queueName, const AttributeBytesRawList& after) {
    int answer = kChoiceFailed;
    std::thread([&] {
        try {
            kqguitest::ShippedQueue queue(queueName, UI_MODE_DOCUMENT);
            DataModelFeatureServices& model = queue.Model();
            const FeatureIdWithContext inside = Inside(kCustomSheet, {u"undefined-source-rgb-text"});
            const std::string shipped = OptionAt(model, inside);
            Import(model, after);
            answer = !shipped.empty() && OptionAt(model, inside) == shipped ? kChoiceKept : kChoiceNotReset;
        } catch (...) {
            answer = kChoiceFailed;
        }
    }).join();
    return answer;
}

// A new process: what the job kept read; the job's own list and the one
// inside the custom configuration's collection each hold one item, whose
// lightness is jobValue and customValue.
int ReadBothItems(const char* queueName, const AttributeBytesRawList& job, int jobValue, int customValue) {
    int answer = kFailed;
    std::thread([&] {
        try {
            kqguitest::ShippedQueue queue(queueName, UI_MODE_DOCUMENT);
            DataModelFeatureServices& model = queue.Model();
            Import(model, job);
            answer = kKept;
            for (const auto& [sheet, expected] :
                 {std::make_pair(&kJobSheet, jobValue), std::make_pair(&kCustomSheet, customValue)}) {
                const ListOfValuesRef items = model.GetListOfValues(Inside(*sheet, {u"adjust-custom-color-col"}));
                if (items.GetNumItems() != 1) {
                    answer = items.GetNumItems() == 0 ? kNoItem : kOtherItems;
                    return;
                }
                int value = 0;
                if (!items.GetListOfFeatures(0)
                         .GetIntegerFeature(FeatureId(CZString(u"adjust-lightness")))
                         .GetValue(value) ||
                    value != expected) {
                    answer = kWrongValue;
                    return;
                }
            }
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
// XL takes them away, and its custom configuration has none), the pages of
// both colour-management sheets show no button for them, so none opens an
// empty popup.
TEST(MoreColorAdjustmentsButtons, AreNotShownWhereThePerObjectAdjustmentsAreNotOffered) {
    for (const Sheet* sheetKind : {&kJobSheet, &kCustomSheet}) {
        SCOPED_TRACE(sheetKind->name);
        PlatformResetMessageBoxes();
        kqguitest::ShippedQueue queue("VSJG", UI_MODE_DOCUMENT);
        std::vector<std::string> shown;
        int pages = 0;
        const std::string faults =
            kqguitest::RunCommonSheetThenOk(kqguitest::CommonSheetOf(queue), [&](HWND sheet) {
                HWND management = OpenColourManagement(sheet, *sheetKind);
                ASSERT_NE(management, nullptr);
                for (const char16_t* title : {u"RGB", u"CMYK", u"Spot Color", u"Color Profiles", u"Gray"}) {
                    HWND page = TurnTo(management, title);
                    if (page == nullptr) continue;
                    ++pages;
                    kqguitest::CaptureState(management,
                                            std::string("more-color-none-") + sheetKind->name + "-" + Narrow(title));
                    if (ButtonCaptioned(page, kMoreAdjustments) != nullptr) shown.push_back(Narrow(title));
                }
                PlatformClick(ButtonCaptioned(management, u"Cancel"));
                PlatformWaitForIdle(sheet, kUserWait);
            });
        EXPECT_EQ(faults, "");
        EXPECT_GT(pages, 0);
        EXPECT_EQ(shown, std::vector<std::string>{});
    }
}

// On a queue that offers the per-object adjustments, the RGB, CMYK and spot
// colour pages of both colour-management sheets hold their two lists, text
// and graphics and images, and no button; the profiles and gray pages keep
// their two "More adjustments..." buttons.
TEST(MoreColorAdjustmentsButtons, StandOnTheProfilesAndGrayPagesAloneWhereTheyAreOffered) {
    struct PageShows {
        const char16_t* title;
        size_t lists;
        size_t buttons;
    };
    const PageShows kPages[] = {{u"RGB", 2, 0},
                                {u"CMYK", 2, 0},
                                {u"Spot Color", 2, 0},
                                {u"Color Profiles", 3, 2},
                                {u"Gray", 3, 2}};
    for (const Sheet* sheetKind : {&kJobSheet, &kCustomSheet}) {
        SCOPED_TRACE(sheetKind->name);
        PlatformResetMessageBoxes();
        kqguitest::ShippedQueue queue("OBYC", UI_MODE_DOCUMENT);
        const std::string faults =
            kqguitest::RunCommonSheetThenOk(kqguitest::CommonSheetOf(queue), [&](HWND sheet) {
                HWND management = OpenColourManagement(sheet, *sheetKind);
                ASSERT_NE(management, nullptr);
                for (const PageShows& expected : kPages) {
                    SCOPED_TRACE(Narrow(expected.title));
                    HWND page = TurnTo(management, expected.title);
                    ASSERT_NE(page, nullptr);
                    kqguitest::CaptureState(management, std::string("source-page-") + sheetKind->name + "-" +
                                                            Narrow(expected.title));
                    EXPECT_EQ(kqguitest::PageFaults(page), "");
                    size_t lists = 0, buttons = 0;
                    for (HWND combo : kqguitest::DescendantsOfClass(page, u"ComboBox"))
                        if (IsWindowVisible(combo)) ++lists;
                    for (HWND button : kqguitest::DescendantsOfClass(page, u"Button"))
                        if (IsWindowVisible(button)) ++buttons;
                    EXPECT_EQ(lists, expected.lists);
                    EXPECT_EQ(buttons, expected.buttons);
                    if (expected.buttons != 0) {
                        EXPECT_NE(MoreAdjustmentsButton(page, Column::kText), MoreAdjustmentsButton(page, Column::kImages));
                    }
                }
                PlatformClick(ButtonCaptioned(management, u"Cancel"));
                PlatformWaitForIdle(sheet, kUserWait);
            });
        EXPECT_EQ(faults, "");
    }
}

// The per-object popups of the custom configuration's sheet ("Advanced color
// management...") edit the items inside its collection: the value set is
// kept there and nowhere else, and Cancel in the popup or in the sheet keeps
// nothing.
TEST_P(MoreColorAdjustmentsEffect, AValueSetInAPopupOfTheAdvancedSheetReachesTheItemInsideItsCollection) {
    const char* const queueName = GetParam();
    for (const Combination& c : kCombinations) {
        const std::string name = c.name;
        if (name != "cie-text" && name != "gray-images") continue;
        SCOPED_TRACE(c.name);
        Seen untouched, cancelled, set, sheetCancelled;
        Kept shipped, before, afterCancel, after, afterSheetCancel;
        // The sheet cancelled and confirmed untouched (its black-and-gray
        // choice made), the popup cancelled, worked and confirmed, then
        // worked and the sheet cancelled.
        RunOnce(queueName, c, InPopup::kNotOpened, untouched, kCustomSheet, false, &shipped);
        const std::string file = RunOnce(queueName, c, InPopup::kNotOpened, untouched, kCustomSheet, true, &before);
        EXPECT_EQ(RunOnce(queueName, c, InPopup::kCancel, cancelled, kCustomSheet, true, &afterCancel), file);
        EXPECT_EQ(RunOnce(queueName, c, InPopup::kSet, set, kCustomSheet, true, &after), file)
            << "the settings file carries no custom configuration";
        RunOnce(queueName, c, InPopup::kSet, sheetCancelled, kCustomSheet, false, &afterSheetCancel);
        EXPECT_TRUE(cancelled.popupShown);
        EXPECT_EQ(cancelled.faults, "");
        EXPECT_EQ(cancelled.choices, (std::vector<std::string>{"Use the global adjustments", "Use these adjustments"}));
        EXPECT_EQ(kqguitest::SnapshotDifference(before.settings, afterCancel.settings), "")
            << "Cancel in the popup changed the settings";
        EXPECT_TRUE(sheetCancelled.popupShown);
        EXPECT_EQ(kqguitest::SnapshotDifference(shipped.settings, afterSheetCancel.settings), "")
            << "Cancel in the sheet changed the settings";
        EXPECT_TRUE(set.popupShown);
        EXPECT_EQ(set.sliderAt, kValue);
        EXPECT_EQ(set.boxShows, "20");
        const std::string changed = kqguitest::SnapshotDifference(before.settings, after.settings);
        EXPECT_NE(changed, "");
        EXPECT_EQ(OutsideTheCollection(changed), "") << "more than the collection's item changed";
        EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return ReadBack(queueName, file, c, kCustomSheet, &after.job); }),
                  std::vector<int>{kKept})
            << changed;
    }
}

// With an item of the job's own for a combination, the custom
// configuration's popup of the same combination opens on the global choice
// (its collection holds no item yet) and adds its own item: the job's item
// keeps its value, and a new process reads both.
TEST_P(MoreColorAdjustmentsEffect, TheAdvancedSheetsPopupLeavesTheJobsItemAndAddsItsOwn) {
    const char* const queueName = GetParam();
    const Combination& c = kCombinations[0];
    ASSERT_EQ(std::u16string(c.slider), u"Lightness");
    kqguitest::ShippedQueue queue(queueName, UI_MODE_DOCUMENT);
    Seen job, custom;
    const std::string faults =
        kqguitest::RunCommonSheetThenOk(kqguitest::CommonSheetOf(queue), [&](HWND sheet) {
            WorkTheSheet(sheet, std::string(queueName) + "-both-job", c, InPopup::kSet, job, kJobSheet, true, 20);
            WorkTheSheet(sheet, std::string(queueName) + "-both-custom", c, InPopup::kSet, custom, kCustomSheet, true,
                         30);
        });
    EXPECT_EQ(faults, "");
    EXPECT_EQ(job.boxShows, "20");
    EXPECT_EQ(custom.choiceShown, "Use the global adjustments");
    EXPECT_EQ(custom.boxShows, "30");
    const Kept kept = KeptBy(queue.Model());
    EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return ReadBothItems(queueName, kept.job, 20, 30); }),
              std::vector<int>{kKept});
}

// On each family where the colour page opens the custom configuration's
// sheet, a choice made there is kept inside its collection: a new process
// reads it there, the job's own setting is unchanged and nothing outside the
// collection changed; Cancel keeps nothing. The colour page's defaults,
// restored after the choice, reach what that sheet edits: the settings are
// as shipped, and a new process reads the shipped choice inside the
// collection.
TEST(AdvancedColorManagement, AChoiceIsKeptInsideItsCollectionAndCancelKeepsNothing) {
    for (const char* queueName : {"OBYC", "VSJG"}) {
        SCOPED_TRACE(queueName);
        PlatformResetMessageBoxes();
        std::string shown;
        Seen untouched;
        // The sheet opened and confirmed untouched, then a choice cancelled
        // and a choice confirmed.
        Kept before;
        RunOnce(queueName, kCombinations[0], InPopup::kNotOpened, untouched, kCustomSheet, true, &before);
        const Kept afterCancel = RunChoosingOnTheAdvancedSheet(queueName, false, shown);
        const Kept after = RunChoosingOnTheAdvancedSheet(queueName, true, shown);
        EXPECT_EQ(shown, "Vivid RGB");
        const Kept afterDefaults = RunChoosingOnTheAdvancedSheet(queueName, true, shown, true);
        EXPECT_EQ(kqguitest::SnapshotDifference(before.settings, afterDefaults.settings), "")
            << "the colour page's defaults left settings changed";
        EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return ReadTheDefaultsBack(queueName, afterDefaults.job); }),
                  std::vector<int>{kChoiceKept});
        EXPECT_EQ(kqguitest::SnapshotDifference(before.settings, afterCancel.settings), "")
            << "Cancel changed the settings";
        const std::string changed = kqguitest::SnapshotDifference(before.settings, after.settings);
        EXPECT_NE(changed, "");
        EXPECT_EQ(OutsideTheCollection(changed), "") << "more than the collection changed";
        EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return ReadTheChoiceBack(queueName, before.job, after.job); }),
                  std::vector<int>{kChoiceKept})
            << changed;
    }
}

// The gray page's black-and-gray choices: the page whose lists the gray
// lists then follow (null: they hold their own choice), and the entry first
// chosen there for text and graphics (null: none).
struct GrayCase {
    const char* name;
    const char16_t* blackAndGray;
    const char16_t* follows;
    const char16_t* chosenThere;
};
const GrayCase kGrayCases[] = {
    {"rgb", u"Use the RGB settings", u"RGB", u"Vivid RGB"},
    {"cmyk", u"Use the CMYK settings", u"CMYK", nullptr},
    {"gray", u"Use the gray settings", nullptr, nullptr},
};

// Chooses the entry named entry in list; false when it has none.
bool Choose(HWND list, const char16_t* entry) {
    if (list == nullptr) return false;
    const std::vector<std::string> entries = kqguitest::EntriesOf(list);
    const auto at = std::find(entries.begin(), entries.end(), Narrow(entry));
    if (at == entries.end()) return false;
    PlatformChooseItem(list, static_cast<int>(at - entries.begin()));
    return true;
}

// The families whose colour-management sheets show the gray page, and
// whether its lists then follow the RGB and CMYK settings: the Caldris
// queue's PCL XL job carries no RGB or CMYK source setting of its own, so
// they keep the value they hold.
const struct {
    const char* name;
    bool follows;
} kGrayQueues[] = {{"OBYC", true}, {"VSJG", false}};

// On both colour-management sheets, while black and gray follow the RGB or
// the CMYK settings, the gray page's text and graphics and images lists are
// disabled and show in words what those settings give them, as the followed
// page's lists show it (or the value they hold); with the gray settings
// they are enabled and show their own choice.
TEST(GrayColorManagement, TheGrayListsShowInWordsWhatBlackAndGrayGivesThem) {
    for (const auto& q : kGrayQueues) {
        const char* const queueName = q.name;
        for (const Sheet* sheetKind : {&kJobSheet, &kCustomSheet}) {
            SCOPED_TRACE(std::string(queueName) + " " + sheetKind->name);
            PlatformResetMessageBoxes();
            kqguitest::ShippedQueue queue(queueName, UI_MODE_DOCUMENT);
            const std::string faults =
                kqguitest::RunCommonSheetThenOk(kqguitest::CommonSheetOf(queue), [&](HWND sheet) {
                    HWND management = OpenColourManagement(sheet, *sheetKind);
                    ASSERT_NE(management, nullptr);
                    for (const GrayCase& g : kGrayCases) {
                        SCOPED_TRACE(std::string(queueName) + " " + sheetKind->name + " " + g.name);
                        std::vector<std::string> followed;
                        if (q.follows && g.follows != nullptr) {
                            HWND page = TurnTo(management, g.follows);
                            ASSERT_NE(page, nullptr) << Narrow(g.follows);
                            HWND text = kqguitest::ControlBelow(page, u"Text and graphics:", u"ComboBox");
                            if (g.chosenThere != nullptr) {
                                ASSERT_TRUE(Choose(text, g.chosenThere)) << Narrow(g.chosenThere);
                                PlatformWaitForIdle(management, kUserWait);
                            }
                            for (HWND list : {text, kqguitest::ControlBelow(page, u"Images:", u"ComboBox")}) {
                                ASSERT_NE(list, nullptr);
                                followed.push_back(Narrow(kqguitest::WindowText(list)));
                            }
                        }
                        HWND gray = TurnTo(management, u"Gray");
                        ASSERT_NE(gray, nullptr);
                        ASSERT_TRUE(Choose(kqguitest::ControlBelow(gray, u"Black and gray:", u"ComboBox"),
                                           g.blackAndGray));
                        PlatformWaitForIdle(management, kUserWait);
                        kqguitest::CaptureState(management, std::string("gray-") + queueName + "-" +
                                                                sheetKind->name + "-" + g.name);
                        std::vector<std::string> shown;
                        for (const char16_t* label : {u"Text and graphics:", u"Images:"}) {
                            HWND list = kqguitest::ControlBelow(gray, label, u"ComboBox");
                            ASSERT_NE(list, nullptr) << Narrow(label);
                            shown.push_back(Narrow(kqguitest::WindowText(list)));
                            EXPECT_NE(shown.back(), "") << Narrow(label) << " shows nothing";
                            EXPECT_EQ(IsWindowEnabled(list) != FALSE, g.follows == nullptr) << Narrow(label);
                        }
                        if (q.follows && g.follows != nullptr) {
                            EXPECT_EQ(shown, followed);
                        }
                    }
                    PlatformClick(ButtonCaptioned(management, u"Cancel"));
                    PlatformWaitForIdle(sheet, kUserWait);
                });
            EXPECT_EQ(faults, "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, MoreColorAdjustmentsEffect, ::testing::ValuesIn(kQueues),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace more_color_adjustments_effect_test

