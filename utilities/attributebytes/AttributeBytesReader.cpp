#include "utilities/attributebytes/AttributeBytesReader.h"

AttributeBytesReader::~AttributeBytesReader() = default;

bool AttributeBytesReader::IsAttributeBytesListEmpty() const { return GetAttributeBytesIndexedListRef().IsEmpty(); }

bool AttributeBytesReader::IsSpecifiedInAttributeBytes(const AttributeBytesFeatureId& id) const {
    const AttributeBytes* record = GetAttributeBytesIndexedListRef().GetAttributeBytesPtr(id);
    return record != nullptr && record->GetAttributeBytesValue().IsSpecified();
}

AttributeBytesValue::AttributeBytesValueEnum AttributeBytesReader::GetValueTypeFromAttributeBytes(
    const AttributeBytesFeatureId& id) const {
    const AttributeBytes* record = GetAttributeBytesIndexedListRef().GetAttributeBytesPtr(id);
    if (record == nullptr) return AttributeBytesValue::ABVTE_UNSPECIFIED;
    return record->GetAttributeBytesValue().GetAttributeBytesValueType();
}

LONG AttributeBytesReader::GetOptionValueFromAttributeBytes(const AttributeBytesFeatureId& id, bool* specified) const {
    return GetAttributeBytesIndexedListRef().GetOptionValue(id, specified);
}

LONG AttributeBytesReader::GetOptionValueFromAttributeBytes(const AttributeBytesFeatureId& id, LONG defaultValue,
                                                            bool* specified) const {
    LONG value = GetAttributeBytesIndexedListRef().GetOptionValue(id, specified);
    return value == AttributeBytesIndexedList::kNoValueId ? defaultValue : value;
}

CZString AttributeBytesReader::GetNewValueIdFromAttributeBytes(const AttributeBytesFeatureId& id,
                                                               bool* specified) const {
    return GetAttributeBytesIndexedListRef().GetNewOptionValueId(id, specified);
}

bool AttributeBytesReader::GetBooleanValueFromAttributeBytes(const AttributeBytesFeatureId& id, bool* specified) const {
    return GetAttributeBytesIndexedListRef().GetBooleanValue(id, specified);
}

LONG AttributeBytesReader::GetIntegerValueFromAttributeBytes(const AttributeBytesFeatureId& id, bool* specified) const {
    return GetAttributeBytesIndexedListRef().GetIntegerValue(id, specified);
}

CZString AttributeBytesReader::GetStringValueFromAttributeBytes(const AttributeBytesFeatureId& id,
                                                                bool* specified) const {
    return GetAttributeBytesIndexedListRef().GetStringValue(id, specified);
}

UtcTime AttributeBytesReader::GetDateTimeValueFromAttributeBytes(const AttributeBytesFeatureId& id,
                                                                 bool* specified) const {
    return GetAttributeBytesIndexedListRef().GetDateTimeValue(id, specified);
}

ByteBuffer AttributeBytesReader::GetDataBlobValueFromAttributeBytes(const AttributeBytesFeatureId& id,
                                                                    bool* specified) const {
    ByteBuffer blob;
    GetAttributeBytesIndexedListRef().GetDataBlobValue(id, blob, specified);
    return blob;
}

void AttributeBytesReader::GetPaperSizesFromAttributeBytes(const AttributeBytesFeatureId& id, Dimension& first,
                                                           Dimension& second, bool* specified) const {
    GetAttributeBytesIndexedListRef().GetPaperSizeValues(id, first, second, specified);
}

bool AttributeBytesReader::GetCollectionFromAttributeBytes(const AttributeBytesId& id,
                                                           AttributeBytesIndexedList& out) const {
    return GetAttributeBytesIndexedListRef().GetCollection(id, out);
}

bool AttributeBytesReader::GetCollectionFromAttributeBytesByIndex(LONG index, AttributeBytesIndexedList& out) const {
    return GetAttributeBytesIndexedListRef().GetCollectionByIndex(index, out);
}
