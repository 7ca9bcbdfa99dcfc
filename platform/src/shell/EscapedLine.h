#pragma once
// Texts kept one to a line in the layer's own small files: UTF-8, with '\'
// written "\\" and line breaks and tabs "\n", "\r" and "\t".
#include <string>
#include <string_view>
#include "platform/src/files/PathText.h"

namespace kqplatform {

inline std::string EscapeLineText(std::u16string_view text) {
    std::string out;
    for (char c : NarrowPath(text)) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

inline std::u16string UnescapeLineText(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    }
    return WidePath(out);
}

}  // namespace kqplatform
