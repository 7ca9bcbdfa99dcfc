/*
 * Looks texts up by number in the language table and fills in a value. "Install %s" with the value
 * "X 100" gives "Install X 100"; a text without "%s" comes back as it is, the value unused.
 */
#include "installer/installer2/texts/InstallerTexts.h"

#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

CZString WithValue(const CZString& text, const CZString& value) {
    const int placeholder = text.Find(u"%s");
    return placeholder < 0 ? text : text.Left(placeholder) + value + text.Mid(placeholder + 2);
}

CZString TextWithValue(UINT id, const CZString& value) { return WithValue(TextResourceLoader::LoadStringW(id), value); }

CZString LanguageText(UINT id) { return TextResourceLoader::LoadStringW(id); }

CZString LanguageTextOr(UINT id, const char16_t* english) {
    const CZString text = TextResourceLoader::LoadStringW(id);
    return text.IsEmpty() ? CZString(english) : text;
}
