// The string kinds of the string generator: generateString and the three
// value entry points over the test data model, with a text table that names
// every text by its number ("#n", "#n(...)" for the formats).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/support/SeededMachine.h"
#include "tests/support/TestSupport.h"
#include "datamodel/datamodeldll/CapabilitiesManager.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "platform/WinLocale.h"
#include "uicomponent/UIControlData.h"
#include "uicomponent/UITvTabData.h"
#include "uicomponent/colorlibrary/NaturalLanguageTexts.h"
#include "utilities/utilitiesdll/Dimension.h"
#include "utilities/utilitiesdll/ProductStringLoader.h"

using namespace kqguitest;

namespace {

void UseKindTexts() {
    std::string lines;
    for (int n : {356, 601, 1367, 1681, 10029, 10133, 10134, 10290, 10302, 10440, 10463, 10470, 10486, 10517, 10540,
                  11071, 11072, 11073, 11109, 11110, 11111, 11217, 11218, 11318, 11372, 11364, 308, 40047, 40101, 40152,
                  40775, 40970, 40994, 41060, 41061, 41300, 41438, 42211, 42213, 10252, 10112})
        lines += std::to_string(n) + "\t#" + std::to_string(n) + "\n";
    for (int n : {471, 1368, 1394, 11042, 40940, 42141, 42166})
        lines += std::to_string(n) + "\t#" + std::to_string(n) + "(%s)\n";
    for (int n : {11294, 11303, 42362, 42370}) lines += std::to_string(n) + "\t#" + std::to_string(n) + "(%d)\n";
    for (int n : {11295, 11304, 42368}) lines += std::to_string(n) + "\t#" + std::to_string(n) + "(%d,%d)\n";
    lines += "42800\t#42800(%s|%s|%s)\n164\tmm\n";
    UseTextTable("XKND", lines);
}

std::string T(const CZString& text) { return kqtest::N(text.c_str()); }
DataModelIds::tagValueEnum V(int value) { return static_cast<DataModelIds::tagValueEnum>(value); }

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
    void Product(const char16_t* id) {
        product.Initialize(INVALID_HANDLE_VALUE, id, ProductData::ModelTypeProductFolderId, CZString());
    }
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
            features.GetCapabilitiesRef().AddSupportedFeature(context, id, true);
            context.PushFeature(id);
        }
    }
    void Range(std::initializer_list<int> path, int lower, int upper) {
        Support(path);
        features.GetCapabilitiesRef().SetIntRange(NumberPath(path), lower, upper);
    }
    std::string Generate(int kind, int bound = 1) {
        return T(generator.generateString(features.GetFeatures(), CZString(u"Default"), kind, bound));
    }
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
    ProductStringLoader strings{facts};
    UIDataDrivenStringGenerator generator{features, &strings, &product};
};

struct UIDataDrivenStringGeneratorKinds : ::testing::Test {
    void SetUp() override {
        UseKindTexts();
        // The private features of the fax, pad, colour-phrase and phonebook
        // kinds, shaped like a data-model feature of their syntax.
        RegisterFeatureRows({{2002, u"zdrv-priv-ui-new-name", 441},
                             {2215, u"zdrv-priv-ui-temp-string", 441},
                             {2149, u"zdrv-priv-ui-form-cycle-start", 120},
                             {2322, u"zdrv-priv-ui-number-of-pads", 120},
                             {2324, u"zdrv-priv-ui-delay-hour", 441},
                             {2325, u"zdrv-priv-ui-delay-minute", 441},
                             {2326, u"zdrv-priv-ui-delay-am-pm", 263},
                             {2327, u"zdrv-priv-ui-fax-send", 263},
                             {2258, u"zdrv-priv-nl-colors", 263},
                             {2154, u"zdrv-priv-ui-lanfax-old-phonebook-location", 441}});
    }
    // A new world for every case of a table.
    KindWorld& Fresh() {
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

}  // namespace

TEST_F(UIDataDrivenStringGeneratorKinds, GenerateStringByKindAndState) {
    struct Case {
        const char* what;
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
        {"darkness scale", [](KindWorld& w) { w.Range({152}, -5, 5); }, 73, 1,
         "-5                           0                           5"},
    };
    for (const Case& c : cases) {
        KindWorld& w = Fresh();
        c.state(w);
        EXPECT_EQ(w.Generate(c.kind, c.bound), c.expected) << c.what << " (kind " << c.kind << ")";
    }
}
