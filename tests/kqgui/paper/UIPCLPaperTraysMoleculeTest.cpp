// The PCL paper sources (type 52) on popup 10 of
// tests/fixtures/pages/paper-menus.txt: the scratch collection loaded from
// the selected source's item (or defaults and the number), the first edit
// appending the item, an existing item copied without a write-back,
// duplicates, a selection and an edit in one bundle, and the custom-size
// flag alone writing nothing.
#include <gtest/gtest.h>

#include <vector>
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/molecules/UIListBoxMolecule.h"
#include "uicomponent/molecules/UIMenuMolecule.h"
#include "uicomponent/paper/UIPCLPaperTraysMolecule.h"
#include "uicomponent/summaries/UISummaryMolecule.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/events/SettingsNotificationManager.h"
#include "tests/kqgui/PageFixtures.h"
#include "tests/kqgui/paper/PaperMenuTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/support/TestSupport.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_pcl_paper_trays_molecule_test {

using namespace DataModelIds;
using kqguitest::FrameMolecule;
using kqguitest::Numbered;
using kqguitest::Path;
using kqguitest::Value;

// Drives the molecule through the features it reads and writes, then checks the source list that
// results. The fixture makes two source numbers selectable; each test picks one before the popup
// opens and then changes the number or the scratch collection's features while it is open. A
// changed number loads the scratch collection from the list, and a changed type stores it back.
// The fixture's features object is the state shared by the helpers, the tests and the popup.
constexpr int kOne = ValueIds::kMedia_1, kTwo = ValueIds::kMedia_2;

// The ids are kept as plain ints, while a ValueId is made from the enumeration, hence the cast.
ValueId V(int value) { return ValueId(static_cast<tagValueEnum>(value)); }

// Counts the current-settings changes of the source list.
class ListChanges : public IObserver {
public:
    // Two registrations are made, one on the list's own path and one on that path with FEATURE_ANY
    // pushed onto it. A change reported through both would count twice, which does not matter
    // because the test compares the count with zero.
    explicit ListChanges(FeatureServices& features) {
        FeatureIdWithContext any = Path({u"pcl-paper-source-col"});
        any.PushFeature(FeatureId(FEATURE_ANY));
        features.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), any, 1);
        features.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), Path({u"pcl-paper-source-col"}), 1);
    }
    // Neither the notification nor the registration is looked at, so the count tells that
    // something changed but not what.
    void ProcessNotification(const INotification&, unsigned) override { ++count; }
    int count = 0;
};

class UIPCLPaperTraysMoleculeTest : public kqguitest::PaperMenuPopupTest {
protected:
    UIPCLPaperTraysMoleculeTest() {
        for (int feature : {FeatureIds::kZdrvPrivUiPaperSourceNumber, FeatureIds::kZdrvUiPclTrayTempCol,
                            FeatureIds::kPaperSourceNumber, FeatureIds::kPclPaperSourceCol})
            features.Support(feature);
        features.Support(u"media-type");
        // The source number holds the values of "paper-source-number".
        kqguitest::DeclarePrivateFeature(features.GetCapabilitiesRef(), FeatureIds::kZdrvPrivUiPaperSourceNumber,
                                         u"zdrv-priv-ui-paper-source-number", AttributeValue::AVTE_OPTION);
        features.Offer({FeatureIds::kZdrvPrivUiPaperSourceNumber}, {V(kOne), V(kTwo)});
        // The private feature borrows the two values of kPaperSourceNumber, so they are associated
        // with it as well. The dictionary is reached through a static call and not through the
        // fixture's features.
        for (int value : {kOne, kTwo}) {
            DataModelDictionaries::GetValueDictionaryForChange().AssociateFeature(
                static_cast<tagValueEnum>(value), FeatureIds::kZdrvPrivUiPaperSourceNumber);
        }
    }
    ListOfValuesRef Sources() { return features.GetListOfValues(Path({u"pcl-paper-source-col"})); }
    // The numbers 477, 210, 175 also follow an item's path in AddSource and SourceType, so the
    // type in the copy and the type in an item sit at the same relative place and can be compared
    // directly.
    FeatureIdWithContext ScratchType() {
        return UIData::makePathFeatureContext({FeatureIds::kZdrvUiPclTrayTempCol, 477, 210, 175},
                                              FeatureIdWithContext());
    }
    // Appends without looking for an item of the same number, so two calls with kTwo leave two
    // items, which the test of duplicates relies on.
    void AddSource(int number, const char16_t* type) {
        ListOfFeaturesRef item = Sources().CreateListOfFeatures();
        item.GetOptionFeature(FeatureId(FeatureIds::kPaperSourceNumber)).SetValue(V(number));
        features.GetOptionFeature(UIData::makePathFeatureContext({477, 210, 175}, item.GetFeatureIdWithContextRef()))
            .SetValue(Value(u"media-type", type));
    }
    // The result of GetValue is ignored and UFAE_NO_ASSERT is passed, so when no value is
    // delivered the caller gets the enumeration of a default ValueId to compare.
    int Option(const FeatureIdWithContext& feature) {
        ValueId value;
        features.GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        return value.GetValueEnum();
    }
    // The index counts from zero in list order: after adding kOne, kTwo, kTwo, index 1 is the
    // first item for kTwo and index 2 the second.
    int SourceType(unsigned index) {
        return Option(UIData::makePathFeatureContext({477, 210, 175},
                                                      Sources().GetListOfFeatures(index).GetFeatureIdWithContextRef()));
    }
    int SourceNumber(unsigned index) {
        return Option(
            UIData::makeDataModelFeatureContext(FeatureIds::kPaperSourceNumber, Sources().GetListOfFeatures(index)));
    }
    // Work on the features goes to the popup's thread while it is open. The callers' lambdas
    // capture locals by reference, so those must outlive the call.
    static void OnUI(HWND popup, const std::function<void()>& work) { FrameMolecule::OnUIThread(popup, work); }
};

