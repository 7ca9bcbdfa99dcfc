#pragma once
// The cache blobs of the device-data sources: little-endian 32-bit values,
// texts as a 16-bit byte length followed by UTF-16LE without terminator.
// The blob comes back from a registry hive the user can write, so the reader
// checks every count and length against the bytes left and never raises.
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"

class CacheBlobWriter {
public:
    explicit CacheBlobWriter(ByteBuffer& out) : m_out(out) {}
    void PutInt(INT32 value);
    // False, nothing written, for a text longer than a 16-bit byte length holds.
    bool PutText(const CZString& text);

private:
    ByteBuffer& m_out;
};

class CacheBlobReader {
public:
    explicit CacheBlobReader(const ByteBuffer& blob) : m_blob(blob) {}
    bool GetInt(INT32& value);
    // A count of entries each at least minimumEntryBytes long; false when the
    // bytes left cannot hold that many.
    bool GetCount(UINT32& count, size_t minimumEntryBytes);
    // False for an odd length or one past the end.
    bool GetText(CZString& text);
    size_t Remaining() const { return m_blob.size() - m_position; }

private:
    const ByteBuffer& m_blob;
    size_t m_position = 0;
};
