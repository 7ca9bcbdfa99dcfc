// The colour effect of a page exception on a QuillSP colour printer: the
// 763N line's shipped product data, made a colour device in a copy of its
// capability document, its sheet's page exception opened from the Special
// Pages page and its colour effect chosen as a user chooses it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/manager/DataModelManager.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinPropSheet.h"
#include "datamodel/ground/ValueIds.h"
#include "tests/kqgui/tours/TourSupport.h"

namespace exception_colour_tour_test {

using namespace tour_support;

namespace {

constexpr char kLine[] = "line:763N";

// The 763N line's shipped capability document made a colour device's:
// `color-supported` offered and true, and the page exceptions offering the
// colour effects the job offers. Empty when the document is not as shipped.
std::string ColourDocument() {
    std::string document = kqrules::ReadShippedLine("763N").document;
    const auto insertBefore = [&](const std::string& mark, std::size_t from, const std::string& text) {
        const std::size_t at = document.find(mark, from);
        if (at == std::string::npos) return false;
        document.insert(at, text);
        return true;
    };
    const std::string effects = "<color-effects-type-supported syntax=\"1setOf\"><value syntax=\"keyword\">color</value>"
                                "<value syntax=\"keyword\">monochrome-grayscale</value></color-effects-type-supported>";
    const bool made =
        insertBefore("</job-creation-attributes-supported>", 0, "<value syntax=\"keyword\">color-supported</value>") &&
        insertBefore("</default-settings-attributes>", 0, "<color-supported syntax=\"boolean\">true</color-supported>") &&
        insertBefore("</page-overrides-supported>", 0, "<value syntax=\"keyword\">color-effects-type</value>") &&
        insertBefore("</page-overrides>", document.find("<page-overrides syntax=\"collection\">"), effects);
    return made ? document : std::string();
}

FeatureIdWithContext Job(const char16_t* keyword) { return FeatureIdWithContext(FeatureId(CZString(keyword))); }

// The option of the first page exception's member; -1 when it has none.
int ExceptionOption(DataModelFeatureServices& model, const char16_t* member) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(CZString(u"page-overrides")), ListOfValuesItemId(0));
    path.PushFeature(FeatureId(CZString(member)));
    ValueId value;
    if (!model.GetOptionFeature(path).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return -1;
    return static_cast<int>(value.GetValueEnum());
}

int JobOption(DataModelFeatureServices& model, const char16_t* keyword) {
    ValueId value;
    if (!model.GetOptionFeature(Job(keyword)).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return -1;
    return static_cast<int>(value.GetValueEnum());
}

// The option the combo box's chosen entry stands for; -1 when none is chosen.
int ChosenValue(HWND combo) {
    const LRESULT chosen = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (chosen < 0) return -1;
    const auto* item =
        reinterpret_cast<const UIComboListItem*>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(chosen), 0));
    return item != nullptr ? item->value : -1;
}

// The settings file's element of the tag, from its start tag to its end
// tag; empty when the file has none.
std::string ElementOf(const std::string& file, const std::string& tag) {
    const std::size_t start = file.find("<" + tag + " ");
    if (start == std::string::npos) return std::string();
    const std::size_t end = file.find("</" + tag + ">", start);
    return end == std::string::npos ? std::string() : file.substr(start, end - start);
}

}  // namespace

