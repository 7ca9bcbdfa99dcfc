/*
 * Connects the members of DebugMessageConfiguration to registry values and keeps the per-level
 * timing tables. The constructor opens the keys, binds registry values to the addresses of
 * members, writes missing defaults and then reads; later reads and saves go through the same
 * bindings. The category set is derived anew from two name lists after each read. The timing
 * tables share one index, the level, and are resized together, so a level is present in all of
 * them or in none.
 */
#include "utilities/debuggingandexceptions/DebugMessageConfiguration.h"

#include <exception>
#include <vector>
#include "utilities/debuggingandexceptions/DebugMessageCategoryHelper.h"
#include "utilities/registry/RegistryKey.h"
#include "utilities/registry/RegistryMultiValueOperations.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/process/WinThread.h"

namespace {
const WCHAR kConfigurationKeyBase[] = u"SOFTWARE\\Zelor\\";
const WCHAR kConstructorName[] = u"DebugMessageConfiguration::DebugMessageConfiguration";

// Construction never throws: a failure is shown, and showing it may not fail.
void ShowConstructionFailure(const std::exception* e) {
    // Displaying can itself throw; swallowing that here keeps it from leaving the constructor's
    // handlers.
    try {
        ZelorException::DisplayExceptionMessage(false, false, e, CZString(u"DebugMessageConfiguration.cpp"), 0,
                                                CZString(kConstructorName), nullptr, nullptr, CZString(),
                                                CZString());
    } catch (...) {
    }
}
}  // namespace

DebugMessageConfiguration::DebugMessageConfiguration(const CZString& configurationName)
    : m_configurationName(configurationName),
      m_mainThreadId(GetCurrentThreadId()),
      m_perfSessionStartTime(0),
      m_lastOperationTicks(1, 0),
      m_accountedForTimes(1, 0),
      m_alreadyWarned(1, false),
      m_newSession(false),
      m_sessionWord(0),
      m_allowedCategories(DebugCategory::All),
      m_statusText(u"Not initialized"),
      m_messagesEnabled(false),
      m_zmsgMessagesEnabled(false),
      m_perfMeasureEnabled(false),
      m_perfShowDurationOfZero(true),
      m_perfSessionTimeOut(2000),
      m_perfGapWithoutWarning(50),
      m_perfUnaccountedWithoutWarning(200),
      m_perfShowStartScopeMsg(false),
      m_perfIndentMsgsByLevel(true),
      m_dataModelInitMessagesEnabled(true),
      m_tracingEnabled(true),
      m_showMsgBoxOnThrow(true),
      m_maintainSidwcDescription(true),
      m_alwaysReadConfig(false),
      m_severityLevelFilter(4),
      m_whichOutputOrder(0),
      m_maxMessageWidth(0),
      m_showFileName(false),
      m_minFilenameWidth(24),
      m_maxFilenameWidth(24),
      m_showLineNumber(false),
      m_showMethod(false),
      m_minMethodWidth(40),
      m_maxMethodWidth(40),
      m_showDate(false),
      m_showTime(false),
      m_timeWithHundredthsOfSecond(false),
      m_showProcessId(false),
      m_showProcessName(false),
      m_showModule(false),
      m_showCategories(false),
      m_beepOnError(false),
      m_highLightErrors(false),
      m_useOutputDebugString(false),
      m_useLogFile(false),
      m_useMessageBox(false),
      m_useZDebugPad(false),
      m_allCategoriesRequired(false),
      m_showContext(false),
      m_showComputerName(false),
      m_capValEnableValidation(true),
      m_capValShowMessageBox(false),
      m_capValIncludeReportInMessageBox(true),
      m_capValPrinterInLogFileName(true),
      m_capValAllowLogFileOverwrite(true),
      m_capValWriteReportToLogFile(false),
      m_capValDefWriteReportToLogFile(false),
      m_reportPossibleConstraintProblems(false) {
    // The initialisers above are more than start values: they are what goes into the registry for
    // values not there yet, and what stays in force when the steps below fail.
    try {
        OpenKeysAndBindValues();
        // Runs while the members still hold their defaults, so those are what a missing value
        // receives. Without a write key, as for an account with no right to write below
        // HKEY_LOCAL_MACHINE, it is skipped and the read below still takes place.
        if (m_writeKey) m_values->EnsureAllValuesExist(*m_writeKey);
        GetLatestConfigurationInformation();
    } catch (const std::exception& e) {
        ShowConstructionFailure(&e);
    } catch (...) {
        ShowConstructionFailure(nullptr);
    }
}

