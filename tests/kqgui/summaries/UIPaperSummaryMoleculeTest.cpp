// The paper summary (type 44) of popup 943 in
// tests/fixtures/pages/summary-boxes.txt: the mismatch of the job's paper
// and the connected printer's trays as a table of jobs and trays, the
// value left alone without device data, the info text with and without
// the marker, fax jobs' pictures and the tray's restriction message.
#include <gtest/gtest.h>

#include <string>
#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/summaries/UIPaperSummaryMolecule.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "tests/kqcore/MediaTestHost.h"
#include "tests/kqgui/EditMoleculeTestSupport.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "tests/support/TestSupport.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_paper_summary_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;
using kqguitest::Path;
using kqguitest::Value;

// kAll also ends the loops over the mismatch values below, so it has to stay the last of a gapless
// run that starts at the size value.
constexpr int kSizeColour = ValueIds::kZdrvPrivUiPaperMismatchType_ZdrvPrivUiPaperMismatchSizeColor,
              kTypeColour = ValueIds::kZdrvPrivUiPaperMismatchType_ZdrvPrivUiPaperMismatchTypeColor,
              kAll = ValueIds::kZdrvPrivUiPaperMismatchType_ZdrvPrivUiPaperMismatchSizeTypeColor;

struct Paper {
    const char16_t* size;  // null: unspecified
    const char16_t* type;
    const char16_t* colour;
};

