#include "utilities/ground/ZpifParseException.h"

namespace {
const char16_t* const kCodeNames[] = {
    u"ILLEGAL_ZPIFPARSE_EXCEPTION_CODE",
    u"XMLEXCEPTION_RAISED_DURING_PARSE",
    u"ERROR_REPORTED_DURING_PARSE",
    u"XMLEXCEPTION_RAISED_DURING_XML_GENERATION",
    u"HANDLEOUTPUT_METHOD_FAILED_IN_WRITECHARS",
    u"DOMEXCEPTION_DURING_NODE_CONVERSION",
    u"DOMEXCEPTION_DURING_NODE_CREATION",
    u"NO_CATEGORY_FOR_ZPIF_ATTRIBUTE",
    u"NO_XML_SOURCE_BUFFER_SPECIFIED",
    u"NO_XML_OUTPUT_RECEIVER_SPECIFIED",
    u"REQUIRED_DTD_NOT_SPECIFIED",
    u"TYPE_OF_XML_DATA_NOT_SPECIFIED",
    u"READFILE_FAILED",
    u"FAILED_ALLOCATION_OF_XML_FILE_BUFFER",
    u"FAILED_GETFILESIZE_DURING_READ",
    u"FAILED_CREATFILE_DURING_READ",
    u"FILE_TO_READ_NOT_SPECIFIED",
    u"FAILED_CREATFILE_DURING_WRITE",
    u"FILE_TO_WRITE_NOT_SPECIFIED",
    u"WRITEFILE_FAILED",
    u"ATTEMPT_TO_INIT_ZPXML_AFTER_TERMINATION",
    u"MULTIPLE_TERMINATION_OF_ZPXML",
    u"XMLEXCEPTION_DURING_ZPXML_INITIALIZATION",
    u"NULL_DOMDOC_OBJECT_RETURNED",
    u"COM_INITIALIZATION_FAILURE",
    u"PARSE_RESULTED_IN_EMPTY_DOM_DOCUMENT",
    u"NO_CATEGORY_FOR_ZCAP_ATTRIBUTE",
};
}  // namespace

ZpifParseException::ZpifParseException(const CZString& message, const CZString& file, int line,
                                       const CZString& function, const ExecutionContextStack* stack, short code)
    : ZelorException(message, file, line, function, stack), m_code(static_cast<ExceptionCode>(static_cast<int>(code))) {}

CZString ZpifParseException::GetExceptionTypeByNumericCode() const {
    CZString code;
    code.Format(u"001:%03d", static_cast<int>(m_code));
    return code;
}

CZString ZpifParseException::GetCodeString() const {
    int value = static_cast<int>(m_code);
    if (value < 0 || value >= static_cast<int>(sizeof(kCodeNames) / sizeof(kCodeNames[0]))) {
        return CZString(u"<Unknown code!!!>");
    }
    return CZString(kCodeNames[value]);
}

ZpifParseException GetZpifParseException(const CZString& message, const CZString& file, int line,
                                         const CZString& function, const ExecutionContextStack* stack, short code) {
    return ZpifParseException(message, file, line, function, stack, code);
}
