// The data validator on PSN_APPLY, its popups (fixture popups captioned
// "Popup <key>") answered by the scripted user with OK or Cancel.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>
#include "uicomponent/datalayer/UIDataValidator.h"
#include "uicomponent/datalayer/UIFeatureValueHelper.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PageFixtures.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinPropSheet.h"

namespace ui_data_validator_test {

using namespace kqguitest;

namespace {

// Drives UIDataValidator::validateOnApply with hand-built property sheet notifications and checks
// its verdict, the popups it opens and the texts and passcodes it leaves in the features. A test
// first puts a job type, limits and values into the fixture's feature services, then sends the
// notification while a scripted user answers the expected popups in order. One fixture opens
// recorded stand-alone popups, so dialog keys can be compared; the other opens the popups of the
// main catalogue and finds them by title. Feature values outlive a notification, so consecutive
// applies within a test build on each other.
constexpr DWORD kValidatorWait = 5000;

// The first item of a list of values inside a collection, and a feature of it.
FeatureIdWithContext ItemContext(const char16_t* collection, const char16_t* list) {
    FeatureIdWithContext path{FeatureId(CZString(collection))};
    path.PushFeature(FeatureId(CZString(list)), ListOfValuesItemId(0));
    return path;
}
FeatureIdWithContext ItemPath(const char16_t* collection, const char16_t* list, const char16_t* feature) {
    FeatureIdWithContext path = ItemContext(collection, list);
    path.PushFeature(FeatureId(CZString(feature)));
    return path;
}
// SaveInfo(u"save-name") gives job-save-disposition, save-info item 0, save-name.
FeatureIdWithContext SaveInfo(const char16_t* feature) { return ItemPath(u"job-save-disposition", u"save-info", feature); }

std::string Text(const CZString& text) { return kqtest::N(text.c_str()); }

// The test model, with the features a test names required.
class RequiringPolicies : public kqcoretest::NoCapabilityPolicies {
public:
    // Compares only the last feature of the path and ignores both the context and the flag, so a
    // feature named by a test is required wherever it sits.
    bool IsRequired(const FeatureIdWithContext& feature, bool) const override {
        return required.count(feature.GetFeatureId().GetFeatureEnum()) != 0;
    }
    std::set<DataModelIds::tagFeatureEnum> required;
};
class ValidatorFeatureServices : public FrameFeatureServices {
public:
    // Hands out the member itself, so a feature added to the set later in a test counts from the
    // next question on.
    const FeaturePolicies& GetFeaturePoliciesRef() const override { return requiring; }
    RequiringPolicies requiring;
};

// A popup the validator opens and the key that answers it.
struct Answer {
    DialogId popup;
    bool accept;  // OK, else Cancel
};

// The members are public because the prepare functions of kValidatorCauses work on the fixture
// from outside the class.
class UIDataValidatorTest : public ::testing::Test {
public:
    void SetUp() override {
        // Each line is a text number, a tab and the text. The limit texts differ in word order, in
        // one length against a range, and in whether they say "digits", so the asserted message
        // shows which of them was chosen.
        UseTextTable("XVAL",
                     "271\tSecure\n1378\tTry\n10191\tSaved\n10192\tPersonal\n42217\tStored\n"
                     "42702\tNo location\n42703\tNo name\n14023\tNo form name\n"
                     "11296\t%s needs %d digits\n11297\t%s needs %d-%d digits\n11305\t%s needs %d\n"
                     "11306\t%s needs %d-%d\n11298\t%d digits for %s\n11307\t%d for %s\n"
                     "11299\t%d-%d digits for %s\n11308\t%d-%d for %s\n");
        // The dialog class matters: it gives the window the DWLP_MSGRESULT slot that Notify
        // presets and reads back. The window is not made visible.
        page = CreateWindowExW(0, u"#32770", u"Page", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                               nullptr);
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override { DestroyWindow(page); }

    // The feature and those above it supported by the model; the context
    // of the feature returned.
    FeatureIdWithContext SupportPath(const FeatureIdWithContext& path) {
        std::vector<FeatureIdWithContext> components;
        path.GetComponents(components);
        FeatureIdWithContext context;
        FeatureIdWithContext parent;
        for (const FeatureIdWithContext& component : components) {
            features.GetCapabilitiesRef().AddSupportedFeature(context, component.GetFeatureId(), true);
            // Declared inside the loop so that the item ids of one component don't carry over to
            // the next.
            FeatureIdWithContext::ItemIds items;
            const FeatureId& feature = component.GetFeatureId(items);
            // Taken before the component is pushed; after the last round it is therefore the
            // context of the feature, without the feature itself.
            parent = context;
            context.PushSetting(feature, items);
        }
        // The services are told about the last feature by number as well, apart from the
        // capability entries made above.
        features.Support(path.GetFeatureId().GetFeatureEnum());
        return parent;
    }
    void Require(const FeatureIdWithContext& path) { features.requiring.required.insert(path.GetFeatureId().GetFeatureEnum()); }
    // Limits and characters of a passcode feature, stated by the model.
    void Limits(const FeatureIdWithContext& passcode, int minimum, int maximum, const char16_t* characters) {
        SupportPath(passcode);
        features.GetCapabilitiesRef().SetIntRange(passcode, minimum, maximum);
        features.GetCapabilitiesRef().SetSupportedCharacters(passcode, CZString(characters));
    }
    void SetBytes(const FeatureIdWithContext& feature, const std::string& text) {
        ByteBuffer bytes;
        // Widens char by char, which is right for ASCII text only.
        bytes.appendAscii(CZString(std::u16string(text.begin(), text.end()).c_str()));
        features.GetBytesFeature(feature).SetValue(bytes);
    }
    std::string Bytes(const FeatureIdWithContext& feature) {
        ByteBuffer bytes;
        features.GetBytesFeature(feature).GetValue(bytes);
        return Text(bytes.getAsStringValueFromAnsiBuffer());
    }
    std::string String(int feature) {
        CZString value;
        features.GetStringFeature(Numbered(feature)).GetValue(value);
        return Text(value);
    }
    // Sends the notification to the validator while the user answers the
    // popups in order (each leaves its screenshot).
    bool Notify(UINT code, const std::vector<Answer>& answers = {}) {
        // Has to exist before validateOnApply is called, because the popups are answered while
        // that call is still running. The script captures by reference, so Finish is called before
        // this method returns.
        PlatformScriptedUser user([&] {
            for (const Answer& answer : answers) {
                CZString title;
                title.Format(u"Popup %d", answer.popup);
                // The key is part of the caption, so a popup opened out of turn is not taken for
                // the expected one.
                HWND popup = PlatformWaitForWindow(nullptr, u"#32770", title.c_str(), -1, kValidatorWait);
                ASSERT_NE(popup, nullptr) << answer.popup;
                PlatformWaitForIdle(popup, kValidatorWait);
                // Posted rather than sent, so the script doesn't wait inside the popup's own
                // handling of the command; the idle wait that follows does the waiting.
                PostMessageW(popup, WM_COMMAND, answer.accept ? IDOK : IDCANCEL, 0);
                PlatformWaitForIdle(popup, kValidatorWait);
            }
        });
        PSHNOTIFY notice{};
        notice.hdr.hwndFrom = page;
        notice.hdr.code = code;
        const _UIWindowsMessage message{0, page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice), 0};
        // Preset for two reasons: a passing apply need not write the slot, and a refusal from an
        // earlier call in the same test would otherwise still be there.
        SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_NOERROR);
        UIDataValidator validator(&features, &frame.events);
        const bool passed = validator.validateOnApply(message);
        EXPECT_EQ(user.Finish(), "");
        // A refusal has to show in three places that agree: the return value, the result in the
        // message and the page's DWLP_MSGRESULT, which is where a property sheet reads the answer
        // to PSN_APPLY.
        EXPECT_EQ(message.result, passed ? 0 : 1);
        EXPECT_EQ(GetWindowLongPtrW(page, DWLP_MSGRESULT), passed ? PSNRET_NOERROR : PSNRET_INVALID);
        return passed;
    }
    // Returns the popup keys looked up since the previous call and clears the record, so one call
    // can cover several notifications.
    std::vector<DialogId> Opened() {
        std::vector<DialogId> opened = root.lookedUp;
        root.lookedUp.clear();
        return opened;
    }

