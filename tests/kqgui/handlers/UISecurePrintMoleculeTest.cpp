// The secure-print pair (type 46) and the saved job's radios (type 72) in
// popups 954 and 955 of tests/fixtures/pages/job-options.txt: availability
// by job type, placing, the prefill from a stored passcode, the length
// rule while typing (31 characters counted) and both fields as password
// fields.
#include <gtest/gtest.h>

#include <string>
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/molecules/UIEditMolecule.h"
#include "uicomponent/handlers/UISecurePrintMolecule.h"
#include "uicomponent/molecules/UITextMolecule.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "platform/controls/WinEdit.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/kqutil/DebugConfigRegistry.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_secure_print_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;
using kqguitest::Path;

// Builds the nested path job-save-disposition / save-info[0] / member. The item id 0 belongs to
// the middle step, so Support and Offer must get this same path for the capabilities to meet at
// one place.
FeatureIdWithContext SaveInfo(const char16_t* member) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(CZString(u"job-save-disposition")));
    path.PushFeature(FeatureId(CZString(u"save-info")), ListOfValuesItemId(0));
    path.PushFeature(FeatureId(CZString(member)));
    return path;
}

// Each test prepares capabilities and stored values first and then calls Play, whose callback
// works on the open popup. Model and molecules are reached through OnUI, while key strokes and
// window messages are sent from the callback itself.
class UISecurePrintMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    UISecurePrintMoleculeTest() : NumberPopupTest("job-options") {
        kqguitest::RegisterFeatureRows(
            {{FeatureIds::kZdrvPrivUiSecurePrintPasscode, u"zdrv-priv-ui-secure-print-passcode", 638},
             {FeatureIds::kZdrvPrivUiOkToEnableConfirmPasscode, u"zdrv-priv-ui-ok-to-enable-confirm-passcode", 438},
             {FeatureIds::kZdrvPrivUiSavePasscode, u"zdrv-priv-ui-save-passcode", 640}});
        // The job type and the three private passcode features are supported by number alone.
        // job-password is nested by path and needs the capability calls below as well.
        for (int feature : {FeatureIds::kZdrvJobType, FeatureIds::kZdrvPrivUiSecurePrintPasscode,
                            FeatureIds::kZdrvPrivUiOkToEnableConfirmPasscode, FeatureIds::kZdrvPrivUiSavePasscode})
            features.Support(feature);
        Support(Path({u"job-password"}));
        // The lower bound of 4 is what the pair reports as its minimum length. Tests that need
        // another minimum set the range again before Play.
        features.GetCapabilitiesRef().SetIntRange(Path({u"job-password"}), 4, 64);
        // Only digits are accepted, which is why a stored 12a456 is not copied into the entry
        // although its six characters are long enough.
        features.GetCapabilitiesRef().SetSupportedCharacters(Path({u"job-password"}), CZString(u"0123456789"));
        // Secure print is the default job type here. A test about another type calls JobType
        // before it opens the popup.
        JobType(ValueIds::kZdrvJobType_SecurePrint);
    }
    // Supports path's feature with every feature above it.
    void Support(const FeatureIdWithContext& path) {
        // Marks the last feature of the path by its number, then declares each step under the
        // steps before it. For SaveInfo(u"save-context") that is job-save-disposition at the top,
        // save-info below it, and save-context below save-info[0].
        features.Support(path.GetFeatureId().GetFeatureEnum());
        std::vector<FeatureIdWithContext> components;
        path.GetComponents(components);
        FeatureIdWithContext context;
        for (const FeatureIdWithContext& component : components) {
            // The step is declared before it is pushed, because context must still name its parent
            // at this point. Pushing first would declare the feature beneath itself.
            features.GetCapabilitiesRef().AddSupportedFeature(context, component.GetFeatureId(), true);
            // The item ids go into the context together with the feature, otherwise the 0 of
            // save-info would be lost and save-context would be declared under a different path.
            FeatureIdWithContext::ItemIds items;
            const FeatureId& feature = component.GetFeatureId(items);
            context.PushSetting(feature, items);
        }
    }
    void JobType(int value) {
        features.GetOptionFeature(Numbered(FeatureIds::kZdrvJobType))
            .SetValue(ValueId(static_cast<tagValueEnum>(value)));
    }
    void Offer(const FeatureIdWithContext& path, std::initializer_list<int> values) {
        std::vector<ValueId> offered;
        for (int value : values) offered.emplace_back(static_cast<tagValueEnum>(value));
        features.GetCapabilitiesRef().SetSupportedValues(path, offered, false);
    }
    // Stores the text as a byte value. An empty text still stores a value, an empty one, which
    // Stored then reports as "" and not as "(none)".
    void Store(const FeatureIdWithContext& feature, const char16_t* text) {
        ByteBuffer bytes;
        bytes.appendAscii(CZString(text));
        features.GetBytesFeature(feature).SetValue(bytes);
    }
    std::string Stored(const FeatureIdWithContext& feature) {
        ByteBuffer bytes;
        // A feature without a value reads as "(none)", so an expectation of "" passes only when a
        // value is there and is empty.
        if (!features.GetBytesFeature(feature).GetValue(bytes)) return "(none)";
        return kqtest::N(bytes.getAsStringValueFromAnsiBuffer().c_str());
    }
    // Returns the first molecule of the wanted type in the open popup, or null if the popup has
    // none; the availability test relies on that null. The container keeps the molecule, so the
    // pointer must not be deleted or kept beyond the popup.
    template <class T>
    T* Find() {
        for (UIMolecule* molecule : container->getMolecules()) {
            if (auto* found = dynamic_cast<T*>(molecule)) return found;
        }
        return nullptr;
    }
    // Needs a molecule whose edit control already exists. Tests fetch the handle inside OnUI and
    // use it afterwards for input and messages, as long as the popup is open.
    static HWND BoxOf(UIEditMolecule* edit) { return edit->getEditControl()->getHwnd(); }
    // The confirmation's permission, read on the UI thread (its dictionary knows 2056).
    bool ConfirmAllowed(HWND popup) {
        bool allowed = false;
        OnUI(popup, [&] { allowed = features.Boolean(FeatureIds::kZdrvPrivUiOkToEnableConfirmPasscode); });
        return allowed;
    }
    // The local string is filled by reference from the UI thread, so this works only because OnUI
    // has finished the call when it returns.
    std::string StoredPasscode(HWND popup) {
        std::string stored;
        OnUI(popup, [&] { stored = Stored(Path({u"job-password"})); });
        return stored;
    }

    // Lets the popups create the text molecule for type 28. As a member it stays registered for
    // all popups of a test.
    kqguitest::ScopedCreator texts{28, &UITextMolecule::Create};
};

