#pragma once
// ProductStringLoader: the display text of a feature or value of the data
// model for one printer product. The text number depends on the feature or
// value and on the product's facts (controller family, unique id, model
// number, two product data keys, platform version), read at every call;
// the number is loaded through TextResourceLoader. Callers can put their
// own text in place of a value's.
#include <map>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

// The product facts the choice depends on. The product data of the printer
// model offers them; the loader only refers to it.
class KQUTIL_API ProductStringFacts {
public:
    enum ControllerFamily : int {
        FamilyQuenta = 8430,   // zdrv-quenta
        FamilyOstrel = 8431,   // zdrv-ostrel
        FamilyQuillsp = 8432,  // zdrv-quillsp
        FamilyFennic = 8433,   // zdrv-fennic
        FamilyCaldris = 8434   // zdrv-caldris
    };

    virtual ~ProductStringFacts();
    virtual int GetControllerFamily() const = 0;
    // A four-character code such as "PRZK".
    virtual CZString GetProductUniqueId() const = 0;
    // Such as "8833".
    virtual CZString GetModelNumber() const = 0;
    // True when the product data key (e.g. "ZBDS_SUPPORT") is blank or absent.
    virtual bool IsProductDataKeyBlank(const CZString& key) const = 0;
    virtual double GetPlatformVersion() const = 0;
};

class KQUTIL_API ProductStringLoader {
public:
    // facts must outlive the loader and its copies.
    explicit ProductStringLoader(const ProductStringFacts& facts);
    ProductStringLoader(const ProductStringLoader& other);
    ~ProductStringLoader();
    ProductStringLoader& operator=(const ProductStringLoader&) = delete;

    CZString LoadStringW(UINT id) const;
    // Empty for a feature without a product text.
    CZString GetStringForFeature(int featureId) const;
    // The override of the value, else its product text; empty for a value
    // without one.
    CZString GetStringForValue(int valueId) const;
    // A value keeps its first override.
    void SetStringForValue(int valueId, const CZString& text);

    // The text numbers behind GetStringForFeature and GetStringForValue; 0
    // when there is none.
    UINT GetTextNumberForFeature(int featureId) const;
    UINT GetTextNumberForValue(int valueId) const;

private:
    const ProductStringFacts& m_facts;
    std::map<int, CZString> m_overrides;
};
