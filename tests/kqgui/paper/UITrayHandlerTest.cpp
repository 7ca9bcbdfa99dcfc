// The tray handler inside a populated data model, made and driven by the UI
// data source: the bypass variants by family and product, a change and what
// follows in each context, the covers' and separator's default tray, the
// offered UI trays, the tray-in-use message, the option links, the
// context prepared before the integrator interfaces are known, an input
// tray changed together with its UI tray, and the UI trays brought in line
// with input trays read in once the UI comes up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "uicomponent/datalayer/UIDataSource.h"
#include "uicomponent/paper/UITrayHandler.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "environment/ProductData.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "tests/kqgui/NaturalLanguageTestSupport.h"
#include "platform/PlatformTesting.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace ui_tray_handler_test {

namespace {

using namespace DataModelIds;
using namespace MediaPaths;

ValueId N(int value) { return ValueId(static_cast<tagValueEnum>(value)); }
FeatureIdWithContext UITray(std::initializer_list<const char16_t*> context = {}) {
    return Under(P(context), {u"zdrv-priv-ui-tray"});
}
FeatureIdWithContext InputTray(std::initializer_list<const char16_t*> context = {}) {
    return Under(P(context), {u"media-col", u"input-tray"});
}
FeatureIdWithContext TrayFeed(std::initializer_list<const char16_t*> context = {}) {
    return Under(P(context), {u"media-col", u"tray-feed"});
}

// The printer: trays 1 to 3, the bypass tray and a feeder in the job, both
// covers and the separator, with the cover options and separator switch.
class TrayPrinter : public DataSource {
public:
    bool withTray1 = true;
    bool separator = true;
    std::function<void(SourceDataIntegratorInterfaces&)> more;
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
        std::vector<ValueId> trays = {V(u"input-tray", u"automatic"), V(u"input-tray", u"tray-2"),
                                      V(u"input-tray", u"tray-3"), V(u"input-tray", u"bypass-tray"),
                                      V(u"input-tray", u"feeder-1")};
        if (withTray1) trays.insert(trays.begin() + 1, V(u"input-tray", u"tray-1"));
        caps.AddSupportedFeatures(FeatureIdWithContext(),
                                  {F(u"media-col"), F(u"cover-front"), F(u"cover-back"), F(u"zdrv-separator-col"),
                                   F(u"zdrv-cover-options"), F(u"input-trays-col"), F(u"zdrv-device-connection")},
                                  true);
        caps.SetSupportedValues(P({u"zdrv-cover-options"}),
                                {V(u"zdrv-cover-options", u"cover-front-only"),
                                 V(u"zdrv-cover-options", u"cover-both-same"),
                                 V(u"zdrv-cover-options", u"cover-both-different")},
                                false);
        for (std::initializer_list<const char16_t*> context :
             {std::initializer_list<const char16_t*>{}, {u"cover-front"}, {u"cover-back"}, {u"zdrv-separator-col"}}) {
            if (context.size() != 0) caps.AddSupportedFeature(P(context), F(u"media-col"), true);
            caps.AddSupportedFeatures(Under(P(context), {u"media-col"}), {F(u"input-tray"), F(u"tray-feed")}, true);
            caps.SetSupportedValues(InputTray(context), trays, false);
            caps.SetSupportedValues(TrayFeed(context), {V(u"tray-feed", u"manual"), V(u"tray-feed", u"stack")}, false);
        }
        if (separator) {
            caps.AddSupportedFeature(P({u"zdrv-separator-col"}), F(u"zdrv-vantra-separator"), true);
            caps.SetSupportedValues(P({u"zdrv-separator-col", u"zdrv-vantra-separator"}),
                                    {V(u"zdrv-vantra-separator", u"separator-end-of-set")}, false);
        }
        if (more) more(integrators);
    }
    void UpdateCurrentSettings(FeatureServices&) override {}
};

