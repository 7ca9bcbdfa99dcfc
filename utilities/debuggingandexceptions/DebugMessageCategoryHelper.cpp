/*
 * Translates between category names and 64-bit masks through two maps that are filled from one
 * constant table on first use. The public lookups first pass through EnsureMappingsAreInitialized,
 * which takes the resource of DebugMessageManager only while the maps are still unfilled. After
 * that nothing changes the maps, so lookups read them without a lock.
 */
#include "utilities/debuggingandexceptions/DebugMessageCategoryHelper.h"

#include "utilities/ground/CriticalResource.h"
#include "utilities/debuggingandexceptions/DebugLineBuilder.h"
#include "utilities/debuggingandexceptions/DebugMessageManager.h"

namespace {
struct CategoryRow {
    const WCHAR* name;
    UINT64 mask;
};

// Every named category; bit 46 has none.
const CategoryRow kCategoryRows[] = {
    {u"all", DebugCategory::All},
    {u"errors", DebugCategory::Errors},
    {u"msgbeep", DebugCategory::MsgBeep},
    {u"tracemsg", DebugCategory::TraceMsg},
    {u"zmsg", DebugCategory::ZMsg},
    {u"perf", DebugCategory::Perf},
    {u"psrdll", DebugCategory::PsrDll},
    {u"pclrdll", DebugCategory::PclrDll},
    {u"uicomdll", DebugCategory::UiComDll},
    {u"guidll", DebugCategory::GuiDll},
    {u"coredll", DebugCategory::CoreDll},
    {u"utildll", DebugCategory::UtilDll},
    {u"wftudll", DebugCategory::WftuDll},
    {u"wfobycdll", DebugCategory::WfobycDll},
    {u"wfiddll", DebugCategory::WfidDll},
    {u"wfwudll", DebugCategory::WfwuDll},
    {u"wmdll", DebugCategory::WmDll},
    {u"commdll", DebugCategory::CommDll},
    {u"datamodel", DebugCategory::DataModel},
    {u"devmode", DebugCategory::DevMode},
    {u"utils", DebugCategory::Utils},
    {u"dictinfra", DebugCategory::DictInfra},
    {u"observer", DebugCategory::Observer},
    {u"xmlparse", DebugCategory::XmlParse},
    {u"criticalsec", DebugCategory::CriticalSec},
    {u"constraint", DebugCategory::Constraint},
    {u"devintfc", DebugCategory::DevIntfc},
    {u"zjobtracker", DebugCategory::ZJobTracker},
    {u"lanfax", DebugCategory::LanFax},
    {u"apwdll", DebugCategory::ApwDll},
    {u"opbreg", DebugCategory::OpbReg},
    {u"multiplexer", DebugCategory::Multiplexer},
    {u"instmanager", DebugCategory::InstManager},
    {u"ptpcdll", DebugCategory::PtpcDll},
    {u"xpsfilterdlls", DebugCategory::XpsFilterDlls},
    {u"zdrvrinstlr", DebugCategory::ZDrvrInstlr},
    {u"flow", DebugCategory::Flow},
    {u"registry", DebugCategory::Registry},
    {u"attrbytes", DebugCategory::AttrBytes},
    {u"errinfra", DebugCategory::ErrInfra},
    {u"thread", DebugCategory::Thread},
    {u"entry", DebugCategory::Entry},
    {u"xlators", DebugCategory::Xlators},
    {u"specpage", DebugCategory::SpecPage},
    {u"attributes", DebugCategory::Attributes},
    {u"attrdump", DebugCategory::AttrDump},
    {u"attradv", DebugCategory::AttrAdv},
    {u"transactions", DebugCategory::Transactions},
    {u"transactors", DebugCategory::Transactors},
    {u"compress", DebugCategory::Compress},
    {u"bctestbed", DebugCategory::BcTestBed},
    {u"asynch_http", DebugCategory::AsynchHttp},
    {u"proc_threads", DebugCategory::ProcThreads},
    {u"namedpaper", DebugCategory::NamedPaper},
    {u"featchangedbg", DebugCategory::FeatChangeDbg},
    {u"cbrs", DebugCategory::Cbrs},
    {u"constraintverbose", DebugCategory::ConstraintVerbose},
    {u"zbds", DebugCategory::Zbds},
    {u"trayhandler", DebugCategory::TrayHandler},
    {u"pclxlemitter", DebugCategory::PclXlEmitter},
};
// Adding or removing a row means changing this count too, or the build stops.
static_assert(sizeof(kCategoryRows) / sizeof(kCategoryRows[0]) == 60, "59 named bits and \"all\"");
}  // namespace