    ScopedFrameCreator creator;
    RecordingFixtureRoot root{"validator"};
    // Declared before frame, which is constructed from it; members are built in declaration order
    // and destroyed in reverse.
    ValidatorFeatureServices features;
    Frame frame{features};
    HWND page = nullptr;
};

// One reason for refusing the apply: the job type, the setup, the expected text of feature 2057
// and the dialog that opens after the message.
struct ValidatorCause {
        const char* name;
        const char16_t* jobType;
        std::function<void(UIDataValidatorTest&)> prepare;
        const char* message;
    DialogId dialog;
};

const ValidatorCause kValidatorCauses[] = {
    {"save without location, its passcode not examined", u"save",
     [](UIDataValidatorTest& t) {
         t.features.Support(u"zdrv-secure-saved-job");
         t.features.GetBooleanFeature(Path({u"zdrv-secure-saved-job"})).SetValue(true);
         // The passcode is left empty and so breaks the limits too. That "No location" is still
         // the message shows that the location is examined first.
         t.Limits(SaveInfo(u"save-password"), 4, 8, u"0123456789");
     },
     "No location", 83},
    {"save, secure saved job, short passcode", u"save",
     [](UIDataValidatorTest& t) {
         // With a location set the check gets as far as the passcode, where "12" has two
         // characters and the minimum is four.
         t.features.GetOptionFeature(Path({u"zdrv-ui-save-location"})).SetValue(CZString(u"5"));
         t.features.Support(u"zdrv-secure-saved-job");
         t.features.GetBooleanFeature(Path({u"zdrv-secure-saved-job"})).SetValue(true);
         t.Limits(SaveInfo(u"save-password"), 4, 8, u"0123456789");
         t.SetBytes(SaveInfo(u"save-password"), "12");
     },
     "4-8 digits for Stored", 83},
    {"personal saved print, private, letters allowed", u"personal-saved-print",
     [](UIDataValidatorTest& t) {
         t.features.GetOptionFeature(SaveInfo(u"save-context")).SetValue(Value(u"save-context", u"private"));
         // The letters A and B turn the text into the one without "digits". Although the limits
         // are 6 to 8, the expected message names 6 alone.
         t.Limits(SaveInfo(u"save-password"), 6, 8, u"0123456789AB");
     },
     "6 for Personal", 72},
    {"saved print, required name empty", u"saved-print",
     [](UIDataValidatorTest& t) {
         // No name is ever set, so the required feature is empty.
         t.Require(SaveInfo(u"save-name"));
     },
     "No name", 72},
    {"saved print, private, short passcode", u"saved-print",
     [](UIDataValidatorTest& t) {
         t.features.Support(u"save-context");
         t.features.GetOptionFeature(SaveInfo(u"save-context")).SetValue(Value(u"save-context", u"private"));
         // No passcode is stored here; an empty one counts as too short, and digits alone bring
         // back the wording with "digits".
         t.Limits(SaveInfo(u"save-password"), 4, 8, u"0123456789");
     },
     "4-8 digits for Saved", 72},
    {"background form, required name empty", u"create-background-form",
     [](UIDataValidatorTest& t) {
         t.Require(ItemPath(u"form-save", u"form-save-info", u"form-save-name"));
     },
     "No form name", 86},
};

// The parameter is an index into kValidatorCauses.
class UIDataValidatorCause : public UIDataValidatorTest, public ::testing::WithParamInterface<int> {};

// Each row on a model of its own: the reason in the message popup 247
// shows, then the dialog that completes the setting; the apply is refused.
TEST_P(UIDataValidatorCause, NamesItsReasonAndOpensItsDialog) {
    const ValidatorCause& c = kValidatorCauses[GetParam()];
    SCOPED_TRACE(c.name);
    features.SetOption(u"zdrv-job-type", c.jobType);
    c.prepare(*this);
    // Even OK on the message doesn't let the apply through: the dialog follows, is cancelled, and
    // the page stays.
    EXPECT_FALSE(Notify(PSN_APPLY, {{247, true}, {c.dialog, false}}));
    EXPECT_EQ(String(2057), c.message);
    EXPECT_EQ(Opened(), (std::vector<DialogId>{247, c.dialog}));
}

// The upper bound comes from the size of the table, so a new row is run without a change here.
INSTANTIATE_TEST_SUITE_P(Rows, UIDataValidatorCause,
                         ::testing::Range(0, static_cast<int>(sizeof kValidatorCauses / sizeof kValidatorCauses[0])));

// The same save without a location is refused on PSN_APPLY in the table above, so passing on
// PSN_KILLACTIVE is due to the notification code. The second half keeps PSN_APPLY and changes the
// job type instead.
TEST_F(UIDataValidatorTest, OnlyTheApplyOfACheckedJobTypeIsExamined) {
    features.SetOption(u"zdrv-job-type", u"save");  // no location
    EXPECT_TRUE(Notify(PSN_KILLACTIVE));
    features.SetOption(u"zdrv-job-type", u"normal-print");
    EXPECT_TRUE(Notify(PSN_APPLY));
    EXPECT_EQ(Opened(), std::vector<DialogId>{});
    EXPECT_EQ(String(2057), "");
}

TEST_F(UIDataValidatorTest, ASecurePrintPasscodeIsSuggestedWithinItsLimits) {
    features.SetOption(u"zdrv-job-type", u"secure-print");
    // Equal limits select the text with a single length, "Secure needs 4 digits".
    Limits(Path({u"job-password"}), 4, 4, u"0123456789");
    // Declined: the passcode entry opens and nothing is stored.
    EXPECT_FALSE(Notify(PSN_APPLY, {{89, false}, {66, false}}));
    EXPECT_EQ(Opened(), (std::vector<DialogId>{89, 66}));
    EXPECT_EQ(String(2057), "Secure needs 4 digits");
    EXPECT_EQ(Bytes(Path({u"job-password"})), "");
    // Accepted: the four digits offered are stored and the apply goes on.
    EXPECT_TRUE(Notify(PSN_APPLY, {{89, true}}));
    const std::string stored = Bytes(Path({u"job-password"}));
    ASSERT_EQ(stored.size(), 4u) << stored;
    EXPECT_EQ(stored.find_first_not_of("0123456789"), std::string::npos) << stored;
    // The offered text and the stored passcode must match, so what the user saw is what was kept.
    EXPECT_EQ(String(2058), "Try " + stored);
    // A passcode that keeps the limits opens nothing.
    EXPECT_TRUE(Notify(PSN_APPLY));
    // The record was cleared after the declined apply. The single 89 belongs to the accepted one,
    // which proves that the last apply opened nothing.
    EXPECT_EQ(Opened(), std::vector<DialogId>{89});
}

TEST_F(UIDataValidatorTest, AdvancedSecurePrintNeedsNoPasscode) {
    features.SetOption(u"zdrv-job-type", u"secure-print");
    Limits(Path({u"job-password"}), 4, 4, u"0123456789");
    // The passcode is empty, which opens popup 89 in the test before; this setting alone makes the
    // difference.
    features.GetBooleanFeature(Path({u"zdrv-device-advanced-secure-print"})).SetValue(true);
    EXPECT_TRUE(Notify(PSN_APPLY));
    EXPECT_EQ(Opened(), std::vector<DialogId>{});
}

TEST_F(UIDataValidatorTest, ARequiredNameOfBlanksIsNotEmpty) {
    features.SetOption(u"zdrv-job-type", u"saved-print");
    Require(SaveInfo(u"save-name"));
    // Three blanks count as a name: the value is not trimmed before it is tested for being empty.
    features.GetStringFeature(SaveInfo(u"save-name")).SetValue(CZString(u"   "));
    EXPECT_TRUE(Notify(PSN_APPLY));
    features.SetOption(u"zdrv-job-type", u"create-background-form");
    Require(ItemPath(u"form-save", u"form-save-info", u"form-save-name"));
    features.GetStringFeature(ItemPath(u"form-save", u"form-save-info", u"form-save-name")).SetValue(CZString(u"Form"));
    EXPECT_TRUE(Notify(PSN_APPLY));
    EXPECT_EQ(Opened(), std::vector<DialogId>{});
}

// The suggestion keeps limits that four digits would fail, and the one the
// user accepts is the one stored.
TEST_F(UIDataValidatorTest, TheSuggestionKeepsLimitsOfSixToEightDigits) {
    Limits(Path({u"job-password"}), 6, 8, u"0123456789");
    // Collects ten suggestions to show that they vary. Six independently drawn digits have a
    // million combinations, so ten equal draws would point to a fixed value.
    std::set<std::string> drawn;
    for (int i = 0; i < 10; ++i) {
        const CZString suggestion = UIDataValidator::SuggestPasscode(features, 638);
        // The length expected is the minimum of 6, not just a length within 6 to 8.
        EXPECT_EQ(suggestion.GetLength(), 6) << Text(suggestion);
        EXPECT_TRUE(UIFeatureValueHelper(features).isValid(638, suggestion)) << Text(suggestion);
        drawn.insert(Text(suggestion));
    }
    EXPECT_GT(drawn.size(), 1u);
    features.SetOption(u"zdrv-job-type", u"secure-print");
    EXPECT_TRUE(Notify(PSN_APPLY, {{89, true}}));
    EXPECT_EQ(String(2057), "Secure needs 6-8 digits");
    const std::string stored = Bytes(Path({u"job-password"}));
    // Since suggestions differ from draw to draw, this would fail if a new one were drawn after
    // the user accepted.
    EXPECT_EQ(String(2058), "Try " + stored);
    EXPECT_TRUE(UIFeatureValueHelper(features).isValid(638, CZString(std::u16string(stored.begin(), stored.end()).c_str())));
    // Letters the limits allow are drawn from too; no allowed character at
    // all offers nothing and asks for the passcode.
    Limits(Path({u"job-password"}), 5, 5, u"AB");
    EXPECT_EQ(Text(UIDataValidator::SuggestPasscode(features, 638)).find_first_not_of("AB"), std::string::npos);
    // Needed beside the character check, which an empty string would pass as well. Each call draws
    // anew, so the two lines look at different suggestions.
    EXPECT_EQ(UIDataValidator::SuggestPasscode(features, 638).GetLength(), 5);
}

// The validator's popups as the main catalogue holds them, with the real
// molecules and the English texts; the scripted user answers each by its
// title with Enter or Escape.
class UIDataValidatorPopupsTest : public ::testing::Test {
public:
    void SetUp() override {
        page = CreateWindowExW(0, u"#32770", u"Page", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                               nullptr);
        ASSERT_NE(page, nullptr);
        // 2056: whether the passcodes' popup may enable its confirmation.
        RegisterFeatureRows({{2055, u"zdrv-priv-ui-secure-print-passcode", 638},
                             {2056, u"zdrv-priv-ui-ok-to-enable-confirm-passcode", 38},
                             {2141, u"zdrv-priv-mru-save-name", 36},
                             {2142, u"zdrv-priv-mru-save-location", 36}});
        for (int feature : {2055, 2056, 2057, 2058, 2141, 2142}) features.Support(feature);
        for (const char16_t* name : {u"zdrv-ui-save-name", u"zdrv-ui-save-location"}) features.Support(name);
        features.Support(u"job-password");
        // The empty context places job-password at the top level, with no collection above it.
        features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(), FeatureId(CZString(u"job-password")), true);
        features.GetCapabilitiesRef().SetIntRange(Path({u"job-password"}), 4, 4);
        features.GetCapabilitiesRef().SetSupportedCharacters(Path({u"job-password"}), CZString(u"0123456789"));
    }
    void TearDown() override { DestroyWindow(page); }

