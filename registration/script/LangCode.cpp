#include "registration/script/LangCode.h"

#include "platform/afx/CWinApp.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

LangCode::LangCode(const char* text) {
    std::memset(m_code, 0, sizeof m_code);
    for (int i = 0; text && i < 3 && text[i]; ++i) m_code[i] = text[i];
}

void LangCode::AssignWide(const WCHAR* text) {
    std::memset(m_code, 0, sizeof m_code);
    for (int i = 0; text && i < 3 && text[i]; ++i) m_code[i] = static_cast<char>(text[i] & 0xFF);
}

bool LangCode::operator==(const LangCode& other) const { return std::memcmp(m_code, other.m_code, 3) == 0; }

const char* LangCode::AsString() const {
    static char shared[4];
    std::memcpy(shared, m_code, 3);
    shared[3] = '\0';
    return shared;
}

uint32_t LangCode::Hash() const {
    uint32_t hash = 0;
    for (int i = 0; i < 3 && m_code[i]; ++i) hash = hash * 33 + static_cast<unsigned char>(m_code[i]);
    return hash;
}

namespace {

constexpr size_t kAliasBuckets = 17;

std::vector<std::pair<LangCode, LangCode>>* AliasBuckets() {
    static std::vector<std::pair<LangCode, LangCode>> buckets[kAliasBuckets];
    return buckets;
}

std::u16string Widened(const char* text) {
    std::u16string wide;
    for (; *text; ++text) wide += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return wide;
}

}  // namespace

void SetLanguageAlias(const LangCode& from, const LangCode& to) {
    auto& bucket = AliasBuckets()[from.Hash() % kAliasBuckets];
    for (auto& entry : bucket) {
        if (entry.first == from) {
            entry.second = to;
            return;
        }
    }
    bucket.emplace_back(from, to);
}

LangCode MapLanguage(const LangCode& code) {
    for (const auto& entry : AliasBuckets()[code.Hash() % kAliasBuckets]) {
        if (entry.first == code) return entry.second;
    }
    return code;
}

void ClearLanguageAliases() {
    for (size_t i = 0; i < kAliasBuckets; ++i) AliasBuckets()[i].clear();
}

HRSRC FindLanguageResource(const WCHAR* name, const WCHAR* type, const LangCode& code) {
    const std::u16string text = Widened(MapLanguage(code).AsString());
    const std::u16string tries[] = {text, text.substr(0, 2), u"EN"};
    // The program's resource module first, then resources registered without one.
    const HMODULE modules[] = {AfxGetResourceHandle(), nullptr};
    for (HMODULE module : modules) {
        for (const std::u16string& suffix : tries) {
            const std::u16string full = std::u16string(name) + suffix;
            if (HRSRC resource = FindResourceW(module, full.c_str(), type)) return resource;
        }
        if (module == nullptr) break;
    }
    return nullptr;
}
