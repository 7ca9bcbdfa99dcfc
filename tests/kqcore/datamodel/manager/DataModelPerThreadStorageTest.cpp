#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/datamodeldll/dictionaries/CoreDllPerThreadStorage.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "utilities/ground/Exceptions.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/FeatureIds.h"

namespace data_model_per_thread_storage_test {

using namespace DataModelIds;

namespace {

std::atomic<int> g_liveDictionaries{0};

// Counts its instances, so a test sees every built dictionary freed.
class CountedFeatureDictionary : public FeatureDictionaryInterface {
public:
    CountedFeatureDictionary() { ++g_liveDictionaries; }
    ~CountedFeatureDictionary() override { --g_liveDictionaries; }
    const FeatureDictionaryRow* FindFeature(tagFeatureEnum) const override { return nullptr; }
    const FeatureDictionaryRow* FindFeature(const CZString&) const override { return nullptr; }
    bool IsDeprecatedFeature(tagFeatureEnum) const override { return false; }
};

class DataModelPerThreadStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataModelDictionaries::SetFeatureDictionaryFactory(
            [] { return std::unique_ptr<FeatureDictionaryInterface>(new CountedFeatureDictionary()); });
        DataModelDictionaries::ReleaseCallingThreadDictionaries();
    }
    void TearDown() override {
        DataModelDictionaries::ReleaseCallingThreadDictionaries();
        DataModelDictionaries::SetFeatureDictionaryFactory(nullptr);
    }
    static CoreDllPerThreadStorage& Storage() { return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject(); }
};

// Holds a set of threads alive after they used the data model until released.
class ParkedThreads {
public:
    explicit ParkedThreads(int count) {
        for (int i = 0; i < count; ++i) {
            m_threads.emplace_back([this] {
                CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject().GetFeatureDictionary();
                std::unique_lock<std::mutex> lock(m_mutex);
                ++m_ready;
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_released; });
            });
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this, count] { return m_ready == count; });
    }
    ~ParkedThreads() { Release(); }
    void Release() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
        for (std::thread& t : m_threads)
            if (t.joinable()) t.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_ready = 0;
    bool m_released = false;
    std::vector<std::thread> m_threads;
};

TEST_F(DataModelPerThreadStorageTest, ConstantFeatureIdsFollowTheTableAndUnlistedGiveTheJobLevel) {
    CoreDllPerThreadStorage& storage = Storage();
    const FeatureId& jobLevel = storage.GetConstantFeatureId(FEATURE_JOB_LEVEL);
    EXPECT_EQ(jobLevel.GetFeatureEnum(), FEATURE_JOB_LEVEL);
    struct Case {
        int asked;
        int expected;
    } cases[] = {{1, 1}, {188, 188}, {210, 210}, {567, 567}, {827, 827}, {5, 2}, {286, 2}, {926, 2}};
    for (const Case& c : cases) {
        const FeatureId& constant = storage.GetConstantFeatureId(tagFeatureEnum(c.asked));
        EXPECT_EQ(constant.GetFeatureEnum(), c.expected) << c.asked;
        EXPECT_EQ(&constant, &storage.GetConstantFeatureId(tagFeatureEnum(c.asked))) << c.asked;
        EXPECT_EQ(&constant == &jobLevel, c.expected == 2) << c.asked;
    }
    EXPECT_TRUE(storage.GetConstantFeatureId(FEATURE_ANY).IsWildcard());
    // The static forwards to the calling thread's object.
    EXPECT_EQ(&FeatureId::GetConstantFeatureId(tagFeatureEnum(188)), &storage.GetConstantFeatureId(tagFeatureEnum(188)));
}

