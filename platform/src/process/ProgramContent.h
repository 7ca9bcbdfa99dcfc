#pragma once
// A program by its content, as Windows tells one by its image: an ELF file
// or a script beginning "#!", whatever its mode bits.
#include <cstring>
#include <fstream>
#include <string>

namespace kqplatform {

inline bool IsProgramByContent(const std::string& file) {
    char head[4] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(head, sizeof(head));
    const std::streamsize got = in.gcount();
    if (got == 4 && std::memcmp(head, "\x7F" "ELF", 4) == 0) return true;
    return got >= 2 && head[0] == '#' && head[1] == '!';
}

}  // namespace kqplatform
