/*
 * Turns the bytes of a phonebook file into entries and back, with no file access of its own. Parse
 * walks the bytes once through a bounds-checked Reader, then checks the group members against the
 * finished list with Find. Serialize writes the same layout and cuts whatever exceeds the limits
 * Parse enforces on texts, fields and members. TakeId hands out ids from nextId, which is part of
 * the file, so numbering goes on where the last stored change left it.
 */
#include "platform/kqfpd02/PhonebookFile.h"
#include <algorithm>
#include <set>

namespace kqfpd02 {

namespace {

// The widths are one less than the record buffers of 32, 47 and 60 characters, which leaves room
// there for the terminator.
constexpr size_t kNameWidth = 31;
constexpr size_t kFaxWidth = 46;
constexpr size_t kFieldWidth = 59;
constexpr size_t kMaxMembers = 1000;

// Each read checks the remaining length before it moves on, so a truncated file ends in false. The
// bytes are held by reference and must outlive the reader.
class Reader {
public:
    explicit Reader(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {}
    bool Byte(uint8_t& value) {
        if (m_at + 1 > m_bytes.size()) return false;
        value = m_bytes[m_at++];
        return true;
    }
    bool Word(uint16_t& value) {
        if (m_at + 2 > m_bytes.size()) return false;
        value = static_cast<uint16_t>(m_bytes[m_at] | (m_bytes[m_at + 1] << 8));
        m_at += 2;
        return true;
    }
    bool Text(bool wide, size_t width, std::u16string& text) {
        uint16_t length = 0;
        if (!Word(length) || length > width) return false;
        text.clear();
        for (uint16_t i = 0; i < length; ++i) {
            uint16_t unit = 0;
            uint8_t byte = 0;
            if (wide ? !Word(unit) : !Byte(byte)) return false;
            if (!wide) unit = byte;
            // A zero inside a text is refused, because the records end their texts at the first
            // zero and would lose the rest.
            if (unit == 0) return false;
            text.push_back(static_cast<char16_t>(unit));
        }
        return true;
    }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    const std::vector<unsigned char>& m_bytes;
    size_t m_at = 0;
};

void PutWord(std::vector<unsigned char>& out, uint16_t value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

// The length is cut before it is written, so the count and the characters that follow always
// agree.
void PutText(std::vector<unsigned char>& out, bool wide, size_t width, const std::u16string& text) {
    const size_t length = std::min(text.size(), width);
    PutWord(out, static_cast<uint16_t>(length));
    for (size_t i = 0; i < length; ++i) {
        if (wide) {
            PutWord(out, text[i]);
        } else {
            out.push_back(static_cast<unsigned char>(text[i]));
        }
    }
}

}  // namespace

// The object is filled while reading, so after false it may hold part of a file and should not be
// used.
bool PhonebookFile::Parse(const std::vector<unsigned char>& bytes) {
    Reader in(bytes);
    uint8_t magic[4];
    for (uint8_t& m : magic) {
        if (!in.Byte(m)) return false;
    }
    if (magic[0] != 'K' || magic[1] != 'Q' || magic[2] != 'P' || magic[3] != 'B') return false;
    uint16_t version = 0, form = 0, count = 0;
    if (!in.Word(version) || version != 1 || !in.Word(form) || (form != 1 && form != 2)) return false;
    if (!in.Word(extraFields) || extraFields > kMaxExtraFields || !in.Word(nextId) || !in.Word(count)) return false;
    if (count > kMaxEntries) return false;
    wide = form == 1;
    entries.clear();
    std::set<int16_t> ids;
    for (uint16_t i = 0; i < count; ++i) {
        Entry entry;
        uint16_t id = 0;
        uint8_t fieldCount = 0;
        uint16_t memberCount = 0;
        // Ids are stored as 16 bits; as signed values, 0 and anything from 0x8000 up are refused,
        // and insert answers false for a repeated one.
        if (!in.Word(id) || static_cast<int16_t>(id) <= 0 || !ids.insert(static_cast<int16_t>(id)).second) return false;
        entry.id = static_cast<int16_t>(id);
        if (!in.Byte(entry.type) || (entry.type != 1 && entry.type != 2)) return false;
        if (!in.Text(wide, kNameWidth, entry.name) || !in.Text(wide, kFaxWidth, entry.fax)) return false;
        if (!in.Byte(fieldCount) || fieldCount > extraFields) return false;
        entry.fields.resize(fieldCount);
        for (std::u16string& field : entry.fields) {
            if (!in.Text(wide, kFieldWidth, field)) return false;
        }
        if (!in.Word(memberCount) || memberCount > kMaxMembers || (entry.type == 1 && memberCount != 0)) return false;
        for (uint16_t m = 0; m < memberCount; ++m) {
            uint16_t member = 0;
            if (!in.Word(member)) return false;
            entry.members.push_back(static_cast<int16_t>(member));
        }
        entries.push_back(std::move(entry));
    }
    if (!in.AtEnd()) return false;
    // Members are checked only after the last entry is read, since a group may stand before the
    // individuals it names.
    for (const Entry& entry : entries) {
        for (int16_t member : entry.members) {
            const Entry* target = Find(member);
            if (target == nullptr || target->type != 1) return false;
        }
    }
    return true;
}

std::vector<unsigned char> PhonebookFile::Serialize() const {
    std::vector<unsigned char> out{'K', 'Q', 'P', 'B'};
    PutWord(out, 1);
    PutWord(out, wide ? 1 : 2);
    PutWord(out, extraFields);
    PutWord(out, nextId);
    PutWord(out, static_cast<uint16_t>(entries.size()));
    for (const Entry& entry : entries) {
        PutWord(out, static_cast<uint16_t>(entry.id));
        out.push_back(entry.type);
        PutText(out, wide, kNameWidth, entry.name);
        PutText(out, wide, kFaxWidth, entry.fax);
        const size_t fields = std::min<size_t>(entry.fields.size(), extraFields);
        out.push_back(static_cast<unsigned char>(fields));
        for (size_t f = 0; f < fields; ++f) PutText(out, wide, kFieldWidth, entry.fields[f]);
        // An individual is written with no members, as Parse refuses any other count for it.
        const size_t members = entry.type == 2 ? std::min(entry.members.size(), kMaxMembers) : 0;
        PutWord(out, static_cast<uint16_t>(members));
        for (size_t m = 0; m < members; ++m) PutWord(out, static_cast<uint16_t>(entry.members[m]));
    }
    return out;
}

Entry* PhonebookFile::Find(int16_t id) {
    for (Entry& entry : entries) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

// Starts at nextId and wraps: after 32767 comes 1. If ids 5 and 6 are taken and nextId is 5, the
// answer is 7 and nextId becomes 8. The 32767 tries cover each id once, and 0, which is no valid
// id, means none is free.
int16_t PhonebookFile::TakeId() {
    for (int tries = 0; tries < 32767; ++tries) {
        int16_t id = static_cast<int16_t>(nextId == 0 || nextId > 32767 ? 1 : nextId);
        nextId = static_cast<uint16_t>(id == 32767 ? 1 : id + 1);
        if (Find(id) == nullptr) return id;
    }
    return 0;
}

}  // namespace kqfpd02
