#pragma once
// ContextSet: the ordered context paths in which a constraint operand means
// its feature. Copies share the member paths, which are never changed through
// a set. Membership ignores list item ids, so the path of a list stands for
// every item of it. The named sets are built once per thread and live in the
// thread's data-model storage.
#include <memory>
#include <vector>
#include "constraintengine/rules/features/ContextSetIterator.h"
#include "datamodel/ground/KqCoreApi.h"

class FeatureIdWithContext;

class ContextSet final {
public:
    ContextSet();
    ContextSet(const ContextSet& other);
    ContextSet& operator=(const ContextSet& other);
    ~ContextSet();

    void Add(const FeatureIdWithContext& context);
    void Add(const std::shared_ptr<const FeatureIdWithContext>& context);
    void Add(const ContextSet& other);
    // Removes the first member equal to the path, if any.
    void Erase(const FeatureIdWithContext& context);
    // Removes every member; the wildcard flag stays.
    void Clear();

    bool Contains(const FeatureIdWithContext& context) const;
    // Contains of the feature's context (GetContext), without making it.
    bool ContainsContextOf(const FeatureIdWithContext& feature) const;
    unsigned GetSize() const { return static_cast<unsigned>(m_members.size()); }
    ContextSetIterator GetIterator() const { return ContextSetIterator(m_members); }

    bool operator==(const ContextSet& other) const;
    bool operator!=(const ContextSet& other) const { return !(*this == other); }
    bool operator<(const ContextSet& other) const;
    // This set's members followed by the other's; duplicates stay.
    ContextSet operator|(const ContextSet& other) const;

    virtual void Dump() const {}

    // The named sets of the calling thread; the references stay valid while
    // the thread's data-model storage lives.
    static const ContextSet& Job();
    static const ContextSet& FrontCover();
    static const ContextSet& BackCover();
    static const ContextSet& AnyCover();
    static const ContextSet& AnyInsert();
    static const ContextSet& AnyException();
    static const ContextSet& AnyUIException();
    static const ContextSet& JobEffectiveMediaCol();
    static const ContextSet& FrontCoverEffectiveMediaCol();
    static const ContextSet& BackCoverEffectiveMediaCol();
    static const ContextSet& AnyCoverMediaCol();
    static const ContextSet& AnyCoverEffectiveMediaCol();
    static const ContextSet& AnyInsertMediaCol();
    static const ContextSet& AnyInsertEffectiveMediaCol();
    static const ContextSet& AnyExceptionEffectiveMediaCol();
    static const ContextSet& AnyJobOrSpecialPage();
    static const ContextSet& AnySpecialPage();
    static const ContextSet& AnyJobOrUISpecialPage();
    static const ContextSet& AnyJobOrSpecialPageMediaCol();
    static const ContextSet& AnyJobOrSpecialPageEffectiveMediaCol();
    static const ContextSet& AnySpecialPageEffectiveMediaCol();
    static const ContextSet& AnyJobOrCoverOrException();
    static const ContextSet& AnyJobOrCoverOrExceptionEffectiveMediaCol();
    static const ContextSet& AnyJobOrException();
    static const ContextSet& AnyJobOrUIException();
    static const ContextSet& AnyJobOrCover();
    static const ContextSet& AnyJobOrCoverMediaCol();
    static const ContextSet& AnyJobOrCoverEffectiveMediaCol();
    static const ContextSet& AnyEditableMediaColParent();
    static const ContextSet& AnyEditableMediaCol();
    static const ContextSet& AnyEditableEffectiveCol();
    static const ContextSet& AnyEditableEffectiveMediaCol();
    static const ContextSet& AnyEditableMediaColExceptJob();
    static const ContextSet& AnyEditableMediaColParentExceptJob();
    static const ContextSet& AnyEditableEffectiveMediaColExceptJob();
    static const ContextSet& AnyColorAdjustmentsCol();
    static const ContextSet& AnyAdjustCustomColorCol();
    static const ContextSet& AnyJobSpecialPagePadPrinting();
    static const ContextSet& AnyJobSpecialPagePadPrintingEffectiveMediaCol();
    static const ContextSet& AnyJobOrExceptionMediaCol();
    static const ContextSet& AnyJobOrExceptionEffectiveMediaCol();
    static const ContextSet& AnyHighlightMapCustomCol();
    static const ContextSet& AnyHighlightMapCustomUICol();
    static const ContextSet& AnyHighlightMapSrgbCol();
    static const ContextSet& AnyHighlightMapHsvCol();

private:
    static const ContextSet& Named(int index);

    ContextSetIterator::Members m_members;
    bool m_hasWildcards;
};