    struct Key {
        int title;  // text number of the popup's title
        WPARAM key;
    };
    // Works like Notify, but finds each popup by its loaded title and presses a real key, so the
    // dialog's own handling of Enter and Escape is exercised. Only the return value reports the
    // verdict; the page's result slot is not examined.
    bool Apply(const std::vector<Key>& keys) {
        PlatformScriptedUser user([&] {
            for (const Key& key : keys) {
                const CZString title = TextResourceLoader::LoadStringW(static_cast<UINT>(key.title));
                HWND popup = PlatformWaitForWindow(nullptr, u"#32770", title.c_str(), -1, kValidatorWait);
                ASSERT_NE(popup, nullptr) << key.title;
                PlatformWaitForIdle(popup, kValidatorWait);
                ASSERT_TRUE(PlatformPressKey(popup, key.key)) << key.title;
                PlatformWaitForIdle(popup, kValidatorWait);
            }
        });
        PSHNOTIFY notice{};
        notice.hdr.hwndFrom = page;
        notice.hdr.code = PSN_APPLY;
        const _UIWindowsMessage message{0, page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice), 0};
        UIDataValidator validator(&features, &frame.events);
        const bool passed = validator.validateOnApply(message);
        EXPECT_EQ(user.Finish(), "");
        return passed;
    }
    std::string Bytes(const FeatureIdWithContext& feature) {
        ByteBuffer bytes;
        features.GetBytesFeature(feature).GetValue(bytes);
        return Text(bytes.getAsStringValueFromAnsiBuffer());
    }

    // Comes first so that the catalogue is in place before the services and the frame are built,
    // and is removed after them.
    ScopedCatalogueRoot catalogue{ScopedCatalogueRoot::kMain, UIData::kDocumentCaldris};
    ValidatorFeatureServices features;
    Frame frame{features};
    HWND page = nullptr;
};