TEST_F(UISecurePrintMoleculeTest, TheJobTypeDecidesWhetherThePairAndTheRadiosAreThere) {
    Support(SaveInfo(u"save-password"));
    Support(SaveInfo(u"save-context"));
    const struct {
        const char* name;
        int jobType;
        bool offerPrivate, secureSaved;
        bool pair, radios;
    } cases[] = {
        {"saved-print offering only public", ValueIds::kZdrvJobType_SavedPrint, false, true, false, false},
        {"saved-print offering private", ValueIds::kZdrvJobType_SavedPrint, true, true, true, true},
        {"save without zdrv-secure-saved-job", ValueIds::kZdrvJobType_Save, true, false, false, true},
        {"save with it", ValueIds::kZdrvJobType_Save, true, true, true, true},
    };
    // The rows share one feature set, so each row sets job type, offered contexts and secure-saved
    // support anew before the popup opens. The third row shows the two parts are separate: without
    // kZdrvSecureSavedJob a save job has the radios but no pair.
    for (const auto& c : cases) {
        JobType(c.jobType);
        if (c.offerPrivate) {
            Offer(SaveInfo(u"save-context"), {ValueIds::kSaveContext_Public, ValueIds::kSaveContext_Private});
        } else {
            Offer(SaveInfo(u"save-context"), {ValueIds::kSaveContext_Public});
        }
        if (c.secureSaved) {
            features.Support(FeatureIds::kZdrvSecureSavedJob);
        } else {
            // The second row has added the feature, so it has to be taken out here; otherwise the
            // third row would still see it and get the pair.
            features.supported.erase(FeatureIds::kZdrvSecureSavedJob);
        }
        Play(955, [&](HWND popup) {
            OnUI(popup, [&] {
                EXPECT_EQ(Find<UISecurePrintMolecule>() != nullptr, c.pair) << c.name;
                EXPECT_EQ(Find<UISavedJobRadioButtonMolecule>() != nullptr, c.radios) << c.name;
            });
            if (c.pair && c.radios) kqguitest::CaptureState(popup, "saved-job");
        });
    }
}

