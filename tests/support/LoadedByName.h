#pragma once
// A library the test loads by name for the length of each case, its exports
// bound by name, and a check that it sees the same instances as the program.
#include <gtest/gtest.h>
#include "platform/process/WinLibrary.h"
#include "platform/system/WinError.h"

namespace kqtest {

class LoadedByName : public ::testing::Test {
protected:
    explicit LoadedByName(const char16_t* file) : file_(file) {}

    void SetUp() override {
        module = LoadLibraryW(file_);
        ASSERT_NE(nullptr, module) << "the library does not load (error " << GetLastError() << ")";
    }
    void TearDown() override {
        if (module != nullptr) FreeLibrary(module);
    }

    template <typename Function>
    Function Bind(const char* name) {
        FARPROC proc = GetProcAddress(module, name);
        EXPECT_NE(nullptr, proc) << name;
        return PlatformProcAs<Function>(proc);
    }

    // Each export named answers the address the program sees for the same object.
    struct SameInstance {
        const char* name;
        const void* seenHere;
    };
    template <size_t N>
    void ExpectSameInstances(const SameInstance (&cases)[N]) {
        for (const SameInstance& c : cases) {
            auto seenThere = Bind<const void* (*)()>(c.name);
            ASSERT_NE(nullptr, seenThere);
            EXPECT_NE(nullptr, c.seenHere) << c.name;
            EXPECT_EQ(c.seenHere, seenThere()) << c.name;
        }
    }

    // The export named sets the last error there; the program sees it here.
    void ExpectSameLastError(const char* setLastErrorThere, DWORD code) {
        auto setLastError = Bind<void (*)(DWORD)>(setLastErrorThere);
        ASSERT_NE(nullptr, setLastError);
        SetLastError(0);
        setLastError(code);
        EXPECT_EQ(code, GetLastError());
    }

    HMODULE module = nullptr;

private:
    const char16_t* file_;
};

}  // namespace kqtest
