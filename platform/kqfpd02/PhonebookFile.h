#pragma once
// The phonebook file of "kqfpd02.dll", held in memory. Layout (all
// little-endian): "KQPB", version 1 (16 bits), form (1 wide, 2 narrow), the
// number of extra text fields of an entry, the next id, the number of
// entries; then each entry: id (16 bits, signed, above 0), type (8 bits, 1
// individual, 2 group), name, fax number, the count of its extra fields (8
// bits) and the fields, the member count (16 bits) and the member ids.
// A text is its length in characters (16 bits) and the characters (two
// bytes each in the wide form, one in the narrow form), within its width.
#include <cstdint>
#include <string>
#include <vector>

namespace kqfpd02 {

struct Entry {
    int16_t id = 0;
    uint8_t type = 1;
    std::u16string name;
    std::u16string fax;
    std::vector<std::u16string> fields;
    std::vector<int16_t> members;
};

struct PhonebookFile {
    bool wide = true;
    uint16_t extraFields = 5;
    uint16_t nextId = 1;
    std::vector<Entry> entries;

    static constexpr uint16_t kMaxExtraFields = 16;
    static constexpr size_t kMaxEntries = 1000;

    // False for anything but a well-formed file (bounds, unique ids, member
    // ids of existing individuals, nothing after the last entry).
    bool Parse(const std::vector<unsigned char>& bytes);
    std::vector<unsigned char> Serialize() const;

    Entry* Find(int16_t id);
    // Free id after nextId (ids are 1 to 32767).
    int16_t TakeId();
};

}  // namespace kqfpd02