std::map<CZString, UINT64> DebugMessageCategoryHelper::m_smapCategoryNamesToBitMask;
// Points at the keys stored in the name map. Map nodes do not move, so the pointers hold as long
// as no entry is erased, and none is.
std::map<UINT64, const CZString*> DebugMessageCategoryHelper::m_smapCategoryBitMaskToNamesPtr;
std::atomic<bool> DebugMessageCategoryHelper::m_sfMapsInitialized(false);
const CZString DebugMessageCategoryHelper::m_scsEmptyString;

// Runs with the manager's resource held. If a run fails halfway the flag stays false, and the next
// one stores the same entries again.
void DebugMessageCategoryHelper::InitializeCategoryMappings() {
    for (const CategoryRow& row : kCategoryRows) m_smapCategoryNamesToBitMask[CZString(row.name)] = row.mask;
    // Walks the finished map instead of the table, so the addresses are those of stored keys and
    // not of the temporary strings built above.
    for (const auto& entry : m_smapCategoryNamesToBitMask)
        m_smapCategoryBitMaskToNamesPtr[entry.second] = &entry.first;
    // Set last: another thread that sees true skips the lock and reads both maps at once.
    m_sfMapsInitialized = true;
}

void DebugMessageCategoryHelper::EnsureMappingsAreInitialized() {
    if (m_sfMapsInitialized) return;
    ZLR_OWN_RESOURCE(DebugMessageManager::GetCriticalResourceRef());
    // Tested again under the lock, because another thread may have filled the maps while this one
    // waited.
    if (!m_sfMapsInitialized) InitializeCategoryMappings();
}

const CZString& DebugMessageCategoryHelper::GetCategoryString(UINT64 mask) {
    EnsureMappingsAreInitialized();
    // Finds whole masks only: Errors alone gives "errors", while Errors and Perf together match no
    // entry.
    auto found = m_smapCategoryBitMaskToNamesPtr.find(mask);
    return found != m_smapCategoryBitMaskToNamesPtr.end() ? *found->second : m_scsEmptyString;
}

UINT64 DebugMessageCategoryHelper::GetCategoryFromString(const CZString& name) {
    EnsureMappingsAreInitialized();
    auto found = m_smapCategoryNamesToBitMask.find(name);
    // The 0 lets a caller OR the results of several names together without testing for unknown
    // ones.
    return found != m_smapCategoryNamesToBitMask.end() ? found->second : 0;
}

void DebugMessageCategoryHelper::AddCategoryStringsToBuffer(const DebugMessageCategories& categories,
                                                            WCHAR* buffer, size_t capacity) {
    EnsureMappingsAreInitialized();
    if (buffer == nullptr || capacity == 0) return;
    // Starts behind the text already in the buffer. With an empty buffer of capacity 8 and the
    // category Errors the result is cut to "[ error", seven characters and the terminator.
    DebugLineBuilder line(buffer, capacity);
    line.Append(u"[");
    for (const auto& entry : m_smapCategoryNamesToBitMask) {
        // Every non-empty set shares a bit with "all", so without the first test that name would
        // appear for each of them.
        if (entry.second == DebugCategory::All || !categories.HasAnyOf(entry.second)) continue;
        line.Append(u" ");
        line.Append(entry.first.c_str());
    }
    // Written for an empty set too, which gives "[ ] ".
    line.Append(u" ] ");
}
