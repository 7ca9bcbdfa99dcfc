#pragma once
// One fuzz input through the attribute-bytes list import: the first byte
// picks how the rest is read (a raw-list state, an indexed-list state, or
// raw records behind the "ABRL" magic) and the filter's unspecified-values
// rule; the list is imported into fresh settings. Whatever is accepted must
// export, and the export must import into fresh settings again; a failure
// there aborts. Refusals are the system's exceptions; anything else
// escaping is a fault.
#include <cstdlib>
#include <memory>
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "tests/kqcore/TestXmlTranslator.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/ground/Exceptions.h"

namespace ablistfuzz {

enum Outcome { kAccepted, kRefused };

// Admits everything under one unspecified-values rule.
class RuleFilter : public AttributeFilter {
public:
    explicit RuleFilter(int rule)
        : AttributeFilter(nullptr, DataModelIds::IOECONTEXT_INCLUSIVE, DataModelIds::IOEFE_INCLUSIVE, rule) {}
    bool IsIncludedInExport(const SettingIdWithContext&, bool) const override { return true; }
    bool IsIncludedInImport(const SettingIdWithContext&, bool) const override { return true; }
    std::unique_ptr<AttributeFilter> Clone() const override {
        return std::unique_ptr<AttributeFilter>(new RuleFilter(*this));
    }
};

inline std::unique_ptr<AttributeBytesListTranslator> Make(kqcoretest::TestXmlSettings& s, int rule) {
    return std::unique_ptr<AttributeBytesListTranslator>(new AttributeBytesListTranslator(
        std::unique_ptr<AttributeFilter>(new RuleFilter(rule)), s.settings, &s.upgrade));
}

inline Outcome Run(const unsigned char* data, size_t size) {
    if (size == 0) return kRefused;
    const unsigned char selector = data[0];
    const int rule = 1 + (selector / 3) % 3;
    ByteBuffer bytes(data + 1, static_cast<unsigned long>(size - 1));
    kqcoretest::TestXmlSettings first;
    try {
        std::unique_ptr<AttributeBytesList> list;
        switch (selector % 3) {
            case 0: list.reset(new AttributeBytesRawList(bytes)); break;
            case 1: list.reset(new AttributeBytesIndexedList(bytes)); break;
            default: {
                static const unsigned char kMagic[] = {'A', 'B', 'R', 'L'};
                ByteBuffer state(kMagic, 4);
                state.insert(state.end(), bytes.begin(), bytes.end());
                list.reset(new AttributeBytesRawList(state));
                break;
            }
        }
        Make(first, rule)->ImportSettings(*list, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                          AttributeTranslator::E_ACTION_REPLACE);
    } catch (const ZelorException&) {
        return kRefused;
    }
    try {
        const AttributeBytesRawList exported = Make(first, rule)->ExportSettings();
        kqcoretest::TestXmlSettings second;
        Make(second, rule)->ImportSettings(exported, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                           AttributeTranslator::E_ACTION_REPLACE);
    } catch (const ZelorException&) {
        std::abort();
    }
    return kAccepted;
}

}  // namespace ablistfuzz
