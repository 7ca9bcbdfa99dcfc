#include "utilities/debuggingandexceptions/DebugMessageManager.h"
#include "utilities/debuggingandexceptions/DebugMessageConfiguration.h"
#include "utilities/debuggingandexceptions/ZDebugPadManager.h"
#include "utilities/debuggingandexceptions/ZelorDebugMessage.h"

#include <ctime>
#include <string>
#include <vector>
#include "utilities/debuggingandexceptions/DebugLineBuilder.h"
#include "utilities/debuggingandexceptions/DebugMessageCategoryHelper.h"
#include "utilities/utilitiesdll/machine/DriverLoadedContext.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/system/WinComputerName.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "platform/files/WinVersion.h"

namespace {
const WCHAR kConfigurationName[] = u"NextGenDebugConfig";
const WCHAR kMessageBoxCaption[] = u"Zelor Debug Message";
const WCHAR kLogErrorCaption[] = u"Debug Message Manager Error";
const size_t kAnsiBufferSize = 16384;

void AddToCounter(volatile LONG& counter, bool up) {
    if (up) {
        InterlockedIncrement(&counter);
    } else if (InterlockedDecrement(&counter) < 0) {
        InterlockedExchange(&counter, 0);
    }
}

// The log file's own failures are the only lines the system debug output gets.
void ReportLogFileError(const CZString& text) {
    OutputDebugStringW(text.c_str());
    ZelorUtilities::NoHangDebugMessageBox(nullptr, text.c_str(), kLogErrorCaption, MB_ICONERROR);
}

// The machine's name; empty when it cannot be read.
CZString ComputerName() {
    std::u16string name(32767, u'\0');
    DWORD size = static_cast<DWORD>(name.size());
    if (!GetComputerNameW(&name[0], &size)) return CZString();
    return CZString(name.c_str(), static_cast<int>(size));
}
}  // namespace

DebugMessageManager::DebugMessageManager()
    : m_initialized(0),
      m_disableCount(0),
      m_indentLevel(0),
      m_timingLevel(0),
      m_logFile(INVALID_HANDLE_VALUE),
      m_debugPad(new ZDebugPadManager()),
      m_configuration(new DebugMessageConfiguration(CZString(kConfigurationName))) {
    m_initialized = 1;
}

DebugMessageManager::~DebugMessageManager() {
    m_initialized = 0;
    CloseDebugMessageOutput();
    m_configuration.reset();
    m_debugPad.reset();
}

volatile CriticalResource& DebugMessageManager::GetCriticalResourceRef() {
    // Built on first use, so any static initializer of the library may log.
    static CriticalResource m_scDebugMessageFacilityResource(u"DbgMsgFacility");
    return m_scDebugMessageFacilityResource;
}

bool DebugMessageManager::IsMainThread() const { return m_configuration->IsMainThread(); }

bool DebugMessageManager::AreMessagesEnabledByConfiguration() const { return m_configuration->AreMessagesEnabled(); }

bool DebugMessageManager::AreZMsgMessagesEnabledByConfiguration() const {
    return m_configuration->AreMessagesEnabled() || m_configuration->AreZMsgMessagesEnabled();
}

bool DebugMessageManager::IsPerformanceMeasurementEnabledByConfiguration() const {
    return AreZMsgMessagesEnabledByConfiguration() || m_configuration->IsPerformanceMeasurementEnabled();
}

bool DebugMessageManager::IsShowFileName() const { return m_configuration->IsShowFileName(); }

bool DebugMessageManager::IsShowMethod() const { return m_configuration->IsShowMethod(); }

void DebugMessageManager::IncrementDisableCount() {
    if (IsMainThread()) AddToCounter(m_disableCount, true);
}
void DebugMessageManager::DecrementDisableCount() {
    if (IsMainThread()) AddToCounter(m_disableCount, false);
}
void DebugMessageManager::IncrementIndentLevel() {
    if (IsMainThread()) AddToCounter(m_indentLevel, true);
}
void DebugMessageManager::DecrementIndentLevel() {
    if (IsMainThread()) AddToCounter(m_indentLevel, false);
}
void DebugMessageManager::IncrementTimingLevel() {
    if (IsMainThread()) AddToCounter(m_timingLevel, true);
}
void DebugMessageManager::DecrementTimingLevel() {
    if (IsMainThread()) AddToCounter(m_timingLevel, false);
}