// Sets up a connected printer with two selectable trays and a media handler host. Tests write the
// job's paper with SetPaper and the trays with AddTray, then open popup 943 through Play. Opening
// it runs the comparison, whose result Mismatch() reads back from the feature. Work on the open
// popup goes through OnUI.
class UIPaperSummaryMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    UIPaperSummaryMoleculeTest() : NumberPopupTest("summary-boxes") {
        kqguitest::UseTextTable("ENU", "11004\tis not loaded.\n");
        kqguitest::RegisterPicture(4631, 0x2060C0, 16, 16);
        kqguitest::RegisterPicture(4632, 0xC06020, 16, 16);
        kqguitest::RegisterPicture(4636, 0x8040A0, 20, 20, true);
        kqguitest::RegisterFeatureRows(
            {{FeatureIds::kZdrvPrivPaperSummary, u"zdrv-priv-paper-summary", 175},
             {FeatureIds::kZdrvPrivUiPaperInfoButton, u"zdrv-priv-ui-paper-info-button", 175},
             {2087, u"zdrv-priv-ui-tray", 193}});
        kqguitest::DeclarePrivateFeature(features.GetCapabilitiesRef(), FeatureIds::kZdrvPrivUiPaperMismatchType,
                                         u"zdrv-priv-ui-paper-mismatch-type", AttributeValue::AVTE_OPTION);
        ValueDictionaryInterface& dictionary = DataModelDictionaries::GetValueDictionaryForChange();
        // Must follow the order of the enum values, because the loop indexes it by the distance
        // from the size value. The first value takes names[0] and becomes
        // "zdrv-priv-ui-paper-mismatch-size".
        const char16_t* names[] = {u"size", u"type", u"color", u"size-type", u"size-color", u"type-color",
                                   u"size-type-color"};
        for (int value = ValueIds::kZdrvPrivUiPaperMismatchType_ZdrvPrivUiPaperMismatchSize; value <= kAll; ++value) {
            // The fixture is constructed anew for each test, but the dictionary comes from a
            // static accessor, so an earlier test may already have added the entry.
            if (dictionary.FindValue(static_cast<tagValueEnum>(value)) != nullptr) continue;
            const CZString keyword = CZString(u"zdrv-priv-ui-paper-mismatch-") +
                                     names[value - ValueIds::kZdrvPrivUiPaperMismatchType_ZdrvPrivUiPaperMismatchSize];
            dictionary.AddNewEntry(static_cast<tagValueEnum>(value),
                                   FeatureIdList(FeatureIds::kZdrvPrivUiPaperMismatchType), AttributeValue::AVTE_OPTION,
                                   keyword, keyword);
        }
        for (int feature : {FeatureIds::kZdrvPrivPaperSummary, FeatureIds::kZdrvPrivUiPaperInfoButton,
                            FeatureIds::kZdrvPrivUiPaperMismatchType})
            features.Support(feature);
        for (const char16_t* name : {u"media-type", u"media-color", u"zdrv-media-size-option", u"input-tray"}) {
            features.Support(name);
        }
        // The summary compares only in this state. With device-connection-none it leaves the
        // mismatch value as it is.
        features.SetOption(u"zdrv-device-connection", u"device-connection-connected-with-data");
        CapabilitiesManager& capabilities = features.GetCapabilitiesRef();
        for (int feature : {FeatureIds::kZdrvPrivPaperSummary, FeatureIds::kZdrvPrivUiPaperInfoButton}) {
            capabilities.AddSupportedFeature(FeatureIdWithContext(), FeatureId(static_cast<tagFeatureEnum>(feature)), true);
        }
        // Unspecified stands for a fit, so it has to be among the supported values next to the
        // real mismatches.
        std::vector<ValueId> mismatches{ValueId(tagValueEnum(ValueIds::kAny_Unspecified))};
        for (int value = ValueIds::kZdrvPrivUiPaperMismatchType_ZdrvPrivUiPaperMismatchSize; value <= kAll; ++value)
            mismatches.emplace_back(static_cast<tagValueEnum>(value));
        capabilities.SetSupportedValues(Numbered(FeatureIds::kZdrvPrivUiPaperMismatchType), mismatches, false);
        capabilities.AddSupportedFeature(FeatureIdWithContext(), FeatureId(CZString(u"media-col")), true);
        capabilities.AddSupportedFeature(Path({u"media-col"}), FeatureId(CZString(u"input-tray")), true);
        capabilities.SetSupportedValues(Path({u"media-col", u"input-tray"}),
                                        {Value(u"input-tray", u"tray-1"), Value(u"input-tray", u"tray-2")}, false);
        // The handler is given a pointer to a member of this fixture, so the destructor has to
        // take it back.
        features.GetMediaHandlerRef().SetApplicationFeatureServicesBase(&host);
    }
    // The destructor body runs before host is destroyed, so the handler does not keep a pointer to
    // a dead object.
    ~UIPaperSummaryMoleculeTest() override { features.GetMediaHandlerRef().SetApplicationFeatureServicesBase(nullptr); }

    // Writes one paper below the given context. An empty base addresses the job's own paper, a
    // list item's context that of a tray. Size and type lie one level deeper than colour, hence
    // the different paths.
    void SetPaper(const FeatureIdWithContext& base, const Paper& paper) {
        const auto set = [&](std::vector<int> path, const char16_t* feature, const char16_t* keyword) {
            const FeatureIdWithContext at = UIData::makePathFeatureContext(path, base);
            // Null writes 5001 instead of skipping the feature. A later paper therefore replaces
            // an earlier one completely, which the table of cases relies on.
            features.GetOptionFeature(at).SetValue(keyword != nullptr ? Value(feature, keyword)
                                                                       : ValueId(tagValueEnum(5001)));
        };
        set({477, 210, 168}, u"zdrv-media-size-option", paper.size);
        set({477, 210, 175}, u"media-type", paper.type);
        set({210, 174}, u"media-color", paper.colour);
    }
    // The current item count serves as the index of the new tray, one past the last: 0 for the
    // first call, 1 for the second. Trays are thus numbered in the order they are added.
    void AddTray(const Paper& paper) {
        ListOfValuesRef list = features.GetListOfValues(Path({u"input-trays-col"}));
        SetPaper(list.GetListOfFeatures(list.GetNumItems()).GetFeatureIdWithContextRef(), paper);
    }
    // A value that was never written and one written as unspecified read the same, so the tests
    // cannot tell "no comparison ran" from "the paper fits" by this alone.
    int Mismatch() {
        ValueId value;
        // No value: unspecified, the fit.
        return features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivUiPaperMismatchType))
                       .GetValue(value, FeatureRef::UFAE_NO_ASSERT)
                   ? value.GetValueEnum()
                   : ValueIds::kAny_Unspecified;
    }
    // Plants a result directly, without a comparison, for tests that need a known value to be kept
    // or shown.
    void SetMismatch(int value) {
        features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivUiPaperMismatchType))
            .SetValue(ValueId(static_cast<tagValueEnum>(value)));
    }
    // Looks up the popup's first molecule on each call. The tests use it only inside Play, while
    // the popup is open.
    UIPaperSummaryMolecule& Summary() { return MoleculeOf<UIPaperSummaryMolecule>(0); }

    kqcoretest::MediaTestHost host;
};

