// The colour modes source: the device document and the cache blob read
// strictly; modes in slot 2 (CMYK) and slot 1 (RGB) keeping their
// placeholders, another class ignored, slots outside 1 to 10 ignored, a CMYK
// and an RGB mode in one slot both kept; and the same result from the
// printer's page in a network namespace and again from the cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "datamodel/attributes/ValueId.h"
#include "deviceinterface/QuentaVCDs.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/ValueIds.h"

namespace quenta_vc_ds_test {

namespace {

using devsrctest::Bytes;
using devsrctest::Route;
using kqcoretest::Path;
using TB = ThreadedBidi;
using VCD = QuentaVCDs::_VCD;

// One INSTANCE element of the test document. The class name defaults to the one the parser
// accepts, so a row spells out a fourth value only where the instance should be skipped.
struct Mode {
    std::string name;
    std::string type;
    int slot;
    std::string className = "ZelorCIM_DownloadedColorMode";
};

// Wraps each mode in its own SIMPLERSP element, with an extra property "Other" that the parser has
// to pass over. ColorModeCount is the number of all instances, those of another class included:
// two colour modes and one foreign instance give a count of 3, while two modes are read. Names go
// in unescaped, so one containing & or < would make the document malformed.
std::string Document(const std::vector<Mode>& modes) {
    std::string body = "<?xml version=\"1.0\"?><CIM><MESSAGE><MULTIRSP>";
    for (const Mode& m : modes) {
        body += "<SIMPLERSP><IMETHODRESPONSE><INSTANCE CLASSNAME=\"" + m.className + "\">" +
                "<PROPERTY NAME=\"ColorModeName\"><VALUE>" + m.name + "</VALUE></PROPERTY>" +
                "<PROPERTY NAME=\"VCDType\"><VALUE>" + m.type + "</VALUE></PROPERTY>" +
                "<PROPERTY NAME=\"ColorModeSlotIndex\"><VALUE>" + std::to_string(m.slot) + "</VALUE></PROPERTY>" +
                "<PROPERTY NAME=\"Other\"><VALUE>x</VALUE></PROPERTY></INSTANCE></IMETHODRESPONSE></SIMPLERSP>";
    }
    return body + "</MULTIRSP><ColorModeCount>" + std::to_string(modes.size()) + "</ColorModeCount></MESSAGE></CIM>";
}

// Applies modes as if restored from the cache.
class AppliedVCDs : public QuentaVCDs {
public:
    // Packs the modes and unpacks them again, so the source holds them just as it would after
    // reading its cache. The integrator has to be set before the update, which works on it. A
    // failed ASSERT_TRUE leaves only this function, not the calling test, whose own checks still
    // run.
    void Apply(const std::vector<VCD>& modes, ICapabilitiesIntegrator& caps) {
        ByteBuffer blob;
        PackModes(modes, blob);
        ASSERT_TRUE(UnpackCachedDataBytes(blob));
        SetCapabilitiesIntegrator(&caps);
        UpdateDataModelWithCachedBidiInfo();
    }
};

// Has the number 6021. The slot arithmetic in these tests starts here: slot n is 6020 + n, and in
// the colour correction an RGB mode in slot n is 6030 + n.
const int kPlaceholder1 = ValueIds::kUndefinedSourceRgbImages_ZdrvCustomVcd_1;

// Returns the plain enum numbers in the order the manager gives them, so comparing with an
// expected vector checks the order as well as the content.
std::vector<int> Supported(CapabilitiesManager& caps, int feature) {
    std::vector<ValueId> values;
    caps.GetSupportedValues(Path({feature}), values);
    std::vector<int> out;
    for (const ValueId& value : values) out.push_back(value.GetValueEnum());
    return out;
}

// "automatic" and the twenty placeholders for the colour correction; the
// source features with "automatic" and placeholders 1 to 10.
void Seed(CapabilitiesManager& caps) {
    caps.AddSupportedFeatures(FeatureIdWithContext(), kqcoretest::Features({143, 123, 125, 129, 131, 293, 295}), true);
    std::vector<ValueId> all = {ValueId(ValueIds::kUndefinedSourceRgbImages_Automatic)};
    // Counts up from the first placeholder, which relies on the twenty enumerators being
    // consecutive: 6021 to 6040.
    for (int n = 0; n < 20; ++n) all.push_back(ValueId(static_cast<DataModelIds::tagValueEnum>(kPlaceholder1 + n)));
    caps.SetSupportedValues(Path({143}), all, false);
    // Eleven entries are "automatic" and the first ten placeholders, 6019 and 6021 to 6030. The
    // source features thus have no second series for RGB: an RGB mode in slot 1 is 6031 for the
    // colour correction but 6021 here.
    const std::vector<ValueId> ten(all.begin(), all.begin() + 11);
    for (int feature : {123, 125, 129, 131, 293, 295}) caps.SetSupportedValues(Path({feature}), ten, false);
}

// Looks the text up by number alone, with no capabilities object involved, so it sees names that a
// source has set for the value itself.
std::string DisplayOf(int value) {
    return kqtest::N(ValueId(static_cast<DataModelIds::tagValueEnum>(value)).GetDisplayString().c_str());
}

TEST(QuentaVCDsTest, DocumentsAndBlobsAreReadStrictly) {
    std::vector<VCD> modes;
    // The foreign instance sits between the two real ones, so a parser that counted it would give
    // "Screen" position 3 instead of 2.
    ASSERT_TRUE(QuentaVCDs::ParseDocument(
        Bytes(Document({{"Office Proof", "CMYK", 2}, {"Other", "RGB", 3, "ZelorCIM_Something"}, {"Screen", "RGB", 1}})),
        modes));
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(kqtest::N(modes[0].name.c_str()), "Office Proof");
    EXPECT_EQ(modes[0].colorSpace, QuentaVCDs::COLOR_SPACE_CMYK);
    EXPECT_EQ(modes[0].slotIndex, 2);
    EXPECT_EQ(modes[1].position, 2);  // the other class does not count
    EXPECT_EQ(modes[1].colorSpace, QuentaVCDs::COLOR_SPACE_RGB);

    std::vector<VCD> none;
    EXPECT_FALSE(QuentaVCDs::ParseDocument(Bytes("<MULTIRSP/>"), none));                  // no "ColorModeCount"
    // The text ColorModeCount does occur here, so finding the word is not enough: the unclosed
    // tags must make the parse fail.
    EXPECT_FALSE(QuentaVCDs::ParseDocument(Bytes("<x>ColorModeCount<MULTIRSP>"), none));  // not well-formed
    // A count of 0 with no instances is a valid answer, told apart from a failure by the return
    // value, since the list is empty both times.
    EXPECT_TRUE(QuentaVCDs::ParseDocument(Bytes(Document({})), none));
    EXPECT_TRUE(none.empty());

    // The blob keeps the slot index; hostile blobs are refused whole.
    ByteBuffer blob;
    QuentaVCDs::PackModes(modes, blob);
    std::vector<VCD> back;
    ASSERT_TRUE(QuentaVCDs::UnpackModes(blob, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].slotIndex, 2);
    EXPECT_EQ(back[1].slotIndex, 1);
    ByteBuffer truncated(blob.begin(), blob.end() - 1);
    ByteBuffer huge = blob;
    // The first byte belongs to the leading count, so the blob now claims a number of modes that
    // its data cannot match.
    huge[0] = 0xFF;
    for (const ByteBuffer* bad : {&truncated, &huge}) {
        std::vector<VCD> out;
        EXPECT_FALSE(QuentaVCDs::UnpackModes(*bad, out));
        EXPECT_TRUE(out.empty());
    }
    // Four zero bytes are a count of 0 with nothing after it: a complete blob for an empty list,
    // not a damaged one.
    ByteBuffer zero(4, 0);
    std::vector<VCD> empty;
    EXPECT_TRUE(QuentaVCDs::UnpackModes(zero, empty));
    EXPECT_TRUE(empty.empty());
}

TEST(QuentaVCDsTest, ModesKeepTheirPlaceholdersWithTheirNames) {
    // The braces of a mode give name, colour space (0 for CMYK, 1 for RGB), position and slot.
    // Position and slot differ on purpose in some rows: "Photo" is the second mode but sits in
    // slot 3, and its placeholder must follow the slot, giving 6033 rather than 6032.
    struct Case {
        const char* what;
        std::vector<VCD> modes;
        std::vector<int> correction;  // supported values of zdrv-color-output-correction
        // Expected values for the feature pairs 123 and 125, 129 and 131, and 293 and 295. A CMYK
        // mode is missing from the first pair, an RGB mode from the second, and the third takes
        // both kinds. With both in slot 3, that third pair still lists 6023 just once.
        std::vector<int> rgb, cmyk, spot;
    } const cases[] = {
        {"CMYK in slot 2", {{CZString(u"Office Proof"), 0, 1, 2}}, {6019, 6022}, {6019}, {6019, 6022}, {6019, 6022}},
        {"RGB in slot 1", {{CZString(u"Screen"), 1, 1, 1}}, {6019, 6031}, {6019, 6021}, {6019}, {6019, 6021}},
        {"both in slot 3",
         {{CZString(u"Proof"), 0, 1, 3}, {CZString(u"Photo"), 1, 2, 3}},
         {6019, 6023, 6033},
         {6019, 6023},
         {6019, 6023},
         {6019, 6023}},
        {"slots outside 1 to 10",
         {{CZString(u"Zero"), 0, 1, 0}, {CZString(u"Eleven"), 1, 2, 11}},
         {6019},
         {6019},
         {6019},
         {6019}},
        {"none", {}, {6019}, {6019}, {6019}, {6019}},
    };
    // Applying modes removes the placeholders left without one, so each case starts with new
    // services, a new seed and a new source.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kqcoretest::CapabilitiesTestServices services;
        CapabilitiesManager& caps = services.GetCapabilitiesRef();
        Seed(caps);
        AppliedVCDs source;
        source.Apply(c.modes, caps);
        EXPECT_EQ(Supported(caps, 143), c.correction);
        EXPECT_EQ(Supported(caps, 123), c.rgb);
        EXPECT_EQ(Supported(caps, 125), c.rgb);
        EXPECT_EQ(Supported(caps, 129), c.cmyk);
        EXPECT_EQ(Supported(caps, 131), c.cmyk);
        EXPECT_EQ(Supported(caps, 293), c.spot);
        EXPECT_EQ(Supported(caps, 295), c.spot);
    }
    kqcoretest::CapabilitiesTestServices services;
    CapabilitiesManager& caps = services.GetCapabilitiesRef();
    Seed(caps);
    AppliedVCDs source;
    source.Apply({{CZString(u"Office Proof"), 0, 1, 2}}, caps);
    EXPECT_EQ(DisplayOf(6022), "Office Proof");
}

TEST(QuentaVCDsTest, OnlyAQuentaOfferingThePlaceholdersDownloads) {
    devsrctest::DeviceMachine machine;
    kqcoretest::CapabilitiesTestServices services;
    CapabilitiesManager& caps = services.GetCapabilitiesRef();
    caps.AddSupportedFeatures(FeatureIdWithContext(), kqcoretest::Features({143}), true);
    // Offers "automatic" alone: the feature is supported, but there is no placeholder a downloaded
    // mode could take.
    caps.SetSupportedValues(Path({143}), {ValueId(ValueIds::kUndefinedSourceRgbImages_Automatic)}, false);
    QuentaVCDs without;
    // Termination mode 1 never downloads, so the decision can be tested with no printer behind the
    // address.
    without.InitializeWithCapabilities(TB::TERMINATION_MODE_1, CZString(u"127.0.0.1"), &machine.Product("Office"),
                                       &caps);
    EXPECT_FALSE(without.ShouldProceed());
    Seed(caps);
    QuentaVCDs other;
    // The capabilities are now the same as for the last source below, so only the product can make
    // this one decline.
    other.InitializeWithCapabilities(TB::TERMINATION_MODE_1, CZString(u"127.0.0.1"), &machine.Product("Ostra"), &caps);
    EXPECT_FALSE(other.ShouldProceed());
    QuentaVCDs quenta;
    quenta.InitializeWithCapabilities(TB::TERMINATION_MODE_1, CZString(u"127.0.0.1"), &machine.Product("Office"),
                                      &caps);
    EXPECT_TRUE(quenta.ShouldProceed());
}

TEST(QuentaVCDsTest, PlaceholdersTakeTheSlotTextsOfTheLanguage) {
    TextResourceLoader::ResetForTesting();
    // The slot texts come from the loaded language resources, so these have to be in place before
    // the override strings are set.
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    devsrctest::DeviceMachine machine;
    kqcoretest::CapabilitiesTestServices services;
    CapabilitiesManager& caps = services.GetCapabilitiesRef();
    Seed(caps);
    QuentaVCDs source;
    source.UpdateDatamodelOverrideStrings(machine.Product("Office"), &caps);
    // 1 to 10 and 11 to 19 by slot; 20 takes the text of slot 10.
    EXPECT_EQ(DisplayOf(6021), "Downloaded Color Mode 1");
    // 6030 is 6021 + 9, the tenth placeholder. The eleventh, 6031, opens the second series, where
    // the slot numbers start again at 1.
    EXPECT_EQ(DisplayOf(6030), "Downloaded Color Mode 10");
    EXPECT_EQ(DisplayOf(6031), "Downloaded Color Mode 1");
    EXPECT_EQ(DisplayOf(6039), "Downloaded Color Mode 9");
    EXPECT_EQ(DisplayOf(6040), "Downloaded Color Mode 10");
}

TEST(QuentaVCDsTest, ModesFromThePrinterAndTheSameResultFromTheCache) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        devsrctest::DeviceMachine machine;
        auto peer = devsrctest::StartDevicePeer({Route{
            "/downloadedvcds.html",
            Document({{"Office Proof", "CMYK", 2}, {"Other", "RGB", 3, "Elsewhere"}, {"Screen", "RGB", 1}}), ""}});
        ASSERT_TRUE(peer->Started());
        // 6022 is the CMYK mode in slot 2 and 6031 the RGB mode in slot 1. The instance of class
        // "Elsewhere" claims slot 3, so 6033 would show up if it were not ignored.
        const std::vector<int> expected = {6019, 6022, 6031};
        // The order matters: mode 0 downloads and fills the cache, then mode 1, which never
        // downloads, has to live on it. The other way round, the first pass would find no modes.
        for (TB::_TerminationMode mode : {TB::TERMINATION_MODE_0, TB::TERMINATION_MODE_1}) {
            SCOPED_TRACE(mode);
            kqcoretest::CapabilitiesTestServices services;
            CapabilitiesManager& caps = services.GetCapabilitiesRef();
            Seed(caps);
            QuentaVCDs source;
            source.InitializeWithCapabilities(mode, CZString(u"127.0.0.1"), &machine.Product("Office"), &caps);
            source.UpdateDataModel(&services, &caps);
            EXPECT_EQ(Supported(caps, 143), expected);
            EXPECT_EQ(Supported(caps, 123), (std::vector<int>{6019, 6021}));
            EXPECT_EQ(Supported(caps, 129), (std::vector<int>{6019, 6022}));
            EXPECT_EQ(DisplayOf(6022), "Office Proof");
        }
        EXPECT_EQ(devsrctest::RequestedPaths(*peer).size(), 1u);  // the second came from the cache
    });
}

}  // namespace

}  // namespace quenta_vc_ds_test
