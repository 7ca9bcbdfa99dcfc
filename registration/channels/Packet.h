#pragma once
// One packet of the modem link: 01 00, a 32-bit big-endian length L of what
// follows offset 7, a sequence number (1 to 100), a type ('D' data, 'Y'
// acknowledgement, 'N' negative acknowledgement), the payload and a 16-bit
// big-endian sum of every byte from the sequence number on. The same form,
// with "TAG:value" entries closed by "ZZZZ", carries field lists.
#include <cstdint>
#include <vector>

#include "platform/afx/CByteArray.h"

class Displayer;
class FieldList;

class Packet : public CByteArray {
public:
    static constexpr BYTE kData = 'D';
    static constexpr BYTE kAck = 'Y';
    static constexpr BYTE kNak = 'N';
    static constexpr uint32_t kHeadSize = 8;

    // Started at once: the head of a packet with sequence number 1.
    explicit Packet(BYTE type = kData);
    ~Packet() override;

    // Empties the packet and writes the head with the next sequence number
    // (1 again after 100).
    void Start(BYTE type);
    // Count bytes at the position; nothing for a count of 0 or less.
    void Append(const BYTE* bytes, LONG count);
    // The checksum behind the bytes held, then the length field.
    void Finish();
    // The sum from offset 6 to the last byte before the checksum.
    uint16_t Checksum() const;
    bool IsValid(bool requireData) const;
    // The next command record of a received packet, its integers in host
    // order, and its whole length; false when no further record lies wholly
    // inside the payload.
    static bool NextRecord(Packet* packet, BYTE** record, uint32_t* recordLength = nullptr);

    // Nothing held: position 0, no checksum.
    void Empty();
    BYTE Type() const { return GetSize() > 7 ? GetAt(7) : 0; }
    BYTE Sequence() const { return GetSize() > 6 ? GetAt(6) : 0; }
    uint32_t LengthField() const;
    uint16_t StoredChecksum() const;
    uint32_t GetPosition() const { return m_position; }
    void SetPosition(uint32_t position) { m_position = position; }
    bool HasChecksum() const { return m_checksumPresent; }
    void SetChecksumPresent(bool present) { m_checksumPresent = present; }

private:
    uint16_t m_sequence = 0;
    bool m_checksumPresent = false;
    uint32_t m_position = 0;
};

// Converts a command record's length and, for the commands that have them,
// its integer arguments to host order; only what lies inside available
// bytes (and inside the record's own length) is touched.
void SwapManipulateRecord(BYTE* record, uint32_t available);

// Every field in list order with Field::WriteTo, then "ZZZZ" with ":".
// Flag 1 leaves out tags beginning with 'a' to 'z', flag 2 those beginning
// with '_'. Neither starts nor finishes the packet.
void WriteFieldsToPacket(Packet* packet, const FieldList* fields, unsigned flags);
// The entries from offset 8 up to "ZZZZ" or the packet's end, into fields
// (emptied first) and, as "< TAG >  value", the trace. Flag 1 leaves out
// tags beginning with ';', '_' or 'a' to 'z'.
void ReadFieldsFromPacket(const Packet* packet, Displayer* trace, FieldList* fields, unsigned flags);
// The packet's bytes as its trace may show them: the head, the tags, the
// separators, the entries' ends and the checksum kept, every byte of a
// field value '*'; what is no field entry is all '*'.
std::vector<BYTE> MaskFieldValues(const BYTE* bytes, uint32_t size);
