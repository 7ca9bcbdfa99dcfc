#pragma once
// FeaturePriority: how strongly a feature resists being changed by a
// constraint. A smaller vector (element by element, a proper prefix first)
// is the stronger priority; an empty vector is not initialised and compares
// neither stronger nor weaker than anything.
#include <cstdint>
#include <vector>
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
    FeaturePriority(bool immutable, const std::vector<std::uint32_t>& extra);
    FeaturePriority(const FeaturePriority& other);
    FeaturePriority& operator=(const FeaturePriority& other);
    virtual ~FeaturePriority();

    bool IsInitialized() const { return !m_priority.empty(); }
    bool IsImmutable() const;
    // Writes the value into its element; ignored while not initialised and
    // for values outside 0 to 5.
    void SetFeatureChangePriority(FeatureChangePriorityEnum value);

    // This priority is weaker than the other.
    bool operator<(const FeaturePriority& other) const;
    // This priority is stronger than the other.
    bool operator>(const FeaturePriority& other) const;
    bool operator==(const FeaturePriority& other) const;

    const std::vector<std::uint32_t>& GetVector() const { return m_priority; }
    CZString GetDumpDisplayString(bool verbose) const;
    virtual void Dump(bool verbose, std::uint64_t categories) const {}

private:
    std::vector<std::uint32_t> m_priority;
};