TEST_F(UISecurePrintMoleculeTest, ANormalPrintKeepsThePairButDoesNotPlaceIt) {
    JobType(ValueIds::kZdrvJobType_NormalPrint);
    // Being present and being placed are checked separately. With a normal print the molecule
    // exists and keeps its height of 46, but its entry was not moved to the pair's own x.
    Play(954, [&](HWND popup) {
        OnUI(popup, [&] {
            UISecurePrintMolecule* pair = Find<UISecurePrintMolecule>();
            ASSERT_NE(pair, nullptr) << "available";
            EXPECT_NE(pair->getPasscodeEdit()->getX(), pair->getX()) << "not placed";
            EXPECT_EQ(pair->getHeight(), 46);
        });
    });
    JobType(ValueIds::kZdrvJobType_SecurePrint);
    Play(954, [&](HWND popup) {
        OnUI(popup, [&] {
            UISecurePrintMolecule* pair = Find<UISecurePrintMolecule>();
            ASSERT_NE(pair, nullptr);
            EXPECT_EQ(pair->getPasscodeEdit()->getX(), pair->getX());
            // A placed pair puts the entry at its own x and the confirmation 25 below its top:
            // with the pair at y 100 the confirmation is at y 125.
            EXPECT_EQ(pair->getConfirmEdit()->getY(), pair->getY() + 25);
            EXPECT_EQ(pair->getMinimumLength(), 4);
        });
    });
}

TEST_F(UISecurePrintMoleculeTest, AStoredPasscodePrefillsTheEntryOnlyWhenValid) {
    // 123456 has six digits and passes. 12a456 fails on the letter, and 12 fails on its length,
    // two against the minimum of 4.
    const struct {
        const char16_t* stored;
        bool copied;
    } cases[] = {{u"123456", true}, {u"12a456", false}, {u"12", false}};
    for (const auto& c : cases) {
        Store(Path({u"job-password"}), c.stored);
        // Emptied in each round, because the copy made for 123456 would otherwise still be there
        // when the two invalid passcodes expect an empty entry.
        Store(Numbered(FeatureIds::kZdrvPrivUiSecurePrintPasscode), u"");
        Play(954, [&](HWND popup) {
            HWND entry = nullptr;
            OnUI(popup, [&] {
                EXPECT_EQ(Stored(Numbered(FeatureIds::kZdrvPrivUiSecurePrintPasscode)),
                          c.copied ? kqtest::N(c.stored) : "")
                    << kqtest::N(c.stored);
                // A valid prefill also allows the confirmation straight away, before anything is
                // typed; a rejected one leaves it barred.
                EXPECT_EQ(features.Boolean(FeatureIds::kZdrvPrivUiOkToEnableConfirmPasscode), c.copied)
                    << kqtest::N(c.stored);
                entry = BoxOf(Find<UISecurePrintMolecule>()->getPasscodeEdit());
            });
            EXPECT_EQ(SendMessageW(entry, EM_GETPASSWORDCHAR, 0, 0), u'*') << "the prefilled entry is hidden";
        });
    }
}

