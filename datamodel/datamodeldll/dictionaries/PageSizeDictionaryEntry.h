#pragma once
// PageSizeDictionaryEntry: one paper size of the page-size dictionary: the
// media-size value it stands for, its sides (width the shorter), how it is
// shown, its identity among the spooler's forms and in the PostScript and
// Print Schema naming, four margins and its kind. A plain value class; the
// dictionary owns the entries and callers change them only through it.
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "datamodel/ground/ValueIds.h"

class KQCORE_API PageSizeDictionaryEntry {
public:
    // Display units: "drv-units-millimeters" and "drv-units-inches"; any other
    // value means the operating system's preference.
    static constexpr DataModelIds::tagValueEnum kMillimeters = ValueIds::kZdrvUnits_DrvUnitsMillimeters;
    static constexpr DataModelIds::tagValueEnum kInches = ValueIds::kZdrvUnits_DrvUnitsInches;

    // The default display string is built from the sides as given; width and
    // length are then exchanged when length is the shorter.
    PageSizeDictionaryEntry(const ValueId& valueId, const Dimension& width, const Dimension& length,
                            const ValueId& displayUnits, const CZString& overrideDisplayString, int msId,
                            const CZString& msFormName, const Dimension& margin1, const Dimension& margin2,
                            const Dimension& margin3, const Dimension& margin4, DataModelIds::PageSizeTypeEnum type,
                            const CZString& adobeNameString, const CZString& msPageMediaSizeOptionName,
                            bool predefinedMsOptionName, bool localized);
    PageSizeDictionaryEntry(const PageSizeDictionaryEntry& other) = default;
    // Copies everything but the Adobe name string, the Print Schema option
    // name and its predefined flag, which the target keeps.
    PageSizeDictionaryEntry& operator=(const PageSizeDictionaryEntry& other);
    ~PageSizeDictionaryEntry() = default;

    // Compares all but the three names assignment leaves alone; sides and
    // margins at whole millimetres.
    bool operator==(const PageSizeDictionaryEntry& other) const;
    bool operator!=(const PageSizeDictionaryEntry& other) const { return !(*this == other); }

    const ValueId& GetValueId() const { return m_valueId; }
    const Dimension& GetWidth() const { return m_width; }
    const Dimension& GetLength() const { return m_length; }
    const ValueId& GetDisplayUnits() const { return m_displayUnits; }
    const CZString& GetDefaultDisplayString() const { return m_defaultDisplayString; }
    const CZString& GetOverrideDisplayString() const { return m_overrideDisplayString; }
    int GetMsId() const { return m_msId; }
    const CZString& GetMsFormName() const { return m_msFormName; }
    void GetMargins(Dimension& margin1, Dimension& margin2, Dimension& margin3, Dimension& margin4) const;
    DataModelIds::PageSizeTypeEnum GetType() const { return m_type; }
    bool IsFlaggedForDeletion() const { return m_flaggedForDeletion; }
    const CZString& GetAdobeNameString() const { return m_adobeNameString; }
    const CZString& GetMsPageMediaSizeOptionName() const { return m_msPageMediaSizeOptionName; }
    bool IsPredefinedMsOptionName() const { return m_predefinedMsOptionName; }

    // Neither rebuilds the default display string.
    void SetDimensions(const Dimension& width, const Dimension& length);
    void SetDisplayUnits(const ValueId& displayUnits) { m_displayUnits = displayUnits; }
    void SetOverrideDisplayString(const CZString& text) { m_overrideDisplayString = text; }
    void SetMsId(int msId) { m_msId = msId; }
    void SetMsFormName(const CZString& name) { m_msFormName = name; }
    void SetMargins(const Dimension& margin1, const Dimension& margin2, const Dimension& margin3,
                    const Dimension& margin4);
    void SetType(DataModelIds::PageSizeTypeEnum type) { m_type = type; }
    void SetFlagForDeletion(bool flagged) { m_flaggedForDeletion = flagged; }

    void Dump() const {}

    // The text shown for a size, shorter side first: "8.5 x 11" in inches
    // (sides within 0.019 in of a tenth snap to it), "210 x 297 mm" in
    // millimetres. Localized, the number formats and the two-side texts come
    // from the language text table.
    static CZString GetPageSizeStringFromDimensions(const Dimension& width, const Dimension& length,
                                                    const ValueId& displayUnits, bool localized);

private:
    ValueId m_valueId;
    Dimension m_width;
    Dimension m_length;
    ValueId m_displayUnits;
    CZString m_defaultDisplayString;
    CZString m_overrideDisplayString;
    int m_msId;
    CZString m_msFormName;
    Dimension m_margins[4];
    DataModelIds::PageSizeTypeEnum m_type;
    bool m_flaggedForDeletion = false;
    CZString m_adobeNameString;
    CZString m_msPageMediaSizeOptionName;
    bool m_predefinedMsOptionName;
};