// Records the option links handed to the first-generation engine.
class LinkRecorder : public IStateInfoManager {
public:
    std::shared_ptr<InterpretedState> GetInterpretedState(const FeatureIdWithContext&) const override { return nullptr; }
    std::shared_ptr<InterpretedState> GetUnspecifiedInterpretedState(const FeatureIdWithContext&) const override {
        return nullptr;
    }
    int GetOptionInterpretedStates(const FeatureIdWithContext&, const std::vector<ValueId>&,
                                   std::vector<InterpretedState>&, bool, CZString*, CZString*) const override {
        return 0;
    }
    void AddOptionLink(const FeatureIdWithContext& a, const ValueId& x, const FeatureIdWithContext& b,
                       const ValueId& y) override {
        links.push_back({a, x, b, y});
    }
    struct Link {
        FeatureIdWithContext a;
        ValueId x;
        FeatureIdWithContext b;
        ValueId y;
    };
    std::vector<Link> links;
};

// A data model whose option links go to a recorder.
class RecordingModel : public DataModelManager {
public:
    using DataModelManager::DataModelManager;
    IStateInfoManager* GetOptionLinkManager() override { return &recorder; }
    LinkRecorder recorder;
};

class UITrayHandlerTest : public ::testing::Test {
protected:
    void Populate() {
        source = std::make_unique<UIDataSource>(nullptr, product);
        model = std::make_unique<RecordingModel>(DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, nullptr, false,
                                                 false);
        std::vector<DataSource*> sources{&printer, source.get()};
        model->PopulateFromSourceData(sources, true);
        ASSERT_NE(source->getTrayHandler(), nullptr);
    }
    int Get(const FeatureIdWithContext& path) {
        return static_cast<int>(model->GetOptionFeature(path).GetValue().GetValueEnum());
    }
    void Set(const FeatureIdWithContext& path, const ValueId& value) {
        model->GetOptionFeature(path).SetValue(value, true, false);
    }
    std::vector<int> Offered(const FeatureIdWithContext& path) {
        std::vector<ValueId> values;
        model->GetCapabilitiesRef().GetSupportedValues(path, values);
        std::vector<int> numbers;
        for (const ValueId& value : values) numbers.push_back(static_cast<int>(value.GetValueEnum()));
        return numbers;
    }
    std::string TrayInUse(const FeatureIdWithContext& feature) {
        model->GetStringFeature(P({u"zdrv-priv-ui-temp-string"})).SetValue(CZString());
        model->ProcessEvent(EventWithFeatureNotification(EventId(static_cast<EventEnum>(21116)), feature, nullptr));
        CZString message;
        model->GetStringFeature(P({u"zdrv-priv-ui-temp-string"})).GetValue(message, FeatureRef::UFAE_NO_ASSERT);
        return kqtest::N(message.c_str());
    }
    static std::string Text(int id) { return kqtest::N(TextResourceLoader::LoadStringW(id).c_str()); }
    // Text 11058: the tray, the other context, the tray, this context.
    static std::string Message(int tray, int other, int self) {
        return Text(tray) + " is already used by " + Text(other) + ". Choosing " + Text(tray) + " for " + Text(self) +
               " as well prints both from the same tray.";
    }

    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    ProductData product;
    TrayPrinter printer;
    std::unique_ptr<RecordingModel> model;
    std::unique_ptr<UIDataSource> source;
};

