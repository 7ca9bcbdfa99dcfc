/*
 * Holds the configuration in memory and hands it out through inline accessors, so reading a switch
 * costs no registry access. Two kinds of state live side by side: settings, which the registry
 * fills through bound addresses, and state the class works out or records itself, namely the
 * allowed categories and the timing tables. Changes travel to the registry with
 * SaveConfigurationInformation and back with GetLatestConfigurationInformation; after construction
 * neither happens by itself.
 */
#pragma once
// Every debug, tracing, performance-measurement and capability-validation
// switch, read from HKEY_LOCAL_MACHINE "SOFTWARE\Zelor\" + configuration
// name, with the allowed debug categories and the per-level bookkeeping of
// the timing scopes. Setters change memory only; SaveConfigurationInformation
// writes to the registry. Plain members without locking; the timing
// bookkeeping changes only on the main thread.
#include <deque>
#include <memory>
#include "utilities/ground/CZString.h"
#include "utilities/ground/DebugMessageCategories.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

// Forward declarations suffice because the class holds these types through unique_ptr; code that
// creates or deletes them has to sit where they are complete.
class RegistryKey;
class RegistryMultiValueOperations;

class DebugMessageConfiguration {
public:
    // Opens (creating when missing) the key, writes the defaults of values
    // not there yet and reads the configuration. Never throws: a failure is
    // shown and the values obtained so far stay in force.
    explicit DebugMessageConfiguration(const CZString& configurationName);
    // Must stay out of line: an inline destructor would need the two registry types complete in
    // every file that includes this header.
    ~DebugMessageConfiguration();
    // The bindings hold addresses of this very object's members, so a copy sharing them would read
    // into and save from the original.
    DebugMessageConfiguration(const DebugMessageConfiguration&) = delete;
    DebugMessageConfiguration& operator=(const DebugMessageConfiguration&) = delete;

    void Dump() const {}

    // "Not initialized", or the error text of opening the write key.
    const CZString& GetStatusText() const { return m_statusText; }

    bool IsMainThread() const;
    DWORD GetMainThreadId() const { return m_mainThreadId; }
    // Hands the timing bookkeeping to another thread. From then on calls from the former main
    // thread change nothing, and the data recorded so far stays.
    void SetMainThreadId(DWORD threadId) { m_mainThreadId = threadId; }

    // The set as of the last GetLatestConfigurationInformation. It does not depend on the on/off
    // switches, so a caller has to test AreMessagesEnabled separately.
    DebugMessageCategories GetAllowedMessageCategories() const { return m_allowedCategories; }

    // Re-reads every value (values of another registry type are ignored)
    // and recomputes the allowed categories.
    void GetLatestConfigurationInformation();
    // Writes every value through the write key, when there is one.
    void SaveConfigurationInformation();

    // ---- Timing bookkeeping of the timing scopes (level -1: the deepest recorded) ----
    DWORD GetTickCountOfLastOperationAtLevel(bool& alreadyWarned, int level) const;
    // A level that is not recorded is ignored, and so is a call from a thread other than the main
    // one.
    void SetAlreadyWarnedForTickCountOfLastOperationAtLevel(int level);
    // Forgets the levels below level, records tick as its last operation and
    // adds duration to its accounted-for time.
    void SetLastOperationTimeAndAccountedForTime(DWORD tick, DWORD duration, LONG level);
    // The time accounted for one level below level; false when none is recorded.
    bool GetMeasuredTimeAtLowerLevels(LONG level, DWORD& measured) const;
    // Sessions do not time out: keeps all data and answers false.
    bool ResetPerformanceSessionDataIfTimedOut(DWORD tick, LONG level);
    void DebugDisplayMsgIfNewPerformanceSession();

    // ---- Switches ------------------------------------------------------------------------
    DWORD GetDriverSessionStartTime() const { return static_cast<DWORD>(m_perfSessionStartTime); }