TEST_F(UIPaperSummaryMoleculeTest, TheJobsPaperAgainstTheTrays) {
    AddTray({u"na-letter", u"stationery", u"white"});
    AddTray({u"iso-a4", u"labels", u"blue"});
    // One tray has to hold everything the job specifies, and otherwise the result names all the
    // specified attributes, not just those that differ. In the last case the first tray has the
    // type and the second the size and colour, yet the result is kAll. Likewise na-legal with
    // labels gives size and type, although the second tray holds labels. Null attributes take no
    // part.
    const struct {
        Paper job;
        int mismatch;
    } cases[] = {
        {{u"iso-a4", u"labels", u"blue"}, ValueIds::kAny_Unspecified},  // only the second tray has the size
        {{u"Mixed_Sizes", u"system-default", u"device-default-color"}, ValueIds::kAny_Unspecified},
        {{nullptr, nullptr, u"red"}, ValueIds::kZdrvPrivUiPaperMismatchType_ZdrvPrivUiPaperMismatchColor},
        {{nullptr, nullptr, u"blue"}, ValueIds::kAny_Unspecified},
        {{u"na-legal", nullptr, nullptr}, ValueIds::kZdrvPrivUiPaperMismatchType_ZdrvPrivUiPaperMismatchSize},
        {{nullptr, u"transparency", nullptr}, ValueIds::kZdrvPrivUiPaperMismatchType_ZdrvPrivUiPaperMismatchType},
        {{u"na-legal", u"labels", nullptr}, ValueIds::kZdrvPrivUiPaperMismatchType_ZdrvPrivUiPaperMismatchSizeType},
        {{u"na-legal", nullptr, u"red"}, kSizeColour},
        {{nullptr, u"transparency", u"red"}, kTypeColour},
        {{u"iso-a4", u"stationery", u"blue"}, kAll},
    };
    // The trays stay the same for all cases. Only the job's paper changes, and it is written
    // before the popup opens because opening is what compares.
    for (const auto& c : cases) {
        SetPaper(FeatureIdWithContext(), c.job);
        int shown = 0;
        // Opening the popup registers the summary, which compares.
        Play(943, [&](HWND popup) { OnUI(popup, [&] { shown = Mismatch(); }); });
        // Names the case in a failure message, with a dash for each unspecified part: "na-legal -
        // red".
        const std::string job = kqtest::N(c.job.size ? c.job.size : u"-") + " " +
                                kqtest::N(c.job.type ? c.job.type : u"-") + " " +
                                kqtest::N(c.job.colour ? c.job.colour : u"-");
        EXPECT_EQ(shown, c.mismatch) << job;
        EXPECT_EQ(Mismatch(), c.mismatch) << job << ": the value stays once the popup is closed";
    }
}