bool DebugMessageManager::AllowsMessageWithTheseCategories(const DebugMessageCategories& categories,
                                                           DebugMessageCategories&) const {
    const DebugMessageConfiguration& configuration = *m_configuration;
    if (!configuration.IsTracingEnabled() && categories.HasAnyOf(DebugCategory::TraceMsg)) return false;
    DebugMessageCategories effective = categories;
    if (effective.HasAnyOf(DebugCategory::Errors) && configuration.IsBeepOnError())
        effective = effective | DebugMessageCategories(DebugCategory::MsgBeep);
    DebugMessageCategories allowed = configuration.GetAllowedMessageCategories() & effective;
    if (allowed.HasAnyOf(DebugCategory::Errors)) return true;
    if (allowed == effective) return true;
    if (configuration.AllCategoriesRequired()) return false;
    return !allowed.IsEmpty();
}

void DebugMessageManager::AddMessage(bool timing, const DebugMessageCategories& categories,
                                     const DebugMessageCategories& secondCategories,
                                     const ZelorDebugMessage& message) {
    if (secondCategories.HasAnyOf(DebugCategory::MsgBeep)) MessageBeep(0xFFFFFFFFu);
    std::vector<WCHAR> line(kLineBufferSize, u'\0');
    BuildDebugMessageOutputString(timing, categories, message, line.data(), line.size());
    OutputDebugMessageString(timing, line.data());
}

