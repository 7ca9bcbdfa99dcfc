#include "uicomponent/UIDataDrivenStringGenerator.h"

#include <cstddef>
#include <memory>
#include "uicomponent/UIData.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/ListOfValuesRef.h"
#include "datamodel/datamodeldll/OptionCapability.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/RangeCapability.h"
#include "datamodel/datamodeldll/RangeFeatureRefs.h"
#include "datamodel/datamodeldll/RangeOfInteger.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "environment/ProductData.h"
#include "utilities/utilitiesdll/Dimension.h"
#include "utilities/utilitiesdll/Number.h"
#include "utilities/utilitiesdll/ProductStringLoader.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"

namespace {
// Features.
constexpr int kGeneratorPrinterName = 255;     // "zdrv-printer-name"
constexpr int kGeneratorFamily = 285;          // "zdrv-printer-controller-family"
constexpr int kGeneratorFinisher = 263;        // "zdrv-device-optional-finisher"
constexpr int kGeneratorInserter = 458;        // "zdrv-device-optional-inserter"
constexpr int kGeneratorApplicationName = 221; // "zdrv-application-name"
constexpr int kGeneratorTonerSaver = 150;      // "toner-saver"
constexpr int kGeneratorMultiEdit = 2025;      // "zdrv-priv-ui-special-pages-is-multi-edit"
constexpr int kGeneratorUITray = 2087;         // "zdrv-priv-ui-tray"
constexpr int kGeneratorMediaCol = 210, kGeneratorInputTray = 193, kGeneratorTraysCol = 192;
constexpr int kGeneratorTrayName = 710, kGeneratorTrayFeed = 854, kGeneratorTrayFuser = 855,
              kGeneratorTrayPath = 856;
// Values.
constexpr int kGeneratorQuenta = 8430, kGeneratorOstrel = 8431, kGeneratorQuillsp = 8432;
constexpr int kGeneratorInserterInstalled = 8301;
constexpr int kGeneratorPostFuserInserter = 8260;
constexpr int kGeneratorNone = 5001;
constexpr int kGeneratorPageRanges = 60, kGeneratorGutter = 312, kGeneratorCreep = 313;
constexpr int kGeneratorPreCutTabs = 6803, kGeneratorOrderedStock = 6865;
constexpr int kGeneratorImageShift = 95, kGeneratorOrderCount = 176, kGeneratorTabMargin = 2184;

// The production printers by product id.
const char16_t* const kGeneratorGroupA[] = {u"BOC", u"BOCH", u"BCH"};
const char16_t* const kGeneratorGroupB[] = {u"1773", u"177H", u"XALU", u"XALH", u"RZKX", u"RZKH"};

// Output bins in the column order of the bin rows.
constexpr int kGeneratorBins[] = {6381, 6386, 6403, 6404, 6411, 6412, 6413};
constexpr std::size_t kGeneratorBinCount = sizeof kGeneratorBins / sizeof kGeneratorBins[0];

// One row of a bin table: the finisher values it serves (0 ends the list)
// and per bin the text number without and with the inserter (0: none).
struct GeneratorBinRow {
    int finishers[10];
    int without[kGeneratorBinCount];
    int with[kGeneratorBinCount];
};

// Group B names the bins by finisher only.
const GeneratorBinRow kGeneratorGroupBBins[] = {
    {{7789, 7790, 7807, 7808, 7809, 7810, 7811, 7812, 8891},
     {10293, 10294, 0, 0, 0, 0, 0},
     {10293, 10294, 0, 0, 0, 0, 0}},
    {{7801, 7821}, {41308, 41477, 0, 0, 0, 0, 0}, {41308, 41477, 0, 0, 0, 0, 0}},
    {{7949, 7950, 7951},
     {41480, 40931, 41478, 41479, 10294, 41481, 10293},
     {41480, 40931, 41478, 41479, 10294, 41481, 10293}},
    {{8892}, {41308, 10294, 41477, 0, 0, 10293, 0}, {41308, 10294, 41477, 0, 0, 10293, 0}},
};

// Group A also by the inserter.
const GeneratorBinRow kGeneratorGroupABins[] = {
    {{7823, 7824, 7825, 7942}, {1596, 1594, 0, 0, 0, 0, 0}, {1597, 1595, 0, 0, 0, 0, 0}},
    {{7826}, {1596, 0, 0, 0, 0, 0, 0}, {1597, 0, 0, 0, 0, 0, 0}},
    {{7827}, {1597, 40931, 1594, 1595, 0, 0, 0}, {1599, 40931, 1595, 1598, 0, 0, 0}},
    {{7828}, {1597, 1594, 0, 0, 0, 0, 0}, {1599, 1595, 0, 0, 0, 0, 0}},
    {{7829}, {1599, 40931, 1594, 1595, 0, 0, 0}, {1601, 40931, 1595, 1598, 0, 0, 0}},
    {{7943, 7945}, {0, 40931, 1594, 1595, 0, 1596, 1597}, {0, 40931, 1595, 1598, 0, 1597, 1599}},
    {{7944}, {0, 40931, 1594, 1595, 0, 1597, 0}, {0, 40931, 1595, 1598, 0, 1599, 0}},
    {{7946}, {0, 40931, 1594, 1595, 1598, 1597, 1599}, {0, 40931, 1595, 1598, 1600, 1599, 1601}},
    {{7947}, {0, 40931, 1594, 1595, 1598, 1599, 0}, {0, 40931, 1595, 1598, 1600, 1601, 0}},
};

template <std::size_t N>
int GeneratorBinLookUp(const GeneratorBinRow (&rows)[N], int finisher, bool inserter, int bin) {
    std::size_t column = 0;
    while (column < kGeneratorBinCount && kGeneratorBins[column] != bin) ++column;
    if (column == kGeneratorBinCount) return 0;
    for (const GeneratorBinRow& row : rows) {
        for (int value : row.finishers) {
            if (value == 0) break;
            if (value == finisher) return inserter ? row.with[column] : row.without[column];
        }
    }
    return 0;
}

FeatureIdWithContext GeneratorPath(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

// The option's value; kGeneratorNone when it has none.
int GeneratorOption(const OptionFeatureRef& option) {
    ValueId value;
    if (!option.GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return kGeneratorNone;
    return value.GetValueEnum();
}

int GeneratorOption(FeatureServices& features, int feature) {
    return GeneratorOption(features.GetOptionFeature(GeneratorPath({feature})));
}

// The UI trays 20150-20158 and 20159-20167 stand for the trays 7153-7161,
// 20168-20171 for 7151.
int GeneratorTrayOfUITray(int tray) {
    if (tray >= 20150 && tray <= 20158) return 7153 + (tray - 20150);
    if (tray >= 20159 && tray <= 20167) return 7153 + (tray - 20159);
    if (tray >= 20168 && tray <= 20171) return 7151;
    return kGeneratorNone;
}

bool GeneratorSupports(FeatureServices& features, const FeatureIdWithContext& feature, int value) {
    std::unique_ptr<const OptionCapability> capability = features.GetOptionFeature(feature).GetOptionCapabilities();
    return capability && capability->ValueIsSupported(ValueId(static_cast<DataModelIds::tagValueEnum>(value)));
}
}  // namespace

UIDataDrivenStringGenerator::UIDataDrivenStringGenerator(FeatureServices& features, ProductStringLoader* strings,
                                                         ProductData* product)
    : m_features(features), m_strings(strings), m_product(product) {}

UIDataDrivenStringGenerator::~UIDataDrivenStringGenerator() = default;

CZString UIDataDrivenStringGenerator::getPrinterName() const { return PrinterNameOf(m_features); }

CZString UIDataDrivenStringGenerator::PrinterNameOf(FeatureServices& features) {
    ValueId value;
    if (!features.GetOptionFeature(GeneratorPath({kGeneratorPrinterName})).GetValue(value, FeatureRef::UFAE_NO_ASSERT) ||
        value == ValueId())
        return CZString();
    return value.GetDisplayString();
}

CZString UIDataDrivenStringGenerator::generateString(const ListOfFeaturesRef&, const CZString&, int, int,
                                                     const CZString& defaultText) {
    return defaultText;
}

CZString UIDataDrivenStringGenerator::text(int number) const {
    const UINT id = static_cast<UINT>(number);
    return m_strings != nullptr ? m_strings->LoadStringW(id) : TextResourceLoader::LoadStringW(id);
}

int UIDataDrivenStringGenerator::controllerFamily() const { return GeneratorOption(m_features, kGeneratorFamily); }

CZString UIDataDrivenStringGenerator::productId() const {
    return m_product != nullptr ? m_product->GetPrinterProductUniqueId() : CZString();
}

UIDataDrivenStringGenerator::ProductionGroup UIDataDrivenStringGenerator::productionGroup() const {
    const CZString id = productId();
    for (const char16_t* a : kGeneratorGroupA)
        if (id.Compare(a) == 0) return ProductionGroup::A;
    for (const char16_t* b : kGeneratorGroupB)
        if (id.Compare(b) == 0) return ProductionGroup::B;
    return ProductionGroup::None;
}

bool UIDataDrivenStringGenerator::isProductionProduct() const { return productionGroup() != ProductionGroup::None; }

int UIDataDrivenStringGenerator::BinTextNumber(ProductionGroup group, int finisher, bool inserter, int bin) {
    switch (group) {
        case ProductionGroup::A:
            return GeneratorBinLookUp(kGeneratorGroupABins, finisher, inserter, bin);
        case ProductionGroup::B:
            return GeneratorBinLookUp(kGeneratorGroupBBins, finisher, false, bin);
        case ProductionGroup::None:
            break;
    }
    return 0;
}

CZString UIDataDrivenStringGenerator::getFamilyText(const ListOfFeaturesRef& features) const {
    const FeatureIdWithContext& list = features.GetFeatureIdWithContextRef();
    const int feature = list.GetFeatureId().GetFeatureEnum();
    if (list == m_features.GetFeatures().GetFeatureIdWithContextRef() || feature == 567 || feature == 597 ||
        feature == 816) {
        return text(controllerFamily() == kGeneratorQuillsp ? 400 : 10133);
    }
    bool multiEdit = false;
    m_features.GetFeatures().GetBooleanFeature(GeneratorPath({kGeneratorMultiEdit})).GetValue(multiEdit);
    return text(multiEdit ? 10135 : 10134);
}

CZString UIDataDrivenStringGenerator::getProductDependentText(DataModelIds::tagValueEnum bin, bool& found) const {
    found = false;
    const ProductionGroup group = productionGroup();
    if (group == ProductionGroup::None) {
        if (bin != kGeneratorPostFuserInserter) return CZString();
        found = true;
        return getStringForValue(bin);
    }
    const int finisher = GeneratorOption(m_features, kGeneratorFinisher);
    if (finisher == kGeneratorNone) return CZString();
    const bool inserter = group == ProductionGroup::A &&
                          GeneratorOption(m_features, kGeneratorInserter) == kGeneratorInserterInstalled;
    const int number = BinTextNumber(group, finisher, inserter, bin);
    if (number == 0) return CZString();
    found = true;
    return text(number);
}

CZString UIDataDrivenStringGenerator::getStringForValue(DataModelIds::tagValueEnum value) const {
    return m_strings != nullptr ? m_strings->GetStringForValue(value) : CZString();
}

CZString UIDataDrivenStringGenerator::valueText(DataModelIds::tagValueEnum value) const {
    CZString product = getStringForValue(value);
    if (!product.IsEmpty()) return product;
    return ValueId(value).GetDisplayString();
}

CZString UIDataDrivenStringGenerator::getTrayText(const DataModelIds::tagValueEnum& tray) const {
    int target = kGeneratorNone;
    bool uiBranch = false;
    if (GeneratorSupports(m_features, GeneratorPath({kGeneratorMediaCol, kGeneratorInputTray}), tray)) {
        target = tray;
    } else if (GeneratorSupports(m_features, GeneratorPath({kGeneratorUITray}), tray)) {
        target = GeneratorTrayOfUITray(tray);
        uiBranch = true;
    } else {
        return valueText(tray);
    }

    int feed = kGeneratorNone, path = kGeneratorNone, fuser = kGeneratorNone;
    ListOfValuesRef trays = m_features.GetListOfValues(GeneratorPath({kGeneratorTraysCol}));
    const unsigned count = trays.GetNumItems();
    for (unsigned i = 0; i < count; ++i) {
        ListOfFeaturesRef item = trays.GetListOfFeatures(i);
        if (GeneratorOption(item.GetOptionFeature(GeneratorPath({kGeneratorTrayName}))) != target) continue;
        auto read = [&item](int feature, int& out) {
            OptionFeatureRef option = item.GetOptionFeature(GeneratorPath({feature}));
            if (option.IsSpecified()) out = GeneratorOption(option);
        };
        read(kGeneratorTrayFeed, feed);
        read(kGeneratorTrayPath, path);
        read(kGeneratorTrayFuser, fuser);
        break;
    }

    const CZString id = productId();
    auto trayOne = [&]() {
        if (controllerFamily() == kGeneratorQuenta) return text(id.Compare(u"1833") == 0 || id.Compare(u"1873") == 0 ? 10349 : 300);
        if (uiBranch && (id.Compare(u"9233") == 0 || id.Compare(u"9933") == 0)) return text(300);
        if (feed == 9605 || feed == 9607) return text(14005);
        if (path == 9854) return text(10523);
        if (fuser == 9849) return text(36055);
        return text(10349);
    };
    const int one = uiBranch ? 20150 : 7153;
    const int five = uiBranch ? 20154 : 7157;
    if (tray == one) return trayOne();
    if (tray == five) return text(path == 9854 ? 388 : 10353);
    return valueText(tray);
}

CZString UIDataDrivenStringGenerator::appendMediaTypeSuffix(const ListOfFeaturesRef& features, const CZString& name,
                                                            DataModelIds::tagValueEnum mediaType) const {
    bool suffixed = mediaType == kGeneratorOrderedStock;
    if (mediaType == kGeneratorPreCutTabs) {
        for (int feature : {kGeneratorImageShift, kGeneratorOrderCount, kGeneratorTabMargin}) {
            if (m_features.IsFeatureSupported(UIData::makeDataModelFeatureContext(feature, features), true)) {
                suffixed = true;
                break;
            }
        }
    }
    if (!suffixed) return name;
    CZString result = name;
    result += text(40047);
    return result;
}

CZString UIDataDrivenStringGenerator::getRangeText(const ListOfFeaturesRef& features, int feature) const {
    const FeatureId id(static_cast<DataModelIds::tagFeatureEnum>(feature));
    CZString result;
    if (feature == kGeneratorPageRanges) {
        const RangeOfInteger range =
            features.GetRangeFeature(id).GetRangeCapabilities()->GetLargestAndSmallestRangeValues();
        const CZString lower = Number(static_cast<LONG>(range.GetLowerBound())).GetStringValue(0, 0.0, true, false, true);
        const CZString upper = Number(static_cast<LONG>(range.GetUpperBound())).GetStringValue(0, 0.0, true, false, true);
        result.Format(text(1389).c_str(), lower.c_str(), upper.c_str());
        return result;
    }
    if (feature != kGeneratorGutter && feature != kGeneratorCreep) return result;
    Dimension minimum, maximum;
    features.GetIntegerFeature(id).GetRangeCapabilities()->GetDimensionRangeValues(minimum, maximum);
    const unsigned decimals = feature == kGeneratorGutter ? 0 : 1;
    result = text(feature == kGeneratorGutter ? 10229 : 10230);
    result += u" (";
    result += minimum.GetStringValue(Dimension::POINTS, decimals, 0.499999, false, true);
    result += u" - ";
    result += maximum.GetStringValue(Dimension::POINTS, decimals, 0.499999, false, true);
    result += u" ";
    result += text(12000);
    result += u")";
    return result;
}

CZString UIDataDrivenStringGenerator::getTonerSaverText() const {
    if (m_features.IsFeatureSupported(GeneratorPath({kGeneratorTonerSaver}), true)) return text(1375);
    return text(controllerFamily() == kGeneratorOstrel ? 1375 : 41300);
}

CZString UIDataDrivenStringGenerator::substituteToken(wchar_t delimiter, const CZString& source) const {
    const int first = source.Find(delimiter);
    if (first < 0) return source;
    const int second = source.Find(delimiter, first + 1);
    if (second < 0) return source;
    if (source.Mid(first, second - first + 1).Compare(u"%APPNAME%") != 0) return source;
    CZString name;
    m_features.GetStringFeature(GeneratorPath({kGeneratorApplicationName})).GetValue(name, FeatureRef::UFAE_NO_ASSERT);
    CZString result = source;
    result.Replace(u"%APPNAME%", name.c_str());
    return result;
}