    // From here on a getter returns its own member and a setter changes that one member, with no
    // check of range or of other switches. A caller that depends on several switches has to
    // combine them itself.
    bool AreMessagesEnabled() const { return m_messagesEnabled; }
    void SetMessagesEnabled(bool on) { m_messagesEnabled = on; }
    bool AreZMsgMessagesEnabled() const { return m_zmsgMessagesEnabled; }
    void SetZMsgMessagesEnabled(bool on) { m_zmsgMessagesEnabled = on; }
    bool IsPerformanceMeasurementEnabled() const { return m_perfMeasureEnabled; }
    void SetPerformanceMeasurementEnabled(bool on) { m_perfMeasureEnabled = on; }
    bool IsShowPerformanceDurationsOfZero() const { return m_perfShowDurationOfZero; }
    void SetShowPerformanceDurationsOfZero(bool on) { m_perfShowDurationOfZero = on; }
    LONG GetPerfDriverSessionTimeout() const { return m_perfSessionTimeOut; }
    void SetPerfDriverSessionTimeout(LONG value) { m_perfSessionTimeOut = value; }
    // This threshold and the next are stored for callers; no method of this class compares a time
    // with them.
    LONG GetPerfGapSinceLastOperationWithoutWarning() const { return m_perfGapWithoutWarning; }
    void SetPerfGapSinceLastOperationWithoutWarning(LONG value) { m_perfGapWithoutWarning = value; }
    LONG GetPerfUnaccountedForTimeInSubLevelWithoutWarning() const { return m_perfUnaccountedWithoutWarning; }
    void SetPerfUnaccountedForTimeInSubLevelWithoutWarning(LONG value) { m_perfUnaccountedWithoutWarning = value; }
    bool IsShowStartPerformanceScopeMsg() const { return m_perfShowStartScopeMsg; }
    void SetShowStartPerformanceScopeMsg(bool on) { m_perfShowStartScopeMsg = on; }
    bool IsIndentPerfMsgsByLevel() const { return m_perfIndentMsgsByLevel; }
    void SetIndentPerfMsgsByLevel(bool on) { m_perfIndentMsgsByLevel = on; }
    bool AreDataModelInitMessagesEnabled() const { return m_dataModelInitMessagesEnabled; }
    void SetDataModelInitMessagesEnabled(bool on) { m_dataModelInitMessagesEnabled = on; }
    bool IsTracingEnabled() const { return m_tracingEnabled; }
    void SetTracingEnabled(bool on) { m_tracingEnabled = on; }
    bool IsShowMessageBoxOnExceptionThrow() const { return m_showMsgBoxOnThrow; }
    void SetShowMessageBoxOnExceptionThrow(bool on) { m_showMsgBoxOnThrow = on; }
    bool IsMaintainSettingIdWithContextDisplayString() const { return m_maintainSidwcDescription; }
    void SetMaintainSettingIdWithContextDisplayString(bool on) { m_maintainSidwcDescription = on; }
    // The flag starts no reading by itself: after construction the registry is read when
    // GetLatestConfigurationInformation is called.
    bool IsAlwaysReadConfig() const { return m_alwaysReadConfig; }
    void SetAlwaysReadConfig(bool on) { m_alwaysReadConfig = on; }
    LONG GetSeverityLevelFilter() const { return m_severityLevelFilter; }
    void SetSeverityLevelFilter(LONG value) { m_severityLevelFilter = value; }
    LONG GetWhichOutputOrder() const { return m_whichOutputOrder; }
    void SetWhichOutputOrder(LONG value) { m_whichOutputOrder = value; }
    LONG GetMaxMessageWidth() const { return m_maxMessageWidth; }
    void SetMaxMessageWidth(LONG value) { m_maxMessageWidth = value; }
    bool IsShowFileName() const { return m_showFileName; }
    void SetShowFileName(bool on) { m_showFileName = on; }
    // Minimum and maximum are independent: raising the minimum to 30 leaves the maximum at its
    // default of 24. Whoever changes one has to see to the other.
    LONG GetMinFilenameWidth() const { return m_minFilenameWidth; }
    void SetMinFilenameWidth(LONG value) { m_minFilenameWidth = value; }
    LONG GetMaxFilenameWidth() const { return m_maxFilenameWidth; }
    void SetMaxFilenameWidth(LONG value) { m_maxFilenameWidth = value; }
    bool IsShowLineNumber() const { return m_showLineNumber; }
    void SetShowLineNumber(bool on) { m_showLineNumber = on; }
    bool IsShowMethod() const { return m_showMethod; }
    void SetShowMethod(bool on) { m_showMethod = on; }
    // As with the file name widths, nothing ties the two together; both start at 40.
    LONG GetMinMethodWidth() const { return m_minMethodWidth; }
    void SetMinMethodWidth(LONG value) { m_minMethodWidth = value; }
    LONG GetMaxMethodWidth() const { return m_maxMethodWidth; }
    void SetMaxMethodWidth(LONG value) { m_maxMethodWidth = value; }
    bool IsShowDate() const { return m_showDate; }
    void SetShowDate(bool on) { m_showDate = on; }
    bool IsShowTime() const { return m_showTime; }
    void SetShowTime(bool on) { m_showTime = on; }
    bool IsShowTimeWithHundredthsOfSecond() const { return m_timeWithHundredthsOfSecond; }
    void SetShowTimeWithHuundredthsOfSecond(bool on) { m_timeWithHundredthsOfSecond = on; }
    bool IsShowProcessId() const { return m_showProcessId; }
    void SetShowProcessId(bool on) { m_showProcessId = on; }
    bool IsShowProcessName() const { return m_showProcessName; }
    void SetShowProcessName(bool on) { m_showProcessName = on; }
    bool IsShowModule() const { return m_showModule; }
    void SetShowModule(bool on) { m_showModule = on; }
    bool IsShowCategories() const { return m_showCategories; }
    void SetShowCategories(bool on) { m_showCategories = on; }
    bool IsBeepOnError() const { return m_beepOnError; }
    void SetBeepOnError(bool on) { m_beepOnError = on; }
    bool IsHighLightErrors() const { return m_highLightErrors; }
    void SetHighLightErrors(bool on) { m_highLightErrors = on; }
    bool IsUseOutputDebugString() const { return m_useOutputDebugString; }
    void SetUseOutputDebugString(bool on) { m_useOutputDebugString = on; }
    bool IsUseLogFile() const { return m_useLogFile; }
    void SetUseLogFile(bool on) { m_useLogFile = on; }
    // Returned by value, so a name already fetched is not changed by a later setter call or
    // re-read.
    CZString GetLogFileName() const { return m_logFileName; }
    void SetLogFileName(const CZString& name) { m_logFileName = name; }
    bool IsUseMessageBox() const { return m_useMessageBox; }
    void SetUseMessageBox(bool on) { m_useMessageBox = on; }
    bool IsUseZDebugPad() const { return m_useZDebugPad; }
    void SetUseZDebugPad(bool on) { m_useZDebugPad = on; }
    // Changing this leaves GetAllowedMessageCategories as it is; the flag takes no part in working
    // out that set.
    bool AllCategoriesRequired() const { return m_allCategoriesRequired; }
    void SetAllCategoriesRequired(bool on) { m_allCategoriesRequired = on; }
    // This switch and the next have no setter: after construction they change only when the
    // registry is read.
    bool IsShowContext() const { return m_showContext; }
    bool IsShowComputerName() const { return m_showComputerName; }
    bool IsEnableCapValidation() const { return m_capValEnableValidation; }
    void SetEnableCapValidation(bool on) { m_capValEnableValidation = on; }
    bool IsShowMessageBoxOnCapValidation() const { return m_capValShowMessageBox; }
    void SetShowMessageBoxOnCapValidation(bool on) { m_capValShowMessageBox = on; }
    bool IsIncludeCapValidationReportInMessageBox() const { return m_capValIncludeReportInMessageBox; }
    void SetIncludeCapValidationReportInMessageBox(bool on) { m_capValIncludeReportInMessageBox = on; }
    bool IsIncludePrinterNameInCapValidationReportFile() const { return m_capValPrinterInLogFileName; }
    void SetIncludePrinterNameInCapValidationReportFile(bool on) { m_capValPrinterInLogFileName = on; }
    bool IsOverwriteOfCapValidationReportFileAllowed() const { return m_capValAllowLogFileOverwrite; }
    void SetOverwriteOfCapValidationReportFileAllowed(bool on) { m_capValAllowLogFileOverwrite = on; }
    // Flag and file name are separate settings. Turning the flag on sets no name, and the name is
    // empty until the registry or its setter supplies one.
    bool IsSendCapValidationReportToFile() const { return m_capValWriteReportToLogFile; }
    void SetSendCapValidationReportToFile(bool on) { m_capValWriteReportToLogFile = on; }
    CZString GetCapabilitiesValidationReportFileName() const { return m_capValReportLogFileName; }
    void SetCapabilitiesValidationReportFileName(const CZString& name) { m_capValReportLogFileName = name; }
    bool IsSendDefaultSettingsCapValidationReportToFile() const { return m_capValDefWriteReportToLogFile; }
    void SetSendDefaultSettingsCapValidationReportToFile(bool on) { m_capValDefWriteReportToLogFile = on; }
    CZString GetDefaultSettingsCapabilitiesValidationReportFileName() const { return m_capValDefReportLogFileName; }
    void SetDefaultSettingsCapabilitiesValidationReportFileName(const CZString& name) {
        m_capValDefReportLogFileName = name;
    }
    // Getter and setter differ in name but share one member, stored as
    // ReportPossibleConstraintProblems.
    bool IsConstraintProblemAlertOn() const { return m_reportPossibleConstraintProblems; }
    void SetConstraintProblemSummaryLogging(bool on) { m_reportPossibleConstraintProblems = on; }

private:
    void OpenKeysAndBindValues();
    // Needs m_values to exist. Calling it again would bind the same members a second time.
    void BindValues();
    // OR of the masks of the comma-separated names; unknown names add nothing.
    static void ParseCategoryString(const CZString& text, DebugMessageCategories& categories);

