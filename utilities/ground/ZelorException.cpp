#include "utilities/ground/ZelorException.h"

#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <typeinfo>
#include "utilities/ground/ZelorComException.h"
#include "utilities/ground/FileNameParts.h"
#include "utilities/ground/GroundOutputs.h"
#include "platform/process/WinThread.h"

CZString GetRunTimeClassName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    CZString name(u"class ");
    name += CZString(status == 0 && demangled != nullptr ? demangled : type.name());
    std::free(demangled);
    return name;
}

ZelorException::ZelorException(const CZString& message, const CZString& file, int line, const CZString& function,
                               const ExecutionContextStack* stack)
    : m_file(file), m_line(line), m_function(function), m_message(message) {
    if (stack != nullptr) m_stack = *stack;
}

ZelorException::ZelorException(const ZelorException& other)
    : std::exception(other),
      m_file(other.m_file),
      m_line(other.m_line),
      m_function(other.m_function),
      m_message(other.m_message),
      m_stack(other.m_stack) {}

ZelorException::~ZelorException() = default;

CZString ZelorException::GetExceptionType() const { return GetRunTimeClassName(typeid(*this)); }

bool ZelorException::IsZelorException(const std::exception& e) {
    return dynamic_cast<const ZelorException*>(&e) != nullptr;
}

CZString ZelorException::GetExceptionIdentifierForUserDisplay() const {
    CZString identifier;
    identifier.Format(u"%s:%04u", GetExceptionTypeByNumericCode().c_str(), static_cast<unsigned>(m_line));
    return identifier;
}

CZString ZelorException::GetExceptionIdentifierForUserDisplay(const std::exception& e) {
    const ZelorException* zelor = dynamic_cast<const ZelorException*>(&e);
    return zelor != nullptr ? zelor->GetExceptionIdentifierForUserDisplay() : CZString(u"000:000:000");
}

CZString ZelorException::GetLocationAndMessageDescription(const CZString& message, const CZString& file, int line,
                                                          const CZString& function,
                                                          const ExecutionContextStack* stack) {
    CZString text;
    CZString part;
    part.Format(u"Path:\t%s\r\n", ZelorUtilities::getPathFromFileName(file).c_str());
    text += part;
    part.Format(u"File:\t%s\r\n", ZelorUtilities::getFileNameFromFullPath(file).c_str());
    text += part;
    part.Format(u"Method:\t%s()\r\n", function.c_str());
    text += part;
    part.Format(u"Line:\t%u\r\n", static_cast<unsigned>(line));
    text += part;
    if (stack != nullptr) text += stack->GetMultiLineDisplayString(true);
    if (!message.IsEmpty()) {
        text += u"\r\nDetails:\r\n\t";
        text += message;
        text += u"\r\n";
    }
    return text;
}

CZString ZelorException::GetExceptionDescription(const std::exception& e) {
    CZString description;
    try {
        description = u"Object of std::exception";
        CZString named;
        std::vector<char> className = GetRunTimeClassName(typeid(e)).GetAsMultiByte();
        named.Format(u"Object of %S", className.data());
        description = named;
        const ZelorException* zelor = dynamic_cast<const ZelorException*>(&e);
        if (zelor != nullptr) {
            description += u" thrown from:\r\n\r\n";
            description += GetLocationAndMessageDescription(zelor->m_message, zelor->m_file, zelor->m_line,
                                                            zelor->m_function,
                                                            zelor->m_stack.empty() ? nullptr : &zelor->m_stack);
            const ZelorComException* com = dynamic_cast<const ZelorComException*>(&e);
            if (com != nullptr) {
                description = description + u"\n\t" + ZelorComException::GetAdditionalExceptionDescription(com) +
                              u"\n\n";
            }
            return description;
        }
    } catch (...) {
        // Keep the text built so far.
    }
    try {
        const char* what = e.what();
        if (what != nullptr && *what != '\0') {
            CZString details;
            details.Format(u"\r\n\r\n\t%S\r\n", what);
            description += details;
        } else {
            description += u"\r\n\r\n\tNo additional information available.\r\n";
        }
    } catch (...) {
        description += u"\r\n\r\n\tNo additional information available.\r\n";
    }
    return description;
}

