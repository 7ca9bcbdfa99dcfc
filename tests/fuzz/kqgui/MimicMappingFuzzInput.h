#pragma once
// One fuzz input through the printer picture's mimic mapping parser: the
// bytes are the whole mapping file, read for each of its three sections
// against a small set of current settings ("input-tray" "tray-1", "sides"
// "two-sided-long-edge", "zdrv-ms-orientation" "ms-portrait").
//
// Every query must return a name that is one line's text (no "\n", no white
// space at either end, no ";") or raise one of the data model's exceptions
// for a condition that names an unknown or non-option feature.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "uicomponent/molecules/UIPrinterMimic.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "utilities/ground/ZelorException.h"

namespace mimicmappingfuzz {

inline void Check(bool condition) {
    if (!condition) std::abort();
}

inline bool IsBlank(WCHAR c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

inline void Run(const uint8_t* data, size_t size) {
    using namespace MediaPaths;
    static kqcoretest::TestFeatureServices* services = [] {
        auto* made = new kqcoretest::TestFeatureServices();
        made->GetOptionFeature(P({u"media-col", u"input-tray"})).SetValue(V(u"input-tray", u"tray-1"));
        made->GetOptionFeature(P({u"sides"})).SetValue(V(u"sides", u"two-sided-long-edge"));
        made->GetOptionFeature(P({u"zdrv-ms-orientation"})).SetValue(V(u"zdrv-ms-orientation", u"ms-portrait"));
        return made;
    }();
    ByteBuffer bytes;
    bytes.assign(data, data + size);
    for (const char16_t* header : {u"[BASE_MIMIC]", u"[TRAY_OVERLAY]", u"[OUTPUT_OVERLAY]"}) {
        try {
            const CZString name = UIPrinterMimic::ParseMimicMappings(bytes, *services, CZString(header));
            const int length = name.GetLength();
            Check(name.Find(u'\n') < 0 && name.Find(u';') < 0);
            if (length > 0) Check(!IsBlank(name.c_str()[0]) && !IsBlank(name.c_str()[length - 1]));
        } catch (const ZelorException&) {
            // An unknown feature keyword or one that is not an option.
        }
    }
}

}  // namespace mimicmappingfuzz
