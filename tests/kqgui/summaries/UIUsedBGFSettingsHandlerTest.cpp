// The used background forms in a populated data model: recording a form
// with its settings, bringing them back when the form is chosen again,
// resetting when the form is switched off, and stored snapshots taken as
// outside input.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "environment/User.h"
#include "platform/system/HostContext.h"
#include "platform/security/WinSecurity.h"
#include "tests/support/UIRuleRig.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/registry/MRUReaderWriter.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_used_bgf_settings_handler_test {

namespace {

using namespace DataModelIds;
using kqguitest::UIRuleRig;

// Drives a populated data model through small helpers and checks what becomes of a background
// form's settings. Settings writes cycle start and page application, Type writes a form name, and
// Choose writes a name together with the menu entry that offers it. The checks then read the
// model's features, the names the two menus offer and the list kept in the registry. Order matters
// throughout: a form is recorded with the settings in force when its name is written, so Settings
// comes before Type, and another name has to come in between before choosing a form again counts
// as a change.
enum FormIds : int {};

// The same place Store() reads, spelt as a registry path: "Office" is the name the store is
// initialized with and "UseBackgroundForm" the list. Bytes written here directly are therefore
// what the handler finds as a snapshot.
const char16_t* const kList = u"Office\\UseBackgroundForm";

FeatureIdWithContext FirstForm() {
    return FeatureIdWithContext(UIRuleRig::F(FeatureIds::kFormsCol), ListOfValuesItemId(0));
}
FeatureIdWithContext Member(int number) { return FeatureIdWithContext(FirstForm(), UIRuleRig::F(number)); }

// Throws from its notification while armed.
class ThrowingObserver : public IObserver {
public:
    // Off until a test sets it, so registering the observer and the writes before and after the
    // failure go through undisturbed.
    bool armed = false;
    void ProcessNotification(const INotification&, unsigned) override {
        if (armed) throw std::runtime_error("observer failed");
    }
};

class UIUsedBGFSettingsHandlerTest : public ::testing::Test {
protected:
    // Identity and host context are set first, and both printer callbacks are assigned before
    // Populate, which builds the model from them.
    void SetUp() override {
        ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
        PlatformSetHostContext(PlatformHostContext::Application);
        rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
            caps.AddSupportedFeatures(FeatureIdWithContext(),
                                      {UIRuleRig::F(FeatureIds::kFormsCol), UIRuleRig::F(FeatureIds::kZdrvPrinterName),
                                       UIRuleRig::F(FeatureIds::kZdrvFormImageShiftUnits)},
                                      true);
            // Name and cycle start are declared under the forms list, not at the root, which
            // matches the path Member() builds.
            caps.AddSupportedFeatures(UIRuleRig::Path({FeatureIds::kFormsCol}),
                                      {UIRuleRig::F(FeatureIds::kFormName), UIRuleRig::F(FeatureIds::kFormCycleStart)},
                                      true);
        };
        // The stored printer name "Office,1" goes with the "Office" in kList and Store(); with
        // another name the tests would look under the wrong key.
        rig.printer.store = [this](FeatureServices& services) {
            services.GetOptionFeature(UIRuleRig::Job(FeatureIds::kZdrvPrinterName))
                .SetValue(rig.Model().GetCapabilitiesManager().GetValueIdForStringValue(
                    UIRuleRig::F(FeatureIds::kZdrvPrinterName), u"Office,1", u"Office,1"));
        };
        rig.Populate();
    }
    void TearDown() override { PlatformResetHostContext(); }

