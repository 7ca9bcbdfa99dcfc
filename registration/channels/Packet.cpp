#include "registration/channels/Packet.h"

#include <cstring>
#include <memory>
#include <vector>

#include "registration/channels/Displayer.h"
#include "registration/record/FieldList.h"
#include "registration/record/TextConversion.h"

namespace {

uint32_t ReadBigEndian32(const BYTE* bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    SwapBytes32(value);
    return value;
}

void SwapInPlace32(BYTE* bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    SwapBytes32(value);
    std::memcpy(bytes, &value, 4);
}

// The commands whose arguments are 32-bit integers, and how many.
struct IntegerArguments {
    const char* command;
    int count;
};
constexpr IntegerArguments kIntegerArguments[] = {{"SHWA", 1}, {"STCP", 1}, {"GOTO", 1}, {"ADJF", 4}, {"ADED", 5},
                                                  {"ADHP", 5}, {"TXTL", 5}, {"TXTC", 5}, {"TXTR", 5}, {"ADCT", 6}};
constexpr uint32_t kRecordHead = 8;
constexpr uint32_t kRecordArguments = 12;

int IntegerCount(const BYTE* command) {
    for (const IntegerArguments& entry : kIntegerArguments)
        if (std::memcmp(command, entry.command, 4) == 0) return entry.count;
    return 0;
}

}  // namespace

Packet::Packet(BYTE type) { Start(type); }

Packet::~Packet() = default;

void Packet::Empty() {
    RemoveAll();
    m_position = 0;
    m_checksumPresent = false;
}

void Packet::Start(BYTE type) {
    Empty();
    if (++m_sequence > 100) m_sequence = 1;
    const BYTE head[kHeadSize] = {0x01, 0x00, 0, 0, 0, 0, static_cast<BYTE>(m_sequence & 0xFF), type};
    Append(head, kHeadSize);
}

void Packet::Append(const BYTE* bytes, LONG count) {
    if (count <= 0 || bytes == nullptr) return;
    const uint32_t end = m_position + static_cast<uint32_t>(count);
    if (static_cast<INT_PTR>(end) > GetSize()) SetSize(end);
    std::memcpy(GetData() + m_position, bytes, static_cast<size_t>(count));
    m_position = end;
}

uint16_t Packet::Checksum() const {
    const uint32_t held = m_position < static_cast<uint32_t>(GetSize()) ? m_position : static_cast<uint32_t>(GetSize());
    if (held <= 6) return 0;
    const uint32_t checksumBytes = m_checksumPresent ? 2 : 0;
    if (held - 6 <= checksumBytes) return 0;
    const uint32_t count = held - 6 - checksumBytes;
    uint16_t sum = 0;
    const BYTE* bytes = GetData() + 6;
    for (uint32_t i = 0; i < count; ++i) sum = static_cast<uint16_t>(sum + bytes[i]);
    return sum;
}

void Packet::Finish() {
    const uint16_t sum = Checksum();
    const BYTE tail[2] = {static_cast<BYTE>(sum >> 8), static_cast<BYTE>(sum & 0xFF)};
    Append(tail, 2);
    m_checksumPresent = true;
    uint32_t length = m_position - kHeadSize;
    SwapBytes32(length);
    std::memcpy(GetData() + 2, &length, 4);
}

uint32_t Packet::LengthField() const { return GetSize() >= 6 ? ReadBigEndian32(GetData() + 2) : 0; }

uint16_t Packet::StoredChecksum() const {
    const INT_PTR size = GetSize();
    if (size < 2) return 0;
    return static_cast<uint16_t>((GetAt(size - 2) << 8) | GetAt(size - 1));
}

bool Packet::IsValid(bool requireData) const {
    if (m_position < kHeadSize || static_cast<INT_PTR>(m_position) > GetSize()) return false;
    if (requireData && Type() != kData) return false;
    if (static_cast<uint64_t>(LengthField()) + kHeadSize != m_position) return false;
    Packet& self = const_cast<Packet&>(*this);
    const bool present = self.m_checksumPresent;
    self.m_checksumPresent = true;
    const uint16_t sum = Checksum();
    self.m_checksumPresent = present;
    const uint16_t stored = static_cast<uint16_t>((GetAt(m_position - 2) << 8) | GetAt(m_position - 1));
    return stored == sum;
}

