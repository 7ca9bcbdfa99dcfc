#pragma once
// Numbers of the features and values created at run time. The counters are
// process-wide and advanced atomically, so numbers are unique in the process
// although the dictionaries that receive them are per thread. Each range is
// bounded: past its last number a request is refused with
// ExceptionOutOfMemory and the counter stays where it is, so it can never
// wrap into the compiled-in numbers.
#include <atomic>
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"

// One bounded counter: hands out first, first + 1, ... last.
class RunTimeNumberCounter {
public:
    RunTimeNumberCounter(int first, int last) : m_next(first), m_last(last) {}
    // False, with nothing taken, once the range is used up.
    bool TryTake(int& number);
    RunTimeNumberCounter(const RunTimeNumberCounter&) = delete;
    RunTimeNumberCounter& operator=(const RunTimeNumberCounter&) = delete;

private:
    // Wider than the numbers, so the step past the last one cannot overflow.
    std::atomic<long long> m_next;
    const long long m_last;
};

class RunTimeNumbers {
public:
    // Public feature numbers lie below 2000 and are tried first; once they
    // are used up, and whenever a private number is asked for, the private
    // range serves. Private numbers stay within five digits, the width the
    // value dictionary's keyword keys give a feature number.
    static constexpr int kFirstPublicFeature = 926;
    static constexpr int kLastPublicFeature = 1999;
    static constexpr int kFirstPrivateFeature = 2331;
    static constexpr int kLastPrivateFeature = 99999;
    static constexpr int kFirstValue = 10146;
    static constexpr int kLastValue = kFirstValue + 999999;

    static DataModelIds::tagFeatureEnum GenerateUniqueFeatureEnum(bool isPrivate);
    static DataModelIds::tagValueEnum GenerateUniqueValueEnum();
    // The feature and value numbers that run-time creation hands out.
    static bool IsRunTimeFeatureEnum(int feature);
    static bool IsRunTimeValueEnum(int value) { return value >= kFirstValue; }
};
