#include "environment/MappingData.h"

namespace {

std::vector<CZString> WithoutMakerPieces(const CZString& name) {
    std::vector<CZString> pieces = name.Tokenize(u' ');
    std::vector<CZString> kept;
    for (const CZString& piece : pieces) {
        if (piece != u"Zelor") kept.push_back(piece);
    }
    return kept;
}

}  // namespace

MappingData::MappingData(const CZString& modelKey, const CZString& data) : m_data(data) {
    std::vector<CZString> pieces = modelKey.Tokenize(u',');
    m_model = pieces[0];
    for (size_t i = 1; i < pieces.size(); ++i) {
        CZString id = pieces[i];
        id.TrimLeft();
        id.TrimRight();
        m_alternateIds.push_back(id);
    }
}

void MappingData::Clear() {
    m_model.Empty();
    m_alternateIds.clear();
    m_data.Empty();
}

CZString MappingData::GetData(const CZString& key, HANDLE) const {
    // Walks the entries one by one, so a key never matches inside another
    // key or inside a value.
    const int length = m_data.GetLength();
    int start = 0;
    while (start < length) {
        const int equals = m_data.Find(u'=', start);
        if (equals < 0) break;
        int end = m_data.Find(u';', equals + 1);
        if (end < 0) end = length;
        if (m_data.Mid(start, equals - start) == key) return m_data.Mid(equals + 1, end - equals - 1);
        start = end + 1;
    }
    return CZString();
}

bool MappingData::MatchesModel(const CZString& name) const {
    return WithoutMakerPieces(m_model) == WithoutMakerPieces(name);
}

bool MappingData::MatchesSysObjectId(const CZString& objectId) const {
    for (const CZString& id : m_alternateIds) {
        if (objectId.Find(id) < 0) continue;
        const std::vector<CZString> idPieces = id.Tokenize(u'.');
        const std::vector<CZString> objectPieces = objectId.Tokenize(u'.');
        if (objectPieces.size() < idPieces.size()) continue;
        bool equal = true;
        for (size_t i = 0; i < idPieces.size() && equal; ++i) equal = idPieces[i] == objectPieces[i];
        if (equal) return true;
    }
    return false;
}
