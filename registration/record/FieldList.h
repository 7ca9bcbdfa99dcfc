#pragma once
// An ordered list of owned fields; a tag is looked up from the head and the
// first match counts. Every writer goes through SetValue, so a tag normally
// occurs once.
#include "platform/afx/CObList.h"
#include "registration/record/Field.h"

class PmStrStream;

class FieldList {
public:
    FieldList();
    FieldList(const FieldList& other);
    FieldList& operator=(const FieldList& other);
    ~FieldList();

    int GetCount() const { return static_cast<int>(m_fields.GetCount()); }
    // The first field with the tag, or null; index gets its 1-based position
    // and position its list position.
    Field* Find(const FieldTag& tag, int* index = nullptr, POSITION* position = nullptr) const;
    // The field at a 1-based position, or null.
    Field* GetAt(int index) const;
    PmString GetValue(const FieldTag& tag) const;  // "" when absent
    // Replaces the first match's value, or appends a new field.
    void SetValue(const FieldTag& tag, const PmString& value);
    void SetField(const Field& field) { SetValue(field.GetTag(), field); }
    // SetValue for every field of other, in its order.
    void Merge(const FieldList& other);
    void Remove(const FieldTag& tag);
    void RemoveAll();
    // 1-based positions; nothing unless both exist and differ. The field
    // ends at position to.
    void Move(int from, int to);
    // The fields named by order's tags go to the head in that order; tags
    // the list lacks are skipped.
    void Reorder(const FieldList& order);
    // "[TAG:base64]" and the separator for every field (a line feed after a
    // carriage return). Flag bit 0 drops the tags that begin with '-', ';',
    // '_' or a lower-case letter.
    void WriteBase64Fields(PmStrStream& stream, WCHAR separator, unsigned flags) const;

private:
    mutable CObList m_fields;
};
