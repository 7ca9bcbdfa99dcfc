#pragma once
// The real peer of the XML exports: xmllint reads a document the tests
// wrote. In CI a missing xmllint fails the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include "tests/support/TestSupport.h"

namespace kqcoretest {

inline void ExpectXmllintReads(const std::string& xml, const std::string& name) {
    const bool have = std::system("command -v xmllint >/dev/null 2>&1") == 0;
    const char* ci = std::getenv("CI");
    if (!have && ci && std::string(ci) == "true") FAIL() << "xmllint (libxml2-utils) is needed in CI";
    if (!have) return;
    const std::u16string path = kqtest::W(("C:\\" + name + ".xml").c_str());
    kqtest::PutFile(path, xml);
    EXPECT_EQ(0, std::system(("xmllint --noout '" + kqtest::LinuxPath(path) + "'").c_str())) << xml;
}

}  // namespace kqcoretest
