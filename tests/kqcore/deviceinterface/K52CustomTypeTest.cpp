// The custom paper types source: the device document and the cache blob
// read strictly, and the types applied to the media of the job, the
// effective media and the input trays from a printer's page in a network
// namespace, twice without duplicates, and again from the cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "datamodel/attributes/ValueId.h"
#include "deviceinterface/CacheBlob.h"
#include "deviceinterface/K52CustomType.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "datamodel/ground/FeatureIds.h"

namespace k52_custom_type_test {

namespace {

using devsrctest::Bytes;
using devsrctest::Route;
using kqcoretest::Path;
using TB = ThreadedBidi;

std::string Document(const std::string& version, const std::vector<std::string>& names) {
    std::string body = "<?xml version=\"1.0\"?><device><info><version>" + version + "</version></info><printer>";
    for (const std::string& name : names) body += "<customPaperType><name>" + name + "</name></customPaperType>";
    return body +
           "<customPaperType><id>9</id></customPaperType></printer><customPaperTypes></customPaperTypes></device>";
}

std::vector<std::string> Names(const std::vector<CZString>& names) {
    std::vector<std::string> out;
    for (const CZString& name : names) out.push_back(kqtest::N(name.c_str()));
    return out;
}

TEST(K52CustomTypeTest, DocumentsGiveNamesOnlyForTheirVersion) {
    struct Case {
        const char* what;
        std::string body;
        bool read;
        std::vector<std::string> names;
    } const cases[] = {
        {"two names", Document("0.1a", {"Custom Type 1", "Heavy Gloss"}), true, {"Custom Type 1", "Heavy Gloss"}},
        {"another version", Document("0.2", {"Custom Type 1"}), true, {}},
        {"no marker", "<device><version>0.1a</version></device>", false, {}},
        {"not well-formed", "<customPaperTypes><version>0.1a", false, {}},
        {"control character and overlong names left out",
         Document("0.1a", {"Bad&#9;Name", std::string(200, 'x'), "Fine"}),
         true,
         {"Fine"}},
    };
    for (const Case& c : cases) {
        std::vector<CZString> names;
        EXPECT_EQ(K52CustomType::ParseDocument(Bytes(c.body), names), c.read) << c.what;
        EXPECT_EQ(Names(names), c.names) << c.what;
    }
    std::vector<std::string> many;
    for (int i = 0; i < 100; ++i) many.push_back("Type " + std::to_string(i));
    std::vector<CZString> names;
    ASSERT_TRUE(K52CustomType::ParseDocument(Bytes(Document("0.1a", many)), names));
    EXPECT_EQ(names.size(), K52CustomType::kMaxNames);
}

TEST(K52CustomTypeTest, CacheBlobsAreCheckedAgainstTheBytesLeft) {
    ByteBuffer blob;
    K52CustomType::PackNames({CZString(u"Custom Type 2"), CZString(u"Matte")}, blob);
    std::vector<CZString> names;
    ASSERT_TRUE(K52CustomType::UnpackNames(blob, names));
    EXPECT_EQ(Names(names), (std::vector<std::string>{"Custom Type 2", "Matte"}));

    auto blobOf = [](std::initializer_list<unsigned char> bytes) {
        const std::vector<unsigned char> data(bytes);
        return ByteBuffer(data.data(), static_cast<unsigned long>(data.size()));
    };
    const ByteBuffer hostile[] = {
        blobOf({0xFF, 0xFF, 0xFF, 0x7F}),         // a count no bytes hold
        blobOf({1, 0, 0, 0, 0x10, 0, 'a', 0}),    // a length past the end
        blobOf({1, 0, 0, 0, 3, 0, 'a', 0, 'b'}),  // an odd length
        blobOf({1, 0, 0}),                        // a short count
        blobOf({1, 0, 0, 0, 2, 0, 0x07, 0}),      // a control character
    };
    for (const ByteBuffer& bytes : hostile) {
        std::vector<CZString> out;
        EXPECT_FALSE(K52CustomType::UnpackNames(bytes, out));
        EXPECT_TRUE(out.empty());
    }
}

TEST(K52CustomTypeTest, OnlyQuentaFromPlatform35Downloads) {
    devsrctest::DeviceMachine machine;
    for (const auto& c :
         {std::make_pair("Office", true), std::make_pair("Q34", false), std::make_pair("Ostra", false)}) {
        K52CustomType source;
        source.Initialize(TB::TERMINATION_MODE_1, CZString(u"127.0.0.1"), &machine.Product(c.first));
        EXPECT_EQ(source.ShouldProceed(), c.second) << c.first;
    }
}

std::vector<int> Supported(CapabilitiesManager& caps, std::initializer_list<int> path) {
    std::vector<ValueId> values;
    caps.GetSupportedValues(Path(path), values);
    std::vector<int> out;
    for (const ValueId& value : values) out.push_back(value.GetValueEnum());
    return out;
}

TEST(K52CustomTypeTest, TypesFromThePrinterAreAppliedOnceInEveryMediaAndAgainFromTheCache) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        devsrctest::DeviceMachine machine;
        auto peer = devsrctest::StartDevicePeer(
            {Route{"/device.xml?custompapertypes=1", Document("0.1a", {"Custom Type 1", "Heavy Gloss"}), ""}});
        ASSERT_TRUE(peer->Started());
        const std::vector<int> compiledIn = {6800, 6801};
        auto seeded = [&](kqcoretest::CapabilitiesTestServices& services) -> CapabilitiesManager& {
            CapabilitiesManager& caps = services.GetCapabilitiesRef();
            caps.AddSupportedFeatures(FeatureIdWithContext(), kqcoretest::Features({210, 477, 192}), true);
            for (int collection : {477, 192})
                caps.AddSupportedFeature(Path({collection}), kqcoretest::Feature(210), true);
            for (std::initializer_list<int> media : {std::initializer_list<int>{210}, {477, 210}, {192, 210}})
                caps.AddSupportedFeature(Path(media), kqcoretest::Feature(175), true);
            std::vector<ValueId> values;
            for (int value : compiledIn) values.push_back(ValueId(static_cast<DataModelIds::tagValueEnum>(value)));
            for (std::initializer_list<int> path :
                 {std::initializer_list<int>{210, 175}, {477, 210, 175}, {192, 210, 175}})
                caps.SetSupportedValues(Path(path), values, true);
            return caps;
        };