TEST_F(DataModelPerThreadStorageTest, ConstantCapabilityIdsMatchFeatureAndTypeTogether) {
    CoreDllPerThreadStorage& storage = Storage();
    struct Case {
        int feature;
        CapabilityTypeEnum type;
        int expectedFeature;
        CapabilityTypeEnum expectedType;
    } cases[] = {
        {162, CAPTYPE_SUPPORTED_VALUES, 162, CAPTYPE_SUPPORTED_VALUES},
        {63, CAPTYPE_SUPPORTED_VALUES, 63, CAPTYPE_SUPPORTED_VALUES},
        {635, CAPTYPE_SUPPORTED_VALUES, 635, CAPTYPE_SUPPORTED_VALUES},
        {162, CAPTYPE_SUPPORTED_FEATURES, 2, CAPTYPE_SUPPORTED_FEATURES},
        {2, CAPTYPE_SUPPORTED_VALUES, 2, CAPTYPE_SUPPORTED_FEATURES},
        {5, CAPTYPE_SUPPORTED_VALUES, 2, CAPTYPE_SUPPORTED_FEATURES},
    };
    const CapabilityId& fallback = storage.GetConstantCapabilityId(FEATURE_JOB_LEVEL, CAPTYPE_SUPPORTED_FEATURES);
    for (const Case& c : cases) {
        const CapabilityId& constant = storage.GetConstantCapabilityId(tagFeatureEnum(c.feature), c.type);
        EXPECT_EQ(constant.GetFeatureEnum(), c.expectedFeature) << c.feature << "/" << c.type;
        EXPECT_EQ(constant.GetCapabilityTypeEnum(), c.expectedType) << c.feature << "/" << c.type;
        EXPECT_EQ(&constant == &fallback, c.expectedFeature == 2) << c.feature << "/" << c.type;
    }
    const CapabilityIdWithContext& withContext =
        CapabilityIdWithContext::GetConstantCapabilityIdWithContext(tagFeatureEnum(63), CAPTYPE_SUPPORTED_VALUES);
    EXPECT_EQ(&withContext, &storage.GetConstantCapabilityIdWithContext(FEATURE_JOB_LEVEL, CAPTYPE_SUPPORTED_FEATURES));
    EXPECT_EQ(withContext.GetCapabilityId().GetFeatureEnum(), FEATURE_JOB_LEVEL);
    EXPECT_EQ(withContext.GetCapabilityId().GetCapabilityTypeEnum(), CAPTYPE_SUPPORTED_FEATURES);
}

TEST_F(DataModelPerThreadStorageTest, EachThreadHasItsOwnObjectFreedWhenTheThreadEnds) {
    CoreDllPerThreadStorage& mine = Storage();
    const FeatureId* myConstant = &mine.GetConstantFeatureId(tagFeatureEnum(188));
    const FeatureDictionaryInterface* myDictionary = &mine.GetFeatureDictionary();
    EXPECT_EQ(myDictionary, &mine.GetFeatureDictionary());
    const size_t before = CoreDllPerThreadStorage::GetAllocatedObjectCount();
    const int liveBefore = g_liveDictionaries.load();

    size_t countInside = 0;
    const void* otherObject = nullptr;
    const void* otherConstant = nullptr;
    const void* otherDictionary = nullptr;
    std::uint64_t otherSerial = 0;
    std::thread user([&] {
        CoreDllPerThreadStorage& theirs = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject();
        otherObject = &theirs;
        otherConstant = &FeatureId::GetConstantFeatureId(tagFeatureEnum(188));
        otherDictionary = &DataModelDictionaries::GetFeatureDictionary();
        otherSerial = DataModelDictionaries::GetFeatureDictionarySerial();
        countInside = CoreDllPerThreadStorage::GetAllocatedObjectCount();
    });
    user.join();
    EXPECT_NE(otherObject, &mine);
    EXPECT_NE(otherConstant, myConstant);
    EXPECT_NE(otherDictionary, myDictionary);
    EXPECT_NE(otherSerial, DataModelDictionaries::GetFeatureDictionarySerial());
    EXPECT_EQ(countInside, before + 1);
    EXPECT_EQ(CoreDllPerThreadStorage::GetAllocatedObjectCount(), before);
    EXPECT_EQ(g_liveDictionaries.load(), liveBefore);

    // A thread that never reaches the data model leaves the list alone.
    std::thread bystander([] { TlsGetValue(0); });
    bystander.join();
    EXPECT_EQ(CoreDllPerThreadStorage::GetAllocatedObjectCount(), before);
    // This thread's object was untouched by the others ending.
    EXPECT_EQ(&Storage(), &mine);
    EXPECT_EQ(&mine.GetFeatureDictionary(), myDictionary);
}