void DebugMessageManager::BuildDebugMessageOutputString(bool timing, const DebugMessageCategories& categories,
                                                        const ZelorDebugMessage& message, WCHAR* buffer,
                                                        size_t capacity) const {
    if (buffer == nullptr || capacity == 0) return;
    const DebugMessageConfiguration& configuration = *m_configuration;
    buffer[0] = u'\0';
    if (configuration.IsShowCategories())
        DebugMessageCategoryHelper::AddCategoryStringsToBuffer(categories, buffer, capacity);
    DebugLineBuilder line(buffer, capacity);

    if (configuration.IsShowDate() || configuration.IsShowTime()) {
        std::time_t now = std::time(nullptr);
        std::tm local = {};
        localtime_r(&now, &local);
        if (configuration.IsShowDate())
            line.AppendFormat(u"%02d/%02d/%02d ", local.tm_mon + 1, local.tm_mday, local.tm_year % 100);
        if (configuration.IsShowTime()) {
            line.AppendFormat(u"%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
            // The sub-second digits come from the tick count, not from the clock.
            if (configuration.IsShowTimeWithHundredthsOfSecond()) {
                DWORD tick = GetTickCount();
                if (configuration.IsPerformanceMeasurementEnabled())
                    line.AppendFormat(u".%03lu", static_cast<DWORD>(tick % 1000));
                else
                    line.AppendFormat(u".%02lu", static_cast<DWORD>(((tick + 5) % 1000) / 10));
            }
            line.Append(u" ");
        }
    }

    if (configuration.IsShowComputerName())
        line.AppendFormat(u"%*.*s ", 1, 16, ComputerName().c_str());
    if (configuration.IsShowContext())
        line.AppendFormat(u"%*.*s ", 1, 32, DriverLoadedContext::GetContextNameForDebugSpew().c_str());

    if (configuration.IsShowProcessId() || configuration.IsShowProcessName()) {
        std::vector<WCHAR> info(64, u'\0');
        GetProcessInfoString(info.data(), info.size(), configuration.IsShowProcessId(),
                             configuration.IsShowProcessName());
        line.Append(info.data());
    }

    bool showFileName = configuration.IsShowFileName();
    bool showMethod = configuration.IsShowMethod();
    bool showLineNumber = configuration.IsShowLineNumber();
    if (showFileName)
        line.AppendFormat(u"%*.*s", static_cast<int>(configuration.GetMinFilenameWidth()),
                          static_cast<int>(configuration.GetMaxFilenameWidth()), message.GetFileName().c_str());
    if (showMethod) {
        if (showFileName) line.Append(u" ");
        line.AppendFormat(u"%*.*s()", static_cast<int>(configuration.GetMinMethodWidth()),
                          static_cast<int>(configuration.GetMaxMethodWidth()), message.GetMethodName().c_str());
    }
    if ((showFileName || showMethod) && showLineNumber) line.Append(message.GetLineNumber() != 0 ? u"." : u" ");
    if (showLineNumber) {
        if (message.GetLineNumber() != 0)
            line.AppendFormat(u"%4u", message.GetLineNumber());
        else
            line.Append(u"    ");
    }
    if (showFileName || showMethod || showLineNumber) line.Append(u"> ");

    bool highlight = categories.HasAnyOf(DebugCategory::Errors) && configuration.IsHighLightErrors();
    if (highlight) {
        // The text then starts in the column where it would have started.
        size_t prefixLength = line.Length();
        line.Append(u"*ERROR*\r\n\r\n");
        line.AppendRepeated(u' ', prefixLength);
    }

    if (!configuration.IsMainThread())
        line.Append(u"[2nd Thrd] ");
    else if (!timing)
        line.AppendRepeated(u' ', static_cast<size_t>(m_indentLevel) * 4);
    else if (configuration.IsIndentPerfMsgsByLevel())
        line.AppendRepeated(u' ', static_cast<size_t>(m_timingLevel) * 3);

    line.Append(message.GetMessageText().c_str());
    line.Append(u"\r\n");
    if (highlight) line.Append(u"\r\n");
}

// "pppp:tttt " of process and thread id; "(name) " of the program's name
// (up to its first ".", " " or '"', at most 8 characters right-aligned in 8).
void DebugMessageManager::GetProcessInfoString(WCHAR* buffer, size_t capacity, bool processId, bool processName) {
    if (buffer == nullptr || capacity == 0) return;
    DebugLineBuilder line(buffer, capacity);
    if (processId)
        line.AppendFormat(u"%04lx:%04lx ", static_cast<DWORD>(GetCurrentProcessId()),
                          static_cast<DWORD>(GetCurrentThreadId()));
    if (processName) {
        const WCHAR* commandLine = GetCommandLineW();
        if (commandLine == nullptr) commandLine = u"";
        // The last backslash of the whole line: arguments with one move it.
        const WCHAR* name = wcsrchr(commandLine, u'\\');
        name = name != nullptr ? name + 1 : commandLine;
        int length = static_cast<int>(wcscspn(name, u". \""));
        if (length > 8) length = 8;
        WCHAR format[32];
        _snwprintf(format, 32, u"(%%%d.%ds) ", 8, length);
        line.AppendFormat(format, name);
    }
}

void DebugMessageManager::OutputDebugMessageString(bool, const WCHAR* text) {
    const DebugMessageConfiguration& configuration = *m_configuration;
    if (configuration.IsUseZDebugPad()) m_debugPad->AppendDebugMsg(CZString(text));
    if (configuration.IsUseMessageBox())
        ZelorUtilities::NoHangDebugMessageBox(nullptr, text, kMessageBoxCaption, MB_ICONERROR | MB_TASKMODAL);
    if (configuration.IsUseLogFile()) WriteToLogFile(text);
}

void DebugMessageManager::WriteToLogFile(const WCHAR* text) {
    std::vector<char> ansi(kAnsiBufferSize, '\0');
    int converted = ZelorUtilities::WideCharStrToMultiByteStr(text, ansi.data(), static_cast<int>(ansi.size()));
    DWORD wanted = converted > 0 ? static_cast<DWORD>(converted - 1) : 0;

    if (m_logFile == INVALID_HANDLE_VALUE) {
        ZLR_OWN_RESOURCE(GetCriticalResourceRef());
        if (m_logFile == INVALID_HANDLE_VALUE) {
            CZString fileName = m_configuration->GetLogFileName();
            // Opened always: an existing log keeps its lines.
            HANDLE file = CreateFileW(fileName.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE) {
                CZString error = ZelorUtilities::FormatLastErrorDisplayString(GetLastError());
                CZString report;
                report.Format(u"CreateFile(%s) failed in DebugMessageManager::OutputDebugMessageString(). %s",
                              fileName.c_str(), error.c_str());
                ReportLogFileError(report);
                return;
            }
            m_logFile = file;
        }
    }
    if (wanted == 0) return;

    SetFilePointer(m_logFile, 0, nullptr, FILE_END);
    DWORD written = 0;
    BOOL ok = WriteFile(m_logFile, ansi.data(), wanted, &written, nullptr);
    if (!ok || written != wanted) {
        CZString error = ZelorUtilities::FormatLastErrorDisplayString(GetLastError());
        CZString report;
        report.Format(u"WriteFile() failed in DebugMessageManager::OutputDebugMessageString(). It returned %s and "
                      u"wrote %ld bytes (wanted %ld). %s",
                      ok ? u"True" : u"False", static_cast<LONG>(written), static_cast<LONG>(wanted), error.c_str());
        ReportLogFileError(report);
    }
}

void DebugMessageManager::CloseDebugMessageOutput() {
    ZLR_OWN_RESOURCE(GetCriticalResourceRef());
    if (m_logFile != INVALID_HANDLE_VALUE) {
        CloseHandle(m_logFile);
        m_logFile = INVALID_HANDLE_VALUE;
    }
}
