// The printer picture's names from mimic mapping files: the sections and
// their headers, comments, blank and "\r\n" lines, conditions (every one
// read, values by case), the errors of unknown and non-option features, and
// the file from the product data (none: no picture).
#include <gtest/gtest.h>

#include <string>
#include "uicomponent/molecules/UIPrinterMimic.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "environment/ProductData.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "tests/support/TestSupport.h"
#include "utilities/ground/Exceptions.h"

namespace ui_printer_mimic_test {

namespace {

using namespace MediaPaths;

// Every test starts from the same two current values, tray-2 for the input-tray inside media-col
// and two-sided-long-edge for sides. A mapping condition passes only against these, so tray-1,
// tray-9 or one-sided in a case is a condition chosen to fail. Changing the values here changes
// which line wins in nearly all cases below.
class UIPrinterMimicTest : public ::testing::Test {
protected:
    UIPrinterMimicTest() {
        services.GetOptionFeature(P({u"media-col", u"input-tray"})).SetValue(V(u"input-tray", u"tray-2"));
        services.GetOptionFeature(P({u"sides"})).SetValue(V(u"sides", u"two-sided-long-edge"));
    }
    // The text is copied byte for byte, with no newline translation, so the "\r\n" cases reach the
    // parser as written and an empty string becomes an empty buffer. The result is narrowed so
    // that a failed comparison prints readable text.
    std::string Parse(const std::string& file, const char16_t* header = u"[BASE_MIMIC]") {
        ByteBuffer bytes;
        bytes.assign(file.begin(), file.end());
        return kqtest::N(UIPrinterMimic::ParseMimicMappings(bytes, services, CZString(header)).c_str());
    }
    kqcoretest::TestFeatureServices services;
};

TEST_F(UIPrinterMimicTest, SectionsLinesAndConditions) {
    const struct {
        const char* what;
        std::string file;
        const char16_t* header;
        const char* name;
    } cases[] = {
        {"first match", "[BASE_MIMIC]\nduplex.gif;sides=two-sided-long-edge\nplain.gif\n", u"[BASE_MIMIC]", "duplex.gif"},
        {"no match before the next header",
         "[BASE_MIMIC]\nt1.gif;input-tray=tray-1\n[TRAY_OVERLAY]\nt2.gif\n", u"[BASE_MIMIC]", ""},
        {"the other section", "[BASE_MIMIC]\nt1.gif;input-tray=tray-1\n[TRAY_OVERLAY]\nt2.gif\n", u"[TRAY_OVERLAY]",
         "t2.gif"},
        {"comment as the last line", "[OUTPUT_OVERLAY]\n% nothing here", u"[OUTPUT_OVERLAY]", ""},
        {"comments and blanks skipped", "[BASE_MIMIC]\n% a comment\n\n   \nb.gif\n", u"[BASE_MIMIC]", "b.gif"},
        {"lower-case header", "[base_mimic]\nlow.gif\n", u"[BASE_MIMIC]", "low.gif"},
        {"header after a blank", " [BASE_MIMIC]\nnever.gif\n", u"[BASE_MIMIC]", ""},
        {"header on the last line", "x.gif\n[BASE_MIMIC]", u"[BASE_MIMIC]", ""},
        {"lines before the header ignored", "early.gif\n[BASE_MIMIC]\nlate.gif\n", u"[BASE_MIMIC]", "late.gif"},
        {"name with a trailing ;", "[BASE_MIMIC]\n  only.gif ;\n", u"[BASE_MIMIC]", "only.gif"},
        {"two conditions both current", "[BASE_MIMIC]\nboth.gif; input-tray = tray-2 ; sides=two-sided-long-edge\n",
         u"[BASE_MIMIC]", "both.gif"},
        {"two conditions, one not", "[BASE_MIMIC]\nboth.gif;input-tray=tray-2;sides=one-sided\nelse.gif\n",
         u"[BASE_MIMIC]", "else.gif"},
        {"values by case", "[BASE_MIMIC]\nupper.gif;input-tray=TRAY-2\nelse.gif\n", u"[BASE_MIMIC]", "else.gif"},
        {"\\r\\n lines", "[BASE_MIMIC]\r\n% note\r\ncr.gif;input-tray=tray-2\r\n", u"[BASE_MIMIC]", "cr.gif"},
        {"missing section", "[TRAY_OVERLAY]\nt.gif\n", u"[BASE_MIMIC]", ""},
        {"empty file", "", u"[BASE_MIMIC]", ""},
    };
    // Worked row: in "two conditions, one not" the tray-2 condition holds but one-sided is not
    // current, so both.gif is passed over and else.gif, which has no condition, is returned.
    // EXPECT keeps the loop going after a failed row, and the label tells which row it was.
    for (const auto& c : cases) EXPECT_EQ(Parse(c.file, c.header), c.name) << c.what;
}

TEST_F(UIPrinterMimicTest, EveryConditionIsReadSoAnUnknownFeatureAfterAFailedOneStillRaises) {
    // tray-9 already rules the line out, as tray-2 is current. The exception can therefore only
    // come from the second condition, which a parser that stopped at the first failure would never
    // look up.
    EXPECT_THROW(Parse("[BASE_MIMIC]\nx.gif;input-tray=tray-9;zdrv-no-such-feature=on\n"), ExceptionUnknownKeyRequest);
    // media-col is known but holds input-tray as a member instead of being an option itself, hence
    // a different exception from the one for an unknown name.
    EXPECT_THROW(Parse("[BASE_MIMIC]\nx.gif;media-col=tray-1\n"), ExceptionFeatureIsOfADifferentType);
    // A value no feature has is a condition that fails.
    EXPECT_EQ(Parse("[BASE_MIMIC]\nx.gif;sides=no-such-value\ny.gif\n"), "y.gif");
}

TEST_F(UIPrinterMimicTest, TheFileComesFromTheProductDataAndNoFileMeansNoPicture) {
    // The two models differ, apart from their names, only in the PMM line, which gives the first
    // one a mapping file and leaves the second without.
    const std::string map =
        "Model:Zelor Mimic Test\r\nFAMPATH:OBYC\r\nPMM:OBYC\\mimic.txt\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.5\r\n"
        "Model:Zelor No Mimic\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.5\r\n";
    devsrctest::DeviceMachine machine(map, {{"Mimic", "Zelor Mimic Test"}, {"Plain", "Zelor No Mimic"}});
    ProductData& product = machine.Product("Mimic");
    CZString path;
    ASSERT_TRUE(product.GetPath(ProductData::InfoPmm, path));
    // The path is asked of the product, not put together here, so the file lands where the product
    // data says it is. Each section holds a single line, so each getter below has one possible
    // name.
    kqtest::PutFile(std::u16string(path.c_str()),
                    "[BASE_MIMIC]\r\nprinter.gif\r\n[TRAY_OVERLAY]\r\ntray2.gif;input-tray=tray-2\r\n"
                    "[OUTPUT_OVERLAY]\r\nout-duplex.gif;sides=one-sided\r\n");
    UIPrinterMimic mimic(product, services);
    EXPECT_EQ(kqtest::N(mimic.getImage(services).c_str()), "printer.gif");
    EXPECT_EQ(kqtest::N(mimic.getTrayOverlay(services).c_str()), "tray2.gif");
    // The only line of this section needs one-sided, while the fixture set two-sided-long-edge, so
    // no name is left.
    EXPECT_EQ(kqtest::N(mimic.getOutputOverlay(services).c_str()), "");
    UIPrinterMimic copy(mimic);
    EXPECT_EQ(kqtest::N(copy.getImage(services).c_str()), "printer.gif");
    UIPrinterMimic none(machine.Product("Plain"), services);
    EXPECT_EQ(kqtest::N(none.getImage(services).c_str()), "");
    // Before this assignment the copy would answer tray2.gif. The empty name below shows that
    // assigning from an object with no mapping file replaces the old mappings and does not keep
    // them.
    copy = none;
    EXPECT_EQ(kqtest::N(copy.getTrayOverlay(services).c_str()), "");
}

}  // namespace

}  // namespace ui_printer_mimic_test
