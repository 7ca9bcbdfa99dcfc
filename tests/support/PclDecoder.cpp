// PCL 5 and HP-GL/2 reading for the tests.
#include "tests/support/PclDecoder.h"

#include <cctype>
#include <cstdlib>

namespace kqtest {

namespace {

const unsigned char kEsc = 0x1B;

// The byte after ESC decides the form: 33 to 47 ('!' to '/') opens a command with parameters,
// while any other, such as E, is a complete two-character command.
bool IsParameterised(unsigned char c) { return c >= 33 && c <= 47; }
bool IsGroup(unsigned char c) { return c >= 96 && c <= 126; }
bool IsUpperTerminator(unsigned char c) { return c >= 64 && c <= 94; }
bool IsLowerTerminator(unsigned char c) { return c >= 96 && c <= 126; }

// Walks the bytes once with the single position m_at, which the raster and HP-GL/2 steps advance
// too, so their data is not taken for commands. The first failure ends the walk, and m_doc keeps
// what was read before it.
class Reader {
public:
    Reader(const unsigned char* bytes, size_t length) : m_bytes(bytes), m_length(length) {}

    PclDocument Run() {
        while (m_at < m_length) {
            if (m_bytes[m_at] != kEsc) return Fail("a byte outside any command");
            if (!Escape()) return m_doc;
        }
        if (m_raster != nullptr) return Fail("the raster picture is not ended");
        m_doc.ok = true;
        return m_doc;
    }

private:
    // The offset is where reading stood when the trouble was seen, often past the start of the
    // command. The bool methods drop the returned copy, since m_doc already holds the error.
    PclDocument Fail(const std::string& why) {
        m_doc.ok = false;
        m_doc.error = why + " at offset " + std::to_string(m_at);
        return m_doc;
    }

    // Reads one sequence and acts on each parameter. In ESC * b 3 m 5 W the lower-case m ends a
    // first command (M, value 3) but keeps the prefix for a second (W, value 5); both get the same
    // offset.
    bool Escape() {
        const size_t start = m_at++;
        if (m_at >= m_length) return Fail("an escape at the end"), false;
        const unsigned char p = m_bytes[m_at++];
        if (!IsParameterised(p)) {
            PclCommand command;
            command.parameterised = static_cast<char>(p);
            command.offset = start;
            m_doc.commands.push_back(command);
            return true;
        }
        char group = 0;
        if (p != '%') {
            if (m_at >= m_length || !IsGroup(m_bytes[m_at])) return Fail("a group character is missing"), false;
            group = static_cast<char>(m_bytes[m_at++]);
        }
        for (;;) {
            PclCommand command;
            command.parameterised = static_cast<char>(p);
            command.group = group;
            command.offset = start;
            size_t first = m_at;
            while (m_at < m_length && (std::isdigit(m_bytes[m_at]) || m_bytes[m_at] == '+' || m_bytes[m_at] == '-' ||
                                       m_bytes[m_at] == '.'))
                ++m_at;
            // Without digits the value stays 0, so ESC * b W acts like ESC * b 0 W and only
            // hasValue tells them apart.
            if (m_at > first) {
                command.value = std::atof(std::string(m_bytes + first, m_bytes + m_at).c_str());
                command.hasValue = true;
            }
            if (m_at >= m_length) return Fail("a parameter without its character"), false;
            const unsigned char t = m_bytes[m_at++];
            if (!IsUpperTerminator(t) && !IsLowerTerminator(t)) return Fail("a bad parameter character"), false;
            command.terminator = static_cast<char>(std::toupper(t));
            if (!Act(command)) return false;
            if (IsUpperTerminator(t)) return true;
        }
    }

