// libFuzzer entry for the page-range parser of the exceptions and inserts
// dialogs (see PagesParserFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqgui/PagesParserFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pagesparserfuzz::Run(data, size);
    return 0;
}
