#pragma once
// Shared helpers of the test programs.
#include <exception>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include "platform/system/WinTypes.h"

namespace kqtest {

// The temporary machine root of this test process (KQ_MACHINE_ROOT).
const std::string& MachineRoot();

// UTF-16 text from a narrow literal (ASCII only), for readable expectations.
std::u16string W(const char* ascii);
// Narrow text of UTF-16 (code units above 0x7F as '?'), for failure messages.
std::string N(const WCHAR* text);

// Files by Windows path, for fixtures: the Linux path (a failed translation
// fails the test), writing a file with its folders, and reading one whole
// (empty when missing).
std::string LinuxPath(const std::u16string& windowsPath);
void PutFile(const std::u16string& path, const std::string& content);
std::string GetFile(const std::u16string& path);

// One committed input of a fuzz target: its path below the target's corpus
// folder (tests/fuzz/<library>/corpus/<target>/) and its bytes.
struct CorpusInput {
    std::string name;
    std::vector<unsigned char> bytes;
};
// Every input of a fuzz target's corpus, found in whichever library folder
// of tests/fuzz/ holds it, in name order (empty when there is none).
std::vector<CorpusInput> FuzzCorpus(const std::string& target);
// Runs one input's driver on a thread of its own, so that it starts on fresh
// per-thread dictionaries as a fresh fuzzer process does; what escapes the
// driver is rethrown on the caller's thread.
template <class Outcome, class Driver>
Outcome OnFreshDictionaries(Driver driver, const std::vector<unsigned char>& bytes) {
    Outcome outcome{};
    std::exception_ptr escaped;
    std::thread runner([&] {
        try {
            outcome = driver(bytes.data(), bytes.size());
        } catch (...) {
            escaped = std::current_exception();
        }
    });
    runner.join();
    if (escaped) std::rethrow_exception(escaped);
    return outcome;
}

// Whether this run is CI's (CI=true), where a missing peer fails a test
// instead of skipping it.
bool InCi();
// Whether a program is on PATH.
bool HaveTool(const char* tool);

// A fresh empty folder under the machine root, removed at destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace kqtest

// Skips the test when the program is not on PATH, and fails it in CI.
#define KQ_REQUIRE_TOOL(tool)                                                    \
    do {                                                                         \
        if (!kqtest::HaveTool(tool)) {                                           \
            if (kqtest::InCi()) FAIL() << (tool) << " is needed in CI (CI=true)"; \
            GTEST_SKIP() << (tool) << " is not installed";                       \
        }                                                                        \
    } while (0)