TEST_F(UISecurePrintMoleculeTest, TypingBelowTheMinimumEmptiesTheJobPasscodeAtOnce) {
    // 4711 has exactly the minimum of four digits, so the entry is prefilled, the confirmation
    // starts out allowed, and removing one character is enough to cross the limit.
    Store(Path({u"job-password"}), u"4711");
    Play(954, [&](HWND popup) {
        HWND entry = nullptr, confirm = nullptr;
        OnUI(popup, [&] {
            UISecurePrintMolecule* pair = Find<UISecurePrintMolecule>();
            entry = BoxOf(pair->getPasscodeEdit());
            confirm = BoxOf(pair->getConfirmEdit());
        });
        EXPECT_EQ(SendMessageW(confirm, EM_GETPASSWORDCHAR, 0, 0), u'*');
        EXPECT_TRUE(ConfirmAllowed(popup));
        kqguitest::CaptureState(popup, "typed");
        PlatformClick(entry);
        // End puts the caret behind the last digit wherever the click left it, so Backspace turns
        // 4711 into 471. From the start of the text it would delete nothing.
        PlatformPressKey(entry, VK_END);
        PlatformPressKey(entry, VK_BACK);
        // The keys are handled on the popup's thread, so the checks must wait until it is idle or
        // they could read the state before the change.
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(StoredPasscode(popup), "") << "one character below the minimum";
        EXPECT_FALSE(ConfirmAllowed(popup));
        // The entry becomes 4719, four digits again, and the confirmation is allowed once more.
        PlatformType(entry, u"9");
        PlatformWaitForIdle(popup, kWait);
        EXPECT_TRUE(ConfirmAllowed(popup)) << "the minimum again";
    });
}

TEST_F(UISecurePrintMoleculeTest, OnlyThirtyOneCharactersCount) {
    // Minimum and counted length are both 31 here, so exactly 31 typed digits just satisfy the
    // rule.
    features.GetCapabilitiesRef().SetIntRange(Path({u"job-password"}), 31, 64);
    Play(954, [&](HWND popup) {
        HWND entry = nullptr;
        OnUI(popup, [&] { entry = BoxOf(Find<UISecurePrintMolecule>()->getPasscodeEdit()); });
        PlatformClick(entry);
        PlatformType(entry, u"1234567890123456789012345678901");
        PlatformWaitForIdle(popup, kWait);
        EXPECT_TRUE(ConfirmAllowed(popup)) << "31 characters";
    });
    // One more than can be counted: the 35 digits typed below count as 31, which stays under 32,
    // so no entry can satisfy this minimum.
    features.GetCapabilitiesRef().SetIntRange(Path({u"job-password"}), 32, 64);
    Play(954, [&](HWND popup) {
        HWND entry = nullptr;
        OnUI(popup, [&] { entry = BoxOf(Find<UISecurePrintMolecule>()->getPasscodeEdit()); });
        PlatformClick(entry);
        PlatformType(entry, u"12345678901234567890123456789012345");
        PlatformWaitForIdle(popup, kWait);
        EXPECT_FALSE(ConfirmAllowed(popup)) << "35 typed, 31 counted, 32 asked";
    });
}

TEST_F(UISecurePrintMoleculeTest, TheDumpWritesNoPasscodeToTheDebugLog) {
    const std::u16string config = u"NextGenDebugConfig";
    // Logging is switched on before the popup opens, with a log file and all message categories,
    // so that the dump has somewhere to write.
    debugtest::SetBool(config, u"MessagesEnabled", true);
    debugtest::SetBool(config, u"UseLogFile", true);
    debugtest::SetString(config, u"LogFileName", u"C:\\ui-dump.log");
    debugtest::SetString(config, u"IncludedMsgCategories", u"all");
    Store(Path({u"job-password"}), u"4711");
    Play(954, [&](HWND popup) {
        HWND entry = nullptr;
        OnUI(popup, [&] { entry = BoxOf(Find<UISecurePrintMolecule>()->getPasscodeEdit()); });
        PlatformClick(entry);
        PlatformType(entry, u"9");
        PlatformWaitForIdle(popup, kWait);
        // Called on the UI thread while the popup is open and the entry holds a passcode, so there
        // is something the dump could give away.
        OnUI(popup, [&] { Find<UISecurePrintMolecule>()->dump(); });
    });
    // The C: path given to the logger is found under drive_c of the test's machine root.
    const std::string log = debugtest::ReadFileBytes(kqtest::MachineRoot() + "/drive_c/ui-dump.log");
    // This check comes first for a reason: on an empty log the search for 4711 below would pass
    // without proving anything.
    EXPECT_NE(log.find("secure print at"), std::string::npos) << "the dump is written: " << log;
    EXPECT_EQ(log.find("4711"), std::string::npos) << log;
}

}  // namespace

}  // namespace ui_secure_print_molecule_test
