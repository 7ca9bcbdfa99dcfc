#pragma once
// The output-bin texts of the production printers as constant rows
// (generated from uicomponent/rows/ProductionBinTexts.tsv): per group, the
// finisher values a row serves, the bin and its text number without and
// with the inserter installed (group B: the same).
#include <cstddef>

namespace UIProductionBinRows {

enum Group : int { kGroupA, kGroupB };

struct Row {
    Group group;
    const int* finishers;
    int finisherCount;
    int bin;
    int without;
    int with;
};

extern const Row kRows[];
extern const std::size_t kRowCount;

}  // namespace UIProductionBinRows
