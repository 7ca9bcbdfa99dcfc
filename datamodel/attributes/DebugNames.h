#pragma once
// Private helper of the data-model sources: the debug name of a number from
// a small table, "UNKNOWN!" when it has none.
#include <initializer_list>
#include <utility>
#include "utilities/ground/CZString.h"

namespace DataModelDebugNames {

inline CZString NameOf(int value, std::initializer_list<std::pair<int, const char*>> names) {
    for (const auto& entry : names) {
        if (entry.first == value) return CZString(entry.second);
    }
    return CZString("UNKNOWN!");
}

}  // namespace DataModelDebugNames
