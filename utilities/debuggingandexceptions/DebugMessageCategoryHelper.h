#pragma once
// The fixed table between debug-message category names and their masks.
// Names match exactly and case-sensitively; "all" is every bit.
#include <atomic>
#include <map>
#include <cstddef>
#include "utilities/ground/CZString.h"
#include "utilities/ground/DebugMessageCategories.h"
#include "utilities/ground/KqUtilApi.h"

class DebugMessageCategoryHelper {
public:
    DebugMessageCategoryHelper() {}
    ~DebugMessageCategoryHelper() {}

    // The name whose mask equals mask exactly; the empty string otherwise
    // (an unnamed bit or a combination of bits). The reference stays valid
    // for the life of the process.
    static const CZString& GetCategoryString(UINT64 mask);
    // The mask of that exact name; 0 for an unknown name.
    static UINT64 GetCategoryFromString(const CZString& name);
    // Appends "[", then " name" for every named category of the set in name
    // order ("all" left out), then " ] " to the 0-terminated buffer; never
    // writes past capacity characters and keeps the buffer terminated.
    static void AddCategoryStringsToBuffer(const DebugMessageCategories& categories, WCHAR* buffer,
                                           size_t capacity);

private:
    static void InitializeCategoryMappings();
    static void EnsureMappingsAreInitialized();

    static std::map<CZString, UINT64> m_smapCategoryNamesToBitMask;
    static std::map<UINT64, const CZString*> m_smapCategoryBitMaskToNamesPtr;
    static std::atomic<bool> m_sfMapsInitialized;
    static const CZString m_scsEmptyString;
};
