#include <gtest/gtest.h>

#include "utilities/compression/CabBufferAsFile.h"
#include "utilities/compression/CabFile.h"
#include "utilities/compression/CabFileObjectManager.h"

namespace cab_file_object_manager_test {

namespace {

// Records its own destruction.
class ProbeFile : public CabBufferAsFile {
public:
    // The flag has to outlive the probe, because the destructor writes through this pointer.
    ProbeFile(const char16_t* name, bool* destroyed) : CabBufferAsFile(CZString(name), 0, nullptr, false), m_pDestroyed(destroyed) {}
    ~ProbeFile() override { *m_pDestroyed = true; }

private:
    bool* m_pDestroyed;
};

}  // namespace

TEST(CabFileObjectManagerTest, LookupsFindTheEarliestEntryOrAStandIn) {
    CabBufferAsFile first(CZString(u"same"), 0, nullptr, false);
    CabBufferAsFile second(CZString(u"same"), 0, nullptr, false);
    CabFileObjectManager manager;
    manager.AddCabAbstractFile(first);
    manager.AddCabAbstractFile(second);

    CabFileAgent byName = manager.GetCabAbstractFile("same", nullptr);
    EXPECT_EQ(byName.GetCabAbstractFile(), &first);
    EXPECT_FALSE(byName.IsOwned());

    int error = 0;
    // Opening gives the second file a handle of its own, so the search by handle reaches it
    // although the first entry has the same name.
    int handle = second.OpenCabFile(0, 0, error);
    EXPECT_EQ(manager.GetCabAbstractFile(handle, nullptr).GetCabAbstractFile(), &second);

    // Names compare exactly; what nobody claims is a disk file of the agent's own.
    CZString details;
    CabFileAgent unknown = manager.GetCabAbstractFile("SAME", &details);
    EXPECT_TRUE(unknown.IsOwned());
    EXPECT_NE(dynamic_cast<CabFile*>(unknown.GetCabAbstractFile()), nullptr);
    EXPECT_EQ(unknown.GetCabAbstractFile()->GetPathAndFileName(), CZString(u"SAME"));
    EXPECT_TRUE(manager.GetCabAbstractFile(handle + 1000, nullptr).IsOwned());

    manager.ReleaseCabAbstractFile("same");
    // One release takes out one entry, the earliest of that name, which uncovers the second.
    // Releasing a name nobody holds is accepted quietly.
    EXPECT_EQ(manager.GetCabAbstractFile("same", nullptr).GetCabAbstractFile(), &second);
    manager.ReleaseCabAbstractFile("nothing");
}

TEST(CabFileObjectManagerTest, OwnedFilesLiveUntilReleasedOrTheLastInstanceEnds) {
    bool releasedDestroyed = false;
    bool keptDestroyed = false;
    {
        CabFileObjectManager outer;
        {
            CabFileObjectManager inner;
            inner.AddCabAbstractFile(std::make_unique<ProbeFile>(u"released", &releasedDestroyed));
            inner.AddCabAbstractFile(std::make_unique<ProbeFile>(u"kept", &keptDestroyed));
            inner.ReleaseCabAbstractFile("released");
            EXPECT_TRUE(releasedDestroyed);
        }
        // Ending the inner instance lowers the count from 2 to 1, and the file it added stays
        // reachable through the outer one.
        EXPECT_EQ(CabFileObjectManager::GetNumberOfInstances(), 1u);
        EXPECT_FALSE(keptDestroyed);
        EXPECT_FALSE(outer.GetCabAbstractFile("kept", nullptr).IsOwned());
    }
    EXPECT_TRUE(keptDestroyed);
    CabFileObjectManager fresh;
    EXPECT_TRUE(fresh.GetCabAbstractFile("kept", nullptr).IsOwned());
}

}  // namespace cab_file_object_manager_test
