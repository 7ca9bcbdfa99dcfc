#include "utilities/compression/CabBufferAsFile.h"

#include <atomic>
#include <cstring>
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

// Disk-file descriptors are small numbers (CabRuntimeFile), so buffer
// handles start far above them.
volatile LONG CabBufferAsFile::m_lUniqueFileHandle = 0x4B430000;

namespace {
constexpr int kErrorBadSeek = 9;
constexpr int kErrorNoBuffer = 2;
}  // namespace

CabBufferAsFile::CabBufferAsFile(const CZString& name, ByteBuffer& buffer, CZString* errorDetails, bool leaveOpen)
    : CabAbstractFile(errorDetails, leaveOpen),
      m_bGrowable(true),
      m_pBytes(&buffer),
      m_lSize(static_cast<LONG>(buffer.size())),
      m_lReadableSize(static_cast<LONG>(buffer.size())) {
    SetPathAndFileName(name);
}

CabBufferAsFile::CabBufferAsFile(const CZString& name, ByteBuffer& buffer, LONG limit, CZString* errorDetails,
                                 bool leaveOpen)
    : CabBufferAsFile(name, buffer, errorDetails, leaveOpen) {
    m_lLimit = limit;
}

CabBufferAsFile::CabBufferAsFile(const char* name, unsigned char* bytes, LONG size, LONG readableSize,
                                 CZString* errorDetails, bool leaveOpen)
    : CabAbstractFile(name, errorDetails, leaveOpen),
      m_bGrowable(false),
      m_pFixedBytes(bytes),
      m_lSize(size),
      m_lReadableSize(readableSize) {}

CabBufferAsFile::CabBufferAsFile(const CZString& name, LONG capacity, CZString* errorDetails, bool leaveOpen)
    : CabAbstractFile(errorDetails, leaveOpen), m_bGrowable(true), m_pBytes(&m_oOwnBytes) {
    if (capacity > 0) m_oOwnBytes.reserve(static_cast<size_t>(capacity));
    SetPathAndFileName(name);
}

CabBufferAsFile::~CabBufferAsFile() { DoCommonDestroy(); }

unsigned char* CabBufferAsFile::Bytes() const { return m_bGrowable ? m_pBytes->data() : m_pFixedBytes; }

std::unique_ptr<CabAbstractOpenFileInstance> CabBufferAsFile::DoOpenCabFile(int, int, int& error) {
    if (m_pBytes == nullptr && m_pFixedBytes == nullptr) {
        error = kErrorNoBuffer;
        GetErrorDetailsRef() += u"CabBufferAsFile::DoOpenCabFile(): There's no buffer specified to serve as the "
                                u"pseudo-file (all possible buffer pointers are NULL)! ";
        return std::make_unique<CabOpenBufferAsFileInstance>(-1);
    }
    return std::make_unique<CabOpenBufferAsFileInstance>(
        static_cast<int>(InterlockedIncrement(&m_lUniqueFileHandle)));
}

int CabBufferAsFile::DoCloseCabFile(int, int&) { return 0; }

CabOpenBufferAsFileInstance& CabBufferAsFile::GetOpenBufferAsFileInstance(int handle) const {
    auto* instance = dynamic_cast<CabOpenBufferAsFileInstance*>(GetOpenFileInstance(handle));
    if (instance == nullptr) ZLR_THROW_EMPTY(ExceptionFileOperationCompression);
    return *instance;
}

UINT CabBufferAsFile::ReadCabFile(int handle, void* destination, UINT count, int&) {
    CabOpenBufferAsFileInstance& instance = GetOpenBufferAsFileInstance(handle);
    LONG position = instance.GetSeekPosition();
    if (position >= m_lReadableSize) return 0;
    UINT available = static_cast<UINT>(m_lReadableSize - position);
    UINT taken = count < available ? count : available;
    if (taken > 0) std::memcpy(destination, Bytes() + position, taken);
    instance.SetSeekPosition(position + static_cast<LONG>(taken));
    return taken;
}

