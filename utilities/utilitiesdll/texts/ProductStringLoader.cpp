#include "utilities/utilitiesdll/texts/ProductStringLoader.h"

#include <algorithm>
#include <initializer_list>
#include "utilities/utilitiesdll/texts/ProductStringLoaderRows.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace {

const UINT kNone = 0;

// The fixed rows of the general value table (rows/ProductValueTexts.tsv).
UINT FixedGeneralRow(int value) {
    using ProductStringLoaderRows::Row;
    const Row* begin = ProductStringLoaderRows::kGeneralRows;
    const Row* end = begin + ProductStringLoaderRows::kGeneralRowCount;
    const Row* found = std::lower_bound(begin, end, value, [](const Row& row, int v) { return row.value < v; });
    return found != end && found->value == value ? found->text : kNone;
}

// The product's facts as the rules ask for them.
class Product {
public:
    explicit Product(const ProductStringFacts& facts)
        : m_family(facts.GetControllerFamily()),
          m_uniqueId(facts.GetProductUniqueId()),
          m_model(facts.GetModelNumber()),
          m_facts(facts) {}

    bool InFamily(int family) const { return m_family == family; }
    // The rules name a product by its unique id or by its model number.
    bool Is(const WCHAR* code) const { return m_uniqueId == code || m_model == code; }
    bool IsAny(std::initializer_list<const WCHAR*> codes) const {
        return std::any_of(codes.begin(), codes.end(), [this](const WCHAR* code) { return Is(code); });
    }
    bool IsBlank(const WCHAR* key) const { return m_facts.IsProductDataKeyBlank(CZString(key)); }
    double PlatformVersion() const { return m_facts.GetPlatformVersion(); }

private:
    int m_family;
    CZString m_uniqueId;
    CZString m_model;
    const ProductStringFacts& m_facts;
};

UINT QuentaRow(const Product& p, int value) {
    const bool is8833 = p.Is(u"8833");
    switch (value) {
        case 6381: return is8833 ? 1741 : 10293;
        case 6386: return is8833 ? 1740 : 10294;
        case 6389: return 10294;
        case 6391: return is8833 ? 1739 : 11073;
        case 6405: return 41310;
        case 6807: return 32010;
        case 6809: return 32032;
        case 6820: return 32061;
        case 6823: return 32028;
        case 6830: return 32031;
        case 6832: return 42704;
        case 6838: return 32042;
        case 6856: return 32040;
        case 6860: return 32041;
        case 6877: return 32030;
        case 6878: return 32029;
        default: return kNone;
    }
}

UINT OtherFamiliesRow(const Product& p, int value) {
    const bool przb = p.Is(u"PRZB");
    const bool series = p.IsAny({u"9233", u"9933"});
    switch (value) {
        case 6807: return series ? 42231 : 32011;
        case 6820: return przb ? 42414 : 10527;
        case 6822: return p.IsAny({u"DRUE", u"9233", u"9933", u"PRZB"}) ? 32033 : 32043;
        case 6823: return przb ? 42420 : 32011;
        case 6832: return series ? 42232 : 32039;
        case 6851: return przb ? 42424 : 32044;
        case 6853: return przb ? 42417 : 32046;
        case 6856: return p.Is(u"PRZK") ? 40134 : 10525;
        case 6857: return p.Is(u"PRZK") ? 32050 : przb ? 42422 : 10526;
        case 6859: return przb ? 42415 : 32052;
        case 6860: return przb ? 42418 : 32053;
        case 6861: return przb ? 42419 : 32054;
        case 6863: return przb ? 42423 : 32056;
        case 6873: return 42409;
        case 6874: return 42410;
        case 6878: return przb ? 42416 : 32045;
        default: return kNone;
    }
}

UINT ProductRule(const Product& p, int value) {
    if (p.IsAny({u"1833", u"1873", u"8833", u"8883"})) {
        if (value == 5470) return 1681;
        if (value == 5471) return 40379;
    }
    const bool fennicOrOstrel =
        p.InFamily(ProductStringFacts::FamilyFennic) || p.InFamily(ProductStringFacts::FamilyOstrel);
    if (value == 5474 && fennicOrOstrel) return 41300;
    if (value == 5472 && (fennicOrOstrel || p.InFamily(ProductStringFacts::FamilyQuenta))) return 607;
    return kNone;
}