TEST_F(UIDataValidatorPopupsTest, TheSuggestionAndThePasscodeEntryOfTheCatalogue) {
    features.SetOption(u"zdrv-job-type", u"secure-print");
    // Escape declines the suggestion (89); the passcode entry (66) opens.
    EXPECT_FALSE(Apply({{10194, VK_ESCAPE}, {271, VK_ESCAPE}}));
    EXPECT_EQ(Bytes(Path({u"job-password"})), "");
    // Enter accepts it: the four digits are stored.
    EXPECT_TRUE(Apply({{10194, VK_RETURN}}));
    EXPECT_EQ(Bytes(Path({u"job-password"})).size(), 4u);
}

TEST_F(UIDataValidatorPopupsTest, TheMessageAndTheSaveJobSettingsOfTheCatalogue) {
    features.SetOption(u"zdrv-job-type", u"save");
    // Enter closes the message, then Escape leaves the save job settings without a location, so
    // the apply is refused.
    EXPECT_FALSE(Apply({{42700, VK_RETURN}, {42217, VK_ESCAPE}}));
    CZString message;
    features.GetStringFeature(Numbered(2057)).GetValue(message);
    // Compared with the loaded text rather than a literal, so the test doesn't depend on its
    // wording.
    EXPECT_EQ(message, TextResourceLoader::LoadStringW(42702));
}

}  // namespace

}  // namespace ui_data_validator_test
