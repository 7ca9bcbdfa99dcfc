// The sibling-library delay-load hook driven through the delay-load routine,
// with the test sibling built next to the test program.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "utilitiesstaticlib/DelayLoad.h"
#include "utilitiesstaticlib/DllDelayLoader.h"
#include "utilities/ground/Exceptions.h"
#include "platform/system/WinError.h"
#include "platform/process/WinLibrary.h"
#include "platform/files/WinPath.h"
#include "platform/spooler/WinSpool.h"
#include "platform/process/WinThread.h"

namespace dll_delay_loader_test {

namespace {

const char kSibling[] = "kqtestsibling.dll";
const char kMissing[] = "kqnosuchsibling.dll";

// Resolve loads the library if it is not yet bound and throws on failure, so the cast never sees a
// missing function. The signature must match that of DelaySiblingAdd, as nothing checks it.
int CallAdd(DelayLoadedLibrary& library, int a, int b) {
    return PlatformProcAs<int (*)(int, int)>(library.Resolve("DelaySiblingAdd"))(a, b);
}

// Entries first, so the loader (destroyed first) unloads through them.
struct DelayLoadFixture : ::testing::Test {
    DelayLoadedLibrary sibling{kSibling};
    DelayLoadedLibrary missing{kMissing};
    DelayLoadedLibrary utilities{"kqutil.dll"};
};

using DllDelayLoaderTest = DelayLoadFixture;

TEST_F(DllDelayLoaderTest, FirstCallLoadsTheSiblingNextToTheLibraryAndUnloadIsOnce) {
    // If the library were already in the process, the calls below would not prove that the loader
    // brought it in.
    ASSERT_EQ(GetModuleHandleW(u"kqtestsibling.dll"), nullptr);
    {
        DllDelayLoader loader(false);
        // The hook does nothing until this flag is set, so each test that wants it to act sets the
        // flag by hand.
        loader.m_bAttached = true;
        EXPECT_EQ(CallAdd(sibling, 20, 22), 42);
        EXPECT_EQ(CallAdd(sibling, 1, 1), 2);  // bound: no second search
        HMODULE module = sibling.GetModule();
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(GetModuleHandleW(u"kqtestsibling.dll"), module);
        // A second find of the same sibling (as a racing thread would) is recorded once.
        DelayLoadInfo info{kSibling, "DelaySiblingAdd", nullptr, nullptr, 0};
        // Calling the hook directly takes one more reference to the module. The FreeLibrary below
        // gives it back, otherwise the module would outlive the loader and the last check would
        // fail.
        EXPECT_EQ(loader.NotifyHook(DelayLoadPreLoadLibrary, &info), module);
        EXPECT_TRUE(FreeLibrary(module));
        EXPECT_EQ(loader.GetLoadedLibraries(), std::vector<std::string>{kSibling});
    }
    // The loader's reference went with it and the binding was reset.
    EXPECT_EQ(sibling.GetModule(), nullptr);
    // No handle here means that the loader released exactly the reference it had taken.
    EXPECT_EQ(GetModuleHandleW(u"kqtestsibling.dll"), nullptr);
}

TEST_F(DllDelayLoaderTest, SiblingAlreadyLoadedByTheHostIsTakenWithItsOwnReference) {
    HMODULE host = LoadLibraryW(u"kqtestsibling.dll");
    ASSERT_NE(host, nullptr);
    {
        DllDelayLoader loader(false);
        loader.m_bAttached = true;
        EXPECT_EQ(CallAdd(sibling, 2, 3), 5);
        EXPECT_EQ(sibling.GetModule(), host);
        EXPECT_EQ(loader.GetLoadedLibraries(), std::vector<std::string>{kSibling});
    }
    // The host's own reference is the one left.
    EXPECT_TRUE(FreeLibrary(host));
    // The host held one reference and the loader took a second, which went with it. The first free
    // drops the last one and this one finds nothing to free. Had the loader taken none of its own
    // but released one, the free above would already fail.
    EXPECT_FALSE(FreeLibrary(host));
}

TEST_F(DllDelayLoaderTest, MissingSiblingRaisesOnEveryCallAndRecordsNothing) {
    DllDelayLoader loader(false);
    loader.m_bAttached = true;
    // The second round shows that a failure is not remembered as a binding: the search runs again
    // and raises the same exception.
    for (int call = 0; call < 2; ++call) {
        EXPECT_THROW(missing.Resolve("Anything"), ExceptionDelayLoadDllLoadFailure) << call;
        EXPECT_EQ(missing.GetModule(), nullptr);
    }
    EXPECT_TRUE(loader.GetLoadedLibraries().empty());
}

TEST_F(DllDelayLoaderTest, MissingOperationIsTheRoutinesFailure) {
    DllDelayLoader loader(false);
    loader.m_bAttached = true;
    try {
        sibling.Resolve("DelaySiblingMissing");
        FAIL() << "no exception";
    } catch (const DelayLoadError& error) {
        EXPECT_EQ(error.GetError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    }
    // The library was found and loaded before the operation was looked up, so it stays recorded
    // and is unloaded with the loader.
    EXPECT_EQ(loader.GetLoadedLibraries(), std::vector<std::string>{kSibling});
}

TEST_F(DllDelayLoaderTest, HookStandsAsideOutsideItsNotificationAndLifetime) {
    struct Case {
        const char* what;
        bool attached;
        unsigned notification;
    } cases[] = {
        {"before attach", false, DelayLoadPreLoadLibrary},
        {"start", true, DelayLoadStartProcessing},
        {"pre-get-proc", true, DelayLoadPreGetProcAddress},
        {"load failure", true, DelayLoadFailLoadLibrary},
        {"end", true, DelayLoadEndProcessing},
    };
    // Each case gets its own loader, so nothing recorded in one can hide a fault in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DllDelayLoader loader(false);
        loader.m_bAttached = c.attached;
        // A missing sibling would raise if the hook searched.
        DelayLoadInfo info{kMissing, "Anything", nullptr, nullptr, 0};
        EXPECT_EQ(loader.NotifyHook(c.notification, &info), nullptr);
        // Asking again for a library that does exist shows that the hook also loads nothing here.
        // With the missing one alone, only the lack of an exception would be seen.
        info.moduleName = kSibling;
        EXPECT_EQ(loader.NotifyHook(c.notification, &info), nullptr);
        EXPECT_TRUE(loader.GetLoadedLibraries().empty());
    }
    EXPECT_EQ(GetModuleHandleW(u"kqtestsibling.dll"), nullptr);

    // Once the loader is gone the routine loads on its own and nothing raises the hook's exception.
    { DllDelayLoader gone(false); }
    EXPECT_THROW(missing.Resolve("Anything"), DelayLoadError);
    EXPECT_EQ(CallAdd(sibling, 3, 4), 7);
    // No loader is left to unload the sibling, and another test begins by asserting that it is not
    // loaded.
    sibling.Unload();
}

// With the deferring flag set, a missing library first gives only the routine's own
// ERROR_MOD_NOT_FOUND. Once kqutil.dll is recorded, the same call raises the hook's exception, so
// the order of the three steps matters.
TEST_F(DllDelayLoaderTest, DeferredThrowWaitsForTheUtilitiesLibrary) {
    DllDelayLoader loader(true);
    loader.m_bAttached = true;
    try {
        missing.Resolve("Anything");
        FAIL() << "no exception";
    } catch (const DelayLoadError& error) {
        EXPECT_EQ(error.GetError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
    // kqutil is loaded in this process: binding it through the hook records it.
    EXPECT_THROW(utilities.Resolve("NoSuchOperation"), DelayLoadError);
    EXPECT_NE(utilities.GetModule(), nullptr);
    EXPECT_EQ(loader.GetLoadedLibraries(), std::vector<std::string>{"kqutil.dll"});
    EXPECT_THROW(missing.Resolve("Anything"), ExceptionDelayLoadDllLoadFailure);
}

// The printer-driver directory's "3" folder, on the Linux side.
std::filesystem::path DriverVersionFolder() {
    WCHAR directory[MAX_PATH] = {};
    DWORD needed = 0;
    // The size is given in bytes, not characters, hence sizeof. The answer is a Windows path,
    // which is turned into a Linux one below so that the standard library can create the folder.
    EXPECT_TRUE(GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(directory),
                                           sizeof(directory), &needed));
    std::string linux;
    EXPECT_TRUE(PlatformWindowsPathToLinux((std::u16string(directory) + u"\\3").c_str(), linux));
    std::filesystem::create_directories(linux);
    return linux;
}

// The test sibling built next to the program.
std::filesystem::path BuiltSibling() {
    // The path starts from the running program, so the working directory does not matter. The
    // library called "kqtestsibling.dll" is the file "libkqtestsibling.so" here.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libkqtestsibling.so";
}

TEST_F(DllDelayLoaderTest, SiblingOnlyInTheDriverVersionFolderIsLoadedFromThere) {
    // The copy gets a name that is not used next to the program, so the search there finds nothing
    // and has to go on to this folder.
    const std::filesystem::path copy = DriverVersionFolder() / "libkqdriversibling.so";
    std::filesystem::copy_file(BuiltSibling(), copy, std::filesystem::copy_options::overwrite_existing);
    DelayLoadedLibrary driverSibling{"kqdriversibling.dll"};
    {
        DllDelayLoader loader(false);
        loader.m_bAttached = true;
        EXPECT_EQ(CallAdd(driverSibling, 40, 2), 42);
        HMODULE module = driverSibling.GetModule();
        ASSERT_NE(module, nullptr);
        WCHAR path[MAX_PATH] = {};
        ASSERT_GT(GetModuleFileNameW(module, path, MAX_PATH), 0u);
        std::string linux;
        ASSERT_TRUE(PlatformWindowsPathToLinux(path, linux));
        // The two paths may be spelled differently, so the files themselves are compared.
        EXPECT_TRUE(std::filesystem::equivalent(linux, copy)) << linux;
        EXPECT_EQ(loader.GetLoadedLibraries(), std::vector<std::string>{"kqdriversibling.dll"});
    }
    EXPECT_EQ(driverSibling.GetModule(), nullptr);
    // The copy is removed after the unload, so that no later run finds it in the driver folder.
    std::filesystem::remove(copy);
}

TEST_F(DllDelayLoaderTest, SiblingNextToTheLibraryWinsOverTheDriverVersionFolder) {
    const std::filesystem::path copy = DriverVersionFolder() / "libkqtestsibling.so";
    // The same name now exists in both places, and both copies would add correctly. Only the path
    // of the loaded module tells which one was taken.
    std::filesystem::copy_file(BuiltSibling(), copy, std::filesystem::copy_options::overwrite_existing);
    {
        DllDelayLoader loader(false);
        loader.m_bAttached = true;
        EXPECT_EQ(CallAdd(sibling, 1, 2), 3);
        WCHAR path[MAX_PATH] = {};
        ASSERT_GT(GetModuleFileNameW(sibling.GetModule(), path, MAX_PATH), 0u);
        std::string linux;
        ASSERT_TRUE(PlatformWindowsPathToLinux(path, linux));
        EXPECT_TRUE(std::filesystem::equivalent(linux, BuiltSibling())) << linux;
    }
    std::filesystem::remove(copy);
}

}  // namespace

}  // namespace dll_delay_loader_test
