#pragma once
// UserMessage: the message box through which the libraries speak to the
// user. Texts are given or loaded by number; an associated exception's
// identifier is appended to the message for support staff. In a process
// where no user may see a box (spooler, services) the box goes out as a
// service notification without owner. Used on one thread.
#include <exception>
#include <memory>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API UserMessage {
public:
    enum MessageSeverityEnum : int {
        SeverityInformation = 1,
        SeverityWarning = 2,
        SeverityError = 3,
        SeverityQuestion = 4,
    };

    // Empty texts, an OK button only, severity error.
    explicit UserMessage(HWND owningWindow);
    UserMessage(HWND owningWindow, const CZString& title, const CZString& message, UINT flags,
                MessageSeverityEnum severity);
    UserMessage(const CZString& title, const CZString& message, UINT flags, MessageSeverityEnum severity);
    // Loads both texts (the English texts are made available first).
    UserMessage(UINT titleId, UINT messageId, UINT flags, MessageSeverityEnum severity);
    UserMessage(HWND owningWindow, UINT titleId, UINT messageId, UINT flags, MessageSeverityEnum severity);
    virtual ~UserMessage();

    void SetOwningWindow(HWND owningWindow);
    void SetTitle(UINT titleId);
    // With an associated exception its identifier is appended.
    void SetMessage(const CZString& message);
    void SetMessage(UINT messageId);
    // The icon follows the severity, whatever icon the flags held.
    void SetMessageSeverity(MessageSeverityEnum severity);
    void SetMessageBoxFlags(UINT flags);
    // Appends e's identifier to the current message and to every message set
    // later, and writes e's description to the debug output. Only the
    // identifier is kept: e need not outlive this object.
    void SetAssociatedException(const std::exception& e);

    // The button pressed.
    int Display();
    int Display(const CZString& title, const CZString& message, UINT flags, MessageSeverityEnum severity);
    int Display(UINT titleId, UINT messageId, UINT flags, MessageSeverityEnum severity);
    int Display(HWND owningWindow, UINT titleId, UINT messageId, UINT flags, MessageSeverityEnum severity);

protected:
    UserMessage(const UserMessage& other);
    UserMessage& operator=(const UserMessage& other);

    void SetTitleText(const CZString& title) { m_title = title; }

private:
    void ModifyFlagsWithSeverityInfo();
    void ModifyFlagsWithWindowInfo();
    void ModifyMessageWithExceptionInfo();
    void AdjustFlags();

    HWND m_owningWindow;
    CZString m_title;
    CZString m_message;
    UINT m_flags;
    MessageSeverityEnum m_severity;
    bool m_hasException;
    CZString m_exceptionIdentifier;
};

// A failure while loading or saving a job-ticket file: the title is a text
// followed by the file name, the message chosen from the kind of failure.
class KQUTIL_API JobTicketUserMessage : public UserMessage {
public:
    JobTicketUserMessage(HWND owningWindow, UINT titleId, const CZString& fileName, UINT messageId);
    JobTicketUserMessage(HWND owningWindow, UINT titleId, const CZString& fileName, const std::exception& e);
    ~JobTicketUserMessage() override;

    std::unique_ptr<UserMessage> Clone() const;

private:
    JobTicketUserMessage(const JobTicketUserMessage& other) = default;

    void SetJobTicketTitle(UINT titleId, const CZString& fileName);
    static UINT GetMessageIdFromZpifParseCode(const std::exception& e);
};
