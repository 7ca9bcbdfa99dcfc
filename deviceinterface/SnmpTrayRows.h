#pragma once
// The converter tables of the SNMP tray reader, generated from
// deviceinterface/rows/SnmpMediaTypes.tsv and SnmpMediaColors.tsv; names
// compare without regard to case.
#include <cstddef>
#include "platform/system/WinTypes.h"

namespace SnmpTrayRows {

// The product fact under which a media type name stands for another value.
enum Special : int {
    kNone,
    kCardStockProducts,  // product ids "DS48", "DN28", "DRUN", "VBUZ", "BUFV", "DQ83", "VSJG"
    kFennicFamily,       // the product data's family is Fennic
    kQuentaFamily,       // the product data's family is Quenta
    kTabsProduct,        // product id "DS83"
};

struct MediaTypeRow {
    const WCHAR* text;
    int value;
    Special special;
    int specialValue;
};
extern const MediaTypeRow kMediaTypes[];
extern const std::size_t kMediaTypeCount;

struct MediaColorRow {
    const WCHAR* text;
    int value;
};
extern const MediaColorRow kMediaColors[];
extern const std::size_t kMediaColorCount;

}  // namespace SnmpTrayRows
