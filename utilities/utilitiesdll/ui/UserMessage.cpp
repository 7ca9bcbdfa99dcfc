#include "utilities/utilitiesdll/ui/UserMessage.h"

#include <new>
#include "utilities/utilitiesdll/machine/DriverLoadedContext.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/GroundOutputs.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "utilities/ground/ZpifParseException.h"
#include "platform/windows/WinMessageBox.h"

namespace {

const UINT kIconBits = 0x70;

bool IsSpoolerOrFilterPipelineProcess() { return DriverLoadedContext().IsSpoolerOrFilterPipelineExeContext(); }

}  // namespace

// ---- UserMessage ------------------------------------------------------------------------

UserMessage::UserMessage(HWND owningWindow)
    : m_owningWindow(owningWindow), m_flags(0), m_severity(SeverityError), m_hasException(false) {
    AdjustFlags();
}

UserMessage::UserMessage(HWND owningWindow, const CZString& title, const CZString& message, UINT flags,
                         MessageSeverityEnum severity)
    : m_owningWindow(owningWindow),
      m_title(title),
      m_message(message),
      m_flags(flags),
      m_severity(severity),
      m_hasException(false) {
    AdjustFlags();
}

UserMessage::UserMessage(const CZString& title, const CZString& message, UINT flags, MessageSeverityEnum severity)
    : UserMessage(nullptr, title, message, flags, severity) {}

UserMessage::UserMessage(UINT titleId, UINT messageId, UINT flags, MessageSeverityEnum severity)
    : m_owningWindow(nullptr), m_flags(flags), m_severity(severity), m_hasException(false) {
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    m_title = TextResourceLoader::LoadStringW(titleId);
    m_message = TextResourceLoader::LoadStringW(messageId);
    AdjustFlags();
}

UserMessage::UserMessage(HWND owningWindow, UINT titleId, UINT messageId, UINT flags,
                         MessageSeverityEnum severity)
    : m_owningWindow(owningWindow),
      m_title(TextResourceLoader::LoadStringW(titleId)),
      m_message(TextResourceLoader::LoadStringW(messageId)),
      m_flags(flags),
      m_severity(severity),
      m_hasException(false) {
    AdjustFlags();
}

UserMessage::UserMessage(const UserMessage& other) = default;
UserMessage& UserMessage::operator=(const UserMessage& other) = default;
UserMessage::~UserMessage() = default;

void UserMessage::SetOwningWindow(HWND owningWindow) {
    m_owningWindow = owningWindow;
    ModifyFlagsWithWindowInfo();
}

void UserMessage::SetTitle(UINT titleId) { m_title = TextResourceLoader::LoadStringW(titleId); }

void UserMessage::SetMessage(const CZString& message) {
    m_message = message;
    ModifyMessageWithExceptionInfo();
}

void UserMessage::SetMessage(UINT messageId) { SetMessage(TextResourceLoader::LoadStringW(messageId)); }

void UserMessage::SetMessageSeverity(MessageSeverityEnum severity) {
    m_severity = severity;
    ModifyFlagsWithSeverityInfo();
}

void UserMessage::SetMessageBoxFlags(UINT flags) {
    m_flags = flags;
    AdjustFlags();
}

void UserMessage::SetAssociatedException(const std::exception& e) {
    m_hasException = true;
    // The box shows the identifier; the description is for the debug output.
    ZelorException::WriteExceptionDescriptionToDebugOutput(e);
    m_exceptionIdentifier = ZelorException::GetExceptionIdentifierForUserDisplay(e);
    ModifyMessageWithExceptionInfo();
}

int UserMessage::Display() { return MessageBoxW(m_owningWindow, m_message, m_title, m_flags); }

int UserMessage::Display(const CZString& title, const CZString& message, UINT flags, MessageSeverityEnum severity) {
    m_title = title;
    SetMessage(message);
    m_flags = flags;
    m_severity = severity;
    AdjustFlags();
    return Display();
}

