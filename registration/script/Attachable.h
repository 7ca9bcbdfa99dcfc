#pragma once
// Events and the attachments that run on them. An Attachable keeps pairs of
// {event mask, attachment}; it owns the pairs, not the attachments (the
// attachment keeper does).
#include "registration/script/PmList.h"
#include "registration/script/PmString.h"

class Attachable;
class PmStrStream;

// One bit each; a pair's mask selects the events its attachment runs for.
enum PmEvent : int {
    kEventAttached = 0x01,
    kEventDetached = 0x02,
    kEventShown = 0x04,
    kEventPageLeft = 0x08,
    kEventValueChanged = 0x10,
    kEventRegistrationFailed = 0x20,
    kEventRegistrationSent = 0x40,
    kEventValidate = 0x80,
};

class Attachment {
public:
    virtual ~Attachment() = default;
    // The events the attachment accepts; every kind accepts all (-1).
    virtual int EventMask() const { return -1; }
    virtual bool Execute(Attachable* target, int event) = 0;
    virtual Attachment* CreateNamed(const PmString& name) = 0;
    virtual void Parse(PmStrStream& stream) = 0;

    // True, running nothing, once discarded; false when the event is not
    // in EventMask; else what Execute answers.
    bool Run(Attachable* target, int event);
    // A discarded attachment stays alive for the pairs that hold it.
    void Discard() { m_discarded = true; }
    bool IsDiscarded() const { return m_discarded; }

    PmString m_name;

private:
    bool m_discarded = false;
};

class Attachable {
public:
    Attachable() = default;
    Attachable(const Attachable&) = delete;
    Attachable& operator=(const Attachable&) = delete;
    virtual ~Attachable();  // DetachAll

    // Nothing for a null attachment. A mask with kEventAttached runs the
    // attachment once at once with that event.
    void Attach(Attachment* attachment, int mask);
    // Runs, in order, every attachment whose mask has a bit of event; the
    // first false answer ends the walk with false.
    bool PerformEvent(int event);
    // Removes the pairs from the last to the first, running those whose mask
    // has kEventDetached with that event.
    void DetachAll();
    int GetAttachmentCount() const { return m_pairs.GetCount(); }

private:
    struct Pair {
        int mask;
        Attachment* attachment;
    };
    Pair* PairAt(int index) const;
    PmList m_pairs;  // Pair pointers
};