    CZString m_configurationName;
    DWORD m_mainThreadId;
    // Signed because the registry binding takes a LONG; the getter casts it to DWORD. No setter
    // changes it, so a value other than 0 comes from the registry.
    LONG m_perfSessionStartTime;
    // Index = timing level. Deques, so the registry bindings of the level-0
    // entries stay valid however the tables grow or shrink.
    std::deque<LONG> m_lastOperationTicks;
    // Sum of the durations recorded at a level since that level was last dropped. Entry 0 is also
    // bound to the registry, so it can start with a sum saved earlier.
    std::deque<LONG> m_accountedForTimes;
    // Not bound to the registry, so a new object starts with no level marked.
    std::deque<bool> m_alreadyWarned;
    bool m_newSession;
    DWORD m_sessionWord;
    // Derived from the two category lists below and not saved. It holds every category until the
    // first recomputation, so a failure before that blocks none.
    DebugMessageCategories m_allowedCategories;
    std::unique_ptr<RegistryKey> m_readKey;
    // Empty when the key could not be opened with full access; no defaults are written then and
    // saving does nothing.
    std::unique_ptr<RegistryKey> m_writeKey;
    CZString m_statusText;
    std::unique_ptr<RegistryMultiValueOperations> m_values;

    // Defaults for the members below stand in the constructor's initialiser list. The strings have
    // no entry there and start empty.
    bool m_messagesEnabled;
    bool m_zmsgMessagesEnabled;
    bool m_perfMeasureEnabled;
    bool m_perfShowDurationOfZero;
    LONG m_perfSessionTimeOut;
    LONG m_perfGapWithoutWarning;
    LONG m_perfUnaccountedWithoutWarning;
    bool m_perfShowStartScopeMsg;
    bool m_perfIndentMsgsByLevel;
    bool m_dataModelInitMessagesEnabled;
    bool m_tracingEnabled;
    bool m_showMsgBoxOnThrow;
    bool m_maintainSidwcDescription;
    bool m_alwaysReadConfig;
    LONG m_severityLevelFilter;
    LONG m_whichOutputOrder;
    LONG m_maxMessageWidth;
    bool m_showFileName;
    LONG m_minFilenameWidth;
    LONG m_maxFilenameWidth;
    bool m_showLineNumber;
    bool m_showMethod;
    LONG m_minMethodWidth;
    LONG m_maxMethodWidth;
    bool m_showDate;
    bool m_showTime;
    bool m_timeWithHundredthsOfSecond;
    bool m_showProcessId;
    bool m_showProcessName;
    bool m_showModule;
    bool m_showCategories;
    bool m_beepOnError;
    bool m_highLightErrors;
    bool m_useOutputDebugString;
    bool m_useLogFile;
    CZString m_logFileName;
    bool m_useMessageBox;
    bool m_useZDebugPad;
    bool m_allCategoriesRequired;
    // This list and the next are the input for the allowed set. They have no accessors, so new
    // lists come in through the registry.
    CZString m_includedMsgCategories;
    CZString m_excludedMsgCategories;
    bool m_showContext;
    bool m_showComputerName;
    bool m_capValEnableValidation;
    bool m_capValShowMessageBox;
    bool m_capValIncludeReportInMessageBox;
    bool m_capValPrinterInLogFileName;
    bool m_capValAllowLogFileOverwrite;
    bool m_capValWriteReportToLogFile;
    CZString m_capValReportLogFileName;
    bool m_capValDefWriteReportToLogFile;
    CZString m_capValDefReportLogFileName;
    bool m_reportPossibleConstraintProblems;
};