int UserMessage::Display(UINT titleId, UINT messageId, UINT flags, MessageSeverityEnum severity) {
    return Display(TextResourceLoader::LoadStringW(titleId), TextResourceLoader::LoadStringW(messageId), flags,
                   severity);
}

int UserMessage::Display(HWND owningWindow, UINT titleId, UINT messageId, UINT flags,
                         MessageSeverityEnum severity) {
    m_owningWindow = owningWindow;
    return Display(titleId, messageId, flags, severity);
}

void UserMessage::ModifyFlagsWithSeverityInfo() {
    UINT icon;
    switch (m_severity) {
    case SeverityInformation:
        icon = MB_ICONINFORMATION;
        break;
    case SeverityWarning:
        icon = MB_ICONWARNING;
        break;
    case SeverityQuestion:
        icon = MB_ICONQUESTION;
        break;
    default:
        icon = MB_ICONERROR;
        break;
    }
    m_flags = (m_flags & ~kIconBits) | icon;
}

void UserMessage::ModifyFlagsWithWindowInfo() {
    if (ZelorUtilities::MayBeANonInteractiveProcess()) {
        m_flags |= MB_SERVICE_NOTIFICATION | MB_SETFOREGROUND;
        m_owningWindow = nullptr;
    }
    if (m_owningWindow != nullptr) {
        m_flags &= ~static_cast<UINT>(MB_TASKMODAL);
    } else {
        m_flags |= MB_TASKMODAL;
    }
}

void UserMessage::ModifyMessageWithExceptionInfo() {
    if (!m_hasException) return;
    m_message += u"\r\n\r\n";
    m_message += m_exceptionIdentifier;
}

void UserMessage::AdjustFlags() {
    ModifyFlagsWithSeverityInfo();
    ModifyFlagsWithWindowInfo();
}

// ---- JobTicketUserMessage ----------------------------------------------------------------

JobTicketUserMessage::JobTicketUserMessage(HWND owningWindow, UINT titleId, const CZString& fileName,
                                           UINT messageId)
    : UserMessage(owningWindow) {
    SetJobTicketTitle(titleId, fileName);
    SetMessage(messageId);
}

JobTicketUserMessage::JobTicketUserMessage(HWND owningWindow, UINT titleId, const CZString& fileName,
                                           const std::exception& e)
    : UserMessage(owningWindow) {
    SetJobTicketTitle(titleId, fileName);
    SetMessage(GetMessageIdFromZpifParseCode(e));
    SetAssociatedException(e);
}

JobTicketUserMessage::~JobTicketUserMessage() = default;

std::unique_ptr<UserMessage> JobTicketUserMessage::Clone() const {
    return std::unique_ptr<UserMessage>(new JobTicketUserMessage(*this));
}

void JobTicketUserMessage::SetJobTicketTitle(UINT titleId, const CZString& fileName) {
    SetTitleText(TextResourceLoader::LoadStringW(titleId) + fileName);
}

UINT JobTicketUserMessage::GetMessageIdFromZpifParseCode(const std::exception& e) {
    if (const auto* parse = dynamic_cast<const ZpifParseException*>(&e)) {
        switch (parse->GetCode()) {
        case ZpifParseException::XMLEXCEPTION_RAISED_DURING_PARSE:
        case ZpifParseException::ERROR_REPORTED_DURING_PARSE:
            return 576;
        case ZpifParseException::DOMEXCEPTION_DURING_NODE_CONVERSION:
        case ZpifParseException::READFILE_FAILED:
        case ZpifParseException::FAILED_ALLOCATION_OF_XML_FILE_BUFFER:
        case ZpifParseException::FAILED_GETFILESIZE_DURING_READ:
            return 577;
        case ZpifParseException::XMLEXCEPTION_RAISED_DURING_XML_GENERATION:
        case ZpifParseException::HANDLEOUTPUT_METHOD_FAILED_IN_WRITECHARS:
        case ZpifParseException::DOMEXCEPTION_DURING_NODE_CREATION:
        case ZpifParseException::NO_CATEGORY_FOR_ZPIF_ATTRIBUTE:
        case ZpifParseException::WRITEFILE_FAILED:
            return 578;
        case ZpifParseException::FAILED_CREATFILE_DURING_READ:
        case ZpifParseException::PARSE_RESULTED_IN_EMPTY_DOM_DOCUMENT:
            return 580;
        case ZpifParseException::FAILED_CREATFILE_DURING_WRITE:
            return 581;
        default:
            return 579;
        }
    }
    if (dynamic_cast<const ExceptionCreateFileForWriting*>(&e) != nullptr) return 581;
    if (dynamic_cast<const ExceptionWriteFile*>(&e) != nullptr) return 578;
    if (dynamic_cast<const ExceptionCreateFileForReading*>(&e) != nullptr) return 580;
    if (dynamic_cast<const ExceptionReadFile*>(&e) != nullptr) return 577;
    return 579;
}

