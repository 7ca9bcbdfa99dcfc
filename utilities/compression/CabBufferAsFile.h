#pragma once
// A memory buffer presented as a cabinet file: over a caller's ByteBuffer
// (growable), a caller's fixed byte array, or a vector of its own
// (growable). The bytes outlive every handle, so a file written and closed
// can be opened again and read back. Handles come from one process-wide
// counter kept apart from the disk-file descriptors.
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/compression/CabAbstractFile.h"

class CabBufferAsFile : public CabAbstractFile {
public:
    // Growable over the caller's buffer (not owned); size and readable size
    // are its current size.
    CabBufferAsFile(const CZString& name, ByteBuffer& buffer, CZString* errorDetails, bool leaveOpen);
    // The same, but writes may not pass limit bytes.
    CabBufferAsFile(const CZString& name, ByteBuffer& buffer, LONG limit, CZString* errorDetails, bool leaveOpen);
    // Fixed over the caller's array (not owned): writes may not pass size.
    CabBufferAsFile(const char* name, unsigned char* bytes, LONG size, LONG readableSize, CZString* errorDetails,
                    bool leaveOpen);
    // Growable over an empty vector of its own.
    CabBufferAsFile(const CZString& name, LONG capacity, CZString* errorDetails, bool leaveOpen);
    ~CabBufferAsFile() override;

    UINT ReadCabFile(int handle, void* destination, UINT count, int& error) override;
    UINT WriteCabFile(int handle, const void* source, UINT count, int& error) override;
    LONG SeekCabFile(int handle, LONG offset, int origin, int& error) override;
    int DeleteCabFile(int& error) override;
    std::unique_ptr<CabAbstractFile> GetTempCabFile(char* nameBuffer, int bufferSize) override;
    int GetOpenInfo(USHORT& date, USHORT& time, USHORT& attributes, int& error) override;
    void Dump() const override {}

    bool IsGrowable() const { return m_bGrowable; }
    LONG GetSize() const { return m_lSize; }
    // The end of the last write (or the initial readable size).
    LONG GetReadableSize() const { return m_lReadableSize; }

protected:
    std::unique_ptr<CabAbstractOpenFileInstance> DoOpenCabFile(int openFlags, int permissionMode,
                                                              int& error) override;
    int DoCloseCabFile(int handle, int& error) override;

private:
    // Raises ExceptionFileOperationCompression when the handle is not open here.
    CabOpenBufferAsFileInstance& GetOpenBufferAsFileInstance(int handle) const;
    unsigned char* Bytes() const;

    static volatile LONG m_lUniqueFileHandle;

    bool m_bGrowable;
    ByteBuffer m_oOwnBytes;
    ByteBuffer* m_pBytes = nullptr;
    unsigned char* m_pFixedBytes = nullptr;
    LONG m_lSize = 0;
    LONG m_lReadableSize = 0;
    LONG m_lLimit = 0x7FFFFFFF;
};
