#include <gtest/gtest.h>

#include "constraintengine/rules/features/ContextSet.h"
#include "constraintengine/rules/features/ContextSetCache.h"
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/IdDictionaryAccess.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/datamodeldll/dictionaries/CoreDllPerThreadStorage.h"
#include "tests/kqcore/SmallDictionaries.h"
#include "utilities/ground/Exceptions.h"

namespace id_dictionary_access_test {

using namespace DataModelIds;

namespace {

class IdDictionaryAccessTest : public ::testing::Test {
protected:
    void SetUp() override { kqtest::InstallSmallDictionaries(); }
};

const tagFeatureEnum kMediaType = static_cast<tagFeatureEnum>(300);

// kqcore installs the per-thread storage's answers when it loads: the ids
// read the calling thread's dictionaries and constants.
TEST_F(IdDictionaryAccessTest, TheIdsReadTheCallingThreadsStorage) {
    IdDictionaryAccess& access = IdDictionaryAccess::Get();
    CoreDllPerThreadStorage& storage = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject();
    EXPECT_EQ(&DataModelDictionaries::GetFeatureDictionary(), &access.GetFeatureDictionary());
    EXPECT_EQ(&DataModelDictionaries::GetValueDictionary(), &access.GetValueDictionary());
    EXPECT_EQ(&DataModelDictionaries::GetCapabilityDictionary(), &access.GetCapabilityDictionary());
    EXPECT_EQ(DataModelDictionaries::GetFeatureDictionarySerial(), access.GetFeatureDictionarySerial());
    EXPECT_EQ(DataModelDictionaries::GetCapabilityDictionarySerial(), access.GetCapabilityDictionarySerial());
    EXPECT_EQ(&storage.GetConstantFeatureId(FEATURE_JOB_LEVEL), &FeatureId::GetConstantFeatureId(FEATURE_JOB_LEVEL));
    EXPECT_EQ(&storage.GetConstantFeatureIdWithContext(FEATURE_JOB_LEVEL),
              &FeatureIdWithContext::GetConstantFeatureIdWithContext(FEATURE_JOB_LEVEL));
    EXPECT_EQ(kMediaType, FeatureId(CZString(u"media-type")).GetFeatureEnum());

    // A rebuilt dictionary has a new serial, so no id keeps a row of the old one.
    const std::uint64_t before = access.GetFeatureDictionarySerial();
    DataModelDictionaries::ReleaseCallingThreadDictionaries();
    EXPECT_NE(before, access.GetFeatureDictionarySerial());
    EXPECT_EQ(CZString(u"media-type"), FeatureId(kMediaType).GetUniqueName());
}

// Without the data model's answers an id made by number still compares, and
// every look-up fails with the error of a library not yet initialised.
TEST_F(IdDictionaryAccessTest, WithoutTheDataModelsAnswersEveryLookUpFails) {
    IdDictionaryAccess& installed = IdDictionaryAccess::Get();
    ContextSetCache& cache = ContextSetCache::Get();
    IdDictionaryAccess::Install(nullptr);
    ContextSetCache::Install(nullptr);
    EXPECT_TRUE(FeatureId(kMediaType) == FeatureId(kMediaType));
    EXPECT_THROW(FeatureId(CZString(u"media-type")), ExceptionAccessPriorToInitialization);
    EXPECT_THROW(FeatureId(kMediaType).GetUniqueName(), ExceptionAccessPriorToInitialization);
    EXPECT_THROW(ValueId(static_cast<tagValueEnum>(6000)).GetDisplayString(), ExceptionAccessPriorToInitialization);
    EXPECT_THROW(CapabilityId(kMediaType, CAPTYPE_SUPPORTED_VALUES).GetUniqueName(),
                 ExceptionAccessPriorToInitialization);
    EXPECT_THROW(FeatureId::GetConstantFeatureId(FEATURE_JOB_LEVEL), ExceptionAccessPriorToInitialization);
    EXPECT_THROW(ContextSet::Job(), ExceptionAccessPriorToInitialization);
    // The message form never throws.
    EXPECT_EQ(CZString(u"number 300"), FeatureId(kMediaType).GetNameForMessage());

    IdDictionaryAccess::Install(&installed);
    ContextSetCache::Install(&cache);
    EXPECT_EQ(CZString(u"media-type"), FeatureId(kMediaType).GetUniqueName());
    EXPECT_EQ(&ContextSet::Job(), &ContextSet::Job());
}

}  // namespace

}  // namespace id_dictionary_access_test
