#pragma once
// ZelorException: the base of every exception the libraries raise. It keeps
// where the error was raised, the message and a copy of the raising thread's
// execution-context stack.
#include <exception>
#include <memory>
#include "utilities/ground/CZString.h"
#include "utilities/ground/DebugMessageCategories.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/KqUtilApi.h"

class KQUTIL_API ZelorException : public std::exception {
public:
    // stack may be null (no context attached); it is copied, sharing contexts.
    ZelorException(const CZString& message, const CZString& file, int line, const CZString& function,
                   const ExecutionContextStack* stack);
    ~ZelorException() override;

    // The English description in the ANSI code page (2048-byte buffer, filled
    // on each call).
    const char* what() const noexcept override;
    virtual void Dump() const {}
    // "NNN:NNN", the class's numeric identity.
    virtual CZString GetExceptionTypeByNumericCode() const = 0;

    const CZString& GetExceptionMesage() const { return m_message; }
    const CZString& GetExceptionLocationFileName() const { return m_file; }
    const CZString& GetExceptionLocationFunctionName() const { return m_function; }
    unsigned GetExceptionLocationLineNumber() const { return static_cast<unsigned>(m_line); }
    const ExecutionContextStack& GetExecutionContextStack() const { return m_stack; }
    // The run-time class name, as "class ExceptionReadFile".
    CZString GetExceptionType() const;

    static bool IsZelorException(const std::exception& e);
    // Type code and ":%04u" of the line, e.g. "001:000:0056".
    CZString GetExceptionIdentifierForUserDisplay() const;
    // The member's result for a ZelorException, "000:000:000" otherwise.
    static CZString GetExceptionIdentifierForUserDisplay(const std::exception& e);

    // Never throws.
    static CZString GetExceptionDescription(const std::exception& e);
    // The cause on one line, for a user: a ZelorException's message (a COM
    // exception's with its HRESULT text), its class's name when the message
    // is empty, what() of any other exception; line breaks and tabs become
    // blanks. Never throws.
    static CZString GetExceptionCauseForUserDisplay(const std::exception& e);
    // The description of e to the debug output, on a line of its own. Never
    // throws.
    static void WriteExceptionDescriptionToDebugOutput(const std::exception& e);
    // For every place that shows or prints e to a user: writes the
    // description of e to the debug output and returns its cause, the text
    // to show. Never throws.
    static CZString ReportExceptionForUserDisplay(const std::exception& e);

    // Shows e (may be null) to the user in an error box titled with the
    // owner's text (or its parent's, or the library's error title); the
    // title argument does not take part. suppressDisplay shows nothing;
    // forceDisplay shows it even where no user may see it (spooler,
    // services), where it is otherwise left out. file, line, function,
    // stack and extra are the caller's record and change nothing shown.
    static void DisplayExceptionMessage(bool forceDisplay, bool suppressDisplay, const std::exception* e,
                                        const CZString& file, int line, const CZString& function,
                                        const ExecutionContextStack* stack, HWND owner, const CZString& title,
                                        const CZString& extra);
    static void DisplayExceptionMessage(bool forceDisplay, bool suppressDisplay, const std::exception* e,
                                        const CZString& file, int line, const CZString& function,
                                        const ExecutionContextStack* stack, HWND owner, UINT titleId,
                                        const CZString& extra);

    // Debugger hooks of the throw sites and assertions; both answer false.
    static bool AllowForExceptionDebug(const CZString& className, const CZString& text, const CZString& file,
                                       int line, const CZString& function, bool stackAttached,
                                       const ExecutionContextStack* stack, const DebugMessageCategories& categories);
    static bool ProcessFailedAssertion(const CZString& expression, const CZString& text, bool flag,
                                       const CZString& file, const CZString& path, int line,
                                       const CZString& function, bool stackAttached,
                                       const ExecutionContextStack* stack, const DebugMessageCategories& categories);

    static const int kDescriptionBufferSize = 2048;

protected:
    ZelorException(const ZelorException& other);
    static CZString GetLocationAndMessageDescription(const CZString& message, const CZString& file, int line,
                                                     const CZString& function, const ExecutionContextStack* stack);

private:
    ZelorException& operator=(const ZelorException&) = delete;

    CZString m_file;
    int m_line;
    CZString m_function;
    CZString m_message;
    ExecutionContextStack m_stack;
    mutable std::unique_ptr<char[]> m_description;
};

// The run-time class name of any object, as "class Name".
KQUTIL_API CZString GetRunTimeClassName(const std::type_info& type);
