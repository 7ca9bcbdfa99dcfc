#pragma once
// A full settings set for the settings XML benchmark and the export's
// golden documents: every feature of the dictionary whose values have an
// XML syntax, at the top, lists with three items. Strings are taken in turn
// from the texts given (one plain text when none are). A seed other than 0
// gives every value another one (a set whose every value differs from the
// set of another seed).
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/BytesValue.h"
#include "datamodel/attributes/DateTimeValue.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "datamodel/attributes/ResolutionValue.h"
#include "datamodel/attributes/StringValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "utilities/ground/Exceptions.h"

namespace kqcoretest {

class FullXmlSettings {
public:
    explicit FullXmlSettings(std::vector<CZString> texts = {CZString(u"some text")}, int seed = 0)
        : m_texts(std::move(texts)), m_seed(seed) {}

    // Fill then sets only the features keep answers true for.
    FullXmlSettings& Only(std::function<bool(const FeatureId&)> keep) {
        m_keep = std::move(keep);
        return *this;
    }

    void Fill(Settings& settings) {
        for (int number = 3; number < 2000; ++number) {
            const DataModelIds::tagFeatureEnum id = static_cast<DataModelIds::tagFeatureEnum>(number);
            if (!FeatureId::DoesFeatureIdExist(id) || FeatureId::IsDeprecatedFeature(id)) continue;
            const FeatureId feature(id);
            if (feature.IsCpssContextFeature() || (m_keep && !m_keep(feature))) continue;
            const FeatureIdWithContext path(feature);
            try {
                if (feature.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES) {
                    std::unique_ptr<ListOfValues> list(new ListOfValues());
                    for (int n = 0; n < 3; ++n)
                        if (std::unique_ptr<AttributeValue> item = Element(feature, feature.GetSyntax(), n + 3 * m_seed))
                            list->AddAttribute(
                                std::unique_ptr<Attribute>(new Attribute(ListOfValuesItemId(n), std::move(item))));
                    if (!list->IsEmpty()) settings.SetValue(path, std::move(list));
                } else if (std::unique_ptr<AttributeValue> value = Element(feature, feature.GetSyntax(), 3 * m_seed)) {
                    settings.SetValue(path, std::move(value));
                }
            } catch (const ZelorException&) {
            }
        }
    }

private:
    static ValueId Value(const FeatureId& feature, int n) {
        const CZString keyword = CZString(u"bench-value-") + CZString(std::to_string(n).c_str());
        if (ValueId::DoesValueIdExist(feature, keyword)) return ValueId::GetValueIdForStringValue(feature, keyword);
        return ValueId::CreateNewValue(feature, keyword, DataModelIds::VALUE_ANY);
    }

    std::unique_ptr<AttributeValue> Element(const FeatureId& feature, AttributeValue::AttributeValueEnum syntax,
                                            int n) {
        switch (syntax) {
            case AttributeValue::AVTE_OPTION: return std::unique_ptr<AttributeValue>(new OptionValue(Value(feature, n)));
            case AttributeValue::AVTE_INTEGER: return std::unique_ptr<AttributeValue>(new IntegerValue(10 + n));
            case AttributeValue::AVTE_STRING: {
                const CZString& text = m_texts[m_next++ % m_texts.size()];
                return std::unique_ptr<AttributeValue>(
                    new StringValue(m_seed == 0 ? text : text + CZString(std::to_string(m_seed).c_str())));
            }
            case AttributeValue::AVTE_BOOLEAN: return std::unique_ptr<AttributeValue>(new BooleanValue((n + m_seed) % 2 == 0));
            case AttributeValue::AVTE_DIMENSION:
                return std::unique_ptr<AttributeValue>(new DimensionValue(Dimension(20.0 + n, Dimension::MILLIMETERS)));
            case AttributeValue::AVTE_RANGEOFINTEGER:
                return std::unique_ptr<AttributeValue>(new RangeOfIntegerValue(n, n + 5));
            case AttributeValue::AVTE_RESOLUTION:
                return std::unique_ptr<AttributeValue>(new ResolutionValue(600 + m_seed, 600 + m_seed, 3));
            case AttributeValue::AVTE_DATETIME:
                return std::unique_ptr<AttributeValue>(
                    new DateTimeValue(m_seed == 0 ? CZString(u"2026-05-06T07:08:09Z") : CZString(u"2027-05-06T07:08:09Z")));
            case AttributeValue::AVTE_BYTES: {
                ByteBuffer bytes(4, static_cast<unsigned char>(n));
                return std::unique_ptr<AttributeValue>(new BytesValue(bytes));
            }
            default: return nullptr;
        }
    }

    std::vector<CZString> m_texts;
    int m_seed = 0;
    std::function<bool(const FeatureId&)> m_keep;
    size_t m_next = 0;
};

}  // namespace kqcoretest