TEST_F(UITrayHandlerTest, TheBypassTrayIsNamedByFamilyAndProduct) {
    const struct {
        const char* family;
        const char* product;
        int bypass;
    } cases[] = {
        // One product id a case: the product data keeps its facts by id.
        {"G", "OBYC", 20171}, {"Y", "DQ83", 20170}, {"Y", "VBUZ", 20169}, {"Y", "CALD", 20168},
        {"E", "DRUE", 20169}, {"E", "OSTR", 20168}, {"M", "QUEN", 20168},
    };
    for (const auto& c : cases) {
        const std::string map = std::string("Model:Zelor Tray Test\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:") + c.family +
                                "\r\nPLATFORMVERSION:3.5\r\n";
        devsrctest::DeviceMachine machine(map, {{"Trays", "Zelor Tray Test"}}, "", c.product);
        UITrayHandler handler(machine.Product("Trays"));
        EXPECT_EQ(handler.getUITrayValue(7151, false), c.bypass) << c.family << " " << c.product;
        EXPECT_EQ(handler.getUITrayValue(7151, true), 5001);
        EXPECT_EQ(handler.getUITrayValue(7155, false), 20152);
        EXPECT_EQ(handler.getUITrayValue(7155, true), 20161);
        EXPECT_EQ(handler.getUITrayValue(9480, false), 5001);  // feeder-1
    }
}

// One change and what follows, in the job and the other contexts.
TEST_F(UITrayHandlerTest, AChangeAndWhatFollows) {
    Populate();
    // A manual-feed UI tray sets the tray and the feed; both echoes are
    // ignored once, so the UI tray keeps its value.
    Set(UITray(), N(20161));
    EXPECT_EQ(Get(InputTray()), 7155);
    EXPECT_EQ(Get(TrayFeed()), 9605);
    EXPECT_EQ(Get(UITray()), 20161);
    // A plain tray chosen for the job: the UI tray follows and the feed is stack.
    Set(InputTray(), V(u"input-tray", u"tray-2"));
    EXPECT_EQ(Get(UITray()), 20151);
    EXPECT_EQ(Get(TrayFeed()), 9606);
    // The feed by hand turns the UI tray to the manual-feed variant.
    Set(TrayFeed(), V(u"tray-feed", u"manual"));
    EXPECT_EQ(Get(UITray()), 20160);
    // No UI tray in the job: automatic selection.
    Set(UITray(), Unspecified());
    EXPECT_EQ(Get(InputTray()), 7165);
    EXPECT_EQ(Get(TrayFeed()), 5001);
    // "feeder-1" has no UI tray: the job's is cleared, the separator's kept.
    Set(UITray(), N(20150));
    Set(InputTray(), V(u"input-tray", u"feeder-1"));
    EXPECT_EQ(Get(UITray()), 5001);
    EXPECT_EQ(Get(TrayFeed()), 9606);
    Set(UITray({u"zdrv-separator-col"}), N(20152));
    EXPECT_EQ(Get(InputTray({u"zdrv-separator-col"})), 7155);
    Set(InputTray({u"zdrv-separator-col"}), V(u"input-tray", u"feeder-1"));
    EXPECT_EQ(Get(UITray({u"zdrv-separator-col"})), 20152);
    EXPECT_EQ(Get(TrayFeed({u"zdrv-separator-col"})), 9606);
}

// A cover's input tray and its UI tray changed in one go, as when its
// collection is read in whole and the UI tray falls back to its default:
// the input tray holds and the UI tray follows it.
TEST_F(UITrayHandlerTest, AnInputTrayChangedTogetherWithItsUITrayHolds) {
    Populate();
    Set(P({u"zdrv-cover-options"}), V(u"zdrv-cover-options", u"cover-both-different"));
    for (const char16_t* cover : {u"cover-front", u"cover-back"}) {
        SCOPED_TRACE(kqtest::N(cover));
        Set(UITray({cover}), N(20151));
        model->BeginMassSet();
        Set(UITray({cover}), N(20150));
        Set(InputTray({cover}), V(u"input-tray", u"tray-3"));
        model->EndMassSet();
        EXPECT_EQ(Get(InputTray({cover})), 7155);
        EXPECT_EQ(Get(UITray({cover})), 20152);
    }
}

