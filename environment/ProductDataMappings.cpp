// Model mappings: the mapping files of the product data, the process-wide
// mapping tables, the mappings stored in the queue's printer data, and the
// identification of a model among them.
#include <map>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/Exceptions.h"
#include "environment/ProductData.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"

namespace {

const WCHAR kModelKey[] = u"Model";
const WCHAR kAllModels[] = u"ALL_MODELS";
const WCHAR kCommentPrefix[] = u"comment;";

// The next line of text, without its line feed and trailing white space.
CZString TakeLine(CZString& text) {
    CZString line;
    ProductData::GetPDLLine(text, line);
    return line;
}

// The next "key:value" entry; false at the end of the entries (an empty
// line, a line without ":", an empty key or value). Empty lines and comment
// lines are passed over while more text follows.
bool ReadMapFileEntry(CZString& text, CZString& key, CZString& value) {
    CZString line = TakeLine(text);
    while (!text.IsEmpty() && (line.IsEmpty() || line.Left(8) == kCommentPrefix)) line = TakeLine(text);
    if (line.IsEmpty()) return false;
    const int colon = line.Find(u':');
    if (colon < 0) return false;
    key = line.Left(colon);
    value = line.Mid(colon + 1);
    key.TrimLeft();
    key.TrimRight();
    value.TrimLeft();
    value.TrimRight();
    return !key.IsEmpty() && !value.IsEmpty();
}

void ApplyGroup(const std::vector<CZString>& models, const CZString& data, std::map<CZString, CZString>& local) {
    if (models.empty()) return;
    const bool allModels = models.back() == kAllModels;
    for (const CZString& model : models) {
        if (model == kAllModels) {
            for (auto& entry : local) entry.second += data;
            continue;
        }
        auto found = local.find(model);
        if (found == local.end()) {
            local.emplace(model, allModels ? CZString() : data);
        } else if (!allModels) {
            found->second += data;
        }
    }
}

// The little-endian 16-bit length and the UTF-16LE code units of text.
bool AppendCountedText(const CZString& text, ByteBuffer& out) {
    const ByteBuffer bytes(text);
    if (bytes.size() > 0xFFFF) return false;
    bytes.persistToByteStream(out);
    return true;
}

CZString TextOf(const ByteBuffer& bytes) {
    if (bytes.empty()) return CZString();
    return CZString(reinterpret_cast<const WCHAR*>(bytes.data()), static_cast<int>(bytes.size() / 2));
}

}  // namespace

void ProductData::ParseMapFile(const CZString& path) {
    std::map<CZString, CZString> local;
    try {
        ByteBuffer bytes;
        SimpleFile(path, SimpleFile::RawBytes).ReadTheFile(bytes);
        CZString text = bytes.getAsStringValueFromAnsiBuffer();
        std::vector<CZString> models;
        CZString data;
        bool inData = false;
        CZString key, value;
        while (ReadMapFileEntry(text, key, value)) {
            if (key == kModelKey) {
                if (inData) {
                    ApplyGroup(models, data, local);
                    models.clear();
                    data.Empty();
                    inData = false;
                }
                models.push_back(value);
            } else {
                inData = true;
                data += key + u"=" + value + u";";
            }
        }
        ApplyGroup(models, data, local);
    } catch (const std::exception&) {
        return;  // an unreadable file contributes nothing
    }

    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    m_productMappings.insert(local.begin(), local.end());
    std::vector<MappingData>& list = m_oProductMappings[MappingListKey()];
    for (const auto& entry : local) list.emplace_back(entry.first, entry.second);
}

void ProductData::UpdateRegistryMappings(const CZString& folder) {
    std::vector<CZString> subfolders, files;
    if (!ListFolder(folder, subfolders, files)) return;
    for (const CZString& name : subfolders) UpdateRegistryMappings(folder + u"\\" + name);
    for (const CZString& name : files) {
        if (name.Find(u".map") >= 0) ParseMapFile(folder + u"\\" + name);
    }
}

bool ProductData::BuildStoredMappingsPayload(const std::map<CZString, CZString>& mappings, ByteBuffer& out) {
    ByteBuffer payload = ByteBuffer::createFromLongValue(static_cast<LONG>(mappings.size()));
    for (const auto& entry : mappings) {
        // A text longer than its 16-bit length field would be cut silently.
        if (!AppendCountedText(entry.first, payload) || !AppendCountedText(entry.second, payload)) return false;
    }
    out.swap(payload);
    return true;
}

bool ProductData::ReadStoredMappingsPayload(const ByteBuffer& payload, std::vector<MappingData>& entries) {
    std::vector<MappingData> read;
    try {
        ByteBuffer copy(payload);
        unsigned char* cursor = copy.getLpbyte();
        unsigned int remaining = static_cast<unsigned int>(copy.size());
        const DWORD count = static_cast<DWORD>(ByteBuffer::WalkBufferToGetLong(cursor, remaining));
        // Every entry takes at least its two length fields.
        if (count > remaining / 4) return false;
        for (DWORD i = 0; i < count; ++i) {
            ByteBuffer key, data;
            key.initializeFromByteStream(cursor, remaining);
            data.initializeFromByteStream(cursor, remaining);
            if (key.size() % 2 != 0 || data.size() % 2 != 0) return false;
            read.emplace_back(TextOf(key), TextOf(data));
        }
        if (remaining != 0) return false;
    } catch (const ZelorException&) {
        return false;
    }
    entries.insert(entries.end(), read.begin(), read.end());
    return true;
}

void ProductData::UpdateCachedMapData() {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    const CZString listKey = MappingListKey();
    if (!m_oProductMappings[listKey].empty()) return;
    std::vector<MappingData> stored;
    if (ReadStoredMappingsIntoList(stored)) {
        m_oProductMappings[listKey] = stored;
        return;
    }
    // Missing or unreadable: unpacking parses the mapping files into the
    // list (and stores them again where that is allowed).
    UnpackProductCabFile(0);
    if (!m_oProductMappings[listKey].empty()) return;
    if (ReadStoredMappingsIntoList(stored)) m_oProductMappings[listKey] = stored;
}

bool ProductData::ValidateModelInfo(const CZString& value, bool byModelName) {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    if (!m_bTransient) UpdateCachedMapData();
    for (const MappingData& mapping : m_oProductMappings[MappingListKey()]) {
        if (byModelName ? mapping.MatchesModel(value) : mapping.MatchesSysObjectId(value)) {
            m_mapping = mapping;
            m_bValidated = true;
            break;
        }
    }
    return m_bValidated;
}

bool ProductData::ValidateUsbProductId(const CZString& value) {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    if (!m_bTransient) UpdateCachedMapData();
    // An empty id would match every mapping that has none.
    if (value.IsEmpty()) return m_bValidated;
    for (const MappingData& mapping : m_oProductMappings[MappingListKey()]) {
        if (mapping.GetData(u"USB_PRODUCT_ID") == value) {
            m_mapping = mapping;
            m_bValidated = true;
            break;
        }
    }
    return m_bValidated;
}

void ProductData::ResetMappingsForTesting() {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    m_productMappings.clear();
    m_oProductMappings.clear();
    m_sTransientPath.Empty();
}
