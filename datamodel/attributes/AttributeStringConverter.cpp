#include "datamodel/attributes/AttributeStringConverter.h"
#include "utilities/utilitiesdll/strings/Number.h"

bool AttributeStringConverter::CreateFeatureIdWithContextFromAttributeString(const CZString& text,
                                                                           FeatureIdWithContext& target) const {
    target.Clear();
    int start = 0;
    for (;;) {
        int slash = text.Find(u'/', start);
        bool last = slash < 0;
        CZString segment = last ? text.Mid(start) : text.Mid(start, slash - start);
        if (!segment.IsEmpty() && FeatureId::DoesFeatureIdExist(segment)) {
            target.PushFeature(FeatureId(segment));
        } else if (segment.IsContainNumericCharsOnly()) {
            target.PushListOfValuesItemId(
                ListOfValuesItemId(static_cast<unsigned>(Number(segment).GetIntValue(0.499999))));
        } else {
            target.Clear();
            return false;
        }
        if (last) return true;
        start = slash + 1;
    }
}

CZString AttributeStringConverter::ExpandAliases(const CZString&) const { return CZString(u"sides"); }
