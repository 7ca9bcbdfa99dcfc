/*
 * Checks the data model library's load entry, its per-thread object and its constant strings as
 * they stand in the running test program. The entry is called by hand with chosen reasons, and the
 * storage's count of allocated objects shows whether the calling thread's object was freed. The
 * other tests read what loading left behind, so they do no setup of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include "datamodel/datamodeldll/manager/CoreDllConstants.h"
#include "datamodel/datamodeldll/manager/CoreDllMain.h"
#include "datamodel/datamodeldll/dictionaries/CoreDllPerThreadStorage.h"
#include "platform/process/WinThread.h"

namespace data_model_library_test {

namespace {

// Casts each UTF-16 unit to char, which is exact for the ASCII words compared here; a unit above
// 0xFF would lose its high bits and could match a wrong text.
std::string Narrow(const CZString& text) {
    std::string out;
    for (const WCHAR* p = text.c_str(); *p; ++p) out += static_cast<char>(*p);
    return out;
}

}  // namespace

TEST(DataModelLibraryTest, EntryActsOnTheLowSixteenBitsOfTheReason) {
    struct Case {
        // DLL_THREAD_DETACH is 3, so 0x10003 and 0xFFFF0003 both act as 3 and free the object. The
        // low half of 0x10000 is 0, the value of DLL_PROCESS_DETACH, which frees nothing here.
        DWORD reason;
        bool freesThreadObject;
    } cases[] = {
        {DLL_THREAD_DETACH, true},           {DLL_THREAD_DETACH | 0x10000u, true},
        {0xFFFF0000u | DLL_THREAD_DETACH, true}, {DLL_THREAD_ATTACH, false},
        {DLL_PROCESS_DETACH, false},         {0x10000u, false},
    };
    for (const Case& c : cases) {
        // Makes this thread's object again when the row before freed it, so the count taken next
        // is at least 1 and the subtraction below cannot wrap.
        CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject();
        const size_t before = CoreDllPerThreadStorage::GetAllocatedObjectCount();
        EXPECT_EQ(CoreDllMain(GetCoreDllModuleHandle(), c.reason, nullptr), TRUE) << std::hex << c.reason;
        EXPECT_EQ(CoreDllPerThreadStorage::GetAllocatedObjectCount(), before - (c.freesThreadObject ? 1 : 0))
            << std::hex << c.reason;
    }
    // A thread without an object of its own costs nothing more.
    CoreDllPerThreadStorage::DeleteCoreDllPerThreadStorageObject();
    // The thread has no object now, so the detach must neither create one nor lower the count.
    const size_t none = CoreDllPerThreadStorage::GetAllocatedObjectCount();
    EXPECT_EQ(CoreDllMain(GetCoreDllModuleHandle(), DLL_THREAD_DETACH, nullptr), TRUE);
    EXPECT_EQ(CoreDllPerThreadStorage::GetAllocatedObjectCount(), none);
}

TEST(DataModelLibraryTest, LoadAttachedTheLibraryWithItsOwnModuleAndSlot) {
    EXPECT_NE(GetCoreDllModuleHandle(), nullptr);
    EXPECT_EQ(GetCoreDllModuleHandle(), PlatformModuleFromAddress(reinterpret_cast<const void*>(&CoreDllMain)));
    EXPECT_NE(CoreDllPerThreadStorage::GetTlsSlot(), TLS_OUT_OF_INDEXES);
}

TEST(DataModelLibraryTest, ConstantStringsHoldTheirWords) {
    using namespace CoreDllConstants;
    const char* capabilityTypes[] = {"any",      "range",      "dimension-range", "features",     "values",
                                     "characters", "required", "user-definable",  "is-supported", "list-of-ranges"};
    // The loop runs to the library's own count, so the words above must cover that many entries in
    // the same index order.
    for (int i = 0; i < kCapabilityTypeNameCount; ++i) EXPECT_EQ(Narrow(kCapabilityTypeNames[i]), capabilityTypes[i]);
    struct Case {
        const CZString& constant;
        const char* text;
    } cases[] = {
        {kSupportedSuffix, "-supported"},   {kDriverPrivatePrefix, "zdrv-"},
        {kContextFeatureSuffix, "-context"}, {kStockLibraryFileName, "NGStockLibrary.zcp"},
        {kTrue, "true"},                    {kTrueUpper, "TRUE"},
        {kFalse, "false"},                  {kXmlSpace, "xml:space"},
        {kSyntax1SetOf, "1setOf"},          {kSyntaxMimeMediaType, "mimeMediaType"},
        {kCurrentSettings, "current-settings"}, {kZpifDtdFileName, "zpif-v02072.dtd"},
        {kClientDefaultAttributesCol, "client-default-attributes-col"},
        {kLineEnd, "\r\n"},                 {kSoftLineEnd, "\r\r\n"},
        {kCommaSpace, ", "},                {kSlash, "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(Narrow(c.constant), c.text);
}

}  // namespace data_model_library_test