TEST_F(UIPCLPaperTraysMoleculeTest, ANewNumberGetsDefaultsAndTheFirstEditAppendsItsItem) {
    // Set before opening, so that the popup starts on a number for which the list has no item.
    features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivUiPaperSourceNumber)).SetValue(V(kOne));
    Open(10, [&](HWND popup) {
        kqguitest::CaptureState(popup, "sources");
        OnUI(popup, [&] {
            auto& molecule = Molecule<UIPCLPaperTraysMolecule>(1);
            EXPECT_NE(molecule.getSourceList(), nullptr);
            EXPECT_NE(molecule.getSummary(), nullptr);
            EXPECT_NE(molecule.getPaperMenu(), nullptr);
            EXPECT_EQ(molecule.getWidth(), 250);
            EXPECT_EQ(molecule.getHeight(), 150);
            const ListOfFeaturesRef scratch = features.GetListOfFeatures(Path({u"zdrv-ui-pcl-tray-temp-col"}));
            EXPECT_EQ(Option(UIData::makeDataModelFeatureContext(FeatureIds::kPaperSourceNumber, scratch)), kOne);
            EXPECT_EQ(Sources().GetNumItems(), 0u) << "nothing until an edit";
            // The item is expected directly after this write, with no wait in between: the
            // molecule stores within the notification that the write raises.
            features.GetOptionFeature(ScratchType()).SetValue(Value(u"media-type", u"labels"));
            ASSERT_EQ(Sources().GetNumItems(), 1u);
            EXPECT_EQ(SourceNumber(0), kOne);
            EXPECT_EQ(SourceType(0), Value(u"media-type", u"labels").GetValueEnum());
            features.GetOptionFeature(ScratchType()).SetValue(Value(u"media-type", u"transparency"));
            ASSERT_EQ(Sources().GetNumItems(), 1u) << "the same item again";
            EXPECT_EQ(SourceType(0), Value(u"media-type", u"transparency").GetValueEnum());
        });
    });
}

TEST_F(UIPCLPaperTraysMoleculeTest, AnExistingItemIsCopiedWithoutAWriteBackAndTheFirstOfTwoServes) {
    AddSource(kOne, u"stationery");
    AddSource(kTwo, u"labels");
    AddSource(kTwo, u"transparency");
    features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivUiPaperSourceNumber)).SetValue(V(kOne));
    ListChanges changes(features);
    Open(10, [&](HWND popup) {
        OnUI(popup, [&] {
            EXPECT_EQ(Option(ScratchType()), Value(u"media-type", u"stationery").GetValueEnum());
            // Opening has already loaded the item of kOne, so the count starts again here and
            // covers just the switch to kTwo.
            changes.count = 0;
            features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivUiPaperSourceNumber)).SetValue(V(kTwo));
            EXPECT_EQ(Option(ScratchType()), Value(u"media-type", u"labels").GetValueEnum()) << "the first of two";
            EXPECT_EQ(changes.count, 0) << "loading writes nothing back";
            // The edit goes back to index 1, the item that was loaded, although index 2 has the
            // same number.
            features.GetOptionFeature(ScratchType()).SetValue(Value(u"media-type", u"envelope"));
            EXPECT_EQ(SourceType(1), Value(u"media-type", u"envelope").GetValueEnum());
            EXPECT_EQ(SourceType(2), Value(u"media-type", u"transparency").GetValueEnum()) << "the second untouched";
            EXPECT_EQ(SourceType(0), Value(u"media-type", u"stationery").GetValueEnum());
            EXPECT_EQ(Sources().GetNumItems(), 3u);
        });
    });
}

