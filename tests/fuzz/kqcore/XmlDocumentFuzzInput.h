#pragma once
// One fuzz input through the import of a data-model document: the first
// byte chooses the translator (a job ticket, a capability document of each
// contents of interest, device documents answering the job-list and the
// printer-attributes requests, or a restriction document), the rest is the
// document. An input that imports cleanly is exported and the export is
// imported by a fresh translator of the same kind, which must succeed.
// Refusals are ZpifParseException; anything else escaping is a fault.
#include <cstdlib>
#include <memory>
#include "datamodel/translators/CbrTranslator.h"
#include "datamodel/translators/ZcapTranslator.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/TestXmlTranslator.h"
#include "utilities/ground/Exceptions.h"

namespace xmldocumentfuzz {

enum Outcome { kAccepted, kParseException };

// The translator kinds, chosen by the first byte modulo their count.
enum Kind : int {
    kTicket = 0,
    kDriverCapabilities,
    kPrinterCapabilities,
    kPrinterStocks,
    kUserStocks,
    kDeviceDocument,
    kJobListAnswer,
    kPrinterAttributesAnswer,
    kRestrictions,
    kKindCount
};

// A data model's settings instances and one translator over them.
class Model {
public:
    explicit Model(int kind) {
        if (kind == kTicket) {
            m_translator.reset(new ZpifTranslator(
                m_services.GetCapabilitiesRef(), m_s.creator, m_s.policies, m_s.upgrade, nullptr, CZString(u"C:\\data"),
                std::unique_ptr<AttributeFilter>(
                    new AllFeaturesAttributeFilter(&m_s.policies, DataModelIds::IOECONTEXT_EXCLUSIVE)),
                m_s.settings));
        } else if (kind == kRestrictions) {
            m_translator.reset(new CbrTranslator(std::unique_ptr<AttributeFilter>(new AllFeaturesAttributeFilter(
                                                     &m_s.policies, DataModelIds::IOECONTEXT_INCLUSIVE)),
                                                 m_s.creator, m_s.policies, m_s.upgrade, m_s.settings));
        } else {
            using Z = ZcapTranslator;
            const Z::ZcapContentsOfInterestEnum contents =
                kind <= kDeviceDocument ? static_cast<Z::ZcapContentsOfInterestEnum>(kind) : Z::EZCAP_ZSDF;
            const int operation = kind == kJobListAnswer ? 8751 : kind == kPrinterAttributesAnswer ? 8752 : 5001;
            m_translator.reset(new Z(contents, {}, ValueId(static_cast<DataModelIds::tagValueEnum>(operation)),
                                     kind == kDriverCapabilities ? Z::EZCAP_FULLY_POPULATE_ON_IMPORT
                                                                 : Z::EZCAP_DO_NOT_FULLY_POPULATE_ON_IMPORT,
                                     m_s.upgrade, nullptr, m_s.creator, m_s.policies, m_capabilities, m_defaults,
                                     m_supplemental, m_printer, m_s.settings));
        }
    }
    AttributeTranslatorForXml& Translator() { return *m_translator; }

private:
    Settings Make() {
        return Settings(SettingsContext(DataModelIds::SETTINGS_TEMP, &m_s.changes, &m_s.events, nullptr, nullptr,
                                        &m_s.upgrade, true, DataModelIds::IOECONTEXT_INCLUSIVE, true, false, 0));
    }

    kqcoretest::CapabilitiesTestServices m_services;
    kqcoretest::TestXmlSettings m_s;
    Settings m_capabilities = Make(), m_defaults = Make(), m_supplemental = Make(), m_printer = Make();
    std::unique_ptr<AttributeTranslatorForXml> m_translator;
};

inline Outcome Run(const unsigned char* data, size_t size) {
    if (size == 0) return kParseException;
    const int kind = data[0] % kKindCount;
    const ByteBuffer document(data + 1, static_cast<unsigned long>(size - 1));
    Model first(kind);
    try {
        first.Translator().ImportFromBuffer(document, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                            AttributeTranslator::E_ACTION_REPLACE);
    } catch (const ZpifParseException&) {
        return kParseException;
    }
    ByteBuffer exported;
    try {
        first.Translator().ExportToBuffer(exported, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    } catch (const ZpifParseException&) {
        // A ticket refuses a top-level feature without category.
        return kAccepted;
    }
    Model second(kind);
    try {
        second.Translator().ImportFromBuffer(exported, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                             AttributeTranslator::E_ACTION_REPLACE);
    } catch (const ZpifParseException&) {
        std::abort();  // our own export must read back
    }
    return kAccepted;
}

}  // namespace xmldocumentfuzz
