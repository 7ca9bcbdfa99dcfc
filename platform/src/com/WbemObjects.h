#pragma once
// The objects behind the WMI interfaces: the properties of one object, the
// classes the machine answers (or a test fed), and the locator.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/com/WinCom.h"

namespace kqplatform {

// One object: its class and properties; owns the variants.
class WmiData {
public:
    struct Property {
        std::u16string name;
        LONG cimType;
        VARIANT value;
    };

    explicit WmiData(std::u16string className) : m_className(std::move(className)) {}
    WmiData(const WmiData&) = delete;
    WmiData& operator=(const WmiData&) = delete;
    ~WmiData();

    const std::u16string& ClassName() const { return m_className; }
    const std::vector<Property>& Properties() const { return m_properties; }
    // By name, without regard to case; null when missing.
    const Property* Find(const std::u16string& name) const;

    // Takes the value (replacing one of the same name).
    void Set(const std::u16string& name, LONG cimType, const VARIANT& value);
    void SetText(const std::u16string& name, const std::u16string& text);
    void SetNumber(const std::u16string& name, LONG cimType, LONG value);
    void SetBig(const std::u16string& name, std::uint64_t value);  // CIM_UINT64 as text
    void SetBool(const std::u16string& name, bool value);
    void SetNull(const std::u16string& name, LONG cimType);
    void SetNumbers(const std::u16string& name, LONG cimType, const std::vector<LONG>& values);
    void SetTexts(const std::u16string& name, const std::vector<std::u16string>& texts);

private:
    std::u16string m_className;
    std::vector<Property> m_properties;
};
using WmiObjects = std::vector<std::shared_ptr<const WmiData>>;

// Without regard to ASCII case.
bool SameWmiName(const std::u16string& a, const std::u16string& b);
// The objects of a class: a test's feed, else the machine's; false for a
// class that is not known.
bool WmiClassObjects(const std::u16string& className, WmiObjects& objects);
// The machine's objects of one of its classes; false for another name.
bool MachineWmiClass(const std::u16string& className, WmiObjects& objects);

// A new locator (one reference), or null when WMI is switched off.
IUnknown* NewWbemLocator();

}  // namespace kqplatform
