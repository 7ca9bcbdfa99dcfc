#pragma once
// The 64-bit category set of a debug message, and the named category bits.
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

// One bit per area of the system; names as DebugMessageCategoryHelper knows
// them. Bit 46 has no name. The first three have fixed roles in filtering
// and output: an error, a request for a beep, a function entry/exit trace.
namespace DebugCategory {
constexpr UINT64 Bit(int bit) { return UINT64(1) << bit; }

constexpr UINT64 Errors = Bit(0);
constexpr UINT64 MsgBeep = Bit(1);
constexpr UINT64 TraceMsg = Bit(2);
constexpr UINT64 ZMsg = Bit(3);
constexpr UINT64 Perf = Bit(4);
constexpr UINT64 PsrDll = Bit(5);
constexpr UINT64 PclrDll = Bit(6);
constexpr UINT64 UiComDll = Bit(7);
constexpr UINT64 GuiDll = Bit(8);
constexpr UINT64 CoreDll = Bit(9);
constexpr UINT64 UtilDll = Bit(10);
constexpr UINT64 WftuDll = Bit(11);
constexpr UINT64 WfidDll = Bit(12);
constexpr UINT64 WfwuDll = Bit(13);
constexpr UINT64 WmDll = Bit(14);
constexpr UINT64 CommDll = Bit(15);
constexpr UINT64 LanFax = Bit(16);
constexpr UINT64 ApwDll = Bit(17);
constexpr UINT64 OpbReg = Bit(18);
constexpr UINT64 Multiplexer = Bit(19);
constexpr UINT64 InstManager = Bit(20);
constexpr UINT64 PtpcDll = Bit(21);
constexpr UINT64 XpsFilterDlls = Bit(22);
constexpr UINT64 ZDrvrInstlr = Bit(23);
constexpr UINT64 DataModel = Bit(24);
constexpr UINT64 DevMode = Bit(25);
constexpr UINT64 Utils = Bit(26);
constexpr UINT64 DictInfra = Bit(27);
constexpr UINT64 Observer = Bit(28);
constexpr UINT64 XmlParse = Bit(29);
constexpr UINT64 CriticalSec = Bit(30);
constexpr UINT64 Constraint = Bit(31);
constexpr UINT64 DevIntfc = Bit(32);
constexpr UINT64 ZJobTracker = Bit(33);
constexpr UINT64 Flow = Bit(34);
constexpr UINT64 Registry = Bit(35);
constexpr UINT64 AttrBytes = Bit(36);
constexpr UINT64 ErrInfra = Bit(37);
constexpr UINT64 Thread = Bit(38);
constexpr UINT64 Entry = Bit(39);
constexpr UINT64 Xlators = Bit(40);
constexpr UINT64 SpecPage = Bit(41);
constexpr UINT64 Attributes = Bit(42);
constexpr UINT64 AttrDump = Bit(43);
constexpr UINT64 AttrAdv = Bit(44);
constexpr UINT64 Compress = Bit(45);
constexpr UINT64 Transactions = Bit(47);
constexpr UINT64 Transactors = Bit(48);
constexpr UINT64 BcTestBed = Bit(49);
constexpr UINT64 WfobycDll = Bit(50);
constexpr UINT64 AsynchHttp = Bit(51);
constexpr UINT64 ProcThreads = Bit(52);
constexpr UINT64 NamedPaper = Bit(53);
constexpr UINT64 FeatChangeDbg = Bit(54);
constexpr UINT64 Cbrs = Bit(55);
constexpr UINT64 ConstraintVerbose = Bit(56);
constexpr UINT64 Zbds = Bit(57);
constexpr UINT64 TrayHandler = Bit(58);
constexpr UINT64 PclXlEmitter = Bit(59);
constexpr UINT64 All = ~UINT64(0);
}  // namespace DebugCategory

// A plain value: the low and the high 32-bit word of one 64-bit mask.
class KQUTIL_API DebugMessageCategories {
public:
    explicit DebugMessageCategories(UINT64 mask = 0)
        : m_low(static_cast<DWORD>(mask)), m_high(static_cast<DWORD>(mask >> 32)) {}

    UINT64 GetMask() const { return (UINT64(m_high) << 32) | m_low; }
    DWORD GetLowWord() const { return m_low; }
    DWORD GetHighWord() const { return m_high; }
    bool IsEmpty() const { return m_low == 0 && m_high == 0; }
    // True when the set shares at least one bit with mask.
    bool HasAnyOf(UINT64 mask) const { return (GetMask() & mask) != 0; }

    bool operator==(const DebugMessageCategories& other) const {
        return m_low == other.m_low && m_high == other.m_high;
    }
    bool operator!=(const DebugMessageCategories& other) const { return !(*this == other); }
    DebugMessageCategories operator&(const DebugMessageCategories& other) const {
        return DebugMessageCategories(GetMask() & other.GetMask());
    }
    DebugMessageCategories operator|(const DebugMessageCategories& other) const {
        return DebugMessageCategories(GetMask() | other.GetMask());
    }
    DebugMessageCategories operator~() const { return DebugMessageCategories(~GetMask()); }

private:
    DWORD m_low;
    DWORD m_high;
};