    // Must run before the next parameter is parsed, because W and the HP-GL/2 entry consume the
    // bytes that follow their terminator.
    bool Act(PclCommand& command) {
        const char p = command.parameterised, g = command.group, t = command.terminator;
        const long value = static_cast<long>(command.value);
        if (p == '*' && g == 'b' && t == 'W') {
            if (value < 0 || m_at + static_cast<size_t>(value) > m_length) return Fail("raster data past the end"), false;
            command.data.assign(m_bytes + m_at, m_bytes + m_at + value);
            m_at += static_cast<size_t>(value);
            if (!Row(command.data)) return false;
        } else if (p == '*' && g == 'b' && t == 'M') {
            // The mode holds for later rows and pictures until another M; starting a picture does
            // not reset it.
            m_mode = static_cast<int>(value);
        } else if (p == '*' && g == 'r' && t == 'S') {
            m_width = static_cast<int>(value);
        } else if (p == '*' && g == 'r' && t == 'T') {
            m_height = static_cast<int>(value);
        } else if (p == '*' && g == 'r' && t == 'A') {
            // Refusing a nested start also keeps m_raster valid: rasters cannot grow, and so move
            // its elements, while the pointer is in use.
            if (m_raster != nullptr) return Fail("a raster picture inside another"), false;
            m_doc.rasters.push_back(PclRaster());
            m_raster = &m_doc.rasters.back();
            // Width and height are copied here, so S and T only count for a picture when they come
            // before its A.
            m_raster->width = m_width;
            m_raster->height = m_height;
            m_raster->start = static_cast<int>(value);
            // For width 10, start 3 gives 30 bytes a row and any other start (10 + 7) / 8 = 2. The
            // zeroed seed lets the first delta row build on a blank one.
            const size_t rowBytes = value == 3 ? static_cast<size_t>(m_width) * 3 : (static_cast<size_t>(m_width) + 7) / 8;
            m_seed.assign(rowBytes, 0);
        } else if (p == '*' && g == 'r' && (t == 'C' || t == 'B')) {
            m_raster = nullptr;
        } else if (p == '%' && t == 'B') {
            m_doc.commands.push_back(command);
            return Hpgl();
        }
        m_doc.commands.push_back(command);
        return true;
    }

    // Decodes one row to the length of m_seed, whatever the data holds. Empty data gives a blank
    // row in modes 0 and 2, and a copy of the previous row in mode 3.
    bool Row(const std::vector<unsigned char>& data) {
        if (m_raster == nullptr) return Fail("raster data outside a raster picture"), false;
        std::vector<unsigned char> row = m_seed;
        if (m_mode == 0) {
            std::fill(row.begin(), row.end(), 0);
            for (size_t i = 0; i < data.size() && i < row.size(); ++i) row[i] = data[i];
        } else if (m_mode == 2) {
            row.clear();
            for (size_t i = 0; i < data.size();) {
                // The control byte is signed: 2 takes the next 3 bytes as they are, 0xFE (-2)
                // repeats the next byte 1 + 2 = 3 times, and -128 does nothing.
                const signed char count = static_cast<signed char>(data[i++]);
                if (count >= 0) {
                    if (i + count + 1 > data.size()) return Fail("a short literal record"), false;
                    row.insert(row.end(), data.begin() + i, data.begin() + i + count + 1);
                    i += count + 1;
                } else if (count != -128) {
                    if (i >= data.size()) return Fail("a short repeat record"), false;
                    row.insert(row.end(), 1 - count, data[i++]);
                }
            }
            row.resize(m_seed.size(), 0);
        } else if (m_mode == 3) {
            size_t position = 0;
            for (size_t i = 0; i < data.size();) {
                const unsigned char command = data[i++];
                // The top three bits hold the count less one, the low five the offset: 0x41 skips
                // 1 byte and replaces 3. Offset 31 is extended by further bytes up to the first
                // below 255, so 31, 255, 4 skips 290.
                const size_t count = (command >> 5) + 1;
                size_t offset = command & 31;
                if (offset == 31) {
                    unsigned char more = 255;
                    while (more == 255) {
                        if (i >= data.size()) return Fail("a delta offset past the data"), false;
                        more = data[i++];
                        offset += more;
                    }
                }
                // Offsets count from the byte after the last replaced one. Skipped bytes keep
                // their seed value, and bytes past the row end are dropped.
                position += offset;
                if (i + count > data.size()) return Fail("delta bytes past the data"), false;
                for (size_t k = 0; k < count; ++k, ++position)
                    if (position < row.size()) row[position] = data[i + k];
                i += count;
            }
        } else {
            return Fail("an unknown compression mode " + std::to_string(m_mode)), false;
        }
        // Rows of each mode become the seed, so a delta row can follow a mode 0 or 2 row.
        m_seed = row;
        m_raster->rows.push_back(row);
        m_raster->modes.push_back(m_mode);
        return true;
    }