// The UI comes up on input trays whose changes are not yet delivered (read
// in after the handler started): the UI trays name the same trays.
TEST_F(UITrayHandlerTest, TheUITraysFollowTheirInputTraysWhenTheUIComesUp) {
    Populate();
    Set(P({u"zdrv-cover-options"}), V(u"zdrv-cover-options", u"cover-both-different"));
    kqguitest::ModelFrame frame(*model, "tray-in-use");
    model->BeginMassSet();
    Set(InputTray({u"cover-back"}), V(u"input-tray", u"bypass-tray"));
    Set(InputTray(), V(u"input-tray", u"tray-3"));
    source->setEventProcessor(&frame.events);
    EXPECT_EQ(Get(UITray({u"cover-back"})), 20168);
    EXPECT_EQ(Get(UITray()), 20152);
    EXPECT_EQ(Get(UITray({u"cover-front"})), 20150);
    model->EndMassSet();
    EXPECT_EQ(Get(InputTray({u"cover-back"})), 7151);
    EXPECT_EQ(Get(UITray({u"cover-back"})), 20168);
    EXPECT_EQ(Get(InputTray()), 7155);
    EXPECT_EQ(Get(UITray()), 20152);
}

TEST_F(UITrayHandlerTest, ACoverWhoseInputTrayIsRequiredKeepsItsTray) {
    printer.more = [](SourceDataIntegratorInterfaces& integrators) {
        integrators.GetCapabilitiesIntegrator().AddRequiredFeature(P({u"cover-front", u"media-col"}), F(u"input-tray"),
                                                                   true);
    };
    Populate();
    Set(UITray({u"cover-front"}), N(20151));
    EXPECT_EQ(Get(InputTray({u"cover-front"})), 7154);
    Set(UITray({u"cover-front"}), Unspecified());
    EXPECT_EQ(Get(InputTray({u"cover-front"})), 7154);
    EXPECT_EQ(Get(TrayFeed({u"cover-front"})), 9606);
}

TEST_F(UITrayHandlerTest, CoversAndTheSeparatorGetTheDefaultTrayWhenSwitchedOn) {
    for (bool tray1 : {true, false}) {
        SCOPED_TRACE(tray1 ? "with tray 1" : "without tray 1");
        printer.withTray1 = tray1;
        Populate();
        EXPECT_EQ(source->getTrayHandler()->getDefaultUITray(), tray1 ? 20150 : 5001);
        Set(P({u"zdrv-cover-options"}), V(u"zdrv-cover-options", u"cover-both-different"));
        for (const char16_t* cover : {u"cover-front", u"cover-back"}) {
            EXPECT_EQ(Get(UITray({cover})), tray1 ? 20150 : 5001);
            EXPECT_EQ(Get(InputTray({cover})), tray1 ? 7153 : 5001);
        }
        Set(P({u"zdrv-separator-col", u"zdrv-vantra-separator"}),
            V(u"zdrv-vantra-separator", u"separator-end-of-set"));
        EXPECT_EQ(Get(UITray({u"zdrv-separator-col"})), tray1 ? 20150 : 5001);
        // Outside the job the UI tray is required, its default the default tray.
        std::unique_ptr<CapabilitiesNode> node = model->GetOptionFeature(UITray({u"cover-back"})).GetCapabilities();
        ASSERT_TRUE(node);
        EXPECT_TRUE(node->IsRequired());
        model.reset();
        source.reset();
    }
}