// Defined here, where RegistryKey and RegistryMultiValueOperations are complete types, because the
// unique_ptr members have to delete them. The body saves nothing, so setter changes not yet saved
// are lost.
DebugMessageConfiguration::~DebugMessageConfiguration() {}

void DebugMessageConfiguration::OpenKeysAndBindValues() {
    CZString path = CZString(kConfigurationKeyBase) + m_configurationName;
    RegistryKey machine(HKEY_LOCAL_MACHINE, false);
    CZString readError;
    // Two handles with different rights: a process that may read but not write the key still gets
    // its configuration.
    m_readKey = RegistryKey::CreateRegistryKey(machine, path, KEY_READ, readError, false);
    CZString writeError;
    m_writeKey = RegistryKey::CreateRegistryKey(machine, path, KEY_ALL_ACCESS, writeError, false);
    // A missing write key does not stop construction; the reason goes to GetStatusText.
    if (!m_writeKey) m_statusText = writeError;
    // Created after the keys, so a throw above can leave a key open with no bindings. The methods
    // that read and save therefore test both pointers.
    m_values.reset(new RegistryMultiValueOperations());
    BindValues();
}

// Table order: also the order in which missing values are written.
void DebugMessageConfiguration::BindValues() {
    // A new switch needs a member, an initialiser for its default and a line here; without the
    // line the registry never reaches it. The bindings hold member addresses, so a LONG member
    // needs the long call and a bool member the boolean one.
    RegistryMultiValueOperations& v = *m_values;
    v.AddLongValueToOperateOn(u"PerfSessionStartTime", &m_perfSessionStartTime);
    // Only level 0 is bound. Deeper levels live in memory alone, and reading the configuration
    // again also replaces the level-0 tick and sum with the stored ones.
    v.AddLongValueToOperateOn(u"PerfLastOperationTime", &m_lastOperationTicks[0]);
    v.AddLongValueToOperateOn(u"PerfAccountedForTime", &m_accountedForTimes[0]);
    v.AddBooleanValueToOperateOn(u"MessagesEnabled", &m_messagesEnabled);
    v.AddBooleanValueToOperateOn(u"ZMsgMessagesEnabled", &m_zmsgMessagesEnabled);
    v.AddBooleanValueToOperateOn(u"PerfMeasureEnabled", &m_perfMeasureEnabled);
    v.AddBooleanValueToOperateOn(u"PerfShowDurationOfZero", &m_perfShowDurationOfZero);
    v.AddLongValueToOperateOn(u"PerfSessionTimeOut", &m_perfSessionTimeOut);
    v.AddLongValueToOperateOn(u"PerfGapSinceLastOpWithoutWarning", &m_perfGapWithoutWarning);
    v.AddLongValueToOperateOn(u"PerfUnaccountedForTimeInSubLevelWithoutWarning", &m_perfUnaccountedWithoutWarning);
    v.AddBooleanValueToOperateOn(u"PerfShowStartScopeMsg", &m_perfShowStartScopeMsg);
    v.AddBooleanValueToOperateOn(u"PerfIndentMsgsByLevel", &m_perfIndentMsgsByLevel);
    v.AddBooleanValueToOperateOn(u"DataModelInitMessagesEnabled", &m_dataModelInitMessagesEnabled);
    v.AddBooleanValueToOperateOn(u"TracingEnabled", &m_tracingEnabled);
    v.AddBooleanValueToOperateOn(u"ShowMsgBoxOnThrow", &m_showMsgBoxOnThrow);
    v.AddBooleanValueToOperateOn(u"MaintainSIDWCDescription", &m_maintainSidwcDescription);
    v.AddBooleanValueToOperateOn(u"AlwaysReadConfig", &m_alwaysReadConfig);
    v.AddLongValueToOperateOn(u"SeverityLevelFilter", &m_severityLevelFilter);
    v.AddLongValueToOperateOn(u"WhichOutputOrder", &m_whichOutputOrder);
    v.AddLongValueToOperateOn(u"MaxMessageWidth", &m_maxMessageWidth);
    v.AddBooleanValueToOperateOn(u"ShowFileName", &m_showFileName);
    v.AddLongValueToOperateOn(u"MinFilenameWidth", &m_minFilenameWidth);
    v.AddLongValueToOperateOn(u"MaxFilenameWidth", &m_maxFilenameWidth);
    v.AddBooleanValueToOperateOn(u"ShowLineNumber", &m_showLineNumber);
    v.AddBooleanValueToOperateOn(u"ShowMethod", &m_showMethod);
    v.AddLongValueToOperateOn(u"MinMethodWidth", &m_minMethodWidth);
    v.AddLongValueToOperateOn(u"MaxMethodWidth", &m_maxMethodWidth);
    v.AddBooleanValueToOperateOn(u"ShowDate", &m_showDate);
    v.AddBooleanValueToOperateOn(u"ShowTime", &m_showTime);
    v.AddBooleanValueToOperateOn(u"TimeWithHundredthsOfSecond", &m_timeWithHundredthsOfSecond);
    v.AddBooleanValueToOperateOn(u"ShowProcessId", &m_showProcessId);
    v.AddBooleanValueToOperateOn(u"ShowProcessName", &m_showProcessName);
    v.AddBooleanValueToOperateOn(u"ShowModule", &m_showModule);
    v.AddBooleanValueToOperateOn(u"ShowCategories", &m_showCategories);
    v.AddBooleanValueToOperateOn(u"BeepOnError", &m_beepOnError);
    v.AddBooleanValueToOperateOn(u"HighLightErrors", &m_highLightErrors);
    v.AddBooleanValueToOperateOn(u"UseOutputDebugString", &m_useOutputDebugString);
    v.AddBooleanValueToOperateOn(u"UseLogFile", &m_useLogFile);
    v.AddStringValueToOperateOn(u"LogFileName", &m_logFileName);
    v.AddBooleanValueToOperateOn(u"UseMessageBox", &m_useMessageBox);
    v.AddBooleanValueToOperateOn(u"UseZDebugPad", &m_useZDebugPad);
    v.AddBooleanValueToOperateOn(u"AllCategoriesRequired", &m_allCategoriesRequired);
    v.AddStringValueToOperateOn(u"IncludedMsgCategories", &m_includedMsgCategories);
    v.AddStringValueToOperateOn(u"ExcludedMsgCategories", &m_excludedMsgCategories);
    v.AddBooleanValueToOperateOn(u"ShowContext", &m_showContext);
    v.AddBooleanValueToOperateOn(u"ShowComputerName", &m_showComputerName);
    v.AddBooleanValueToOperateOn(u"CapValEnableValidation", &m_capValEnableValidation);
    v.AddBooleanValueToOperateOn(u"CapValShowMessageBox", &m_capValShowMessageBox);
    v.AddBooleanValueToOperateOn(u"CapValIncludeReportInMessageBox", &m_capValIncludeReportInMessageBox);
    v.AddBooleanValueToOperateOn(u"CapValPrinterInLogFileName", &m_capValPrinterInLogFileName);
    v.AddBooleanValueToOperateOn(u"CapValAllowLogFileOverwrite", &m_capValAllowLogFileOverwrite);
    v.AddBooleanValueToOperateOn(u"CapValWriteReportToLogFile", &m_capValWriteReportToLogFile);
    v.AddStringValueToOperateOn(u"CapValReportLogFileName", &m_capValReportLogFileName);
    v.AddBooleanValueToOperateOn(u"CapValDefWriteReportToLogFile", &m_capValDefWriteReportToLogFile);
    v.AddStringValueToOperateOn(u"CapValDefReportLogFileName", &m_capValDefReportLogFileName);
    v.AddBooleanValueToOperateOn(u"ReportPossibleConstraintProblems", &m_reportPossibleConstraintProblems);
}