// On the 763N line made a colour device, grayscale chosen in the page
// exception opened from the Special Pages page is the exception's: OK keeps
// it in the exception alone, the job's colour effect stays colour, and a new
// process that reads the settings file has both so; Cancel keeps nothing.
TEST_F(PageTour, GrayscaleChosenForAPageExceptionOfAColourQuillSPIsTheExceptionsAlone) {
    kqguitest::RegisterPrivateFeatures();
    const std::string document = ColourDocument();
    ASSERT_FALSE(document.empty()) << "the shipped 763N document changed";
    constexpr int kColour = static_cast<int>(ValueIds::kColorEffectsType_Color);
    constexpr int kGray = static_cast<int>(ValueIds::kColorEffectsType_MonochromeGrayscale);
    const auto makeQueue = [&] {
        return std::make_unique<kqguitest::UIRuleQueue>(kLine, nullptr, nullptr, kTopAndBottomAreas,
                                                        ShippedQueue::PrinterName(kLine), kqrules::kFamilyProduct,
                                                        UI_MODE_DOCUMENT, 1, document);
    };
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        int jobBefore = -1, jobAfter = -1, chosen = -1, exception = -1;
        unsigned exceptions = 99;
        std::string file;
        {
            const std::unique_ptr<kqguitest::UIRuleQueue> queue = makeQueue();
            DataModelFeatureServices& model = queue->Queue().Model();
            jobBefore = JobOption(model, u"color-effects-type");
            kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(*queue);
            const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
                HWND popup = kqguitest::OpenFromTheSpecialPagesPage(sheet, u"Exceptions...", u"Add Page Exception");
                ASSERT_NE(popup, nullptr) << "no page exception";
                HWND page = kqguitest::CurrentPage(popup);
                HWND pages = kqguitest::ControlBelow(page, u"Pages:", u"Edit");
                ASSERT_NE(pages, nullptr) << "no pages box";
                PlatformClick(pages);
                PlatformType(pages, u"3");
                HWND colour = kqguitest::ControlBelow(page, u"Color mode:", u"ComboBox");
                ASSERT_NE(colour, nullptr) << "no colour mode list";
                const int entry = kqguitest::EntryOfValue(colour, kGray);
                ASSERT_GE(entry, 0) << "grayscale is not listed";
                PlatformChooseItem(colour, entry);
                PlatformWaitForIdle(popup, kUserWait);
                chosen = ChosenValue(colour);
                kqguitest::CaptureState(popup, std::string("exception-grayscale-") + (confirm ? "ok" : "cancel"));
                PlatformClick(ControlCaptioned(popup, confirm ? u"OK" : u"Cancel"));
                PlatformWaitForIdle(sheet, kUserWait);
                EXPECT_FALSE(IsWindow(popup)) << "the page exception stayed open";
            });
            EXPECT_EQ(faults, "");
            jobAfter = JobOption(model, u"color-effects-type");
            exceptions = model.GetListOfValues(FeatureIdWithContext(FeatureId(CZString(u"page-overrides")))).GetNumItems();
            exception = ExceptionOption(model, u"color-effects-type");
            ASSERT_NO_THROW(file = kqguitest::SettingsFileOf(model));
        }
        EXPECT_EQ(chosen, kGray) << "the chosen colour mode went back";
        EXPECT_EQ(jobBefore, kColour) << "a colour device's job starts in colour";
        EXPECT_EQ(jobAfter, jobBefore) << "the exception's colour mode changed the job's";
        const std::string element = ElementOf(file, "page-overrides");
        std::string outside = file;
        if (!element.empty()) outside.erase(outside.find(element), element.size());
        EXPECT_EQ(outside.find("monochrome-grayscale"), std::string::npos) << file;
        if (!confirm) {
            EXPECT_EQ(exceptions, 0u) << "Cancel kept the exception";
            EXPECT_EQ(element.find("monochrome-grayscale"), std::string::npos) << file;
            continue;
        }
        EXPECT_EQ(exceptions, 1u);
        EXPECT_EQ(exception, kGray);
        EXPECT_NE(element.find("monochrome-grayscale"), std::string::npos) << file;
        const auto readBack = [&](int) {
            kqguitest::RegisterPrivateFeatures();
            const std::unique_ptr<kqguitest::UIRuleQueue> again = makeQueue();
            DataModelFeatureServices& model = again->Queue().Model();
            kqguitest::ReadSettingsFile(model, file);
            if (model.GetListOfValues(FeatureIdWithContext(FeatureId(CZString(u"page-overrides")))).GetNumItems() != 1)
                return 10;
            if (ExceptionOption(model, u"color-effects-type") != kGray) return 11;
            return JobOption(model, u"color-effects-type") == kColour ? 0 : 12;
        };
        EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0});
    }
}

}  // namespace exception_colour_tour_test