TEST_F(UITrayHandlerTest, TheOfferedUITraysComeFromTheDeviceOrElseTheCapabilities) {
    printer.more = [](SourceDataIntegratorInterfaces& integrators) {
        ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
        caps.SetSupportedValues(P({u"zdrv-device-connection"}),
                                {V(u"zdrv-device-connection", u"device-connection-none"),
                                 V(u"zdrv-device-connection", u"device-connection-connected-with-data")},
                                false);
        integrators.GetDefaultSettings()
            .GetOptionFeature(F(u"zdrv-device-connection"))
            .SetValue(V(u"zdrv-device-connection", u"device-connection-none"));
        caps.AddSupportedFeatures(P({u"input-trays-col"}), {F(u"tray-name"), F(u"tray-feed-allowable")}, true);
        caps.SetSupportedValues(P({u"input-trays-col", u"tray-name"}),
                                {V(u"tray-name", u"tray-1"), V(u"tray-name", u"tray-3")}, false);
        caps.SetSupportedValues(P({u"input-trays-col", u"tray-feed-allowable"}),
                                {V(u"tray-feed-allowable", u"manual")}, false);
        // The first tray feeds by hand by default.
        ListOfValuesRef trays = integrators.GetDefaultSettings().GetListOfValues(F(u"input-trays-col"));
        ListOfFeaturesRef first = trays.CreateListOfFeatures();
        first.GetOptionFeature(F(u"tray-name")).SetValue(V(u"tray-name", u"tray-1"));
        first.GetOptionFeature(F(u"tray-feed-allowable")).SetValue(V(u"tray-feed-allowable", u"manual"));
    };
    Populate();
    UITrayHandler& handler = *source->getTrayHandler();
    const std::vector<int> fromCapabilities = {20150, 20151, 20152, 20168, 20159};
    Set(P({u"zdrv-device-connection"}), V(u"zdrv-device-connection", u"device-connection-none"));
    handler.updateUITrayOptions(false);
    EXPECT_EQ(Offered(UITray()), fromCapabilities);
    EXPECT_EQ(Offered(UITray({u"cover-front"})), fromCapabilities);
    // A connected device with an empty tray list: still the capabilities.
    ListOfValuesRef trays = model->GetListOfValues(P({u"input-trays-col"}));
    trays.DeleteAllItems();
    Set(P({u"zdrv-device-connection"}), V(u"zdrv-device-connection", u"device-connection-connected-with-data"));
    handler.updateUITrayOptions(false);
    EXPECT_EQ(Offered(UITray()), fromCapabilities);
    // Its trays, once it reports some (the list's change rebuilds them).
    const FeatureIdWithContext item = trays.GetListOfFeatures(0).GetFeatureIdWithContextRef();
    Set(Under(item, {u"tray-name"}), V(u"tray-name", u"tray-3"));
    EXPECT_EQ(Offered(UITray()), (std::vector<int>{20152, 20159}));
    EXPECT_EQ(Offered(UITray({u"zdrv-separator-col"})), (std::vector<int>{20152, 20159}));
}

TEST_F(UITrayHandlerTest, TrayInUseNamesTheFirstOtherContextOnTheSameTray) {
    Populate();
    Set(P({u"zdrv-cover-options"}), V(u"zdrv-cover-options", u"cover-both-different"));
    for (const char16_t* cover : {u"cover-front", u"cover-back"}) Set(UITray({cover}), N(20151));
    Set(UITray(), N(20151));
    EXPECT_EQ(TrayInUse(UITray()), Message(10350, 10280, 11059));
    EXPECT_EQ(TrayInUse(UITray({u"cover-back"})), Message(10350, 11059, 10280));
    // The cover options stand for the front cover.
    EXPECT_EQ(TrayInUse(P({u"zdrv-cover-options"})), Message(10350, 11059, 10280));
    // The separator counts only while switched on.
    Set(UITray({u"cover-front"}), N(20152));
    Set(UITray({u"cover-back"}), N(20152));
    Set(UITray({u"zdrv-separator-col"}), N(20151));
    EXPECT_EQ(TrayInUse(UITray()), "");
    Set(P({u"zdrv-separator-col", u"zdrv-vantra-separator"}), V(u"zdrv-vantra-separator", u"separator-end-of-set"));
    EXPECT_EQ(TrayInUse(UITray()), Message(10350, 10281, 11059));
    // No UI tray, or a context of its own: nothing.
    Set(UITray(), Unspecified());
    EXPECT_EQ(TrayInUse(UITray()), "");
    EXPECT_EQ(TrayInUse(P({u"zdrv-watermark-col", u"zdrv-priv-ui-tray"})), "");
}