TEST_F(DataModelPerThreadStorageTest, ReleasedDictionariesAreRebuiltUnderANewSerial) {
    const std::uint64_t first = DataModelDictionaries::GetFeatureDictionarySerial();
    EXPECT_EQ(g_liveDictionaries.load(), 1);
    DataModelDictionaries::ReleaseCallingThreadDictionaries();
    EXPECT_EQ(g_liveDictionaries.load(), 0);
    EXPECT_NE(DataModelDictionaries::GetFeatureDictionarySerial(), first);
    EXPECT_EQ(g_liveDictionaries.load(), 1);
}

// Library clean-up gives the slot back for good, so it runs in a child.
TEST_F(DataModelPerThreadStorageTest, LibraryCleanUpFreesEveryThreadsObjectOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The unloading thread has none of its own.
            CoreDllPerThreadStorage::DeleteCoreDllPerThreadStorageObject();
            DataModelDictionaries::SetFeatureDictionaryFactory(
                [] { return std::unique_ptr<FeatureDictionaryInterface>(new CountedFeatureDictionary()); });
            const size_t before = CoreDllPerThreadStorage::GetAllocatedObjectCount();
            ParkedThreads parked(3);
            bool ok = CoreDllPerThreadStorage::GetAllocatedObjectCount() == before + 3 && g_liveDictionaries == 3;
            CoreDllPerThreadStorage::DeleteAllCoreDllPerThreadStorageObjects();
            ok = ok && CoreDllPerThreadStorage::GetAllocatedObjectCount() == 0 && g_liveDictionaries == 0 &&
                 CoreDllPerThreadStorage::GetTlsSlot() == TLS_OUT_OF_INDEXES;
            // Ending threads find no slot and free nothing twice.
            parked.Release();
            ok = ok && CoreDllPerThreadStorage::GetAllocatedObjectCount() == 0;
            try {
                CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject();
                ok = false;
            } catch (const ExceptionAccessPriorToInitialization&) {
            }
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The library's own dictionaries, built by several threads at once: each
// finds the compiled-in rows and sees only the rows it added itself.
TEST(DataModelPerThreadFirstUse, ThreadsBuildTheirOwnDictionariesAtOnce) {
    constexpr int kThreads = 4;
    const tagFeatureEnum unusedFeature = static_cast<tagFeatureEnum>(2400);
    struct Seen {
        int copies = 0, jammed = 0, capabilityFeature = 0, ownValue = 0, othersVisible = 0;
    } seen[kThreads];
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            for (--waiting; waiting.load() > 0;) std::this_thread::yield();
            Seen& s = seen[i];
            const FeatureDictionaryRow* copies = DataModelDictionaries::GetFeatureDictionary().FindFeature(CZString(u"copies"));
            s.copies = copies ? copies->GetFeatureEnum() : 0;
            ValueDictionaryInterface& values = DataModelDictionaries::GetValueDictionaryForChange();
            const ValueDictionaryRow* jammed = values.FindValue(FeatureIds::kTrayStatus, CZString(u"jammed"));
            s.jammed = jammed ? jammed->GetValueEnum() : 0;
            const CapabilityDictionaryRow* job =
                DataModelDictionaries::GetCapabilityDictionary().FindCapability(FEATURE_JOB_LEVEL, CAPTYPE_SUPPORTED_FEATURES);
            s.capabilityFeature = job ? job->GetFeatureEnum() : 0;

            values.AddNewEntry(static_cast<tagValueEnum>(20000 + i), FeatureIdList(unusedFeature),
                               AttributeValue::AVTE_OPTION, CZString(u"per-thread"), CZString(u"per-thread"));
            const ValueDictionaryRow* own = values.FindValue(unusedFeature, CZString(u"per-thread"));
            s.ownValue = own ? own->GetValueEnum() : 0;
            for (int other = 0; other < kThreads; ++other)
                if (other != i && values.FindValue(static_cast<tagValueEnum>(20000 + other))) ++s.othersVisible;
        });
    }
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].copies, 43);
        EXPECT_EQ(seen[i].jammed, 7562);
        EXPECT_EQ(seen[i].capabilityFeature, FEATURE_JOB_LEVEL);
        EXPECT_EQ(seen[i].ownValue, 20000 + i);
        EXPECT_EQ(seen[i].othersVisible, 0);
    }
}

}  // namespace

}  // namespace data_model_per_thread_storage_test
