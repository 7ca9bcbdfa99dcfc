#pragma once
// The built-in paper sizes, generated from rows/PageSizes.tsv.
#include <cstddef>

namespace PageSizeDictionaryRows {

struct Row {
    int value;              // DataModelIds::tagValueEnum of the media size
    int width;              // thousandths of a millimetre, the shorter side
    int length;             // thousandths of a millimetre
    int displayUnits;       // 7492 inches, 7491 millimetres
    int type;               // DataModelIds::PageSizeTypeEnum
    const char16_t* adobeName;
    const char16_t* msPageMediaSizeOptionName;
    bool predefinedMsOptionName;
    int msId;               // Windows paper-size number, 0 for none
};

extern const Row kRows[];
extern const std::size_t kRowCount;

}  // namespace PageSizeDictionaryRows