    FeatureServices& S() { return rig.Services(); }
    int CycleStart() {
        // GetValue fills an out parameter; -1 is a value no test writes or expects, so a read that
        // delivers nothing cannot pass.
        int value = -1;
        S().GetIntegerFeature(Member(FeatureIds::kFormCycleStart)).GetValue(value);
        return value;
    }
    // Reads the UI's own cycle start, which can differ from the form's: after 6 with
    // ApplyOnceThenRepeat it is 6, but after 4 with ApplyOnce it is 2.
    int UiCycleStart() {
        int value = -1;
        S().GetIntegerFeature(UIRuleRig::Job(FeatureIds::kZdrvPrivUiFormCycleStart)).GetValue(value);
        return value;
    }
    int ApplyPages() {
        return S().GetOptionFeature(UIRuleRig::Job(FeatureIds::kZdrvApplyFormPages)).GetValue().GetValueEnum();
    }
    CZString FormName() {
        CZString name;
        S().GetStringFeature(Member(FeatureIds::kFormName)).GetValue(name);
        return name;
    }
    // The user sets the form's settings.
    void Settings(int cycleStart, int applyPages) {
        rig.Write([&](FeatureServices& s) {
            s.GetIntegerFeature(Member(FeatureIds::kFormCycleStart)).SetValue(cycleStart);
            s.GetOptionFeature(UIRuleRig::Job(FeatureIds::kZdrvApplyFormPages)).SetValue(UIRuleRig::V(applyPages));
        });
    }
    // The user types a form name (the molecule then asks for it to be remembered).
    void Type(const CZString& name, bool remember = true) {
        rig.Write([&](FeatureServices& s) {
            // The list is specified before the name is written, since the name lives in the list's
            // first item and unspecifying the list empties it.
            s.GetListOfValues(UIRuleRig::Job(FeatureIds::kFormsCol)).SetIsSpecified(true);
            s.GetStringFeature(Member(FeatureIds::kFormName)).SetValue(name);
        });
        // Without the event only the name write itself reaches the handler, which lets a test tell
        // the two triggers apart.
        if (remember)
            S().ProcessEvent(
                EventWithFeatureNotification(EventId(EVENT_DRIVER_UI_UPDATE_MRU), Member(FeatureIds::kFormName)));
    }
    // The user picks a used form from the menu, which writes its name.
    void Choose(const CZString& name) {
        // Menu entry and name go in one write, the entry first. The entry matching the name is
        // what marks a choice, which imports; a name written alone stores the current settings
        // instead.
        rig.Write([&](FeatureServices& s) {
            s.GetOptionFeature(UIRuleRig::Job(FeatureIds::kZdrvPrivMruExistingBgForm))
                .SetValue(rig.Model().GetCapabilitiesManager().GetValueIdForStringValue(
                    UIRuleRig::F(FeatureIds::kZdrvPrivMruExistingBgForm), name));
            s.GetStringFeature(Member(FeatureIds::kFormName)).SetValue(name);
        });
    }
    std::vector<CZString> Offered(int mru) {
        std::vector<ValueId> values;
        rig.Model().GetCapabilitiesManager().GetSupportedValues(UIRuleRig::Job(mru), values);
        std::vector<CZString> texts;
        for (const ValueId& value : values) texts.push_back(value.GetDisplayString());
        return texts;
    }
    // Opens a new reader on each call, so the checks see what was stored and not something the
    // model holds.
    static MRUReaderWriter Store() {
        MRUReaderWriter store;
        store.Initialize(u"Office");
        return store;
    }

    UIRuleRig rig;
};

TEST_F(UIUsedBGFSettingsHandlerTest, ANewFormIsStoredWithItsSettingsAndChoosingItImportsThemOnce) {
    EXPECT_TRUE(S().IsFeatureSupported(UIRuleRig::Job(FeatureIds::kZdrvApplyFormPages), true));
    EXPECT_TRUE(S().IsFeatureSupported(UIRuleRig::Job(FeatureIds::kZdrvPrivMruExistingBgForm), true));
    Settings(5, ValueIds::kZdrvApplyFormPages_ApplyOnce);
    Type(u"Letterhead");
    EXPECT_EQ(std::vector<CZString>{u"Letterhead"}, Offered(FeatureIds::kZdrvPrivMruExistingBgForm));
    EXPECT_EQ(std::vector<CZString>{u"Letterhead"}, Offered(FeatureIds::kZdrvPrivMruUseBgForm));
    EXPECT_FALSE(Store().GetSnapshot(u"UseBackgroundForm", u"Letterhead").empty());
    Settings(7, ValueIds::kZdrvApplyFormPages_ApplyThrougoutJob);
    Type(u"Invoice");

    // Invoice was recorded with 7, so reading 5 here can only come from Letterhead's own snapshot.
    Choose(u"Letterhead");
    EXPECT_EQ(5, CycleStart());
    EXPECT_EQ(ValueIds::kZdrvApplyFormPages_ApplyOnce, ApplyPages());
    // Again without another form in between: nothing is imported.
    Settings(9, ValueIds::kZdrvApplyFormPages_ApplyOnce);
    // The form is already Letterhead, so its name does not change; an import would have put 5 back
    // over the 9.
    Choose(u"Letterhead");
    EXPECT_EQ(9, CycleStart());
}

TEST_F(UIUsedBGFSettingsHandlerTest, AStoredNameTypedLaterStoresTheSettingsInsteadOfImporting) {
    Settings(5, ValueIds::kZdrvApplyFormPages_ApplyOnce);
    Type(u"Letterhead");
    Settings(8, ValueIds::kZdrvApplyFormPages_ApplyThrougoutJob);
    // Moves the name away so that writing Letterhead again is a change.
    Type(u"Other", false);
    Type(u"Letterhead", false);  // neither menu shows it
    EXPECT_EQ(8, CycleStart());
    Type(u"Invoice");
    Choose(u"Letterhead");
    // Letterhead was first recorded with 5; 8 shows that typing it again replaced that snapshot.
    EXPECT_EQ(8, CycleStart());
    EXPECT_EQ(ValueIds::kZdrvApplyFormPages_ApplyThrougoutJob, ApplyPages());
}

