#pragma once
// MappingData: one model mapping of the product data's mapping files. The
// model key names the model and, after commas, the SNMP system object ids
// that also identify it; the data is the model's key/value text, entries of
// the form "KEY=value;" in file order.
#include <vector>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API MappingData {
public:
    MappingData() = default;
    // Piece 0 of the model key (split at every ",") is the model name, taken
    // as it is; the further pieces, trimmed, are the alternate ids.
    MappingData(const CZString& modelKey, const CZString& data);

    void Clear();
    void SetMapData(const CZString& data) { m_data = data; }
    const CZString& GetModel() const { return m_model; }
    const std::vector<CZString>& GetAlternateIds() const { return m_alternateIds; }
    const CZString& GetMapData() const { return m_data; }

    // The value of the first entry whose whole key is key: the text after its
    // "=" up to the next ";" (or the end). Empty when no entry has that key.
    // The printer is not used.
    CZString GetData(const CZString& key, HANDLE printer = nullptr) const;

    // Both names split at every space (empty pieces kept) and without the
    // pieces "Zelor" are equal piece by piece (exact).
    bool MatchesModel(const CZString& name) const;
    // An alternate id that the object id contains and whose dotted pieces
    // are the object id's first pieces.
    bool MatchesSysObjectId(const CZString& objectId) const;

private:
    CZString m_model;
    std::vector<CZString> m_alternateIds;
    CZString m_data;
};
