#pragma once
// One fuzz input through the settings XML import of the test translator.
// An input that imports cleanly is exported, imported into fresh settings
// and exported again: both exports must be equal, else the run aborts.
// Refusals are ZpifParseException; anything else escaping is a fault.
#include <cstdlib>
#include <memory>
#include "tests/kqcore/TestXmlTranslator.h"
#include "utilities/ground/Exceptions.h"

namespace settingsxmlfuzz {

enum Outcome { kAccepted, kParseException };

inline ByteBuffer Export(kqcoretest::TestXmlTranslator& translator) {
    ByteBuffer out;
    translator.ExportToBuffer(out, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, false);
    return out;
}

inline Outcome Run(const unsigned char* data, size_t size) {
    kqcoretest::TestXmlSettings first;
    std::unique_ptr<kqcoretest::TestXmlTranslator> translator = first.MakeTranslator();
    try {
        translator->ImportFromBuffer(ByteBuffer(data, static_cast<unsigned long>(size)),
                                     AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                     AttributeTranslator::E_ACTION_REPLACE);
    } catch (const ZpifParseException&) {
        return kParseException;
    }
    const ByteBuffer exported = Export(*translator);
    kqcoretest::TestXmlSettings second;
    std::unique_ptr<kqcoretest::TestXmlTranslator> reader = second.MakeTranslator();
    reader->ImportFromBuffer(exported, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                             AttributeTranslator::E_ACTION_REPLACE);
    if (Export(*reader) != exported) std::abort();
    return kAccepted;
}

}  // namespace settingsxmlfuzz