// ---- Showing an exception ------------------------------------------------------------------

namespace {

const UINT kErrorTitleText = 35003;
const UINT kOutOfMemoryText = 35007;

// Whether a box may be shown at all: never when suppressed; when forced,
// always; otherwise only where a user may see it.
bool MayShow(bool forceDisplay, bool suppressDisplay) {
    if (suppressDisplay) return false;
    if (forceDisplay) return true;
    return !ZelorUtilities::MayBeANonInteractiveProcess() && !IsSpoolerOrFilterPipelineProcess();
}

CZString WindowText(HWND window) {
    WCHAR text[256] = {};
    GetWindowTextW(window, text, 256);
    return CZString(text);
}

CZString ErrorBoxTitle(HWND owner) {
    CZString title;
    if (owner != nullptr) {
        title = WindowText(owner);
        if (title.IsEmpty()) {
            HWND parent = GetParent(owner);
            if (parent != nullptr) title = WindowText(parent);
        }
    }
    if (title.IsEmpty()) title = TextResourceLoader::LoadStringW(kErrorTitleText);
    return title;
}

void ChooseTexts(const std::exception* e, UINT& first, UINT& second) {
    first = 35004;
    second = 35005;
    if (e == nullptr) return;
    if (!ZelorException::IsZelorException(*e)) {
        second = 35006;
    } else if (dynamic_cast<const ZpifParseException*>(e) != nullptr) {
        first = 35010;
        second = 35011;
    } else if (dynamic_cast<const ExceptionCreateFileForReading*>(e) != nullptr ||
               dynamic_cast<const ExceptionReadFile*>(e) != nullptr) {
        first = 35008;
        second = 35009;
    }
}

// Shows e (may be null) in an error box titled with the owner's text, for
// ZelorException::DisplayExceptionMessage.
void ShowException(bool forceDisplay, bool suppressDisplay, const std::exception* e, HWND owner) {
    bool show = MayShow(forceDisplay, suppressDisplay);
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    if (e != nullptr && dynamic_cast<const std::bad_alloc*>(e) != nullptr) {
        if (show) {
            UserMessage(owner, kErrorTitleText, kOutOfMemoryText, 0, UserMessage::SeverityError).Display();
        }
        return;
    }
    if (!show) return;
    UINT first = 0;
    UINT second = 0;
    ChooseTexts(e, first, second);
    CZString body = TextResourceLoader::LoadStringW(first) + u"\r\n\r\n" + TextResourceLoader::LoadStringW(second);
    UserMessage box(owner, ErrorBoxTitle(owner), body, 0, UserMessage::SeverityError);
    if (e != nullptr) box.SetAssociatedException(*e);
    box.Display();
}

// Installed by the run-time start-up code when the library loads.
struct ExceptionDisplayInstallation {
    ExceptionDisplayInstallation() { GroundOutputs::InstallExceptionDisplay(&ShowException); }
};

ExceptionDisplayInstallation g_exceptionDisplayInstallation;

}  // namespace
