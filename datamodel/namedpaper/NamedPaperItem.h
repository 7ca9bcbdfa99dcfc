#pragma once
// NamedPaperItem: one paper stock seen through its place in the settings, an
// item of the printer's stock list ("media-col-database") or of the user's
// ("zdrv-user-paper-col"/"media-col-database"). Its name is the option value
// of "media-col"/"media-key" inside the item. The marks (used in the job,
// unsupported features and values) live until the item is made again.
#include <memory>
#include <vector>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/SharedPtr.h"

class FeatureServices;
class Settings;

class KQCORE_API NamedPaperItem final {
public:
    // An existing stock at context; reads its name.
    NamedPaperItem(Settings& settings, const FeatureIdWithContext& context);
    // The stock at index of the user's (true) or the printer's list.
    NamedPaperItem(Settings& settings, unsigned int index, bool userList);
    // Same store, context, name and temporary mark; no other marks.
    NamedPaperItem(const NamedPaperItem& other);
    // Takes over the context and the name.
    NamedPaperItem& operator=(const NamedPaperItem& other);
    ~NamedPaperItem();

    // A new stock appended to the user's list with that name.
    static SharedPtr<NamedPaperItem> CreateNewItem(Settings& settings, const ValueId& name);
    // A new stock appended to the user's list, its content copied from
    // source, then named.
    static SharedPtr<NamedPaperItem> CreateCopyButWithDifferentName(const NamedPaperItem& source, const ValueId& name);

    // The list of stocks: ["media-col-database"] or
    // ["zdrv-user-paper-col", "media-col-database"].
    static FeatureIdWithContext GetListContext(bool userList);
    // The context of the stock at index of that list.
    static FeatureIdWithContext GetItemContext(bool userList, unsigned int index);

    const ValueId& GetName() const { return m_name; }
    const FeatureIdWithContext& GetFeatureIdWithContext() const { return m_context; }
    void SetFeatureIdWithContext(const FeatureIdWithContext& context) { m_context = context; }
    Settings& GetSettings() const { return *m_pSettings; }
    // Keeps the name and writes it to "media-col"/"media-key".
    void SetNameInSettings(const ValueId& name);

    bool IsTemporary() const { return m_bTemporary; }
    void SetIsTemporary(bool temporary) { m_bTemporary = temporary; }
    bool IsUsedInJob() const { return m_bUsedInJob; }
    void SetIsUsedInJob(bool used) { m_bUsedInJob = used; }
    // No descriptive attribute given: only name, size, coatings or order
    // count, and no effective size option.
    bool IsNameOnly() const;

    // Appended as given (duplicates are kept).
    void IdentifyFeatureAsUnsupported(const FeatureId& feature);
    void IdentifyFeatureAsHavingAnUnsupportedValue(const FeatureId& feature);
    bool ContainsUnsupportedFeatures() const { return m_unsupported && !m_unsupported->empty(); }
    bool ContainsUnsupportedValues() const { return m_unsupportedValues && !m_unsupportedValues->empty(); }
    // Null while nothing was recorded.
    const std::vector<FeatureId>* GetUnsupportedFeatures() const { return m_unsupported.get(); }
    const std::vector<FeatureId>* GetFeaturesWithUnsupportedValues() const { return m_unsupportedValues.get(); }
    // Empties both marks; the check itself is the services'.
    void ValidateAgainstCurrentDevice(FeatureServices& services);

    // By the names' display strings, without regard to case.
    bool operator==(const NamedPaperItem& other) const;
    bool operator<(const NamedPaperItem& other) const;

    virtual CZString GetDumpDisplayString(bool verbose) const;
    virtual void Dump(bool) const {}

private:
    NamedPaperItem(Settings& settings, const ValueId& name, bool userList);
    NamedPaperItem(const NamedPaperItem& source, const ValueId& name);
    void ReinitializeFromSettings();

    Settings* m_pSettings;
    FeatureIdWithContext m_context;
    ValueId m_name;
    bool m_bTemporary = false;
    bool m_bUsedInJob = false;
    std::unique_ptr<std::vector<FeatureId>> m_unsupported;
    std::unique_ptr<std::vector<FeatureId>> m_unsupportedValues;
};
