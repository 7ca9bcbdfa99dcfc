#pragma once
// The hosted browser's first pass over a page: parsed with gumbo, bounded
// in size, nesting depth and element count, and written out again with only
// the elements and attributes the browser lays out. Scripts, frames,
// objects, embedded documents, event attributes, base and meta elements
// are dropped with their content; forms keep their content but lose their
// actions; links keep their text but not their targets; unknown elements
// give way to their content.
#include <cstddef>
#include <string>
#include <vector>

namespace kqplatform::web {

constexpr size_t kMaxSanitizedInputBytes = 8u << 20;
constexpr int kMaxNestingDepth = 100;
constexpr size_t kMaxElements = 20000;
constexpr size_t kMaxAttributeBytes = 4096;

struct SanitizedPage {
    std::string html;                      // UTF-8, for litehtml::document::createFromUTF8
    std::vector<std::string> images;       // img src values, in page order, each once
    std::vector<std::string> styleSheets;  // link rel=stylesheet href values, likewise
};

SanitizedPage SanitizePage(const std::string& bytes);

}  // namespace kqplatform::web