TEST_F(UIPaperSummaryMoleculeTest, APaperChangeWhileOpenComparesAgain) {
    AddTray({u"na-letter", u"stationery", u"white"});
    SetPaper(FeatureIdWithContext(), {u"na-letter", nullptr, nullptr});
    Play(943, [&](HWND popup) {
        OnUI(popup, [&] {
            EXPECT_EQ(Mismatch(), ValueIds::kAny_Unspecified);
            // This write happens with the popup open, so the changed value shows that the summary
            // follows the data model and does not only compare on opening.
            SetPaper(FeatureIdWithContext(), {u"na-legal", nullptr, nullptr});
            EXPECT_EQ(Mismatch(), ValueIds::kZdrvPrivUiPaperMismatchType_ZdrvPrivUiPaperMismatchSize)
                << "no tray holds the new size";
            // The first tray has both na-letter and white, so the mismatch is cleared again.
            SetPaper(FeatureIdWithContext(), {u"na-letter", nullptr, u"white"});
            EXPECT_EQ(Mismatch(), ValueIds::kAny_Unspecified);
        });
    });
    // No tray holds transparency, so a comparison would report a type mismatch. The unspecified
    // value is the one left from the last change inside the popup.
    SetPaper(FeatureIdWithContext(), {nullptr, u"transparency", nullptr});
    EXPECT_EQ(Mismatch(), ValueIds::kAny_Unspecified) << "a closed popup compares nothing";
}

TEST_F(UIPaperSummaryMoleculeTest, WithoutTraysTheDefaultsStillMismatchAndWithoutDeviceDataNothingIsWritten) {
    // The same paper fits in the table above, where trays exist. With no tray at all there is
    // nothing to match, and these default keywords count as specified values, so all three
    // attributes are reported.
    SetPaper(FeatureIdWithContext(), {u"Mixed_Sizes", u"system-default", u"device-default-color"});
    Play(943, [&](HWND popup) {
        OnUI(popup, [&] { EXPECT_EQ(Mismatch(), kAll) << "only 5001 counts as unspecified"; });
    });
    // Differs from the kAll that a comparison of this paper gives, so an unwanted write would be
    // noticed. It is planted after the first popup, whose opening would have overwritten it.
    SetMismatch(kSizeColour);
    features.SetOption(u"zdrv-device-connection", u"device-connection-none");
    Play(943, [&](HWND popup) {
        OnUI(popup, [&] {
            EXPECT_EQ(Mismatch(), kSizeColour) << "left alone while not connected with data";
            SetPaper(FeatureIdWithContext(), {u"na-letter", nullptr, nullptr});
            EXPECT_EQ(Mismatch(), kSizeColour) << "a change compares nothing either";
        });
    });
}

// No trays are added, because the mismatch values are set by hand. They decide which parts of the
// job's paper go into the text.
TEST_F(UIPaperSummaryMoleculeTest, TheInfoTextGetsThePaperInFrontOfTheMarker) {
    SetPaper(FeatureIdWithContext(), {u"iso-a4", u"stationery", u"blue"});
    Play(943, [&](HWND popup) {
        OnUI(popup, [&] {
            // This is the text registered for 11004 in the constructor, "is not loaded.", and the
            // place where the paper gets inserted.
            const CZString marker = TextResourceLoader::LoadStringW(11004);
            // Taken from the media handler, so the expectation does not depend on how the size is
            // worded.
            const CZString size = features.GetMediaHandlerRef().GetPageSize(Value(u"zdrv-media-size-option", u"iso-a4")).GetDisplayString();
            // Has to come after opening, since opening compares: with no trays it would replace
            // this value by kAll.
            SetMismatch(ValueIds::kZdrvPrivUiPaperMismatchType_ZdrvPrivUiPaperMismatchSizeType);
            // A mismatch is set at this point, so it is the absent marker alone that leaves the
            // message unchanged.
            EXPECT_EQ(kqtest::N(Summary().formatInfoButtonMessage(CZString(u"No marker here")).c_str()), "No marker here");
            EXPECT_EQ(kqtest::N(Summary().formatInfoButtonMessage(marker).c_str()),
                      kqtest::N((size + u", Plain " + marker).c_str()))
                << "20198: size, type and a blank before the marker";
            // Colour now joins the list, and text in front of the marker stays in front of the
            // paper: "Tray: ", the size, ", Plain, Blue " and then the marker.
            SetMismatch(kAll);
            EXPECT_EQ(kqtest::N(Summary().formatInfoButtonMessage(CZString(u"Tray: ") + marker).c_str()),
                      kqtest::N((CZString(u"Tray: ") + size + u", Plain, Blue " + marker).c_str()));
            // With nothing mismatched the marker stays in the message and no paper is inserted.
            SetMismatch(ValueIds::kAny_Unspecified);
            EXPECT_EQ(kqtest::N(Summary().formatInfoButtonMessage(marker).c_str()), kqtest::N(marker.c_str()));
        });
    });
}

