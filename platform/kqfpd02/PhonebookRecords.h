#pragma once
// The records exchanged with the LAN-fax phonebook library ("kqfpd02.dll"):
// the phonebook header, the entries of the wide (UTF-16) and narrow
// (multi-byte) forms, the name filters and the eleven operations of each
// set. Little-endian. The header is a byte block at fixed offsets; entries
// are structs whose last two fields are addresses (8 bytes here, so the
// wide entry is 184 bytes and the narrow one 104).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "platform/system/WinTypes.h"

namespace kqphonebook {

constexpr size_t kWideHeaderSize = 332;
constexpr size_t kNarrowHeaderSize = 180;
constexpr uint16_t kWideSignature = 0x5347;
constexpr uint16_t kNarrowSignature = 0xBB1A;

// Offsets in the header (wide, narrow).
constexpr size_t kSignatureOffset = 0;
constexpr size_t kClearedOffset4 = 4;
constexpr size_t kClearedOffset6 = 6;
constexpr size_t kExtraFieldCountOffset = 8;
constexpr size_t kWideHandleOffset = 312;
constexpr size_t kNarrowHandleOffset = 160;
constexpr size_t kWideFlagOffsetWide = 328;
constexpr size_t kWideFlagOffsetNarrow = 176;

constexpr int kNameLength = 32;
constexpr int kFaxLength = 47;
constexpr int kFieldLength = 60;
constexpr int kMaxMembers = 1000;
constexpr uint8_t kTypeIndividual = 1;
constexpr uint8_t kTypeGroup = 2;
// Extra text fields by index.
constexpr int kFieldOrganization = 0;
constexpr int kFieldMailbox = 2;
constexpr int kFieldVoicePhone = 3;
constexpr int kFieldEmail = 4;
constexpr int kKnownFields = 5;

// Error codes of the library beside 0 (success).
constexpr DWORD kErrorFull = 16;
constexpr DWORD kErrorExists = 18;

struct WPBE {
    int16_t id;
    uint16_t memberCount;
    uint16_t reserved;
    uint8_t type;
    uint8_t pad;
    WCHAR name[kNameLength];
    WCHAR fax[kFaxLength];
    uint16_t pad2;
    WCHAR** fields;     // one block of kFieldLength characters per extra field
    int16_t* members;   // room for kMaxMembers ids
};

struct PBE {
    int16_t id;
    uint16_t memberCount;
    uint16_t reserved;
    uint8_t type;
    uint8_t pad;
    char name[kNameLength];
    char fax[kFaxLength];
    uint8_t pad2;
    char** fields;
    int16_t* members;
};

static_assert(offsetof(WPBE, name) == 8 && offsetof(WPBE, fax) == 72 && offsetof(WPBE, fields) == 168,
              "wide entry layout");
static_assert(offsetof(PBE, name) == 8 && offsetof(PBE, fax) == 40 && offsetof(PBE, fields) == 88,
              "narrow entry layout");

struct WFILTER {
    WCHAR text[32];
};
struct FILTER {
    char text[32];
};

inline uint16_t HeaderWord(const unsigned char* header, size_t offset) {
    return static_cast<uint16_t>(header[offset] | (header[offset + 1] << 8));
}
inline uint32_t HeaderLong(const unsigned char* header, size_t offset) {
    return static_cast<uint32_t>(header[offset]) | (static_cast<uint32_t>(header[offset + 1]) << 8) |
           (static_cast<uint32_t>(header[offset + 2]) << 16) | (static_cast<uint32_t>(header[offset + 3]) << 24);
}
inline void SetHeaderWord(unsigned char* header, size_t offset, uint16_t value) {
    header[offset] = static_cast<unsigned char>(value);
    header[offset + 1] = static_cast<unsigned char>(value >> 8);
}
inline void SetHeaderLong(unsigned char* header, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) header[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

// The two sets. Every operation reports its error through the last
// argument (0: success); find answers non-zero when it filled the entry.
using WPbCreatePhonebookFn = BOOL (*)(unsigned char* header, const WCHAR* path, DWORD* error);
using WPbOpenPhonebookFn = BOOL (*)(unsigned char* header, const WCHAR* path, BOOL readOnly, DWORD* error);
using WPbFreePBEFn = BOOL (*)(WPBE* entry, DWORD* error);
using WPbFindFirstOrNextFn = BOOL (*)(unsigned char* header, WPBE* entry, int* cursor, DWORD* error);
using WPbFindFirstOrNext2Fn = BOOL (*)(unsigned char* header, WPBE* entry, const WFILTER* const* filters,
                                       int* cursor, DWORD* error);
using WPbAddEntryFn = BOOL (*)(unsigned char* header, WPBE* entry, DWORD* error);
using WPbGetEntryFn = BOOL (*)(unsigned char* header, WPBE* entry, const WCHAR* name, const WCHAR* fax, int16_t id,
                               DWORD* error);
using WPbAddToGroupFn = BOOL (*)(unsigned char* header, int16_t group, int16_t entry, DWORD* error);
using WPbModifyEntryFn = BOOL (*)(unsigned char* header, int16_t id, const WPBE* entry, DWORD* error);
using WPbRemoveEntryFn = BOOL (*)(unsigned char* header, int16_t id, DWORD* error);
using WPbRemoveFromGroupFn = BOOL (*)(unsigned char* header, int16_t group, int16_t entry, DWORD* error);

using PbCreatePhonebookFn = BOOL (*)(unsigned char* header, const char* path, DWORD* error);
using PbOpenPhonebookFn = BOOL (*)(unsigned char* header, const char* path, BOOL readOnly, DWORD* error);
using PbFreePBEFn = BOOL (*)(PBE* entry, DWORD* error);
using PbFindFirstOrNextFn = BOOL (*)(unsigned char* header, PBE* entry, int* cursor, DWORD* error);
using PbFindFirstOrNext2Fn = BOOL (*)(unsigned char* header, PBE* entry, const FILTER* const* filters, int* cursor,
                                      DWORD* error);
using PbAddEntryFn = BOOL (*)(unsigned char* header, PBE* entry, DWORD* error);
using PbGetEntryFn = BOOL (*)(unsigned char* header, PBE* entry, const char* name, const char* fax, int16_t id,
                              DWORD* error);
using PbAddToGroupFn = BOOL (*)(unsigned char* header, int16_t group, int16_t entry, DWORD* error);
using PbModifyEntryFn = BOOL (*)(unsigned char* header, int16_t id, const PBE* entry, DWORD* error);
using PbRemoveEntryFn = BOOL (*)(unsigned char* header, int16_t id, DWORD* error);
using PbRemoveFromGroupFn = BOOL (*)(unsigned char* header, int16_t group, int16_t entry, DWORD* error);

}  // namespace kqphonebook