bool DebugMessageConfiguration::IsMainThread() const { return GetCurrentThreadId() == m_mainThreadId; }

void DebugMessageConfiguration::GetLatestConfigurationInformation() {
    // Unsaved setter changes are overwritten here by the values found in the registry. Without a
    // key or bindings the read is left out and the set is recomputed from the lists in memory.
    if (m_readKey && m_values) m_values->ReadAllFromRegistry(*m_readKey);
    DebugMessageCategories included;
    DebugMessageCategories excluded;
    ParseCategoryString(m_includedMsgCategories, included);
    ParseCategoryString(m_excludedMsgCategories, excluded);
    // Exclusion wins: "errors,perf" with "perf" excluded leaves Errors, and "all" with "thread"
    // excluded leaves every bit but Thread. An included list without a known name allows nothing.
    m_allowedCategories = included & ~excluded;
}

void DebugMessageConfiguration::SaveConfigurationInformation() {
    // Without a write key nothing is written, and the caller is not told.
    if (m_writeKey && m_values) m_values->WriteAllToRegistry(*m_writeKey);
}

void DebugMessageConfiguration::ParseCategoryString(const CZString& text, DebugMessageCategories& categories) {
    std::vector<CZString> names;
    ZelorUtilities::parseCharacterSeparatedStrings(names, text, u',', true, true);
    UINT64 mask = 0;
    // Order and repetition do not matter, since the masks are ORed: "perf,errors,perf" gives the
    // same mask as "errors,perf".
    for (const CZString& name : names) mask |= DebugMessageCategoryHelper::GetCategoryFromString(name);
    categories = DebugMessageCategories(mask);
}

