#pragma once
// Code-page conversions for the layer's own use. Unlike the public calls they
// never touch the thread's last error, so formatting an error message cannot
// change the error being reported.
#include <string>
#include "platform/system/WinTypes.h"

namespace kqplatform {

// The code page that CP_ACP stands for; any other page is returned as is.
UINT ResolveCodePage(UINT codePage);
bool IsSupportedCodePage(UINT codePage);

// Appends the UTF-16 form of n bytes of the resolved, supported page.
// Returns false only when strict is set and the input is not valid text.
bool DecodeCodePage(UINT codePage, const char* in, size_t n, bool strict, std::u16string& out);
// Appends the bytes of n UTF-16 units. A character the page lacks becomes
// defaultChar and sets usedDefault; UTF-8 encodes unpaired surrogates as U+FFFD.
void EncodeCodePage(UINT codePage, const WCHAR* in, size_t n, char defaultChar, bool& usedDefault,
                    std::string& out);

// Conversions through the ANSI page, lossy ('?' / U+FFFD), for the formatter.
std::u16string AnsiToWide(const char* in, size_t n);
std::string WideToAnsi(const WCHAR* in, size_t n);

}  // namespace kqplatform
