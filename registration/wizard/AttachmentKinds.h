#pragma once
// The four attachment kinds of the page script. Each acts only on an element
// of the wizard's tree, the same way for every event its mask lets through,
// and answers true, so it never stops an event or fails a validation.
#include "registration/script/Attachable.h"
#include "registration/record/FieldList.h"
#include "registration/script/FieldTag.h"
#include "registration/wizard/FieldTest.h"
#include "registration/script/PmStringList.h"

class RegWind;

// Sets (positive) or clears (negative) constraint flags by the test.
class AdjustConstraintAttachment : public Attachment {
public:
    bool Execute(Attachable* target, int event) override;
    Attachment* CreateNamed(const PmString& name) override;
    // Test, constraint names, adjustment when true, when false (hexadecimal).
    void Parse(PmStrStream& stream) override;

    FieldTest m_test;
    PmStringList m_constraints;
    int m_whenTrue = 0;
    int m_whenFalse = 0;
};

// When the test holds: shows the show list, then hides the hide list.
class HideShowAttachment : public Attachment {
public:
    static constexpr unsigned kClearHidden = 0x1;
    static constexpr unsigned kRequiredFollowsVisibility = 0x2;
    static constexpr unsigned kSendingFollowsVisibility = 0x4;

    bool Execute(Attachable* target, int event) override;
    Attachment* CreateNamed(const PmString& name) override;
    // Test, hide list, show list (tags; an empty word names nothing),
    // options (hexadecimal).
    void Parse(PmStrStream& stream) override;

    FieldTest m_test;
    FieldList m_hide;
    FieldList m_show;
    unsigned m_options = 0;
};

// When the test holds: the combo box with the tag gets the named list,
// keeping its value when the new list has it.
class ListSwapAttachment : public Attachment {
public:
    bool Execute(Attachable* target, int event) override;
    Attachment* CreateNamed(const PmString& name) override;
    // Test, target tag, list name.
    void Parse(PmStrStream& stream) override;

    FieldTest m_test;
    FieldTag m_target;
    PmString m_listName;
};

// Sets the tag to one of two substituted texts by the test: on its element
// and in the record lists, or in the header list without an element.
class SetFieldWithTestAttachment : public Attachment {
public:
    bool Execute(Attachable* target, int event) override;
    Attachment* CreateNamed(const PmString& name) override;
    // Target tag, test, text when true, text when false.
    void Parse(PmStrStream& stream) override;

    FieldTag m_target;
    FieldTest m_test;
    PmString m_whenTrue;
    PmString m_whenFalse;
};