CZString ZelorException::GetExceptionCauseForUserDisplay(const std::exception& e) {
    CZString cause;
    try {
        if (const ZelorException* zelor = dynamic_cast<const ZelorException*>(&e)) {
            cause = zelor->m_message;
            if (const ZelorComException* com = dynamic_cast<const ZelorComException*>(&e)) {
                const CZString result = ZelorComException::GetAdditionalExceptionDescription(com);
                cause = cause.IsEmpty() ? result : cause + u": " + result;
            }
            if (cause.IsEmpty()) {
                cause = zelor->GetExceptionType();
                if (cause.Left(6) == u"class ") cause = cause.Mid(6);
            }
        } else {
            const char* what = e.what();
            cause = CZString(what != nullptr ? what : "");
        }
        // One line: a run of line breaks and tabs between two words becomes one blank.
        CZString line;
        bool broken = false;
        for (int i = 0; i < cause.GetLength(); ++i) {
            const WCHAR c = cause[i];
            if (c == u'\r' || c == u'\n' || c == u'\t') {
                broken = true;
                continue;
            }
            if (broken && c != u' ' && !line.IsEmpty() && line[line.GetLength() - 1] != u' ') line += u' ';
            broken = false;
            line += c;
        }
        line.TrimLeft(u" ");
        line.TrimRight(u" ");
        return line;
    } catch (...) {
        return cause.IsEmpty() ? CZString(u"an error whose text cannot be read") : cause;
    }
}

void ZelorException::WriteExceptionDescriptionToDebugOutput(const std::exception& e) {
    try {
        OutputDebugStringW((GetExceptionDescription(e) + u"\r\n").c_str());
    } catch (...) {
        // Nothing to write with.
    }
}

CZString ZelorException::ReportExceptionForUserDisplay(const std::exception& e) {
    WriteExceptionDescriptionToDebugOutput(e);
    return GetExceptionCauseForUserDisplay(e);
}

const char* ZelorException::what() const noexcept {
    try {
        if (!m_description) m_description.reset(new char[kDescriptionBufferSize]);
        m_description[0] = '\0';
        std::vector<char> text = GetExceptionDescription(*this).GetAsMultiByte();
        // A longer description is cut at the buffer, still terminated.
        size_t length = std::strlen(text.data());
        if (length > kDescriptionBufferSize - 1) length = kDescriptionBufferSize - 1;
        std::memcpy(m_description.get(), text.data(), length);
        m_description[length] = '\0';
        return m_description.get();
    } catch (...) {
        return m_description ? m_description.get() : "ZelorException";
    }
}

void ZelorException::DisplayExceptionMessage(bool forceDisplay, bool suppressDisplay, const std::exception* e,
                                             const CZString&, int, const CZString&, const ExecutionContextStack*,
                                             HWND owner, const CZString&, const CZString&) {
    GroundOutputs::ExceptionDisplay display = GroundOutputs::GetExceptionDisplay();
    if (display != nullptr) display(forceDisplay, suppressDisplay, e, owner);
}

void ZelorException::DisplayExceptionMessage(bool forceDisplay, bool suppressDisplay, const std::exception* e,
                                             const CZString& file, int line, const CZString& function,
                                             const ExecutionContextStack* stack, HWND owner, UINT,
                                             const CZString& extra) {
    DisplayExceptionMessage(forceDisplay, suppressDisplay, e, file, line, function, stack, owner, CZString(),
                            extra);
}

bool ZelorException::AllowForExceptionDebug(const CZString&, const CZString&, const CZString&, int, const CZString&,
                                            bool, const ExecutionContextStack*, const DebugMessageCategories&) {
    return false;
}

bool ZelorException::ProcessFailedAssertion(const CZString&, const CZString&, bool, const CZString&,
                                            const CZString&, int, const CZString&, bool,
                                            const ExecutionContextStack*, const DebugMessageCategories&) {
    return false;
}
