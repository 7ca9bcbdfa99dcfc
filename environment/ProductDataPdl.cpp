// PDL instructions: the instruction file's records and the expansion of
// their named entities into PDL bytes.
#include <algorithm>
#include "environment/ProductData.h"

namespace {

// The text between the first open tag at or after from and the first close
// tag after it; false when either is missing or the close tag lies at or
// beyond limit (-1: no limit). end receives the position after the close tag.
bool TextBetween(const CZString& text, const WCHAR* open, const WCHAR* close, int from, int limit, CZString& out,
                 int* end = nullptr) {
    const int start = text.Find(open, from);
    if (start < 0) return false;
    const int contentStart = start + CZString(open).GetLength();
    const int stop = text.Find(close, contentStart);
    if (stop < 0 || (limit >= 0 && stop >= limit)) return false;
    out = text.Mid(contentStart, stop - contentStart);
    if (end != nullptr) *end = stop + CZString(close).GetLength();
    return true;
}

void AppendLittleEndian(ByteBuffer& out, DWORD value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

bool IsDigit(WCHAR ch) { return ch >= u'0' && ch <= u'9'; }

}  // namespace

const ProductData::AmpEntity* ProductData::FindAmpEntity(const CZString& name) {
    const AmpEntity* first = s_ampEntities;
    const AmpEntity* last = s_ampEntities + kAmpEntityCount;
    const AmpEntity* found = std::lower_bound(first, last, name, [](const AmpEntity& entry, const CZString& key) {
        return CZString(entry.name) < key;
    });
    if (found == last || CZString(found->name) != name) return nullptr;
    return found;
}

ProductData::PdlType ProductData::GetPDLType(const CZString& text) {
    if (text.CompareNoCase(u"PCL") == 0 || text.CompareNoCase(u"PJL") == 0) return PDL_PCL;
    if (text.CompareNoCase(u"PCL5") == 0) return PDL_PCL5;
    if (text.CompareNoCase(u"PCL6") == 0) return PDL_PCL6;
    if (text.CompareNoCase(u"PS") == 0) return PDL_PS;
    return PDL_UNKNOWN;
}

bool ProductData::GetPDLXMLFeature(CZString& text, CZString& block) {
    const int start = text.Find(u"<FeatureSet>");
    const int stop = text.Find(u"</FeatureSet>");
    if (start >= 0 && stop >= 0) {
        block = stop > start ? text.Mid(start, stop - start) : CZString();
        text = text.Mid(stop + CZString(u"</FeatureSet>").GetLength());
    }
    return !block.IsEmpty();
}

bool ProductData::GetPDLLine(CZString& text, CZString& line) {
    const int feed = text.Find(u'\n');
    if (feed < 0) {
        line = text;
        text.Empty();
    } else {
        line = text.Left(feed);
        text = text.Mid(feed + 1);
    }
    line.TrimRight();
    return !line.IsEmpty();
}

void ProductData::ParsePDLInstructions(const CZString& source, bool lineEnd, std::vector<PdlInstruction>& records) {
    CZString text = source;
    for (;;) {
        CZString block;
        if (!GetPDLXMLFeature(text, block)) break;
        CZString feature;
        if (!TextBetween(block, u"<Description>", u"</Description>", 0, -1, feature)) continue;
        int item = block.Find(u"<FeatureItem>");
        while (item >= 0) {
            const int itemBody = item + CZString(u"<FeatureItem>").GetLength();
            const int next = block.Find(u"<FeatureItem>", itemBody);
            int limit = next;
            if (limit < 0) limit = block.Find(u"</FeatureItem>", itemBody);
            if (limit < 0) limit = block.GetLength();
            CZString itemName;
            TextBetween(block, u"<Description>", u"</Description>", itemBody, -1, itemName);
            int cursor = itemBody;
            for (;;) {
                const int setStart = block.Find(u"<PDLSet>", cursor);
                if (setStart < 0 || setStart >= limit) break;
                const int setEnd = block.Find(u"</PDLSet>", setStart);
                if (setEnd < 0 || setEnd >= limit) break;
                PdlInstruction record;
                record.feature = feature;
                record.item = itemName;
                CZString pdlText;
                record.pdl = TextBetween(block, u"<PDL>", u"</PDL>", setStart, setEnd, pdlText) ? GetPDLType(pdlText)
                                                                                              : PDL_UNKNOWN;
                if (!TextBetween(block, u"<Qualifier>", u"</Qualifier>", setStart, setEnd, record.qualifier) ||
                    block.Find(u"<Qualifier>", setStart) >= setEnd) {
                    record.qualifier.Empty();
                }
                if (TextBetween(block, u"<Instruction>", u"</Instruction>", setStart, setEnd, record.instruction) &&
                    block.Find(u"<Instruction>", setStart) < setEnd) {
                    record.instruction.Remove(u'"');
                } else {
                    record.instruction.Empty();
                }
                if (record.pdl != PDL_PCL5 && record.pdl != PDL_PCL6 && lineEnd) record.instruction += u"\r\n";
                records.push_back(record);
                cursor = setEnd + CZString(u"</PDLSet>").GetLength();
            }
            item = next;
        }
    }
}

bool ProductData::GetPDLCommand(const CZString& feature, const CZString& item, PdlType pdl, ByteBuffer& out,
                                const PdlCoordinates* coordinates, const CZString& qualifier, bool lineEnd) {
    if (m_pdlInstructions.empty()) {
        ByteBuffer bytes;
        if (LoadFile(InfoPdl, bytes)) {
            ParsePDLInstructions(bytes.getAsStringValueFromAnsiBuffer(), lineEnd, m_pdlInstructions);
        }
    }
    return FindPDLInstruction(feature, item, pdl, qualifier, out, coordinates);
}

bool ProductData::FindPDLInstruction(const CZString& feature, const CZString& item, PdlType pdl,
                                     const CZString& qualifier, ByteBuffer& out,
                                     const PdlCoordinates* coordinates) const {
    for (const PdlInstruction& record : m_pdlInstructions) {
        if (record.feature != feature || record.item != item || record.pdl != pdl) continue;
        if (!record.qualifier.IsEmpty() && (qualifier.IsEmpty() || record.qualifier != qualifier)) continue;
        out.clear();
        ConvertAmpCommands(record.instruction, out, coordinates);
        return true;
    }
    return false;
}

void ProductData::OutputPDLCommand(ByteBuffer& out, const CZString& text) {
    if (text.IsEmpty()) return;
    std::vector<char> bytes = text.GetAsMultiByte();
    if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void ProductData::OutputAMPValue(ByteBuffer& out, const AmpEntity* entry, const PdlCoordinates* coordinates) {
    if (entry == nullptr) return;
    switch (entry->kind) {
        case 1:
            AppendLittleEndian(out, entry->value, 1);
            break;
        case 2:
            AppendLittleEndian(out, entry->value, 2);
            break;
        case 3:
            AppendLittleEndian(out, entry->value, 4);
            break;
        case 4:
        case 5:
            if (coordinates == nullptr) return;
            {
                const int first = entry->kind == 4 ? 0 : 2;
                AppendLittleEndian(out, static_cast<DWORD>(coordinates->values[first]), 2);
                AppendLittleEndian(out, static_cast<DWORD>(coordinates->values[first + 1]), 2);
            }
            break;
        default:
            break;
    }
}

void ProductData::OutputAMPValue(ByteBuffer& out, const AmpEntity* entry, DWORD number) {
    if (entry == nullptr) return;
    if (entry->kind != 0) {
        OutputAMPValue(out, entry, static_cast<const PdlCoordinates*>(nullptr));
        return;
    }
    do {
        out.push_back(static_cast<unsigned char>(number));
        number >>= 8;
    } while (number != 0);
}

bool ProductData::ConvertAmpCommands(const CZString& text, ByteBuffer& out, const PdlCoordinates* coordinates) {
    static const AmpEntity kNumber = {u"", 0, false, 0};
    const int length = text.GetLength();
    int position = 0;
    while (position < length) {
        const int amp = text.Find(u'&', position);
        if (amp < 0) break;
        const int semicolon = text.Find(u';', amp + 1);
        // An "&" that no ";" follows starts no entity: the rest is text.
        if (semicolon < 0) break;
        OutputPDLCommand(out, text.Mid(position, amp - position));
        position = semicolon + 1;
        const AmpEntity* entry = FindAmpEntity(text.Mid(amp, semicolon - amp + 1));
        if (entry == nullptr) continue;  // an unknown entity emits nothing
        if (entry->takesNumber && position < length && text[position] == u'#') {
            ++position;
            DWORD number = 0;
            while (position < length && IsDigit(text[position])) {
                number = number * 10u + static_cast<DWORD>(text[position] - u'0');
                ++position;
            }
            OutputAMPValue(out, &kNumber, number);
        } else {
            OutputAMPValue(out, entry, coordinates);
        }
    }
    OutputPDLCommand(out, text.Mid(position));
    return true;
}