// ---- Timing bookkeeping ----------------------------------------------------------------

DWORD DebugMessageConfiguration::GetTickCountOfLastOperationAtLevel(bool& alreadyWarned, int level) const {
    // The tables start with one entry and are never resized below one, so back() has an element to
    // return.
    if (level == -1) {
        alreadyWarned = m_alreadyWarned.back();
        // The tick is kept as a signed LONG for the registry binding; the cast restores it, so
        // 3000000000, stored as -1294967296, comes back as 3000000000.
        return static_cast<DWORD>(m_lastOperationTicks.back());
    }
    if (level >= 0 && static_cast<size_t>(level) < m_lastOperationTicks.size()) {
        alreadyWarned = m_alreadyWarned[level];
        return static_cast<DWORD>(m_lastOperationTicks[level]);
    }
    // Reached for a level not recorded or below -1; alreadyWarned keeps the caller's value, so set
    // it before the call.
    return 0;
}

// Marks a recorded level so that GetTickCountOfLastOperationAtLevel reports it as warned about;
// the next operation recorded at that level clears the mark.
void DebugMessageConfiguration::SetAlreadyWarnedForTickCountOfLastOperationAtLevel(int level) {
    if (!IsMainThread()) return;
    if (level == -1)
        m_alreadyWarned.back() = true;
    else if (level >= 0 && static_cast<size_t>(level) < m_alreadyWarned.size())
        m_alreadyWarned[level] = true;
}

void DebugMessageConfiguration::SetLastOperationTimeAndAccountedForTime(DWORD tick, DWORD duration, LONG level) {
    if (!IsMainThread() || level < 0) return;
    // Resizing to level + 1 cuts deeper levels and fills skipped ones with zero: level 2 on a
    // one-entry table gives three entries, with level 1 at 0; a later call for level 0 cuts back
    // to one.
    size_t size = static_cast<size_t>(level) + 1;
    m_lastOperationTicks.resize(size, 0);
    m_accountedForTimes.resize(size, 0);
    m_alreadyWarned.resize(size, false);
    m_lastOperationTicks[level] = static_cast<LONG>(tick);
    // Adds up over calls at the same level until a shallower call drops it: 30 and then 20 at
    // level 1 give 50. The sum is unsigned, so an overflow wraps instead of being undefined.
    m_accountedForTimes[level] = static_cast<LONG>(static_cast<DWORD>(m_accountedForTimes[level]) + duration);
    m_alreadyWarned[level] = false;
}

bool DebugMessageConfiguration::GetMeasuredTimeAtLowerLevels(LONG level, DWORD& measured) const {
    // Ask for the lower level before recording an operation at level itself, which drops it. After
    // 30 and 20 at level 1, a query for level 0 gives 50; once level 0 is recorded it answers
    // false and leaves measured alone.
    if (level < 0 || static_cast<size_t>(level) + 1 >= m_accountedForTimes.size()) return false;
    measured = static_cast<DWORD>(m_accountedForTimes[level + 1]);
    return true;
}

bool DebugMessageConfiguration::ResetPerformanceSessionDataIfTimedOut(DWORD, LONG) { return false; }

void DebugMessageConfiguration::DebugDisplayMsgIfNewPerformanceSession() {
    if (m_newSession && !IsDebuggerPresent()) {
        m_sessionWord = 0;
        m_newSession = false;
    }
}
