#pragma once
// MRUReaderWriter: per printer and feature, the texts a user most recently
// entered, newest first, in the user's settings
//     <user's PrinterDriver key>\<printer key>\<list name>, values MRU0, MRU1, ...
// (MRU0 newest; missing or empty values are gaps and skipped). At most ten
// values per list. Nothing happens before Initialize or for a feature without
// a list; registry failures are ignored, so no operation raises.
#include <vector>
#include "utilities/utilitiesdll/CZString.h"
#include "utilities/utilitiesdll/KqUtilApi.h"

// One remembered list: the feature (a DataModelIds::tagFeatureEnum value),
// how many values it keeps, its registry sub-key name.
struct _MRU_PERSISTENCE_DATA {
    int feature;
    int maximum;
    CZString subKeyName;
};

class KQUTIL_API MRUReaderWriter {
public:
    MRUReaderWriter();

    void Initialize(const CZString& printerName);
    // Appends the stored values, newest first.
    void GetMostRecentlyUsedStrings(int feature, std::vector<CZString>& values) const;
    // Puts value first; an equal value (case counts) moves up instead of
    // appearing twice, otherwise the oldest falls off.
    void UpdateMostRecentlyUsedValues(int feature, const CZString& value);
    void ClearMostRecentlyUsedValues(int feature);

private:
    const _MRU_PERSISTENCE_DATA* findMRUDataByFeature(int feature) const;
    CZString KeyPathOf(const _MRU_PERSISTENCE_DATA& row) const;

    int m_rowsInUse;
    CZString m_printerKeyName;
    bool m_initialized;
};