TEST_F(UITrayHandlerTest, PopupTwoHundredThirtySixShowsTheMessage) {
    Populate();
    kqguitest::ModelFrame frame(*model, "tray-in-use");
    source->setEventProcessor(&frame.events);
    Set(P({u"zdrv-cover-options"}), V(u"zdrv-cover-options", u"cover-both-different"));
    Set(UITray({u"cover-front"}), N(20152));
    Set(UITray(), N(20152));
    std::u16string shown;
    PlatformScriptedUser user([&] {
        HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Tray in Use", -1, 5000);
        ASSERT_NE(popup, nullptr);
        PlatformWaitForIdle(popup, 5000);
        HWND text = PlatformWaitForWindow(popup, u"Static", nullptr, -1, 5000);
        ASSERT_NE(text, nullptr);
        shown = kqguitest::WindowText(text);
        PostMessageW(popup, WM_COMMAND, IDOK, 0);
    });
    model->ProcessEvent(EventWithFeatureNotification(EventId(static_cast<EventEnum>(21116)), UITray(), nullptr));
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(kqtest::N(shown.c_str()), Message(10351, 10280, 11059));
}

TEST_F(UITrayHandlerTest, EveryPreparedContextLinksTheUITraysToTheirInputTrays) {
    Populate();
    // Four contexts, 46 links each.
    const std::vector<LinkRecorder::Link>& links = model->recorder.links;
    ASSERT_EQ(links.size(), 4u * 46u);
    const FeatureIdWithContext anyTray = Any({u"media-col", u"input-tray"}), anyUITray = Any({u"zdrv-priv-ui-tray"});
    const auto has = [&](const FeatureIdWithContext& a, int x, const FeatureIdWithContext& b, int y) {
        for (const LinkRecorder::Link& link : links)
            if (link.a == a && link.x.GetValueEnum() == x && link.b == b && link.y.GetValueEnum() == y) return true;
        return false;
    };
    EXPECT_TRUE(has(anyTray, 7155, anyUITray, 20152));  // a rule on tray 3 holds for UI tray 3
    EXPECT_TRUE(has(anyTray, 7155, anyUITray, 20161));
    EXPECT_TRUE(has(anyTray, 7165, anyUITray, 5001));
    EXPECT_TRUE(has(anyTray, 7151, anyUITray, 20171));
    EXPECT_TRUE(has(InputTray({u"zdrv-separator-col"}), 5001, UITray({u"zdrv-separator-col"}), 5001));
    EXPECT_FALSE(has(InputTray({u"zdrv-separator-col"}), 7165, UITray({u"zdrv-separator-col"}), 5001));
    // A further preparation registers them again.
    source->getTrayHandler()->initializeContext(model->GetFeatures(), model.get());
    EXPECT_EQ(links.size(), 5u * 46u);
}

// Mend: a cover prepared before the integrator interfaces are known waits
// for them instead of reaching through a null pointer.
TEST_F(UITrayHandlerTest, ACoverPreparedBeforeTheIntegratorsGetsItsDefaultsWhenTheyCome) {
    Populate();
    UITrayHandler early(product);
    early.initializeContext(model->GetListOfFeatures(P({u"cover-front"})), model.get());
    model->GetCapabilitiesRef().SetRequiredFeatures(P({u"cover-front"}), {}, false);
    ASSERT_FALSE(model->GetOptionFeature(UITray({u"cover-front"})).GetCapabilities()->IsRequired());
    early.setSourceDataIntegratorInterfaces(*model);
    EXPECT_TRUE(model->GetOptionFeature(UITray({u"cover-front"})).GetCapabilities()->IsRequired());
}

}  // namespace

}  // namespace ui_tray_handler_test
