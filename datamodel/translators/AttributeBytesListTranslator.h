#pragma once
// AttributeBytesListTranslator: carries the settings of one Settings object
// out to a binary attribute list and merges such a list back in. Features,
// capabilities, list items and values map onto the attribute-bytes records;
// the owned filter decides what crosses. An import lands whole or not at
// all; lists nested deeper than kMaxListDepth are refused, and so is a list
// naming more than kMaxRunTimeValuesPerImport value names the dictionary
// does not know (the bound of the XML import), before any run-time value is
// created.
#include <memory>
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/translators/AttributeTranslator.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"

class AttributeBytes;
class AttributeBytesId;
class AttributeBytesValue;
class TranslatorUpgradeServices;

class KQCORE_API AttributeBytesListTranslator : public AttributeTranslator {
public:
    // Nesting of lists inside lists that an import accepts.
    static constexpr unsigned kMaxListDepth = kMaxAttributeBytesListDepth;

    // upgrade: the settings' translator upgrade services (their owners'
    // pointer), if any.
    AttributeBytesListTranslator(std::unique_ptr<AttributeFilter> filter, Settings& settings,
                                 TranslatorUpgradeServices* upgrade = nullptr);
    ~AttributeBytesListTranslator() override;

    Settings& GetSettings() const { return m_settings; }

    AttributeBytesRawList ExportSettings() const;
    // Raises the system's exceptions; on any failure the settings are left
    // as they were before the call.
    void ImportSettings(const AttributeBytesList& list, SourceOfTranslatorDataEnum source,
                        ImportListOfValuesActionEnum action);

protected:
    std::unique_ptr<ImportState> CreateImportState(std::unique_ptr<AttributeFilter> filter) override;
    std::unique_ptr<SettingIdWithContext> GetUpdatedContextForAttribute(const SettingIdWithContext& context,
                                                                        const AttributeId& id, bool,
                                                                        bool) const override;

private:
    void ExportAttributeList(const ListValue& list, const AttributeFilter& filter,
                             const SettingIdWithContext& context, AttributeBytesRawList& out, bool& written) const;
    void ExportAttributeInstance(const Attribute& attribute, const AttributeFilter& filter,
                                 const SettingIdWithContext& context, AttributeBytesRawList& out,
                                 bool& written) const;
    static std::unique_ptr<AttributeBytesId> ConvertToAttributeBytesId(const AttributeId& id);
    static AttributeBytes ConvertToAttributeBytes(const AttributeId& id, const AttributeValue& value);

    void ImportAttributeBytesList(SourceOfTranslatorDataEnum source, ImportListOfValuesActionEnum action,
                                  SingleSettingsImportState& state, const SettingIdWithContext& context,
                                  const AttributeBytesList& list, bool specified, bool forceChanged,
                                  bool insideImportedParent, bool isListOfFeatures, ListValue& destination,
                                  unsigned depth);
    void ImportAttributeBytesInstance(SourceOfTranslatorDataEnum source, ImportListOfValuesActionEnum action,
                                      SingleSettingsImportState& state, const SettingIdWithContext& context,
                                      const AttributeBytes& entry, bool forceChanged, bool insideImportedParent,
                                      bool isListOfFeatures, bool oneEntry, unsigned itemCount,
                                      ListValue& destination, unsigned depth);
    static std::unique_ptr<AttributeId> ConvertToAttributeId(const ListValue& destination, const AttributeBytesId& id,
                                                             const SettingIdWithContext* context);
    std::unique_ptr<AttributeId> ConvertToOptionAttributeId(const AttributeBytesId& id,
                                                            const SettingIdWithContext& option);
    std::unique_ptr<AttributeValue> ConvertToAttributeValue(const AttributeBytesValue& value,
                                                            const SettingIdWithContext& option);

    Settings& m_settings;
    TranslatorUpgradeServices* m_pUpgrade;
    // Run-time values the import under way has created.
    unsigned m_uRunTimeValuesCreated = 0;
};
