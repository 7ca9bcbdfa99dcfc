#include "tests/support/TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <gtest/gtest.h>
#include "platform/files/WinPath.h"

namespace kqtest {

const std::string& MachineRoot() {
    static const std::string root = [] {
        const char* value = std::getenv("KQ_MACHINE_ROOT");
        return std::string(value ? value : "");
    }();
    return root;
}

std::u16string W(const char* ascii) {
    std::u16string out;
    for (const char* p = ascii; *p; ++p) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return out;
}

std::string N(const WCHAR* text) {
    std::string out;
    if (!text) return "(null)";
    for (const WCHAR* p = text; *p; ++p) out.push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
    return out;
}

std::string LinuxPath(const std::u16string& windowsPath) {
    std::string path;
    EXPECT_TRUE(PlatformWindowsPathToLinux(windowsPath.c_str(), path)) << N(windowsPath.c_str());
    return path;
}

void PutFile(const std::u16string& path, const std::string& content) {
    const std::string target = LinuxPath(path);
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
    std::ofstream(target, std::ios::binary | std::ios::trunc) << content;
}

std::string GetFile(const std::u16string& path) {
    std::ifstream in(LinuxPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<CorpusInput> FuzzCorpus(const std::string& target) {
    std::vector<CorpusInput> inputs;
    std::error_code error;
    std::filesystem::path folder;
    for (std::filesystem::directory_iterator it(KQ_FUZZ_DIR, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path candidate = it->path() / "corpus" / target;
        std::error_code ignored;
        if (std::filesystem::is_directory(candidate, ignored)) {
            folder = candidate;
            break;
        }
    }
    if (error || folder.empty()) return inputs;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file()) continue;
        std::ifstream in(it->path(), std::ios::binary);
        inputs.push_back({it->path().lexically_relative(folder).generic_string(),
                          std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
    }
    std::sort(inputs.begin(), inputs.end(),
              [](const CorpusInput& a, const CorpusInput& b) { return a.name < b.name; });
    return inputs;
}

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    m_path = MachineRoot() + "/tmp-" + std::to_string(counter++);
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

bool HaveTool(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace kqtest