bool Packet::NextRecord(Packet* packet, BYTE** record, uint32_t* recordLength) {
    if (packet == nullptr || packet->GetSize() < 2) return false;
    const uint32_t payloadEnd = static_cast<uint32_t>(packet->GetSize()) - 2;
    if (packet->m_position >= payloadEnd) return false;
    if (packet->m_position < kHeadSize) packet->m_position = kHeadSize;
    const uint32_t at = packet->m_position;
    // The peer's length is believed only when the whole record is inside.
    if (at >= payloadEnd || payloadEnd - at < kRecordHead) {
        packet->m_position = payloadEnd;
        return false;
    }
    BYTE* head = packet->GetData() + at;
    const uint32_t body = ReadBigEndian32(head + 4);
    if (body > payloadEnd - at - kRecordHead) {
        packet->m_position = payloadEnd;
        return false;
    }
    SwapManipulateRecord(head, kRecordHead + body);
    if (record != nullptr) *record = head;
    if (recordLength != nullptr) *recordLength = kRecordHead + body;
    packet->m_position = at + kRecordHead + body;
    return true;
}

void SwapManipulateRecord(BYTE* record, uint32_t available) {
    if (record == nullptr || available < kRecordHead) return;
    const int integers = IntegerCount(record);
    const uint32_t body = ReadBigEndian32(record + 4);
    SwapInPlace32(record + 4);
    const uint32_t end = body < available - kRecordHead ? kRecordHead + body : available;
    for (int i = 0; i < integers; ++i) {
        const uint32_t at = kRecordArguments + 4u * static_cast<uint32_t>(i);
        if (at + 4 > end) break;
        SwapInPlace32(record + at);
    }
}

void WriteFieldsToPacket(Packet* packet, const FieldList* fields, unsigned flags) {
    if (packet == nullptr || fields == nullptr) return;
    std::vector<BYTE> bytes;
    for (int i = 1; i <= fields->GetCount(); ++i) {
        const Field* field = fields->GetAt(i);
        if (field == nullptr) continue;
        const char first = field->GetTag().CharAt(0);
        if ((flags & 1) && first >= 'a' && first <= 'z') continue;
        if ((flags & 2) && first == '_') continue;
        field->WriteTo(bytes);
    }
    Field(FieldTag("ZZZZ"), PmString(u":")).WriteTo(bytes);
    packet->Append(bytes.data(), static_cast<LONG>(bytes.size()));
}

void ReadFieldsFromPacket(const Packet* packet, Displayer* trace, FieldList* fields, unsigned flags) {
    if (packet == nullptr) return;
    if (fields != nullptr) fields->RemoveAll();
    const uint32_t size = static_cast<uint32_t>(packet->GetSize());
    const uint32_t position = packet->GetPosition() < size ? packet->GetPosition() : size;
    const BYTE* bytes = packet->GetData();
    for (uint32_t entry = Packet::kHeadSize; position >= 3 && entry <= position - 3 && entry + 4 <= size;) {
        char tagText[5] = {};
        std::memcpy(tagText, bytes + entry, 4);
        if (std::memcmp(tagText, "ZZZZ", 4) == 0) break;
        // The value ends at its NUL or at the packet's end.
        const uint32_t valueStart = entry + 5 < size ? entry + 5 : size;
        uint32_t valueEnd = valueStart;
        while (valueEnd < size && bytes[valueEnd] != 0) ++valueEnd;
        const std::string utf8(reinterpret_cast<const char*>(bytes + valueStart), valueEnd - valueStart);
        const char first = tagText[0];
        const bool skipped = (flags & 1) && (first == ';' || first == '_' || (first >= 'a' && first <= 'z'));
        if (!skipped) {
            std::unique_ptr<WCHAR[]> value(Utf8ToWide(utf8.c_str()));
            FieldTag tag(tagText);
            if (trace != nullptr) {
                // Values are what the user typed: the trace shows each
                // character as '*'.
                PmString line(u"< ");
                line += TagToString(tag);
                line += u" >  ";
                for (const WCHAR* c = value.get(); *c != 0; ++c) line += u"*";
                trace->WriteString(line, true);
            }
            if (fields != nullptr) fields->SetValue(tag, PmString(value.get()));
        }
        if (valueEnd >= size) break;
        entry += (valueEnd - valueStart) + 6;
    }
}

namespace {
constexpr uint32_t kHeadSizeOfTrace = Packet::kHeadSize;
}  // namespace

std::vector<BYTE> MaskFieldValues(const BYTE* bytes, uint32_t size) {
    std::vector<BYTE> shown(bytes, bytes + size);
    if (size < kHeadSizeOfTrace + 2) {
        for (uint32_t i = kHeadSizeOfTrace; i < size; ++i) shown[i] = '*';
        return shown;
    }
    const uint32_t end = size - 2;  // the checksum stays
    uint32_t at = kHeadSizeOfTrace;
    while (at < end) {
        if (at + 5 > end) {
            for (; at < end; ++at) shown[at] = '*';
            break;
        }
        // The end entry's value is part of the form.
        const bool endEntry = std::memcmp(bytes + at, "ZZZZ", 4) == 0;
        uint32_t value = at + 5;
        for (; value < end && bytes[value] != 0; ++value)
            if (!endEntry) shown[value] = '*';
        at = value + 1;
    }
    return shown;
}
