#pragma once
// FeaturePriority: how strongly a feature resists being changed by a
// constraint. A smaller vector (element by element, a proper prefix first)
// is the stronger priority; an empty vector is not initialised and compares
// neither stronger nor weaker than anything.
#include <cstdint>
#include <algorithm>
#include <vector>
#include "datamodel/attributes/InlineVector.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"

class FeaturePriority {
public:
    enum FeatureChangePriorityEnum : int {
        FCP_IMMUTABLE = 0,
        FCP_MUTABLE = 1,
        FCP_USER_INTENDED_CHANGE = 2,
        FCP_NON_USER_INTENDED_CHANGE = 3,
        FCP_FEATURE_SYNC = 4,
        FCP_NON_FEATURE_SYNC = 5,
    };

    FeaturePriority();
    // (0 or 1, 3, 5) followed by the creator's ordering numbers.
    FeaturePriority(bool immutable, const std::vector<std::uint32_t>& extra)
        : FeaturePriority(immutable, extra.data(), extra.data() + extra.size()) {}
    FeaturePriority(bool immutable, const std::uint32_t* first, const std::uint32_t* last);
    FeaturePriority(const FeaturePriority& other) = default;
    FeaturePriority& operator=(const FeaturePriority& other) = default;
    virtual ~FeaturePriority() = default;

    bool IsInitialized() const { return !m_priority.empty(); }
    bool IsImmutable() const;
    // Writes the value into its element; ignored while not initialised and
    // for values outside 0 to 5.
    void SetFeatureChangePriority(FeatureChangePriorityEnum value);

    // This priority is weaker than the other.
    bool operator<(const FeaturePriority& other) const;
    // This priority is stronger than the other.
    bool operator>(const FeaturePriority& other) const {
        return &other != this && IsInitialized() && other.IsInitialized() &&
               std::lexicographical_compare(m_priority.begin(), m_priority.end(), other.m_priority.begin(),
                                            other.m_priority.end());
    }
    bool operator==(const FeaturePriority& other) const;

    // Three elements and the ordering numbers: held inside the object up to
    // kInlineElements, so that a priority is copied without an allocation.
    static constexpr size_t kInlineElements = 6;
    using Elements = InlineVector<std::uint32_t, kInlineElements>;
    const Elements& GetVector() const { return m_priority; }
    CZString GetDumpDisplayString(bool verbose) const;
    virtual void Dump(bool verbose, std::uint64_t categories) const {}

private:
    Elements m_priority;
};