// Only the first group that applies is consulted.
UINT FamilyRule(const Product& p, int value) {
    if (p.InFamily(ProductStringFacts::FamilyCaldris) && p.PlatformVersion() <= 1.2) {
        switch (value) {
            case 6382: return 10299;
            case 6384: return 10304;
            case 6405: return 1451;
            default: return kNone;
        }
    }
    if (p.InFamily(ProductStringFacts::FamilyOstrel)) {
        switch (value) {
            case 6384: return 10304;
            case 6405: return 1451;
            default: return kNone;
        }
    }
    if (p.Is(u"PRZK")) {
        switch (value) {
            case 6381: return 40994;
            case 6403: return 10486;
            case 6415: return 40993;
            default: return kNone;
        }
    }
    if (p.InFamily(ProductStringFacts::FamilyFennic) && p.IsBlank(u"ZCPT_SUPPORT")) {
        switch (value) {
            case 6381: return 10303;
            case 6386: return 10486;
            case 6389: return p.Is(u"PDKL") ? 10302 : 10298;
            case 6390: return 11210;
            case 6391: return 11073;
            case 6404: return 10303;
            case 6405: return 40995;
            case 6408: return 40994;
            case 9440: return 40993;
            default: return kNone;
        }
    }
    if (p.InFamily(ProductStringFacts::FamilyQuillsp) && p.IsBlank(u"ZCPT_SUPPORT")) {
        switch (value) {
            case 6380: return 10292;
            case 6386: return 10298;
            case 6390: return 11210;
            case 6403: return 41309;
            case 6404: return 1595;
            case 6411: return 1598;
            case 6412: return 1596;
            case 6413: return 1597;
            default: return kNone;
        }
    }
    return kNone;
}

UINT GeneralRow(const Product& p, int value) {
    const bool ostrel = p.InFamily(ProductStringFacts::FamilyOstrel);
    const bool quenta = p.InFamily(ProductStringFacts::FamilyQuenta);
    switch (value) {
        case 6010: return ostrel ? 344 : 379;
        case 6012:
        case 6043: return ostrel ? 345 : 10552;
        case 6061: return ostrel ? 349 : 363;
        case 6063: return ostrel ? 347 : 365;
        case 7151:
        case 20168: return p.Is(u"PRZK") ? 388 : 384;
        case 7153:
        case 20150: return quenta && p.IsAny({u"1833", u"1873"}) ? 300 : 10349;
        case 7157: return p.Is(u"PRZK") ? 388 : 10353;
        case 7158: return p.InFamily(ProductStringFacts::FamilyFennic) ? 389 : 10354;
        case 7622: return p.InFamily(ProductStringFacts::FamilyQuillsp) ? 10431 : 40169;
        case 7899: return quenta ? 10080 : 10087;
        case 8260:
            if (p.IsAny({u"VSJG", u"PRZB"})) return 10519;
            return p.IsAny({u"DQ83", u"DS48", u"DNJB", u"DG48", u"DEKV"}) ? 10376 : 36057;
        case 8785: return p.Is(u"XFKY") ? 10458 : 11311;
        case 8786: return p.Is(u"XFKY") ? 10457 : 11312;
        case 20159: return quenta ? 14005 : 10359;
        default: return FixedGeneralRow(value);
    }
}

}  // namespace

ProductStringFacts::~ProductStringFacts() = default;

ProductStringLoader::ProductStringLoader(const ProductStringFacts& facts) : m_facts(facts) {}

ProductStringLoader::ProductStringLoader(const ProductStringLoader& other)
    : m_facts(other.m_facts), m_overrides(other.m_overrides) {}

ProductStringLoader::~ProductStringLoader() = default;

CZString ProductStringLoader::LoadStringW(UINT id) const { return TextResourceLoader::LoadStringW(id); }

UINT ProductStringLoader::GetTextNumberForFeature(int featureId) const {
    switch (featureId) {
        case 36:
        case 635: return 40998;
        case 46: return 40999;
        case 115:
        case 143: return 41000;
        case 193: return 41001;
        case 263: return Product(m_facts).Is(u"PVUE") ? 42219 : 40240;
        case 458: return Product(m_facts).IsAny({u"VSJG", u"PRZB"}) ? 11165 : 40244;
        case 619: return 11089;
        default: return kNone;
    }
}

CZString ProductStringLoader::GetStringForFeature(int featureId) const {
    const UINT number = GetTextNumberForFeature(featureId);
    return number != kNone ? LoadStringW(number) : CZString();
}

UINT ProductStringLoader::GetTextNumberForValue(int valueId) const {
    const Product product(m_facts);
    UINT number = kNone;
    if (product.InFamily(ProductStringFacts::FamilyQuenta)) {
        number = QuentaRow(product, valueId);
    } else if (product.Is(u"VBUE") || (product.IsBlank(u"ZBDS_SUPPORT") && !product.Is(u"PRZK"))) {
        number = OtherFamiliesRow(product, valueId);
    }
    if (number == kNone) number = ProductRule(product, valueId);
    if (number == kNone) number = FamilyRule(product, valueId);
    if (number == kNone) number = GeneralRow(product, valueId);
    return number;
}

CZString ProductStringLoader::GetStringForValue(int valueId) const {
    auto overridden = m_overrides.find(valueId);
    if (overridden != m_overrides.end()) return overridden->second;
    const UINT number = GetTextNumberForValue(valueId);
    return number != kNone ? LoadStringW(number) : CZString();
}

void ProductStringLoader::SetStringForValue(int valueId, const CZString& text) { m_overrides.emplace(valueId, text); }
