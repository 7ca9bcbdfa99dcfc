#include "registration/record/FieldList.h"

#include <memory>

#include "registration/record/Base64.h"
#include "registration/script/PmStrStream.h"
#include "registration/record/TextConversion.h"

FieldList::FieldList() = default;

FieldList::FieldList(const FieldList& other) { Merge(other); }

FieldList& FieldList::operator=(const FieldList& other) {
    if (this != &other) {
        RemoveAll();
        Merge(other);
    }
    return *this;
}

FieldList::~FieldList() { RemoveAll(); }

Field* FieldList::Find(const FieldTag& tag, int* index, POSITION* position) const {
    int at = 0;
    for (POSITION next = m_fields.GetHeadPosition(); next;) {
        const POSITION here = next;
        Field* field = static_cast<Field*>(m_fields.GetNext(next));
        ++at;
        if (field->GetTag() == tag) {
            if (index) *index = at;
            if (position) *position = here;
            return field;
        }
    }
    return nullptr;
}

Field* FieldList::GetAt(int index) const {
    const POSITION position = m_fields.FindIndex(index - 1);
    return position ? static_cast<Field*>(m_fields.GetAt(position)) : nullptr;
}

PmString FieldList::GetValue(const FieldTag& tag) const {
    const Field* field = Find(tag);
    return field ? PmString(*field) : PmString();
}

void FieldList::SetValue(const FieldTag& tag, const PmString& value) {
    if (Field* field = Find(tag)) field->Set(tag, value);
    else m_fields.AddTail(new Field(tag, value));
}

void FieldList::Merge(const FieldList& other) {
    for (POSITION next = other.m_fields.GetHeadPosition(); next;) SetField(*static_cast<Field*>(other.m_fields.GetNext(next)));
}

void FieldList::Remove(const FieldTag& tag) {
    POSITION position = nullptr;
    if (Field* field = Find(tag, nullptr, &position)) {
        m_fields.RemoveAt(position);
        delete field;
    }
}

void FieldList::RemoveAll() {
    while (!m_fields.IsEmpty()) delete m_fields.RemoveTail();
}

void FieldList::Move(int from, int to) {
    const int count = GetCount();
    if (from < 1 || from > count || to < 1 || to > count || from == to) return;
    const POSITION position = m_fields.FindIndex(from - 1);
    CObject* field = m_fields.GetAt(position);
    m_fields.RemoveAt(position);
    if (to == 1) m_fields.AddHead(field);
    else if (m_fields.GetCount() < to) m_fields.AddTail(field);
    else m_fields.InsertBefore(m_fields.FindIndex(to - 1), field);
}

void FieldList::Reorder(const FieldList& order) {
    int counter = 0;
    for (POSITION next = order.m_fields.GetHeadPosition(); next;) {
        const Field* named = static_cast<Field*>(order.m_fields.GetNext(next));
        int position = 0;
        if (!Find(named->GetTag(), &position)) continue;
        ++counter;
        if (position != counter) Move(position, counter);
    }
}

void FieldList::WriteBase64Fields(PmStrStream& stream, WCHAR separator, unsigned flags) const {
    for (POSITION next = m_fields.GetHeadPosition(); next;) {
        const Field* field = static_cast<Field*>(m_fields.GetNext(next));
        const char first = field->GetTag().CharAt(0);
        if ((flags & 1) && (first == '-' || first == ';' || first == '_' || (first >= 'a' && first <= 'z'))) continue;
        stream.Put(u'[');
        WCHAR tag[5];
        field->GetTag().ToWide(tag);
        std::unique_ptr<char[]> tagUtf8(WideToUtf8(tag));
        stream.WriteNarrow(tagUtf8.get());
        stream.Put(u':');
        std::unique_ptr<char[]> value(WideToUtf8(field->c_str()));
        stream.WriteNarrow(Base64EncodeText(value.get()).c_str());
        stream.Put(u']');
        stream.Put(separator);
        if (separator == u'\r') stream.Put(u'\n');
    }
}
