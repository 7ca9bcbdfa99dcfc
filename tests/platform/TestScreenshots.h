#pragma once
// Where a platform test puts pictures of its own, beside the screenshots its
// dialogs leave: KQ_SCREENSHOTS/<suite>.<test> (ctest sets KQ_SCREENSHOTS).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kqtest {

// The running test's screenshot folder; empty when KQ_SCREENSHOTS names none.
inline std::filesystem::path TestScreenshotFolder() {
    const char* folder = std::getenv("KQ_SCREENSHOTS");
    if (folder == nullptr || *folder == '\0') return {};
    std::filesystem::path path(folder);
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
        path /= std::string(test->test_suite_name()) + "." + test->name();
    return path;
}

// The path as the platform's calls take it.
inline std::u16string WidePath(const std::filesystem::path& path) {
    const std::string text = path.string();
    return std::u16string(text.begin(), text.end());
}

}  // namespace kqtest