        kqcoretest::CapabilitiesTestServices services;
        CapabilitiesManager& caps = seeded(services);
        K52CustomType source;
        source.Initialize(TB::TERMINATION_MODE_0, CZString(u"127.0.0.1"), &machine.Product("Office"));
        source.UpdateDataModel(&services, &caps);
        const ValueId created(FeatureId(FeatureIds::kMediaType), CZString(u"Heavy Gloss"));
        // The first value made at run time: what "above 10146" would have kept.
        EXPECT_EQ(created.GetValueEnum(), 10146);
        const std::vector<int> expected = {6800, 6801, 6840, 10146};
        EXPECT_EQ(Supported(caps, {210, 175}), expected);
        EXPECT_EQ(Supported(caps, {477, 210, 175}), expected);
        EXPECT_EQ(Supported(caps, {192, 210, 175}), expected);
        source.UpdateDataModel(&services, &caps);  // a second apply adds nothing twice
        EXPECT_EQ(Supported(caps, {210, 175}), expected);
        EXPECT_EQ(devsrctest::RequestedPaths(*peer), std::vector<std::string>{"/device.xml?custompapertypes=1"});

        // Another dialog, cache only: the same types.
        kqcoretest::CapabilitiesTestServices later;
        CapabilitiesManager& laterCaps = seeded(later);
        K52CustomType cached;
        cached.Initialize(TB::TERMINATION_MODE_1, CZString(u"127.0.0.1"), &machine.Product("Office"));
        cached.UpdateDataModel(&later, &laterCaps);
        EXPECT_EQ(Names(cached.GetCachedNames()), (std::vector<std::string>{"Custom Type 1", "Heavy Gloss"}));
        EXPECT_EQ(Supported(laterCaps, {210, 175}), expected);
        EXPECT_EQ(devsrctest::RequestedPaths(*peer).size(), 1u);
    });
}

}  // namespace

}  // namespace k52_custom_type_test
