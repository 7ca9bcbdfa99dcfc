#pragma once
// One fuzz input through the sentence of a stored colour adjustment: the
// bytes (one character each) are the stored "lightness:colours:amount:effect"
// string, which an imported ticket may carry. The sentence must not depend
// on anything after the fourth part, and a phrase of fewer parts reads the
// missing ones as empty words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "uicomponent/colorlibrary/NaturalLanguageTexts.h"

namespace adjustmentphrasefuzz {

inline CZString SentenceOf(kqcoretest::CapabilitiesTestServices& services, const CZString& phrase, bool last) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(CZString(u"natural-language-adjustment-string")));
    ListOfValuesRef list = services.GetListOfValues(path);
    list.GetStringFeature(0).SetValue(phrase);
    return BuildAdjustmentRowText(list, 0, last);
}

inline void Run(const uint8_t* data, size_t size) {
    CZString phrase;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) break;
        const WCHAR c[2] = {static_cast<WCHAR>(data[i]), 0};
        phrase += c;
    }
    kqcoretest::CapabilitiesTestServices services;
    const CZString sentence = SentenceOf(services, phrase, size % 2 == 0);
    // The same phrase with a fifth part appended says the same.
    int colons = 0;
    for (const WCHAR* at = phrase.c_str(); *at != 0; ++at) colons += *at == u':';
    CZString longer = phrase;
    for (int i = colons; i < 4; ++i) longer += u":";
    longer += u"extra:parts";
    if (SentenceOf(services, longer, size % 2 == 0) != sentence) std::abort();
}

}  // namespace adjustmentphrasefuzz
