/*
 * Hands out numbers for features and values created while the program runs, and tells whether a
 * feature number came from those ranges. Three file-local counters hold the state shared by the
 * whole process. Both generators draw from them through TryTake, and throw once no counter they
 * may use has a number left.
 */
#include "datamodel/attributes/RunTimeNumbers.h"

#include "utilities/ground/ThrowSupport.h"

namespace {

RunTimeNumberCounter g_publicFeatures(RunTimeNumbers::kFirstPublicFeature, RunTimeNumbers::kLastPublicFeature);
RunTimeNumberCounter g_privateFeatures(RunTimeNumbers::kFirstPrivateFeature, RunTimeNumbers::kLastPrivateFeature);
RunTimeNumberCounter g_values(RunTimeNumbers::kFirstValue, RunTimeNumbers::kLastValue);

}  // namespace

bool RunTimeNumberCounter::TryTake(int& number) {
    long long next = m_next.load();
    do {
        // A failed exchange reloads next, so the bound is tested again on each retry. After 1999
        // is taken the public counter rests at 2000 and later calls return false.
        if (next > m_last) return false;
    } while (!m_next.compare_exchange_weak(next, next + 1));
    number = static_cast<int>(next);
    return true;
}

DataModelIds::tagFeatureEnum RunTimeNumbers::GenerateUniqueFeatureEnum(bool isPrivate) {
    int number = 0;
    if (!isPrivate && g_publicFeatures.TryTake(number)) return static_cast<DataModelIds::tagFeatureEnum>(number);
    // Public requests land here after their 1074 numbers, 926 to 1999, are gone.
    if (g_privateFeatures.TryTake(number)) return static_cast<DataModelIds::tagFeatureEnum>(number);
    ZLR_THROW(ExceptionOutOfMemory, u"No feature number left for a feature created at run time (last is %ld)",
              static_cast<LONG>(kLastPrivateFeature));
}

DataModelIds::tagValueEnum RunTimeNumbers::GenerateUniqueValueEnum() {
    int number = 0;
    if (g_values.TryTake(number)) return static_cast<DataModelIds::tagValueEnum>(number);
    ZLR_THROW(ExceptionOutOfMemory, u"No value number left for a value created at run time (last is %ld)",
              static_cast<LONG>(kLastValue));
}

bool RunTimeNumbers::IsRunTimeFeatureEnum(int feature) {
    // Numbers 2000 to 2330 lie between the ranges and give false.
    return (feature >= kFirstPublicFeature && feature <= kLastPublicFeature) ||
           (feature >= kFirstPrivateFeature && feature <= kLastPrivateFeature);
}