TEST_F(UIUsedBGFSettingsHandlerTest, SwitchingTheFormOffResetsItsSettings) {
    Settings(6, ValueIds::kZdrvApplyFormPages_ApplyOnceThenRepeat);
    Type(u"Letterhead");
    EXPECT_EQ(6, UiCycleStart());
    Settings(4, ValueIds::kZdrvApplyFormPages_ApplyOnce);
    Type(u"Invoice");
    EXPECT_EQ(2, UiCycleStart());
    rig.Write(
        [](FeatureServices& s) { s.GetListOfValues(UIRuleRig::Job(FeatureIds::kFormsCol)).SetIsSpecified(false); });
    EXPECT_EQ(CZString(), FormName());
    EXPECT_EQ(ValueIds::kZdrvApplyFormPages_ApplyThrougoutJob, ApplyPages());
    EXPECT_EQ(2, UiCycleStart());
    EXPECT_FALSE(S().GetListOfValues(UIRuleRig::Job(FeatureIds::kFormsCol)).IsSpecified());
}

// Snapshots are stored as values named after their form, beside the list's own entries. A form
// called mru0 would share a name with such an entry, and as registry value names ignore case, so
// would MRU1. These names join the list, newest first, but get no snapshot.
TEST_F(UIUsedBGFSettingsHandlerTest, ANameOfTheListItselfIsRecordedWithoutASnapshot) {
    Type(u"Letterhead");
    Type(u"mru0");
    Type(u"MRU1");
    EXPECT_EQ(std::vector<CZString>({u"MRU1", u"mru0", u"Letterhead"}),
              Offered(FeatureIds::kZdrvPrivMruExistingBgForm));
    std::vector<CZString> names;
    Store().GetListStrings(u"UseBackgroundForm", 10, names);
    EXPECT_EQ(std::vector<CZString>({u"MRU1", u"mru0", u"Letterhead"}), names);
    EXPECT_TRUE(Store().GetSnapshot(u"UseBackgroundForm", u"mru0").empty());
    // Choosing it imports nothing and raises nothing.
    Settings(3, ValueIds::kZdrvApplyFormPages_ApplyOnce);
    Type(u"Invoice");
    EXPECT_NO_THROW(Choose(u"mru0"));
    EXPECT_EQ(3, CycleStart());
}

TEST_F(UIUsedBGFSettingsHandlerTest, DamagedOrForeignSnapshotsImportNothing) {
    Settings(5, ValueIds::kZdrvApplyFormPages_ApplyOnce);
    Type(u"Broken");
    Type(u"Invoice");
    const ByteBuffer whole = Store().GetSnapshot(u"UseBackgroundForm", u"Broken");
    // Makes sure that cutting three bytes off the end still leaves a snapshot with content.
    ASSERT_GT(whole.size(), 8u);
    User user(u"PrinterDriver");
    // Cut inside a record, and not binary at all.
    user.StoreUserDataBytesInRegistry(kList, u"Broken", false, ByteBuffer(whole.begin(), whole.end() - 3), true);
    // Differs from the 5 recorded with both forms, so even a partly applied import would show.
    Settings(7, ValueIds::kZdrvApplyFormPages_ApplyThrougoutJob);
    EXPECT_NO_THROW(Choose(u"Broken"));
    EXPECT_EQ(7, CycleStart());
    EXPECT_EQ(ValueIds::kZdrvApplyFormPages_ApplyThrougoutJob, ApplyPages());
    // Stores text where a binary value is expected. The current form is Broken by now, so choosing
    // Invoice is a real change and does reach the snapshot.
    user.StoreUserDataStringInRegistry(kList, u"Invoice", false, u"text", true);
    EXPECT_NO_THROW(Choose(u"Invoice"));
    EXPECT_EQ(7, CycleStart());
}

TEST_F(UIUsedBGFSettingsHandlerTest, AFailedImportEndsTheMassSetAndKeepsWatchingFormNames) {
    Settings(5, ValueIds::kZdrvApplyFormPages_ApplyOnce);
    Type(u"Letterhead");
    Settings(7, ValueIds::kZdrvApplyFormPages_ApplyThrougoutJob);
    Type(u"Invoice");
    ThrowingObserver failing;
    // The snapshot holds 5 and the model 7, so the import has to change the cycle start and notify
    // this observer, whose exception then leaves LoadRequestedSetting midway.
    S().RegisterObserver(failing, SETTINGS_CURRENT, Member(FeatureIds::kFormCycleStart),
                         OBSERVER_PRIORITY_FEATURE_SYNC);
    failing.armed = true;
    EXPECT_ANY_THROW(rig.usedBGFSettings->LoadRequestedSetting(
        FPE_USED_BACKGROUND_FORM_FEATURES, Store().GetSnapshot(u"UseBackgroundForm", u"Letterhead")));
    failing.armed = false;
    S().UnregisterObserver(failing, SETTINGS_CURRENT, Member(FeatureIds::kFormCycleStart),
                           OBSERVER_PRIORITY_FEATURE_SYNC);
    // Changes are delivered at once again, and a new name is still stored.
    Type(u"Fresh", false);
    // Fresh was typed without the event, so its snapshot can only come from the handler noticing
    // the name change, which needs both its observer and prompt delivery to have survived the
    // failure.
    EXPECT_FALSE(Store().GetSnapshot(u"UseBackgroundForm", u"Fresh").empty());
}

}  // namespace

}  // namespace ui_used_bgf_settings_handler_test