UINT CabBufferAsFile::WriteCabFile(int handle, const void* source, UINT count, int&) {
    CabOpenBufferAsFileInstance& instance = GetOpenBufferAsFileInstance(handle);
    LONG position = instance.GetSeekPosition();
    long long end = static_cast<long long>(position) + count;
    if (end > m_lLimit) return 0xFFFFFFFFu;
    const auto* bytes = static_cast<const unsigned char*>(source);
    if (end > m_lSize) {
        if (!m_bGrowable) return 0xFFFFFFFFu;
        // Bytes past the end are appended as they are, without zero-filling them first.
        const UINT within = position < m_lSize ? static_cast<UINT>(m_lSize - position) : 0;
        m_pBytes->resize(static_cast<size_t>(position > m_lSize ? position : m_lSize), 0);
        m_pBytes->insert(m_pBytes->end(), bytes + within, bytes + count);
        if (within > 0) std::memcpy(Bytes() + position, bytes, within);
        m_lSize = static_cast<LONG>(end);
    } else if (count > 0) {
        std::memcpy(Bytes() + position, bytes, count);
    }
    instance.SetSeekPosition(static_cast<LONG>(end));
    m_lReadableSize = static_cast<LONG>(end);
    if (m_bGrowable && m_pBytes->size() > static_cast<size_t>(m_lSize)) m_pBytes->resize(static_cast<size_t>(m_lSize));
    return count;
}

LONG CabBufferAsFile::SeekCabFile(int handle, LONG offset, int origin, int& error) {
    CabOpenBufferAsFileInstance& instance = GetOpenBufferAsFileInstance(handle);
    long long base = 0;
    bool known = true;
    switch (origin) {
        case 0: base = 0; break;
        case 1: base = instance.GetSeekPosition(); break;
        case 2: base = m_lSize; break;
        default: known = false;
    }
    long long target = base + offset;
    if (!known || target < 0 || target > 0x7FFFFFFFLL) {
        error = kErrorBadSeek;
        CZString text;
        text.Format(u"CabBufferAsFile::SeekCabFile(0x%p, %ld, 0x%x): illegal seek position results! ",
                    reinterpret_cast<void*>(static_cast<INT_PTR>(handle)), offset, origin);
        GetErrorDetailsRef() += text;
        return -1;
    }
    instance.SetSeekPosition(static_cast<LONG>(target));
    return static_cast<LONG>(target);
}

int CabBufferAsFile::DeleteCabFile(int&) { return 0; }

std::unique_ptr<CabAbstractFile> CabBufferAsFile::GetTempCabFile(char* nameBuffer, int bufferSize) {
    // A process-wide sequence stands in for a locally unique identifier.
    static std::atomic<unsigned long long> sequence{1};
    unsigned long long unique = sequence.fetch_add(1);
    CZString name;
    name.Format(u"cbaf0x%x0x%x", static_cast<unsigned>(unique & 0xFFFFFFFFu), static_cast<unsigned>(unique >> 32));
    if (bufferSize <= 0 || name.GetAsMultiByte(nameBuffer, static_cast<unsigned>(bufferSize)) == 0) {
        CZString text;
        text.Format(u"CabBufferAsFile::GetTempCabFile(): Failed to copy the temporary file name ('%s', size=%ld) "
                    u"into the buffer (size=%ld)! %s ",
                    name.c_str(), static_cast<LONG>(name.GetLength()), static_cast<LONG>(bufferSize),
                    ZelorUtilities::FormatLastErrorDisplayString(GetLastError()).c_str());
        GetErrorDetailsRef() += text;
        return nullptr;
    }
    return std::make_unique<CabBufferAsFile>(name, 0, GetErrorDetailsLocation(), false);
}

int CabBufferAsFile::GetOpenInfo(USHORT& date, USHORT& time, USHORT& attributes, int& error) {
    date = 0;
    time = 0;
    attributes = 0;
    return OpenCabFile(0, 0, error);
}
