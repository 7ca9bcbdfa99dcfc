#pragma once
// MRUReaderWriter: per printer and feature, the texts a user most recently
// entered, newest first, in the user's settings
//     <user's PrinterDriver key>\V5.0\<printer key>\<list name>, values MRU0, MRU1, ...
// (MRU0 newest; missing, empty or non-text values are gaps and skipped). At
// most ten values per list. Nothing happens before Initialize, for an empty
// printer name or for a feature without a list; registry failures are noted
// in the debug output and ignored, so no operation raises.
//
// An update is one registry batch on the user's hive: the list is read and
// rewritten inside it, so another process sees the list before or after the
// update, two processes updating at once keep both texts, and a process that
// dies during an update leaves the list as it was. A list may carry beside
// its names one binary snapshot per name, named by the name (the used
// background forms); a name equal, ignoring case, to "MRU0".."MRU9" is
// listed but has no snapshot, as it would overwrite a name of the list.
//
// A stored text is read whole and kept only when IsStorableText holds; a
// value larger than that is refused without being read. An update fills
// the first gap above the value's old place and leaves no name twice.
#include <vector>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"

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

    // The same for a list named directly (no table row), keeping maximum
    // values; snapshot, when given, is stored as the value's snapshot in
    // the same batch.
    void GetListStrings(const CZString& listName, int maximum, std::vector<CZString>& values) const;
    void UpdateList(const CZString& listName, int maximum, const CZString& value, const ByteBuffer* snapshot);
    // Stores the snapshot of a name alone (the list is left as it is).
    void StoreSnapshot(const CZString& listName, const CZString& name, const ByteBuffer& snapshot);
    // A name's snapshot; empty when missing, not binary or unreadable.
    ByteBuffer GetSnapshot(const CZString& listName, const CZString& name) const;
    // Whether a list keeps the text: at most 4096 characters, no lone
    // surrogate (a stored value that is not is read as a gap).
    static bool IsStorableText(const CZString& text);
    // Whether a name can carry a snapshot (it is no "MRU0".."MRU9", any case).
    static bool CanHaveSnapshot(const CZString& name);

private:
    const _MRU_PERSISTENCE_DATA* findMRUDataByFeature(int feature) const;
    bool usable() const { return m_initialized && !m_printerKeyName.IsEmpty(); }
    CZString KeyPathOf(const CZString& listName) const;

    int m_rowsInUse;
    CZString m_printerKeyName;
    bool m_initialized;
};
