#pragma once
// The fixed context list of the first-generation host (generated from
// rows/ConstraintEngineHostContexts.tsv): each row a path of one to four
// features, outermost first.
#include <cstddef>
#include "datamodel/ground/KqCoreApi.h"

namespace ConstraintEngineHostContextRows {

struct Row {
    int depth;
    int features[4];
};

extern const Row kRows[];
extern const std::size_t kRowCount;

}  // namespace ConstraintEngineHostContextRows
