#include "tests/support/Medium.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/WinFile.h"
#include "tests/support/TestSupport.h"

namespace kqtest {

Medium::Medium(const std::string& fixture) {
    const std::filesystem::path root = MachineRoot() + "/drive_d";
    std::filesystem::create_directories(root);
    std::error_code error;
    std::filesystem::copy(std::string(KQ_MEDIA_DIR) + "/" + fixture, root,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    EXPECT_FALSE(error) << "tests/media/" << fixture << ": " << error.message();
    const std::filesystem::path texts = root / "Windows Utilities" / "LanguageFiles" / "en-us";
    std::filesystem::create_directories(texts);
    std::filesystem::copy_file(std::string(KQ_TEXT_TABLES) + "/en-us/kqtxt.txt", texts / "kqtxt.dll",
                               std::filesystem::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << "the English text table: " << error.message();
}

std::string Medium::Link(const std::string& program, const std::u16string& path) const {
    const std::string linked = LinuxPath(Path(path));
    std::filesystem::create_directories(std::filesystem::path(linked).parent_path());
    std::error_code error;
    std::filesystem::remove(linked, error);
    std::filesystem::create_hard_link(program, linked, error);
    if (error) std::filesystem::copy_file(program, linked);
    return linked;
}

void Medium::Put(const std::u16string& path, const std::string& content) const { PutFile(Path(path), content); }

void Medium::Drop(const std::u16string& path) const { DeleteFileW(Path(path).c_str()); }

}  // namespace kqtest
