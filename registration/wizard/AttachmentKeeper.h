#pragma once
// The process-wide keeper of the page script's attachments: the kinds by
// name (the four built-in ones) and the named attachments ATTACHMENT
// defines, which it owns until the wizard discards its pages (DeleteAll).
#include <map>
#include <memory>
#include <vector>

#include "registration/script/Attachable.h"
#include "registration/script/PmString.h"

class PmStrStream;

class AttachmentKeeper {
public:
    // Lower-cased name to attachment.
    using AttachmentList = std::map<PmString, std::unique_ptr<Attachment>>;

    static AttachmentKeeper& Get();

    // The prototype (kept for the process) under the lower-cased kind name,
    // replacing an earlier one.
    void RegisterKind(const PmString& kind, Attachment* prototype);
    // The ATTACHMENT line after the directive word: name, kind word and the
    // kind's arguments; an unknown kind ignores the line. A name defined
    // again gets the new attachment; the earlier one is discarded but kept
    // until DeleteAll, as elements may still hold it.
    void Define(PmStrStream& stream);
    // By lower-cased name; null when none.
    Attachment* Find(const PmString& name) const;
    // Deletes the named and the discarded attachments.
    void DeleteAll();

    int GetCount() const { return static_cast<int>(m_attachments.size()); }
    int GetDiscardedCount() const { return static_cast<int>(m_discarded.size()); }

private:
    AttachmentKeeper();
    std::map<PmString, std::unique_ptr<Attachment>> m_kinds;
    AttachmentList m_attachments;
    std::vector<std::unique_ptr<Attachment>> m_discarded;
};
