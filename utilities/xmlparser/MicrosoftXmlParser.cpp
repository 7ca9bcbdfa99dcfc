/*
 * Loads XML from a file or a byte buffer into a document the parser owns, and writes that document
 * out through a callback sink. Both public parse forms lead to the private Parse, which turns a
 * refusal or a foreign exception into a ZpifParseException; both conversions lead to Serialise,
 * which saves into a buffer, trims it and hands the bytes to the sink. The document in m_parts is
 * the state these steps share, so a conversion or getDocument works on what the last parse left
 * there. parseForReading can bypass it and return a table instead.
 */
#include "utilities/xmlparser/MicrosoftXmlParser.h"

#include <algorithm>
#include <new>
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/xmlparser/MicrosoftComLibrary.h"
#include "utilities/xmlparser/MicrosoftDom.h"
#include "utilities/xmlparser/XmlFiles.h"
#include "utilities/xmlparser/XmlOutputDocument.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "utilities/ground/ZpifParseException.h"
#include "platform/system/WinError.h"
#include "platform/system/WinFormatMessage.h"
#include "platform/process/WinThread.h"

namespace {

// count is in bytes, not characters. The size test has to come first, since with a shorter buffer
// the subtraction from end() would point before its start.
bool EndsWithCodeUnits(const ByteBuffer& bytes, const unsigned char* tail, size_t count) {
    return bytes.size() >= count && std::equal(tail, tail + count, bytes.end() - static_cast<long>(count));
}

// Drops one final line break (CR LF or LF CR, else LF) in the output's own
// code-unit width: UTF-16 output starts with its byte-order mark.
void DropFinalLineBreak(ByteBuffer& bytes) {
    static const unsigned char kPairs[][4] = {{'\r', '\n'}, {'\n', '\r'}};
    static const unsigned char kPairsLe[][4] = {{'\r', 0, '\n', 0}, {'\n', 0, '\r', 0}};
    static const unsigned char kPairsBe[][4] = {{0, '\r', 0, '\n'}, {0, '\n', 0, '\r'}};
    static const unsigned char kLf[] = {'\n'};
    static const unsigned char kLfLe[] = {'\n', 0};
    static const unsigned char kLfBe[] = {0, '\n'};
    const unsigned char(*pairs)[4] = kPairs;
    const unsigned char* lf = kLf;
    size_t unit = 1;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        pairs = kPairsLe, lf = kLfLe, unit = 2;
    } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        pairs = kPairsBe, lf = kLfBe, unit = 2;
    }
    // Pairs are tried before the lone LF, since otherwise CR LF would lose its LF and keep the CR.
    // UTF-8 text of 'a' CR LF goes from 3 bytes to 1; the UTF-16 bytes FF FE 0D 00 0A 00 go from 6
    // to 2, leaving the mark. The return keeps an earlier line break in place.
    for (int i = 0; i < 2; ++i) {
        if (EndsWithCodeUnits(bytes, pairs[i], 2 * unit)) {
            bytes.resize(bytes.size() - 2 * unit);
            return;
        }
    }
    if (EndsWithCodeUnits(bytes, lf, unit)) bytes.resize(bytes.size() - unit);
}

CZString SystemMessage(DWORD code) {
    WCHAR* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through the buffer argument, hence the cast of a pointer to a pointer; the block has to be
    // released with LocalFree. A code without a system text gives an empty string.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                  reinterpret_cast<WCHAR*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr) return CZString();
    CZString text(buffer, static_cast<int>(length));
    LocalFree(buffer);
    text.TrimRight(u"\r\n");
    return text;
}

// The parser's own account of a refused document, for the exception:
// "<source>: line 3, column 7: <libxml2's text> (parser error 76)".
CZString RefusalText(const CZString& source, const MicrosoftDomParseError& error) {
    CZString text = source.IsEmpty() ? CZString(u"XML document refused") : source;
    if (!error.url.IsEmpty()) text += CZString(u", in ") + error.url;
    CZString part;
    if (error.line > 0) {
        part.Format(error.linepos > 0 ? u": line %ld, column %ld" : u": line %ld", error.line, error.linepos);
        text += part;
    }
    part.Format(u": %s (parser error %ld)", error.reason.IsEmpty() ? u"not well-formed" : error.reason.c_str(),
                error.errorCode);
    text += part;
    if (!error.srcText.IsEmpty()) text += CZString(u"\r\n\t") + error.srcText;
    return text;
}

}  // namespace

// Members are destroyed in reverse order, so library must stay declared before document: it is
// then set up first and outlives the document.
struct MicrosoftXmlParser::Parts {
    MicrosoftComLibrary library;
    MicrosoftDomDocument document;
};

MicrosoftXmlParser::MicrosoftXmlParser(const CZString& systemId, bool validate)
    : ZelorXmlParser(systemId, validate), m_parts(std::make_unique<Parts>()) {}

MicrosoftXmlParser::~MicrosoftXmlParser() = default;