TEST_F(UIPaperSummaryMoleculeTest, AFaxJobsPicturesOpenNothing) {
    features.SetOption(u"zdrv-job-type", u"fax");
    Play(943, [&](HWND popup) {
        HWND picture = nullptr;
        // The handle is fetched on the popup's thread, while the click is made from outside OnUI,
        // after the callback has returned.
        OnUI(popup, [&] { picture = Summary().getImages().at(0)->getHwnd(); });
        PlatformClick(picture);
        PlatformWaitForIdle(popup, kWait);
        // Absence can only be shown by waiting, so this uses a short limit of 300 instead of kWait
        // and costs that time whenever the test passes.
        EXPECT_EQ(PlatformWaitForWindow(nullptr, nullptr, u"Numbers 949", -1, 300), nullptr) << "a fax job opens nothing";
    });
    // The counterpart to the fax run: the same click on the same picture must open a popup, or the
    // first half would also pass with a click that never arrived.
    features.SetOption(u"zdrv-job-type", u"normal-print");
    Play(943, [&](HWND popup) {
        HWND picture = nullptr;
        OnUI(popup, [&] { picture = Summary().getImages().at(0)->getHwnd(); });
        PlatformClick(picture);
        HWND opened = PlatformWaitForWindow(nullptr, nullptr, u"Numbers 949", -1, kWait);
        EXPECT_NE(opened, nullptr) << "another job's picture opens its popup";
        // Closes the second popup before Play goes on with the first. The message is posted, so
        // the test does not wait inside the popup's handling of it. The check for null is needed
        // because EXPECT_NE does not end the test.
        if (opened != nullptr) PostMessageW(opened, WM_COMMAND, IDOK, 0);
        PlatformWaitForIdle(popup, kWait);
    });
}

TEST_F(UIPaperSummaryMoleculeTest, TheTraysRestrictionWinsOverTheInfoButtonsState) {
    // Set before Play, so the popup already opens with it. The third argument is the restriction
    // message, empty here, and the second is the ordinary information text.
    features.states.state = InterpretedState(false, CZString(u"Paper details"), CZString());
    Play(943, [&](HWND popup) {
        OnUI(popup, [&] {
            // An info button exists in both halves of this test, so its presence says nothing
            // about a restriction. hasRestrictionMessage makes the difference.
            EXPECT_NE(Summary().getInfoButton(), nullptr) << "the information look";
            EXPECT_FALSE(Summary().hasRestrictionMessage(features.states.state));
        });
        kqguitest::CaptureState(popup, "information");
    });
    // Only the restriction message is new. The information text stays, so the last check shows
    // which of the two is preferred.
    features.states.state = InterpretedState(false, CZString(u"Paper details"), CZString(u"Tray 2 holds other paper"));
    Play(943, [&](HWND popup) {
        OnUI(popup, [&] {
            EXPECT_NE(Summary().getInfoButton(), nullptr) << "beside the label";
            EXPECT_TRUE(Summary().hasRestrictionMessage(features.states.state));
            // The answer depends on the state passed in: one without a restriction text gives
            // false even though features.states.state holds one.
            EXPECT_FALSE(Summary().hasRestrictionMessage(InterpretedState(false, CZString(u"Paper details"), CZString())));
            EXPECT_EQ(kqtest::N(Summary().getInfoButtonMessage(Summary().getInfoButton()).c_str()),
                      "Tray 2 holds other paper")
                << "the tray's restriction message";
        });
        kqguitest::CaptureState(popup, "restriction");
    });
}

}  // namespace

}  // namespace ui_paper_summary_molecule_test