TEST_F(UIPCLPaperTraysMoleculeTest, ABundleLoadsThenStoresAndTheCustomSizeFlagAloneWritesNothing) {
    features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivUiPaperSourceNumber)).SetValue(V(kOne));
    Open(10, [&](HWND popup) {
        OnUI(popup, [&] {
            features
                .GetBooleanFeature(
                    UIData::makePathFeatureContext({FeatureIds::kZdrvUiPclTrayTempCol, 2051}, FeatureIdWithContext()))
                .SetValue(true);
            EXPECT_EQ(Sources().GetNumItems(), 0u) << "the custom-size flag alone";
            // The selection and an edit in one bundle: the copy is loaded
            // (defaults and the number) and then written back.
            {
                // While this object lives, the notifications of the two writes are held back, so
                // the molecule meets both changes together once the block has ended.
                auto deferred = features.GetDeferSettingsNotificationsAutoPtr(SettingsInstanceId(SETTINGS_CURRENT));
                features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivUiPaperSourceNumber)).SetValue(V(kTwo));
                features.GetOptionFeature(ScratchType()).SetValue(Value(u"media-type", u"labels"));
            }
            features.NotifyObservers();
            ASSERT_EQ(Sources().GetNumItems(), 1u);
            EXPECT_EQ(SourceNumber(0), kTwo);
            // The labels type set in the bundle is lost: kTwo has no item, so loading puts
            // defaults over it, and the item stored afterwards takes its type from the copy as
            // loaded.
            EXPECT_NE(SourceType(0), Value(u"media-type", u"labels").GetValueEnum()) << "loaded before stored";
        });
    });
}

// The library's popup 120: choosing source "2" in its list loads that
// source's item into the scratch collection, which OK keeps.
TEST_F(UIPCLPaperTraysMoleculeTest, TheLibrarysPopupLoadsTheChosenSource) {
    AddSource(kTwo, u"labels");
    // Starting on kOne, which has no item, makes the later choice of the second entry a real
    // change of number.
    features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivUiPaperSourceNumber)).SetValue(V(kOne));
    const kqguitest::ScopedCatalogueRoot library(kqguitest::ScopedCatalogueRoot::kMain, UIData::kDocumentCaldris);
    kqguitest::Frame libraryFrame{features};
    // The script is set up before launchDialog is called, because it waits for the popup which
    // that call opens.
    PlatformScriptedUser user([&] {
        HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Paper Source", -1, kWait);
        ASSERT_NE(popup, nullptr);
        PlatformWaitForIdle(popup, kWait);
        HWND list = FindWindowExW(popup, nullptr, u"ListBox", nullptr);
        ASSERT_NE(list, nullptr);
        // Two entries although the source list holds one item: the entries come from the numbers
        // the fixture offers, so index 1 below is kTwo.
        EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2) << "the offered numbers";
        ASSERT_TRUE(PlatformChooseItem(list, 1));
        PlatformWaitForIdle(popup, kWait);
        // The summary follows the loaded copy.
        HWND summary = FindWindowExW(popup, nullptr, u"Edit", nullptr);
        ASSERT_NE(summary, nullptr);
        WCHAR text[256] = {};
        GetWindowTextW(summary, text, 256);
        // The summary may hold more than the media type, so the display name is searched for
        // within its text.
        EXPECT_NE(kqtest::N(text).find(kqtest::N(Value(u"media-type", u"labels").GetDisplayString().c_str())),
                  std::string::npos)
            << kqtest::N(text);
        kqguitest::CaptureState(popup, "source-2");
        // The summary's paper and media pictures are drawn, one below the other.
        EXPECT_EQ(kqguitest::PictureFaults(popup), "");
        EXPECT_EQ(kqguitest::ControlsOverlapping(popup), "");
        std::vector<RECT> pictures;
        // SS_TYPEMASK keeps the type bits of the style; with other style bits set, a plain
        // comparison with SS_BITMAP would fail.
        for (const kqguitest::ShownControl& shown : kqguitest::ShownControls(popup))
            if (shown.kind == "Static" && (shown.style & SS_TYPEMASK) == SS_BITMAP) pictures.push_back(shown.rect);
        ASSERT_EQ(pictures.size(), 2u) << "the paper and the media type";
        const RECT& a = pictures[0];
        const RECT& b = pictures[1];
        // Two rectangles are apart when one ends before the other begins in either direction.
        // Touching edges pass, since a RECT's right and bottom lie just outside it: a bottom of 80
        // and a top of 80 share no pixel.
        EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
            << "the two pictures overlap";
        // Posted and not sent, so the script does not wait inside the dialog's handling of OK.
        PostMessageW(popup, WM_COMMAND, IDOK, 0);
    }, 20000);
    libraryFrame.launcher.launchDialog(120, features.GetFeatures(), nullptr, false);
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(Option(Numbered(FeatureIds::kZdrvPrivUiPaperSourceNumber)), kTwo);
    EXPECT_EQ(Option(ScratchType()), Value(u"media-type", u"labels").GetValueEnum());
    ASSERT_EQ(Sources().GetNumItems(), 1u) << "loading writes nothing back";
    EXPECT_EQ(SourceType(0), Value(u"media-type", u"labels").GetValueEnum());
}

}  // namespace ui_pcl_paper_trays_molecule_test
