#pragma once
// The named events in number order, generated from rows/Events.tsv (the
// three numbers without a name are not rows).
#include <cstddef>
#include "datamodel/ground/DataModelIds.h"

namespace EventIdRows {

struct Row {
    DataModelIds::EventEnum event;
    int number;
    const char* name;
};

extern const Row kRows[];
extern const std::size_t kRowCount;

}  // namespace EventIdRows
