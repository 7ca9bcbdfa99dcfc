#pragma once
// Gives a class that holds an indexed attribute list the typed getters of
// that list. Subclasses supply the list.
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/utilitiesdll/time/UtcTime.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API AttributeBytesReader {
public:
    virtual ~AttributeBytesReader();
    virtual const AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() const = 0;
    virtual AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() = 0;
    virtual void Dump() const = 0;

    bool IsAttributeBytesListEmpty() const;
    // A record exists and its value is specified, whatever its kind.
    bool IsSpecifiedInAttributeBytes(const AttributeBytesFeatureId& id) const;
    // The value's kind, specified or not; ABVTE_UNSPECIFIED without a record.
    AttributeBytesValue::AttributeBytesValueEnum GetValueTypeFromAttributeBytes(const AttributeBytesFeatureId& id) const;

    LONG GetOptionValueFromAttributeBytes(const AttributeBytesFeatureId& id, bool* specified = nullptr) const;
    // As above, with the list's "no value" answer replaced by defaultValue.
    LONG GetOptionValueFromAttributeBytes(const AttributeBytesFeatureId& id, LONG defaultValue,
                                          bool* specified = nullptr) const;
    CZString GetNewValueIdFromAttributeBytes(const AttributeBytesFeatureId& id, bool* specified = nullptr) const;
    bool GetBooleanValueFromAttributeBytes(const AttributeBytesFeatureId& id, bool* specified = nullptr) const;
    LONG GetIntegerValueFromAttributeBytes(const AttributeBytesFeatureId& id, bool* specified = nullptr) const;
    CZString GetStringValueFromAttributeBytes(const AttributeBytesFeatureId& id, bool* specified = nullptr) const;
    UtcTime GetDateTimeValueFromAttributeBytes(const AttributeBytesFeatureId& id, bool* specified = nullptr) const;
    // Empty unless the list holds a specified blob.
    ByteBuffer GetDataBlobValueFromAttributeBytes(const AttributeBytesFeatureId& id, bool* specified = nullptr) const;
    void GetPaperSizesFromAttributeBytes(const AttributeBytesFeatureId& id, Dimension& first, Dimension& second,
                                         bool* specified = nullptr) const;
    bool GetCollectionFromAttributeBytes(const AttributeBytesId& id, AttributeBytesIndexedList& out) const;
    bool GetCollectionFromAttributeBytesByIndex(LONG index, AttributeBytesIndexedList& out) const;

protected:
    AttributeBytesReader() = default;
    AttributeBytesReader(const AttributeBytesReader&) = default;
    AttributeBytesReader& operator=(const AttributeBytesReader&) = default;
};
