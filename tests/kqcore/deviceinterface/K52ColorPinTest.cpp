// The colour permission source: the permissions document; PINs of 3 or 5
// characters never start the download, an empty one is sent as "----";
// with bidirectional communication off a black-and-white-only device shows
// no permission without a download; a second PIN after a refusal asks again
// and reports the invalid PIN. The printer's page runs in a network namespace.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "deviceinterface/ComsDelayLoad.h"
#include "deviceinterface/K52ColorPin.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "utilities/observermanager/Notification.h"

namespace k52_color_pin_test {

namespace {

using devsrctest::Bytes;
using devsrctest::Route;
using kqcoretest::Path;
using TB = ThreadedBidi;

std::string Permissions(const std::string& version, const std::string& printer) {
    return "<?xml version=\"1.0\"?><device><permissionSupport><version>" + version +
           "</version></permissionSupport><printer>" + printer + "</printer></device>";
}

TEST(K52ColorPinTest, PermissionDocuments) {
    struct Case {
        const char* what;
        std::string body;
        bool read;
        bool fromFalse, fromTrue;  // the answer starting from either
    } const cases[] = {
        {"user refused",
         Permissions("0.1",
                     "<colorAccessPinSet>Yes</colorAccessPinSet><userColorPermissions>No</userColorPermissions>"),
         true, false, false},
        {"user granted",
         Permissions("0.1",
                     "<colorAccessPinSet>Yes</colorAccessPinSet><userColorPermissions>Yes</userColorPermissions>"),
         true, true, true},
        {"no PIN set grants everyone", Permissions("0.1", "<colorAccessPinSet>No</colorAccessPinSet>"), true, true,
         true},
        {"answer missing keeps", Permissions("0.1", "<colorAccessPinSet>Yes</colorAccessPinSet>"), true, false, true},
        {"another version keeps", Permissions("0.2", "<colorAccessPinSet>No</colorAccessPinSet>"), true, false, true},
        {"no marker", "<device><version>0.1</version></device>", false, false, true},
        {"not well-formed", "<permissionSupport><version>0.1", false, false, true},
    };
    for (const Case& c : cases) {
        bool answer = false;
        EXPECT_EQ(K52ColorPin::ParseDocument(Bytes(c.body), answer), c.read) << c.what;
        EXPECT_EQ(answer, c.fromFalse) << c.what;
        answer = true;
        K52ColorPin::ParseDocument(Bytes(c.body), answer);
        EXPECT_EQ(answer, c.fromTrue) << c.what;
    }
}

FeatureIdWithContext At(int feature) { return Path({feature}); }
ValueId Value(int value) { return ValueId(static_cast<DataModelIds::tagValueEnum>(value)); }

class EventCounter : public IObserver {
public:
    void ProcessNotification(const INotification&, unsigned) override { ++count; }
    int count = 0;
};

// A data model with the features the source reads.
struct PinDataModel {
    PinDataModel() {
        CapabilitiesManager& caps = services.GetCapabilitiesRef();
        caps.AddSupportedFeatures(FeatureIdWithContext(), kqcoretest::Features({55, 441, 257, 256, 652, 143}), true);
        caps.SetSupportedValues(At(256), {Value(7751), Value(7750)}, false);
        caps.SetSupportedValues(At(652), {Value(9430), Value(9431)}, false);
        caps.SetSupportedValues(At(143), {Value(6019)}, false);
    }
    void Set(int feature, const char16_t* text) { services.GetStringFeature(At(feature)).SetValue(CZString(text)); }
    int Display() { return services.GetOptionFeature(At(485)).GetValue().GetValueEnum(); }

    kqcoretest::CapabilitiesTestServices services;
};

void Attach(K52ColorPin& source, PinDataModel& model, ProductData& product) {
    source.Initialize(TB::TERMINATION_MODE_5, CZString(u"127.0.0.1"), &product);
    source.UpdateDataModel(&model.services, &model.services.GetCapabilitiesRef());
    source.RegisterForCurrentSettingsChanges(model.services);
}

TEST(K52ColorPinTest, BidiOffWithBlackAndWhiteOnlyShowsNoPermissionWithoutADownload) {
    devsrctest::DeviceMachine machine;
    PinDataModel model;
    K52ColorPin source;
    Attach(source, model, machine.Product("Office"));
    model.services.GetOptionFeature(At(256)).SetValue(Value(7751));
    model.services.GetOptionFeature(At(652)).SetValue(Value(9430));
    model.Set(441, u"alice");
    model.Set(257, u"127.0.0.1");
    EXPECT_EQ(model.Display(), 8600);
    EXPECT_FALSE(source.IsPinEntered());
    EXPECT_FALSE(source.IsDownloaded());
}

TEST(K52ColorPinTest, OnlyFourCharacterPinsDownloadAndASecondPinAfterARefusalAsksAgain) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        devsrctest::DeviceMachine machine;
        auto peer = devsrctest::StartDevicePeer(
            {Route{"/ok", "fine", ""},
             Route{"/permissions.xml",
                   Permissions(
                       "0.1",
                       "<colorAccessPinSet>Yes</colorAccessPinSet><userColorPermissions>No</userColorPermissions>"),
                   ""}});
        ASSERT_TRUE(peer->Started());
        // A download without credentials first, as the other sources make:
        // credentials then go over the http the host is known for.
        ByteBuffer ok;
        ASSERT_TRUE(ComsDelayLoad::DownloadHttpContent(nullptr, 0, CZString(u"127.0.0.1"), CZString(u"ok"), ok, true,
                                                       nullptr, nullptr));
        PinDataModel model;
        EventCounter invalid;
        model.services.RegisterObserver(invalid, EventId(DataModelIds::EVENT_DRIVER_INVALID_COLOR_PIN), 0);
        K52ColorPin source;
        Attach(source, model, machine.Product("Office"));
        model.Set(441, u"alice");
        model.Set(257, u"127.0.0.1");
        for (const char16_t* pin : {u"123", u"12345"}) {
            model.Set(55, pin);
            EXPECT_FALSE(source.IsPinEntered()) << kqtest::N(pin);
        }
        Sleep(200);
        auto permissionRequests = [&] {
            std::vector<std::string> authorizations;
            for (const std::string& line : peer->Requests()) {
                if (line.find("/permissions.xml") == std::string::npos) continue;
                const size_t key = line.find("\"authorization\": \"");
                authorizations.push_back(line.substr(key + 18, line.find('"', key + 18) - key - 18));
            }
            return authorizations;
        };
        EXPECT_TRUE(permissionRequests().empty());

        model.Set(55, u"");  // sent as "----"
        EXPECT_TRUE(source.IsPinEntered());
        ASSERT_TRUE(devsrctest::PumpUntil([&] { return source.IsDownloaded() && model.Display() == 8600; }));
        ASSERT_EQ(permissionRequests(), std::vector<std::string>{"Basic YWxpY2U6LS0tLQ=="});  // alice:----
        EXPECT_EQ(invalid.count, 0);

        // The next PIN asks again at once and reports the refusal.
        model.Set(55, u"4321");
        EXPECT_EQ(permissionRequests().size(), 2u);
        EXPECT_EQ(permissionRequests().back(), "Basic YWxpY2U6NDMyMQ==");  // alice:4321
        EXPECT_EQ(invalid.count, 1);
        EXPECT_EQ(model.Display(), 8600);
    });
}

}  // namespace

}  // namespace k52_color_pin_test