    // HP-GL/2 up to ESC % # A.
    bool Hpgl() {
        // The position starts at 0,0 on each entry and lasts for the whole section, so relative
        // pairs carry on from one PE to the next.
        long x = 0, y = 0;
        while (m_at < m_length) {
            const unsigned char c = m_bytes[m_at];
            // The ESC is not consumed, since Run needs it to start the next sequence.
            if (c == kEsc) return true;  // back to PCL
            if (c == ';' || c == ' ' || c == ',' || c == '\n' || c == '\r') {
                ++m_at;
                continue;
            }
            if (!std::isupper(c) || m_at + 1 >= m_length || !std::isupper(m_bytes[m_at + 1]))
                return Fail("a bad HP-GL/2 mnemonic"), false;
            HpglInstruction instruction;
            instruction.mnemonic = std::string(m_bytes + m_at, m_bytes + m_at + 2);
            m_at += 2;
            if (instruction.mnemonic == "PE") {
                // Encoded numbers may contain upper-case letters, so only a semicolon or ESC can
                // end a PE, unlike the other instructions, where a capital starts the next
                // mnemonic.
                while (m_at < m_length && m_bytes[m_at] != ';' && m_bytes[m_at] != kEsc)
                    instruction.parameters += static_cast<char>(m_bytes[m_at++]);
                if (!Encoded(instruction.parameters, x, y)) return false;
            } else {
                while (m_at < m_length) {
                    const unsigned char d = m_bytes[m_at];
                    if (d == ';') {
                        ++m_at;
                        break;
                    }
                    if (d == kEsc || std::isupper(d)) break;
                    instruction.parameters += static_cast<char>(d);
                    ++m_at;
                }
            }
            m_doc.hpgl.push_back(instruction);
        }
        return Fail("HP-GL/2 is not left"), false;
    }

    // Both flags hold for the next pair only. From 0,0, '<' with the pair 10,20 starts a figure at
    // (10,20), and a plain pair 5,0 then adds (15,20). The flag characters lie below 63, the
    // lowest digit byte, so they cannot be mistaken for numbers.
    bool Encoded(const std::string& text, long& x, long& y) {
        bool penUp = false, absolute = false;
        for (size_t at = 0; at < text.size();) {
            const unsigned char c = static_cast<unsigned char>(text[at]);
            if (c == '<') {
                penUp = true;
                ++at;
            } else if (c == '=') {
                absolute = true;
                ++at;
            } else if (c == '>' || c == '7' || c == ':') {
                return Fail("a Polyline Encoded flag the writer does not use"), false;
            } else {
                long dx = 0, dy = 0;
                if (!HpglDecodeNumber(text, at, dx) || !HpglDecodeNumber(text, at, dy))
                    return Fail("a Polyline Encoded pair cut short"), false;
                x = absolute ? dx : x + dx;
                y = absolute ? dy : y + dy;
                if (penUp || m_doc.figures.empty()) m_doc.figures.emplace_back();
                m_doc.figures.back().push_back(HpglPoint{x, y, penUp});
                penUp = absolute = false;
            }
        }
        return true;
    }

    const unsigned char* m_bytes;
    size_t m_length;
    size_t m_at = 0;
    PclDocument m_doc;
    PclRaster* m_raster = nullptr;
    std::vector<unsigned char> m_seed;
    int m_mode = 0;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace

// Digits are base 64, lowest first; a byte from 191 up is the last digit, and the lowest bit of
// the sum is the sign. Bytes 71, 194 give 8 + 3 * 64 = 200, even, so 100; 72, 194 give 201, so
// -100. On failure value is untouched, but at has moved.
bool HpglDecodeNumber(const std::string& text, size_t& at, long& value) {
    unsigned long n = 0, scale = 1;
    while (at < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[at++]);
        if (c >= 63 && c <= 126) {
            n += (c - 63) * scale;
            scale *= 64;
        } else if (c >= 191 && c <= 254) {
            n += (c - 191) * scale;
            value = (n & 1) ? -static_cast<long>(n >> 1) : static_cast<long>(n >> 1);
            return true;
        } else {
            return false;
        }
    }
    return false;
}

PclDocument DecodePcl(const unsigned char* bytes, size_t length) { return Reader(bytes, length).Run(); }

PclDocument DecodePcl(const std::string& bytes) {
    return DecodePcl(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Gives the first match in stream order, as a pointer into commands that lasts only while that
// vector is unchanged. Commands with '%' have group 0; ESC E is found as ('E', 0, 0).
const PclCommand* PclDocument::Find(char parameterised, char group, char terminator) const {
    for (const PclCommand& c : commands)
        if (c.parameterised == parameterised && c.group == group && c.terminator == terminator) return &c;
    return nullptr;
}

size_t PclDocument::Count(char parameterised, char group, char terminator) const {
    size_t n = 0;
    for (const PclCommand& c : commands)
        if (c.parameterised == parameterised && c.group == group && c.terminator == terminator) ++n;
    return n;
}

const HpglInstruction* PclDocument::Instruction(const std::string& mnemonic) const {
    for (const HpglInstruction& i : hpgl)
        if (i.mnemonic == mnemonic) return &i;
    return nullptr;
}

}  // namespace kqtest
