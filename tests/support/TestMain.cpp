// Test entry: every test process gets its own temporary machine root, so
// registry, spooler and file state never leak between tests or into the host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    std::string base = std::filesystem::temp_directory_path().string() + "/kq-test-XXXXXX";
    char* made = mkdtemp(base.data());
    if (made == nullptr) return 2;
    std::string root = made;
    setenv("KQ_MACHINE_ROOT", root.c_str(), 1);

    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();

    if (std::getenv("KQ_KEEP_MACHINE_ROOT") == nullptr) {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    return result;
}
