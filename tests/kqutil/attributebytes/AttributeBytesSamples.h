#pragma once
// Shared fixtures of the attribute-bytes tests: byte strings written as hex
// text and one sample value of every kind.
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "utilities/utilitiesdll/time/UtcTime.h"

namespace abtest {

// "02 AC 00" -> the bytes 02 AC 00; blanks are ignored, and 'x' stands for
// the four bytes of "ABRL", 'i' for "ABIL", 'n' for "ABNS".
inline ByteBuffer Hex(const std::string& text) {
    ByteBuffer out;
    auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ' ') continue;
        if (c == 'x' || c == 'i' || c == 'n') {
            const char* magic = c == 'x' ? "ABRL" : c == 'i' ? "ABIL" : "ABNS";
            out.insert(out.end(), magic, magic + 4);
            continue;
        }
        out.push_back(static_cast<unsigned char>(digit(c) * 16 + digit(text[i + 1])));
        ++i;
    }
    return out;
}

inline std::string ToHex(const ByteBuffer& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

inline UtcTime TimeAt(__int64 seconds) {
    UtcTime time;
    time.SetWithTime64(seconds);
    return time;
}

inline AttributeBytesRawList TwoRecordList() {
    AttributeBytesRawList list;
    list.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(1), AttributeBytesIntegerValue(10)));
    list.AddAttributeBytes(AttributeBytes(AttributeBytesValueId(2), AttributeBytesStringValue(CZString(u"two"))));
    return list;
}

// One value of every kind, with names for failure messages; several are
// unspecified so that the flag is carried too.
inline std::vector<std::pair<std::string, std::shared_ptr<AttributeBytesValue>>> OneValueOfEveryKind() {
    ByteBuffer blob = Hex("00 01 FE FF");
    return {
        {"option", std::make_shared<AttributeBytesOptionValue>(AttributeBytesNewValueId(CZString(u"custom")))},
        {"integer", std::make_shared<AttributeBytesIntegerValue>(-300, false)},
        {"string", std::make_shared<AttributeBytesStringValue>(CZString(u"A4 \u00e9\u4e2d"))},
        {"boolean", std::make_shared<AttributeBytesBooleanValue>(true, false)},
        {"range", std::make_shared<AttributeBytesRangeValue>(-5, 70000)},
        {"range of dimension",
         std::make_shared<AttributeBytesRangeOfDimensionValue>(Dimension(210.0, Dimension::MILLIMETERS),
                                                               Dimension(11.0, Dimension::INCHES))},
        {"dimension", std::make_shared<AttributeBytesDimensionValue>(Dimension(-1.5, Dimension::MILLIMETERS), false)},
        {"resolution", std::make_shared<AttributeBytesResolutionValue>(600, 1200, 3)},
        {"data blob", std::make_shared<AttributeBytesDataBlobValue>(blob)},
        {"list", std::make_shared<AttributeBytesListValue>(7, TwoRecordList())},
        {"date-time", std::make_shared<AttributeBytesDateTimeValue>(TimeAt(1273581000))},
    };
}

}  // namespace abtest