// False means that the file does not exist; a refused document raises from Parse instead. An empty
// file gives true and leaves the previous document in place, as Parse ignores zero bytes.
bool MicrosoftXmlParser::parse(const CZString& fileName) {
    if (!XmlFileExists(fileName)) return false;
    ByteBuffer bytes = ReadXmlFile(fileName);
    Parse(bytes.data(), static_cast<UINT>(bytes.size()), fileName);
    return true;
}

void MicrosoftXmlParser::parse(unsigned char* const bytes, UINT count) { Parse(bytes, count, CZString()); }

void MicrosoftXmlParser::Parse(const unsigned char* bytes, UINT count, const CZString& source) {
    if (bytes == nullptr || count == 0) return;
    bool loaded = false;
    try {
        m_parts->document.setValidateOnParse(doValidationOnParse());
        loaded = m_parts->document.load(bytes, count, ZelorUtilities::getPathFromFileName(getSystemId()));
    } catch (const ZpifParseException&) {
        // Passed on as it is, so that the general handler below does not replace its code and
        // text.
        throw;
    } catch (...) {
        ZLR_THROW_ZPIF(ZpifParseException::XMLEXCEPTION_RAISED_DURING_PARSE, u"%s: the parse failed: %s",
                       source.IsEmpty() ? u"XML document" : source.c_str(),
                       ZelorExceptionSupport::CurrentExceptionText().c_str());
    }
    // load reports a refused document by returning false, so the details are fetched from the
    // document afterwards. The text is an argument of "%s", so a percent sign in it is not read as
    // a format.
    if (!loaded) {
        ZLR_THROW_ZPIF(ZpifParseException::ERROR_REPORTED_DURING_PARSE, u"%s",
                       RefusalText(source, m_parts->document.getParseError()).c_str());
    }
}

std::unique_ptr<XmlDomDocument> MicrosoftXmlParser::parseForReading(const unsigned char* bytes, UINT count) {
    if (!doValidationOnParse()) {
        try {
            // A null table falls through to the full parse, as does running out of memory; other
            // exceptions from Read go to the caller unchanged.
            if (std::unique_ptr<XmlOutputDocument> table = XmlOutputDocument::Read(bytes, count)) return table;
        } catch (const std::bad_alloc&) {
            // The tree's parse below reports it.
        }
    }
    Parse(bytes, count, CZString());
    return getDocument();
}

void MicrosoftXmlParser::convertToXmlStream(XmlOutputCallback& sink) {
    if (sink.ExpectingEnhancedLegibilityXml()) {
        convertToFormattedXmlStream(sink);
        return;
    }
    bool saved = false;
    try {
        saved = Serialise(sink, false);
    } catch (const ZpifParseException&) {
        throw;
    } catch (...) {
        ZLR_THROW_ZPIF(ZpifParseException::XMLEXCEPTION_RAISED_DURING_XML_GENERATION,
                       u"the XML document cannot be written out: %s",
                       ZelorExceptionSupport::CurrentExceptionText().c_str());
    }
    if (!saved) {
        ZLR_THROW_ZPIF(ZpifParseException::XMLEXCEPTION_RAISED_DURING_XML_GENERATION,
                       u"the XML document cannot be serialised");
    }
}

void MicrosoftXmlParser::convertToFormattedXmlStream(XmlOutputCallback& sink) {
    bool saved = false;
    try {
        saved = Serialise(sink, true);
    } catch (const ZpifParseException&) {
        throw;
    } catch (...) {
        ZLR_THROW_ZPIF(ZpifParseException::XMLEXCEPTION_RAISED_DURING_XML_GENERATION,
                       u"the XML document cannot be written out: %s",
                       ZelorExceptionSupport::CurrentExceptionText().c_str());
    }
    if (!saved) {
        ZLR_THROW_ZPIF(ZpifParseException::XMLEXCEPTION_RAISED_DURING_XML_GENERATION,
                       u"the XML document cannot be serialised");
    }
}

bool MicrosoftXmlParser::Serialise(XmlOutputCallback& sink, bool indented) {
    ByteBuffer bytes;
    if (m_parts->document.save(bytes, indented) != S_OK) return false;
    DropFinalLineBreak(bytes);
    // Tested after trimming: with no bytes left the sink gets neither call, not even the one for
    // the end of output, and the result still counts as saved.
    if (bytes.empty()) return true;
    sink.HandleOutput(bytes.data(), static_cast<UINT>(bytes.size()));
    sink.DoProcessingAtEndOfXmlOutput();
    return true;
}

// Gives a new wrapper copied from the parser's document. XMLConfigFileParser::WriteOutput edits
// the document obtained here and then serialises through the parser, so it relies on both
// referring to one tree.
std::unique_ptr<XmlDomDocument> MicrosoftXmlParser::getDocument() {
    return std::make_unique<MicrosoftDomDocument>(m_parts->document);
}

CZString MicrosoftXmlParser::formatCOMExceptionDisplayString(const ZelorComException& error) {
    DWORD code = static_cast<DWORD>(error.GetHresult());
    CZString source = error.GetExceptionLocationFunctionName();
    return ZelorUtilities::formatString(u"_com_error - Code=0x%lx. Message='%s'. Source='%s'. Description='%s'", code,
                                        SystemMessage(code).c_str(), source.c_str(),
                                        error.GetExceptionMesage().c_str());
}
