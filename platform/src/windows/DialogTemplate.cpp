// Reading dialog templates laid out as in resource files.
#include "platform/src/windows/DialogTemplate.h"

#include <cstring>

namespace kqplatform::wm {
namespace {

// Decodes a packed dialog template, in its old or extended form, into a DialogTemplate. A Reader
// keeps a cursor into the caller's memory and each read moves it on, so the order of calls in
// ParseDialogTemplate is the layout itself: header, names, optional font, then the items. Skipping
// or swapping a read would shift all that follows. Strings are copied out, but creation data is
// kept as a pointer into the template.
class Reader {
public:
    explicit Reader(const void* data) : m_base(static_cast<const unsigned char*>(data)), m_at(m_base) {}

    WORD Word() { return Read<WORD>(); }
    DWORD Dword() { return Read<DWORD>(); }
    short Short() { return Read<short>(); }
    BYTE Byte() { return Read<BYTE>(); }

    void AlignDword() {
        size_t offset = static_cast<size_t>(m_at - m_base);
        // Rounds the offset from the template's start, not the address: 30 becomes 32, and 32
        // stays.
        m_at = m_base + ((offset + 3) & ~static_cast<size_t>(3));
    }

    std::u16string String() {
        std::u16string text;
        for (WORD c = Word(); c != 0; c = Word()) text.push_back(static_cast<char16_t>(c));
        return text;
    }

    TemplateName Name() {
        TemplateName name;
        WORD first = Word();
        if (first == 0x0000) return name;
        name.present = true;
        // The first word decides the form: 0 for no name, 0xFFFF for an ordinal in the next word,
        // anything else is already the first character. For "Edit", E is taken here and String
        // reads "dit".
        if (first == 0xFFFF) {
            name.ordinal = Word();
            return name;
        }
        name.text.push_back(static_cast<char16_t>(first));
        name.text += String();
        return name;
    }

    const WORD* Here() const { return reinterpret_cast<const WORD*>(m_at); }
    size_t Offset() const { return static_cast<size_t>(m_at - m_base); }
    void Skip(size_t bytes) { m_at += bytes; }

private:
    template <class T>
    T Read() {
        T value;
        // Copied bytewise because a field may sit at an address not aligned for its type.
        std::memcpy(&value, m_at, sizeof(T));
        m_at += sizeof(T);
        return value;
    }

    const unsigned char* m_base;
    const unsigned char* m_at;
};

void ReadCreationData(Reader& reader, DialogItem& item) {
    // Taken before the count is read, so creationData points at the count word. It borrows the
    // template's memory, which must outlive the item.
    const WORD* count = reader.Here();
    WORD bytes = reader.Word();
    if (bytes != 0) {
        item.creationData = count;
        reader.Skip(bytes);
    }
}

}  // namespace

bool ParseDialogTemplate(const void* data, DialogTemplate& out) {
    if (data == nullptr) return false;
    Reader reader(data);
    WORD first = reader.Word();
    WORD second = reader.Word();
    out = DialogTemplate{};
    WORD count = 0;
    // The second word tells the forms apart. In the old form the two words are halves of the
    // style: 0x00C0 then 0x80C8 make 0x80C800C0.
    if (second == 0xFFFF) {
        if (first != 1) return false;
        out.extended = true;
        reader.Dword();  // help id
        out.exStyle = reader.Dword();
        out.style = reader.Dword();
    } else {
        out.style = static_cast<DWORD>(first) | (static_cast<DWORD>(second) << 16);
        out.exStyle = reader.Dword();
    }
    count = reader.Word();
    out.x = reader.Short();
    out.y = reader.Short();
    out.cx = reader.Short();
    out.cy = reader.Short();
    out.menu = reader.Name();
    out.className = reader.Name();
    out.title = reader.String();
    // The font fields are present only with this style; reading them without it would eat into the
    // items.
    if (out.style & DS_SETFONT) {
        out.pointSize = reader.Word();
        if (out.extended) {
            out.weight = reader.Word();
            out.italic = reader.Byte();
            out.charSet = reader.Byte();
        }
        out.typeface = reader.String();
    }
    out.items.reserve(count);
    for (WORD i = 0; i < count; ++i) {
        // Names and creation data can end at any offset, while each item starts on a DWORD
        // boundary.
        reader.AlignDword();
        DialogItem item;
        if (out.extended) {
            reader.Dword();  // help id
            item.exStyle = reader.Dword();
            item.style = reader.Dword();
        } else {
            // The old form stores the style before the extended style, the reverse of the extended
            // form.
            item.style = reader.Dword();
            item.exStyle = reader.Dword();
        }
        item.x = reader.Short();
        item.y = reader.Short();
        item.cx = reader.Short();
        item.cy = reader.Short();
        // The id is 32 bits wide in the extended form and 16 in the old one.
        item.id = out.extended ? reader.Dword() : reader.Word();
        item.className = reader.Name();
        item.title = reader.Name();
        ReadCreationData(reader, item);
        out.items.push_back(std::move(item));
    }
    // The size is known only now, and leaves out any padding after the last item.
    out.size = reader.Offset();
    return true;
}

LPCWSTR PredefinedControlClass(WORD atom) {
    switch (atom) {
    case 0x0080: return u"Button";
    case 0x0081: return u"Edit";
    case 0x0082: return u"Static";
    case 0x0083: return u"ListBox";
    case 0x0084: return u"ScrollBar";
    case 0x0085: return u"ComboBox";
    default: return nullptr;
    }
}

}  // namespace kqplatform::wm
