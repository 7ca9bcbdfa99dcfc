#pragma once
// An exception of the job-ticket parser, carrying its parse code.
#include "utilities/ground/ZelorException.h"

class KQUTIL_API ZpifParseException : public ZelorException {
public:
    enum ExceptionCode : int {
        ILLEGAL_ZPIFPARSE_EXCEPTION_CODE = 0,
        XMLEXCEPTION_RAISED_DURING_PARSE = 1,
        ERROR_REPORTED_DURING_PARSE = 2,
        XMLEXCEPTION_RAISED_DURING_XML_GENERATION = 3,
        HANDLEOUTPUT_METHOD_FAILED_IN_WRITECHARS = 4,
        DOMEXCEPTION_DURING_NODE_CONVERSION = 5,
        DOMEXCEPTION_DURING_NODE_CREATION = 6,
        NO_CATEGORY_FOR_ZPIF_ATTRIBUTE = 7,
        NO_XML_SOURCE_BUFFER_SPECIFIED = 8,
        NO_XML_OUTPUT_RECEIVER_SPECIFIED = 9,
        REQUIRED_DTD_NOT_SPECIFIED = 10,
        TYPE_OF_XML_DATA_NOT_SPECIFIED = 11,
        READFILE_FAILED = 12,
        FAILED_ALLOCATION_OF_XML_FILE_BUFFER = 13,
        FAILED_GETFILESIZE_DURING_READ = 14,
        FAILED_CREATFILE_DURING_READ = 15,
        FILE_TO_READ_NOT_SPECIFIED = 16,
        FAILED_CREATFILE_DURING_WRITE = 17,
        FILE_TO_WRITE_NOT_SPECIFIED = 18,
        WRITEFILE_FAILED = 19,
        ATTEMPT_TO_INIT_ZPXML_AFTER_TERMINATION = 20,
        MULTIPLE_TERMINATION_OF_ZPXML = 21,
        XMLEXCEPTION_DURING_ZPXML_INITIALIZATION = 22,
        NULL_DOMDOC_OBJECT_RETURNED = 23,
        COM_INITIALIZATION_FAILURE = 24,
        PARSE_RESULTED_IN_EMPTY_DOM_DOCUMENT = 25,
        NO_CATEGORY_FOR_ZCAP_ATTRIBUTE = 26,
    };

    ZpifParseException(const CZString& message, const CZString& file, int line, const CZString& function,
                       const ExecutionContextStack* stack, short code);
    ZpifParseException(const ZpifParseException&) = default;
    // "001:%03d" of the code.
    CZString GetExceptionTypeByNumericCode() const override;
    ExceptionCode GetCode() const { return m_code; }
    // The code's name; "<Unknown code!!!>" for any other value.
    CZString GetCodeString() const;

private:
    ExceptionCode m_code;
};

KQUTIL_API ZpifParseException GetZpifParseException(const CZString& message, const CZString& file, int line,
                                                    const CZString& function, const ExecutionContextStack* stack,
                                                    short code);
