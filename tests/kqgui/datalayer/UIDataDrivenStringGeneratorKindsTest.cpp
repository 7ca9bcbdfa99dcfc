// The string kinds of the string generator: generateString and the three
// value entry points over the test data model, with a text table that names
// every text by its number ("#n", "#n(...)" for the formats).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PageFixtures.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "tests/kqcore/MediaTestHost.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "tests/support/TestSupport.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "platform/system/WinLocale.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/controls/UITvControl.h"
#include "uicomponent/datalayer/UITvTabData.h"
#include "uicomponent/colorlibrary/NaturalLanguageTexts.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"

namespace ui_data_driven_string_generator_kinds_test {

using namespace kqguitest;

namespace {

// Builds a small data model, product and string loader, changes a little state and checks which
// text the generator picks for a string kind. SetUp installs the text table and registers the
// private features and values before a test builds its KindWorld. The table-driven tests on
// KindWorld call Fresh for each case, so settings do not leak from one case to the next; other
// tests keep one world and build on earlier steps. Generate asks for a text by kind, OptionText
// for that of an option, and the summary and menu checks call the generator directly. Page sizes,
// operations and product names run on services of their own.
void UseKindTexts() {
    std::string lines;
    // Texts without arguments: 356 becomes the line "356", a tab, "#356". A number that an
    // expectation names needs a line in one of these lists.
    for (int n : {356, 601, 1367, 1681, 10029, 10133, 10134, 10290, 10302, 10440, 10463, 10470, 10486, 10517, 10540,
                  11071, 11072, 11073, 11109, 11110, 11111, 11217, 11218, 11318, 11372, 11364, 308, 400, 40047, 40100, 40101, 40150, 40152,
                  40775, 40970, 40994, 41060, 41061, 41300, 41308, 41438, 42211, 42213, 10252, 10112})
        lines += std::to_string(n) + "\t#" + std::to_string(n) + "\n";
    // Formats with one string argument: 471 reads "#471(%s)", so the printer name Office comes out
    // as "#471(Office)". The argument in a result thus shows what the generator passed, and not
    // only which text it chose.
    for (int n : {466, 469, 471, 1368, 1394, 11042, 40940, 42141, 42166})
        lines += std::to_string(n) + "\t#" + std::to_string(n) + "(%s)\n";
    // The placeholders have to fit the arguments the generator passes. These take one integer, the
    // next group two, as in "#11304(4,12)".
    for (int n : {11294, 11303, 42362, 42370}) lines += std::to_string(n) + "\t#" + std::to_string(n) + "(%d)\n";
    for (int n : {11295, 11304, 42368}) lines += std::to_string(n) + "\t#" + std::to_string(n) + "(%d,%d)\n";
    // Three lines of their own form: 468 joins two integers with a hyphen, 42800 takes three
    // strings, and 164 is the one text that does not carry its number.
    lines += "468\t#468(%d-%d)\n42800\t#42800(%s|%s|%s)\n164\tmm\n";
    UseTextTable("XKND", lines);
}

std::string T(const CZString& text) { return kqtest::N(text.c_str()); }
DataModelIds::tagValueEnum V(int value) { return static_cast<DataModelIds::tagValueEnum>(value); }

// Numbers go from the outermost feature to the innermost: {477, 210, 168} is 168 inside 210 inside
// 477.
FeatureIdWithContext NumberPath(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

// Product facts of no family; the loader serves the overrides the tests set.
class NoFacts : public ProductStringFacts {
public:
    int GetControllerFamily() const override { return 0; }
    CZString GetProductUniqueId() const override { return CZString(); }
    CZString GetModelNumber() const override { return CZString(); }
    bool IsProductDataKeyBlank(const CZString&) const override { return true; }
    double GetPlatformVersion() const override { return 5.0; }
};

// A data model, a product and the generator over them.
struct KindWorld {
    // Gives the world a product id without a printer behind it, hence the invalid handle. Cases
    // that do not call this run on a ProductData that was never initialized.
    void Product(const char16_t* id) {
        product.Initialize(INVALID_HANDLE_VALUE, id, ProductData::ModelTypeProductFolderId, CZString());
    }
    // Sets the value and makes no call that declares support. A rule that asks whether a feature
    // is supported needs Support or Range as well.
    void Option(std::initializer_list<int> path, int value) {
        features.GetOptionFeature(NumberPath(path)).SetValue(ValueId(V(value)));
    }
    void String(std::initializer_list<int> path, const char16_t* value) {
        features.GetStringFeature(NumberPath(path)).SetValue(CZString(value));
    }
    // Supports the path, then gives its last feature the range.
    void Support(std::initializer_list<int> path) {
        FeatureIdWithContext context;
        for (int feature : path) {
            const FeatureId id(static_cast<DataModelIds::tagFeatureEnum>(feature));
            // The feature is declared inside the context gathered so far, and only then joins that
            // context. For {209, 769, 759} this declares 209 at the top, 769 in {209} and 759 in
            // {209, 769}; pushing first would declare each feature inside itself.
            features.GetCapabilitiesRef().AddSupportedFeature(context, id, true);
            context.PushFeature(id);
        }
    }
    // For integer ranges only. The booklet trim test calls Support itself and then sets a
    // dimension range.
    void Range(std::initializer_list<int> path, int lower, int upper) {
        Support(path);
        features.GetCapabilitiesRef().SetIntRange(NumberPath(path), lower, upper);
    }
    // "Default" is the caller's fallback text, so a result of "Default" means that no rule
    // applied, while an empty result means that a rule applied and had nothing to say. The bound
    // feature matters to few kinds: the tests pass 193 for kind 27 and 638 for kind 69, and 1
    // elsewhere.
    std::string Generate(int kind, int bound = 1) {
        return T(generator.generateString(features.GetFeatures(), CZString(u"Default"), kind, bound));
    }
    // Makes an option whose own text is the given name. A result of "Name" therefore means the
    // generator fell back on the option's text, and an empty one that it gave no text at all.
    std::string OptionText(int kind, int value, const char16_t* name = u"Name") {
        UIOptionData::Fields fields;
        fields.text = CZString(name);
        fields.value = V(value);
        fields.stringKind = kind;
        return T(generator.getProductSpecificString(features.GetFeatures(), UIOptionData(fields)));
    }

    FrameFeatureServices features;
    ProductData product;
    NoFacts facts;
    // Constructed from facts, so it has to be declared after it.
    ProductStringLoader strings{facts};
    // Comes last because it is given the features, strings and product above: they exist before it
    // is built and outlive it when the world is destroyed.
    UIDataDrivenStringGenerator generator{features, &strings, &product};
};

struct UIDataDrivenStringGeneratorKinds : ::testing::Test {
    void SetUp() override {
        // The numbered texts replace real wording for every test of this fixture, including those
        // that build their own services.
        UseKindTexts();
        // The private features of the fax, pad, colour-phrase and phonebook
        // kinds, shaped like a data-model feature of their syntax.
        RegisterFeatureRows({{2002, u"zdrv-priv-ui-new-name", 441},
                             {2215, u"zdrv-priv-ui-temp-string", 441},
                             {2324, u"zdrv-priv-ui-delay-hour", 441},
                             {2325, u"zdrv-priv-ui-delay-minute", 441},
                             {2326, u"zdrv-priv-ui-delay-am-pm", 263},
                             {2327, u"zdrv-priv-ui-fax-send", 263},
                             {2258, u"zdrv-priv-nl-colors", 263},
                             {2154, u"zdrv-priv-ui-lanfax-old-phonebook-location", 441}});
        for (const auto& value : {std::make_tuple(2327, 20320, u"zdrv-priv-ui-fax-send-now"),
                                  std::make_tuple(2327, 20321, u"zdrv-priv-ui-fax-send-at"),
                                  std::make_tuple(2326, 20318, u"zdrv-priv-ui-am"),
                                  std::make_tuple(2326, 20319, u"zdrv-priv-ui-pm"),
                                  std::make_tuple(2258, 20245, u"zdrv-priv-nl-reds")}) {
            // SetUp runs before every test, but the value dictionary is not part of the fixture,
            // so a value made for an earlier test can still be in it. It is created only when the
            // look-up finds nothing.
            if (DataModelDictionaries::GetValueDictionary().FindValue(V(std::get<1>(value))) != nullptr) continue;
            ValueId::CreateNewValue(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(std::get<0>(value))),
                                    CZString(std::get<2>(value)), V(std::get<1>(value)));
        }
        // Runs after the rows and values are registered, on a world of its own.
        DeclarePrivateFeatures();
    }
    // The private features that hold capabilities, as the UI data source
    // declares them.
    static void DeclarePrivateFeatures() {
        // This world only lends its capabilities object to the declarations and is gone when the
        // function returns, before the test asks for its own.
        KindWorld declaring;
        DeclarePrivateFeature(declaring.features.GetCapabilitiesRef(), 2149, u"zdrv-priv-ui-form-cycle-start",
                              AttributeValue::AVTE_INTEGER);
        DeclarePrivateFeature(declaring.features.GetCapabilitiesRef(), 2322, u"zdrv-priv-ui-number-of-pads",
                              AttributeValue::AVTE_INTEGER);
        DeclarePrivateFeature(declaring.features.GetCapabilitiesRef(), 2087, u"zdrv-priv-ui-tray",
                              AttributeValue::AVTE_OPTION);
    }
    // A new world for every case of a table.
    KindWorld& Fresh() {
        // Replaces the world held so far, so a reference from an earlier call dangles. Take the
        // reference anew for each case and do not keep pointers into the old world.
        world = std::make_unique<KindWorld>();
        return *world;
    }
    std::unique_ptr<KindWorld> world;
};

// One menu item of a run-time menu: its value and string kind.
class KindItem : public UIMenuItemBaseData {
public:
    KindItem(int value, int kind) : m_value(value), m_kind(kind) {}
    int getItemKind() const override { return 0; }
    int getValue() const override { return m_value; }
    // A fixed label, so the kind 0 check can tell that getMenuItemText returns empty text and does
    // not hand back the item's label.
    CZString getLabel() const override { return CZString(u"Label"); }
    int getPictureNumber() const override { return 0; }
    int getActionCode() const override { return 0; }
    int getActionParameter() const override { return 0; }
    int getActionParameterEvent() const override { return 0; }
    FeatureIdWithContext getActionParameterFeatureIdWithContext(const ListOfFeaturesRef&) const override {
        return FeatureIdWithContext();
    }
    bool getCheckFlag() const override { return false; }
    FeatureIdWithContext getItemFeatureIdWithContext(const ListOfFeaturesRef&) const override {
        return FeatureIdWithContext();
    }
    int getStringKind() const override { return m_kind; }

private:
    int m_value;
    int m_kind;
};

TEST_F(UIDataDrivenStringGeneratorKinds, GenerateStringByKindAndState) {
    struct Case {
        const char* what;
        // Applied to a new world before the text is asked for. An empty lambda tests the kind on a
        // model in which nothing was set.
        std::function<void(KindWorld&)> state;
        int kind;
        int bound;
        const char* expected;
    } const cases[] = {
        {"no rule", [](KindWorld&) {}, 0, 1, "Default"},
        {"a value kind only", [](KindWorld&) {}, 2, 1, "Default"},
        {"unknown", [](KindWorld&) {}, 99, 1, "Default"},
        {"family text", [](KindWorld&) {}, 1, 1, "#10133"},
        {"branding none", [](KindWorld&) {}, 71, 1, "Default"},
        {"branding none", [](KindWorld&) {}, 70, 1, "Default"},
        {"branding vantra", [](KindWorld& w) { w.Option({830}, 9830); }, 71, 1, "#10470"},
        {"branding vantra", [](KindWorld& w) { w.Option({830}, 9830); }, 70, 1, "#10463"},
        {"branding other", [](KindWorld& w) { w.Option({830}, 9831); }, 71, 1, ""},
        {"printer name", [](KindWorld& w) { w.features.SetPrinterName(u"Office"); }, 9, 1, "#471(Office)"},
        {"login name", [](KindWorld& w) { w.String({441}, u"ann"); }, 20, 1, "#10112 ann"},
        {"custom size name", [](KindWorld& w) { w.String({437}, u"Card"); }, 21, 1, "#1394(Card)"},
        {"new name", [](KindWorld& w) { w.String({2002}, u"Mine"); }, 22, 1, "#11042(Mine)"},
        {"cycle start without a range", [](KindWorld&) {}, 23, 1, ""},
        {"temp string", [](KindWorld& w) { w.String({2215}, u"tmp"); }, 26, 1, "tmp"},
        {"pdl ps", [](KindWorld& w) { w.Option({231}, 7363); }, 30, 1, "#11071"},
        {"pdl other", [](KindWorld& w) { w.Option({231}, 7360); }, 30, 1, "#11072"},
        {"one pad", [](KindWorld&) {}, 54, 1, "#42362(1)"},
        {"pads value", [](KindWorld& w) { w.features.GetIntegerFeature(NumberPath({739, 2322})).SetValue(7); }, 68, 1,
         "#42370(7)"},
        {"lightness of 100", [](KindWorld& w) { w.Range({120}, -100, 100); },
         58, 1, "#356"},
        {"lightness of 50", [](KindWorld& w) { w.Range({120}, -50, 50); }, 58,
         1, "#601"},
        {"proof print", [](KindWorld& w) { w.strings.SetStringForValue(7899, CZString(u"Proof")); }, 60, 1, "#42166(Proof)"},
        {"toner saver", [](KindWorld&) {}, 62, 1, "#42141(#41300)"},
        {"charge number", [](KindWorld& w) { w.features.Support(346); }, 66, 1, "#10440"},
        {"no charge number", [](KindWorld&) {}, 66, 1, "#10517"},
        {"printer name", [](KindWorld& w) { w.features.SetPrinterName(u"Office"); }, 8, 1, "Office"},
        {"copyright years", [](KindWorld&) {}, 11, 1, "#468(2001-2026)"},
        {"copyright year", [](KindWorld&) {}, 12, 1, "#469(2026)"},
        {"tray of the bound feature", [](KindWorld& w) { w.Option({193}, 7151); }, 27, 193,
         "#27:bypass-tray"},
        {"custom size", [](KindWorld& w) {
             // Both lengths are given in inches and 436 is set to 7492, the value that also
             // selects inches in the booklet trim test. Feature 434 is printed first, and 11.0
             // loses its decimal: "8.5 x 11".
             w.features.GetDimensionFeature(NumberPath({434})).SetValue(Dimension(8.5, Dimension::INCHES));
             w.features.GetDimensionFeature(NumberPath({435})).SetValue(Dimension(11.0, Dimension::INCHES));
             w.Option({436}, 7492);
         }, 29, 1, "#40940(8.5 x 11)"},
        {"darkness scale", [](KindWorld& w) { w.Range({152}, -5, 5); }, 73, 1,
         "-5                           0                           5"},
    };
    for (const Case& c : cases) {
        KindWorld& w = Fresh();
        c.state(w);
        // "#27:bypass-tray" is a marker and not a text to compare with. For that row the expected
        // text is the generator's own name of value 7151, asked for on the same world after its
        // state was applied. Wrapping the marker in std::string makes this a comparison of
        // characters and not of pointers.
        const std::string expected = c.expected == std::string("#27:bypass-tray")
                                         ? T(w.generator.valueText(V(7151)))
                                         : std::string(c.expected);
        EXPECT_EQ(w.Generate(c.kind, c.bound), expected) << c.what << " (kind " << c.kind << ")";
    }
    // The build's version and date.
    EXPECT_EQ(Fresh().Generate(10).rfind("#466(", 0), 0u);
    // What stands in the brackets changes with the build, so it is not compared. The line above
    // checks that the text starts with "#466(", and a length over 6 shows that the brackets are
    // not empty.
    EXPECT_GT(Fresh().Generate(10).size(), std::string("#466()").size());
}

// Kind 28 names the effective page size of the asking list (its own
// context with zdrv-effective-col / media-col / zdrv-media-size-option
// pushed), as the media handler names it; kind 34 is the combined
// restriction message of the options of operations, when operations is
// supported.
TEST_F(UIDataDrivenStringGeneratorKinds, EffectivePageSizeAndOperationsRestriction) {
    kqcoretest::MediaTestHost host;
    kqguitest::PickOneFeatures features;
    // Kind 28 reaches its page size through the media handler, so the handler needs the host
    // before the generator is asked.
    features.GetMediaHandlerRef().SetApplicationFeatureServicesBase(&host);
    ProductData product;
    NoFacts facts;
    ProductStringLoader strings{facts};
    const UIDataDrivenStringGenerator generator{features, &strings, &product};
    const auto generate = [&](const ListOfFeaturesRef& list, int kind) {
        return T(generator.generateString(list, CZString(u"Default"), kind, 1));
    };
    // Builds the expected text from the host's own display string, so the test does not depend on
    // how a page size is worded. 40940 is the same format that kind 29 fills with a custom size.
    const auto name = [&](const char16_t* size) {
        return "#40940(" + T(host.GetPageSize(kqcoretest::MediaTestHost::Size(size)).GetDisplayString()) + ")";
    };
    const ListOfFeaturesRef top = features.GetFeatures();
    features.GetOptionFeature(NumberPath({477, 210, 168})).SetValue(kqcoretest::MediaTestHost::Size(u"iso-a4"));
    EXPECT_EQ(generate(top, 28), name(u"iso-a4"));
    // Sets the same path again and asks the same generator, which shows that the size is read at
    // each call and not remembered from the first.
    features.GetOptionFeature(NumberPath({477, 210, 168})).SetValue(kqcoretest::MediaTestHost::Size(u"na-letter"));
    EXPECT_EQ(generate(top, 28), name(u"na-letter"));
    // A list of its own context reads the size below that context.
    const ListOfFeaturesRef cover = features.GetListOfFeatures(NumberPath({332}));
    // Written through the cover list, so the value lies below 332, at 332, 477, 210, 168. The top
    // list keeps na-letter, as the last check of this block confirms.
    cover.GetOptionFeature(NumberPath({477, 210, 168})).SetValue(kqcoretest::MediaTestHost::Size(u"iso-a4"));
    EXPECT_EQ(generate(cover, 28), name(u"iso-a4"));
    EXPECT_EQ(generate(top, 28), name(u"na-letter"));

    const struct {
        const char* what;
        bool supported;
        std::map<int, InterpretedState> options;
        const char* expected;
    } cases[] = {
        {"not supported", false, {{8745, PickOneStates::Messages(u"", u"Not with booklets", true)}}, ""},
        {"supported, nothing restricted", true, {}, ""},
        {"one restricted option", true, {{8745, PickOneStates::Messages(u"", u"Not with booklets", true)}},
         "Not with booklets"},
        {"two, in the order of the options", true,
         {{8745, PickOneStates::Messages(u"", u"Not with booklets", true)},
          {8746, PickOneStates::Messages(u"", u"; not stapled", true)}},
         "Not with booklets; not stapled"},
    };
    for (const auto& c : cases) {
        kqguitest::PickOneFeatures operations;
        operations.states.options = c.options;
        // The first case has a restricted option but skips this call, so its empty result is due
        // to the missing support and not to a missing message.
        if (c.supported) operations.Offer(619, {8745, 8746});
        // Each case has its own services, so it needs its own generator; the one above reads the
        // page-size features.
        const UIDataDrivenStringGenerator asked{operations, &strings, &product};
        // The messages are joined as they are, with nothing put between them: the "; " in the last
        // case belongs to the second message.
        EXPECT_EQ(T(asked.generateString(operations.GetFeatures(), CZString(u"Default"), 34, 1)), c.expected)
            << c.what;
    }
    features.GetMediaHandlerRef().SetApplicationFeatureServicesBase(nullptr);
}

TEST_F(UIDataDrivenStringGeneratorKinds, RangesOfPrivateIntegers) {
    KindWorld& w = Fresh();
    // Without a range the result is empty although "Default" was passed in: kinds 23 and 55 do not
    // use the fallback text here.
    EXPECT_EQ(w.Generate(23), "") << "no range declared";
    EXPECT_EQ(w.Generate(55), "");
    w.Range({2149}, 2, 9);
    // Text 10252 has no placeholders, so the bounds 2 and 9 are appended to it. Kind 55 below
    // fills its bounds into the format of 42368 instead.
    EXPECT_EQ(w.Generate(23), "#10252 (2-9)");
    w.Range({739, 2322}, 1, 50);
    EXPECT_EQ(w.Generate(55), "#42368(1,50)");
}

TEST_F(UIDataDrivenStringGeneratorKinds, FaxSendTimeFollowsTheUsersClock) {
    KindWorld& w = Fresh();
    w.Option({332, 2327}, 20320);
    // Hour and minute are already set while the choice is to send now, which shows that kind 18
    // ignores them until the choice changes to 20321.
    w.String({332, 2324}, u"9");
    w.String({332, 2325}, u"5");
    EXPECT_EQ(w.Generate(18), "#1367") << "sent now";
    w.Option({332, 2327}, 20321);
    // The clock format is a setting outside the world, so it is set explicitly before each group
    // of checks that depends on it.
    PlatformSetUserTwentyFourHourClock(false);
    // The minute "5" is padded to "05" and the hour "9" is not. Feature 2326 has not been set yet,
    // and the text says AM.
    EXPECT_EQ(w.Generate(18), "#1368(9:05 AM)");
    w.Option({332, 2326}, 20319);
    EXPECT_EQ(w.Generate(18), "#1368(9:05 PM)");
    PlatformSetUserTwentyFourHourClock(true);
    // In the 24-hour form the hour is used as stored: 21 stays 21, although 2326 still says PM
    // from the step before, and no suffix follows.
    w.String({332, 2324}, u"21");
    EXPECT_EQ(w.Generate(18), "#1368(21:05)");
}

TEST_F(UIDataDrivenStringGeneratorKinds, BookletTrimRangeInTheChosenUnits) {
    KindWorld& w = Fresh();
    EXPECT_EQ(w.Generate(57), "") << "no range offered";
    // The whole path has to be supported before its last feature can take the range set next.
    w.Support({209, 769, 759});
    w.features.GetCapabilitiesRef().SetDimensionRange(NumberPath({209, 769, 759}), Dimension(1.5, Dimension::INCHES),
                                                      Dimension(3.0, Dimension::INCHES));
    w.Option({762}, 7492);
    // 762 chooses the units of the output. With 7492 the inches get two decimals and a closing
    // inch mark; kind 67 prints the same numbers without a mark and gives the upper bound twice.
    EXPECT_EQ(w.Generate(57), "1.50 - 3.00\"");
    EXPECT_EQ(w.Generate(67), "#42800(1.50|3.00|3.00)");
    w.Option({762}, 7491);
    // The range is still stored as 1.5 and 3.0 inches and is converted for output: 1.5 x 25.4 =
    // 38.1 and 3.0 x 25.4 = 76.2, now with one decimal.
    EXPECT_EQ(w.Generate(57), "38.1 - 76.2mm");
    EXPECT_EQ(w.Generate(67), "#42800(38.1|76.2|76.2)");
}

TEST_F(UIDataDrivenStringGeneratorKinds, PasscodeHintByTheStatedLimits) {
    struct Case {
        // Two questions pick the text. Equal limits give a text with one number, different limits
        // one with two; a character set of digits alone gives 11294 or 11295, one with letters
        // 11303 or 11304. So 4 to 12 with letters gives "#11304(4,12)".
        int minimum, maximum;
        const char16_t* characters;
        const char* expected;
    } const cases[] = {
        {4, 4, u"0123456789", "#11294(4)"},
        {4, 12, u"0123456789ABC", "#11304(4,12)"},
        {4, 8, u"0123456789", "#11295(4,8)"},
        {6, 6, u"ABC", "#11303(6)"},
    };
    for (const Case& c : cases) {
        KindWorld& w = Fresh();
        w.Range({638}, c.minimum, c.maximum);
        w.features.Support(638);
        w.features.GetCapabilitiesRef().SetSupportedCharacters(NumberPath({638}), CZString(c.characters));
        // Kind 69 reads the limits and the characters from the bound feature, so 638 is passed
        // here and not the usual 1.
        EXPECT_EQ(w.Generate(69, 638), c.expected) << c.minimum << "-" << c.maximum;
    }
}

// The model name, a placeholder's text in its place, and on a production
// printer the queue's driver, placeholder or not.
TEST_F(UIDataDrivenStringGeneratorKinds, ProductNameByModelAndProduct) {
    const char map[] =
        "Model:zdrv-upd-family_m\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.5\r\n"
        "Model:Zelor Velora 4500\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.5\r\n";
    const std::map<std::string, std::string> queues = {{"Family", "zdrv-upd-family_m"},
                                                       {"Office", "Zelor Velora 4500"}};
    // Both queues run under both product ids, which separates the two effects. Under OBYC the
    // queue decides: the family model gives text 40970, and the other model its own name. Under
    // BOCH the two queues give the same name.
    struct Case {
        const char* productId;
        const char* queue;
        const char* expected;
    } const cases[] = {
        {"OBYC", "Family", "#40970"},
        {"OBYC", "Office", "Zelor Velora 4500"},
        {"BOCH", "Family", "Zelor Universal"},
        {"BOCH", "Office", "Zelor Universal"},
    };
    for (const Case& c : cases) {
        devsrctest::DeviceMachine machine(map, queues, "", c.productId);
        FrameFeatureServices features;
        // The printer name and the product below come from the same queue name, so the features
        // and the product describe one queue.
        features.SetPrinterName(kqtest::W(c.queue).c_str());
        // No string loader is passed: kind 7 gets its name here from the product and the text
        // table.
        const UIDataDrivenStringGenerator generator(features, nullptr, &machine.Product(c.queue));
        EXPECT_EQ(T(generator.generateString(features.GetFeatures(), CZString(u"Default"), 7, 1)), c.expected)
            << c.productId << " " << c.queue;
    }
}

TEST_F(UIDataDrivenStringGeneratorKinds, OptionTextsByKindFamilyAndProduct) {
    struct Case {
        const char* what;
        std::function<void(KindWorld&)> state;
        int kind;
        int value;
        const char16_t* name;
        const char* expected;
    } const cases[] = {
        {"the name", [](KindWorld&) {}, 0, 5420, u"Name", "Name"},
        {"unknown kind", [](KindWorld&) {}, 99, 5420, u"Name", ""},
        {"family text", [](KindWorld&) {}, 1, 5001, u"Name", "#10133"},
        {"caldris job list", [](KindWorld& w) { w.Option({285}, 8434); }, 2, 5001, u"Name", "#42213"},
        {"caldris job list", [](KindWorld& w) { w.Option({285}, 8434); }, 3, 5001, u"Name", "#42211"},
        {"other family", [](KindWorld&) {}, 2, 5001, u"Name", "#10133"},
        {"ordered stock", [](KindWorld& w) { w.strings.SetStringForValue(6865, CZString(u"Stock")); }, 14, 6865,
         u"Name", "Stock#40047"},
        {"tabs with image shift", [](KindWorld& w) { w.strings.SetStringForValue(6803, CZString(u"Tabs")); w.features.Support(95); },
         14, 6803, u"Name", "Tabs#40047"},
        {"tabs alone", [](KindWorld& w) { w.strings.SetStringForValue(6803, CZString(u"Tabs")); }, 14, 6803, u"Name",
         "Tabs"},
        {"no specifier", [](KindWorld& w) { w.String({2154}, u"C:\\book"); }, 15, 20178, u"Old book", "Old book"},
        {"location", [](KindWorld& w) { w.String({2154}, u"C:\\book"); }, 15, 20178, u"Old book at %s",
         "Old book at C:\\book"},
        {"booklet", [](KindWorld& w) { w.features.GetBooleanFeature(NumberPath({216})).SetValue(true); }, 19, 5422,
         u"Name", "#10290"},
        {"no booklet", [](KindWorld&) {}, 19, 5422, u"Name", "#10029"},
        {"quenta without colour", [](KindWorld& w) {
             // Text 1681 needs both conditions, family 8430 and feature 247 switched off. The two
             // rows after this one change one condition each, and both give 40775.
             w.Option({285}, 8430);
             w.features.Support(247);
             w.features.GetBooleanFeature(NumberPath({247})).SetValue(false);
         }, 24, 5420, u"Name", "#1681"},
        {"quenta with colour", [](KindWorld& w) {
             w.Option({285}, 8430);
             w.features.Support(247);
             w.features.GetBooleanFeature(NumberPath({247})).SetValue(true);
         }, 24, 5420, u"Name", "#40775"},
        {"other family, no colour", [](KindWorld& w) {
             w.features.Support(247);
             w.features.GetBooleanFeature(NumberPath({247})).SetValue(false);
         }, 24, 5420, u"Name", "#40775"},
        {"DS83", [](KindWorld& w) { w.Product(u"DS83"); }, 25, 5420, u"Name", "#41438"},
        {"not DS83", [](KindWorld&) {}, 25, 5420, u"Name", "Name"},
        {"fennic PJSY", [](KindWorld& w) { w.Option({285}, 8433); w.Product(u"PJSY"); }, 31, 6386, u"Name", "#11073"},
        {"fennic other", [](KindWorld& w) { w.Option({285}, 8433); }, 31, 6386, u"Name", "Name"},
        {"finisher type a", [](KindWorld& w) { w.Option({263}, 8888); }, 32, 6391, u"Name", "#10302"},
        {"finisher c-bk", [](KindWorld& w) { w.Option({263}, 7866); }, 32, 6391, u"Name", "#10486"},
        {"other finisher", [](KindWorld&) {}, 32, 6391, u"Name", "Name"},
        {"centre top c-bk", [](KindWorld& w) { w.Option({263}, 7866); }, 33, 6408, u"Name", "#10302"},
        {"centre top", [](KindWorld&) {}, 33, 6408, u"Name", "#40994"},
        {"ostrel DRKW", [](KindWorld& w) { w.Option({285}, 8431); w.Product(u"DRKW"); }, 37, 8881, u"Name", "#41060"},
        {"ostrel DR83", [](KindWorld& w) { w.Option({285}, 8431); w.Product(u"DR83"); }, 38, 7782, u"Name", "#41061"},
        {"ostrel other", [](KindWorld& w) { w.Option({285}, 8431); w.Product(u"DR8"); }, 37, 8881, u"Name", "Name"},
        {"pdl ps", [](KindWorld& w) { w.Option({231}, 7363); }, 45, 6019, u"Name", "#10540"},
        {"pdl xl", [](KindWorld& w) { w.Option({231}, 7360); }, 45, 6019, u"Name", "#308"},
        {"pdl xl", [](KindWorld& w) { w.Option({231}, 7360); }, 46, 6019, u"Name", "#10540"},
        {"stacker text", [](KindWorld& w) { w.strings.SetStringForValue(6386, CZString(u"Stacker")); }, 48, 6381,
         u"Name", "Stacker"},
        {"booklet sb-bk", [](KindWorld& w) { w.Option({263}, 8890); }, 59, 8039, u"Name", "#11217"},
        {"booklet sb-bk other", [](KindWorld& w) { w.Option({263}, 8890); }, 59, 8059, u"Name", "#11218"},
        {"booklet other finisher", [](KindWorld&) {}, 59, 8039, u"Name", "Name"},
        {"summary only", [](KindWorld&) {}, 43, 8066, u"Name", ""},
        {"menu only", [](KindWorld&) {}, 72, 20228, u"Name", ""},
    };
    for (const Case& c : cases) {
        KindWorld& w = Fresh();
        c.state(w);
        EXPECT_EQ(w.OptionText(c.kind, c.value, c.name), c.expected) << c.what << " (kind " << c.kind << ")";
    }
    // The family and product kinds name nothing outside their family.
    for (int kind : {31, 35, 36, 37, 38, 39, 40, 41, 42}) {
        KindWorld& w = Fresh();
        // Puts each kind in a family that is not its own. Kind 31 has its text under 8433 and is
        // asked under 8431, while 37 and 38 have theirs under 8431 and are asked under 8433.
        // Product DR83 gives kind 38 a text in the table above, so here it is the family that
        // leaves the result empty.
        w.Option({285}, kind == 31 || kind == 35 || kind == 36 ? 8431 : 8433);
        w.Product(u"DR83");
        EXPECT_EQ(w.OptionText(kind, 7867), "") << kind;
    }
    // The production chain: the bin table's text on a production printer.
    KindWorld& w = Fresh();
    // The checks from here on build on one world, so their order matters. The loader's text "Top"
    // stays in place when the product changes below, and the bin table's text 41308 then wins over
    // it.
    w.strings.SetStringForValue(6381, CZString(u"Top"));
    EXPECT_EQ(w.OptionText(13, 6381), "Top");
    w.Product(u"RZKH");
    w.Option({263}, 7801);
    EXPECT_EQ(w.OptionText(13, 6381), "#41308");
    // Feature 263 still holds 7801 from the step before, yet value 8260 under this product gets
    // the loader's text.
    w.Product(u"FEN3");
    w.strings.SetStringForValue(8260, CZString(u"Inserter"));
    EXPECT_EQ(w.OptionText(13, 8260), "Inserter") << "elsewhere the value text";
}

TEST_F(UIDataDrivenStringGeneratorKinds, SummaryAndMenuTexts) {
    // Declared before the model, which reads the fixture on construction. The observers used below
    // point into the model, so it has to live to the end of the test.
    kqguitest::ScopedFixtureRoot root{"strings"};
    UIData model{UI_MODE_DOCUMENT, 8434, 0};
    const auto* summary = dynamic_cast<const UISummaryControlData*>(
        model.getContainers().at(0)->getColumns().at(0)->getMolecules().at(0)->getControls().at(0));
    ASSERT_NE(summary, nullptr);
    KindWorld& w = Fresh();
    const ListOfFeaturesRef top = w.features.GetFeatures();
    const UIFeatureObserverData* sides = summary->findFeature(46, top);
    ASSERT_NE(sides, nullptr);
    EXPECT_EQ(T(w.generator.getValueString(top, sides, V(5420))), T(w.generator.valueText(V(5420))))
        << "an entry without text shows the value's text";
    EXPECT_NE(T(w.generator.getValueString(top, sides, V(5420))), "one-sided") << "not its keyword";
    EXPECT_EQ(T(w.generator.getValueString(top, sides, V(5421))), "") << "kind 59 has no fallback";
    EXPECT_EQ(T(w.generator.getValueString(top, sides, V(5422))), "#10029");
    // A null observer is allowed and gives empty text, so a failed findFeature may be passed
    // straight on.
    EXPECT_EQ(T(w.generator.getValueString(top, nullptr, V(5422))), "");
    // Set after the list top was taken, and still seen by the next call: the list reads the
    // current state. The same observer and value gave empty text three checks earlier, when 263
    // was not set.
    w.Option({263}, 8890);
    EXPECT_EQ(T(w.generator.getValueString(top, sides, V(5421))), "#11218");

    // The summary-only kinds: the staple position, the fold by family.
    const UIFeatureObserverData* staple = summary->findFeature(314, top);
    ASSERT_NE(staple, nullptr);
    EXPECT_EQ(T(w.generator.getValueString(top, staple, V(8066))), "#11109");
    // Feature 661 selects among three neighbouring texts for 8066: unset gives 11109, 9500 gives
    // 11110 and 9501 gives 11111.
    w.Option({661}, 9501);
    EXPECT_EQ(T(w.generator.getValueString(top, staple, V(8066))), "#11111");
    w.Option({661}, 9500);
    EXPECT_EQ(T(w.generator.getValueString(top, staple, V(8066))), "#11110");
    EXPECT_EQ(T(w.generator.getValueString(top, staple, V(8061))), "#40101");
    EXPECT_EQ(T(w.generator.getValueString(top, staple, V(8062))), "#40100");
    EXPECT_EQ(T(w.generator.getValueString(top, staple, V(8063))), T(w.generator.valueText(V(8063))));
    // The family changes the texts of 8061 and 8062 only from here on. Before this line they are
    // 40101 and 40100, while 8063 has no text of its own and shows the value's text.
    w.Option({285}, 8432);
    EXPECT_EQ(T(w.generator.getValueString(top, staple, V(8061))), "#40152");
    EXPECT_EQ(T(w.generator.getValueString(top, staple, V(8062))), "#40150");

    // Colour phrases: six texts a colour from 11364, 11318 without one.
    EXPECT_EQ(T(w.generator.getMenuItemText(top, KindItem(20229, 72))), "#11318");
    // With six texts a colour, 20244 starts at 11364 and 20245 at 11370; phrase 20229 is the third
    // of its colour, so 11370 + 2 = 11372.
    w.Option({2258}, 20245);
    EXPECT_EQ(T(w.generator.getMenuItemText(top, KindItem(20229, 72))), "#11372");
    // By the same count this is text 11370, which has no line in the table, so the two functions
    // are compared with each other and not with a number.
    EXPECT_EQ(T(w.generator.getMenuItemText(top, KindItem(5001, 72))), T(LoadColorPhraseText(20245, 5001)));
    EXPECT_EQ(T(LoadColorPhraseText(20244, 5001)), "#11364");
    EXPECT_EQ(T(w.generator.getMenuItemText(top, KindItem(20229, 0))), "") << "kind 0 is the item's own label";
    // Depends on 285 still holding 8432 from the fold checks above. In the option test, where no
    // family is set, kind 1 gives "#10133" for the same value.
    EXPECT_EQ(T(w.generator.getMenuItemText(top, KindItem(5001, 1))), "#400") << "the family text of QuillSP";
}

TEST_F(UIDataDrivenStringGeneratorKinds, TreeViewItemNameFromItsTemplate) {
    KindWorld& w = Fresh();
    w.features.SetPrinterName(u"Office");
    UITvControlData::Fields fields;
    fields.label = CZString(u"Label");
    // A template number is a string kind: 9 is the kind that gives "#471(Office)" in the table of
    // generateString. 0 means no template, and the item then shows its label.
    fields.nameTemplate = 9;
    const UITvControlData named(fields);
    // The same fields are reused, so named has to be built before this line. Its control is
    // initialized later and still has to show the text of template 9.
    fields.nameTemplate = 0;
    const UITvControlData plain(fields);
    OPTITEM item{}, other{};
    // The second and third arguments are null: naming the item needs only the control's data, the
    // features and the generator.
    UITvControl namedControl(&named, nullptr, nullptr, &w.features, &w.generator);
    namedControl.Initialize(&item);
    EXPECT_EQ(kqtest::N(item.pName), "#471(Office)");
    UITvControl plainControl(&plain, nullptr, nullptr, &w.features, &w.generator);
    plainControl.Initialize(&other);
    EXPECT_EQ(kqtest::N(other.pName), "Label");
}

}  // namespace

}  // namespace ui_data_driven_string_generator_kinds_test
