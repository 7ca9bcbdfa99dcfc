#pragma once
// SettingsValidatorProblem: one setting the settings validator found at
// fault, with the list that holds it and a severity (2: the setting was
// specified and no enclosing list unspecified; 1 otherwise). The set lives
// for one validation.
#include <memory>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/SharedPtr.h"

class AttributeId;
class SettingIdWithContext;

class SettingsValidatorProblem {
public:
    SettingsValidatorProblem(const FeatureIdWithContext& listContext, SharedPtr<AttributeId> id,
                             SharedPtr<SettingIdWithContext> setting, int severity);
    virtual ~SettingsValidatorProblem();

    virtual CZString GetDumpDisplayString(bool verbose) const = 0;
    virtual void Resolve() = 0;

    const FeatureIdWithContext& GetListContext() const { return m_listContext; }
    const SharedPtr<AttributeId>& GetAttributeId() const { return m_id; }
    const SharedPtr<SettingIdWithContext>& GetSetting() const { return m_setting; }
    int GetSeverity() const { return m_iSeverity; }

private:
    FeatureIdWithContext m_listContext;
    SharedPtr<AttributeId> m_id;
    SharedPtr<SettingIdWithContext> m_setting;
    int m_iSeverity;
};

// A feature its list does not support; resolving it is the validator's
// removal, so the problem itself does nothing.
class UnsupportedFeatureProblem : public SettingsValidatorProblem {
public:
    using SettingsValidatorProblem::SettingsValidatorProblem;
    CZString GetDumpDisplayString(bool) const override { return CZString(); }
    void Resolve() override {}
};

class SettingsValidatorProblemSet {
public:
    void Add(std::unique_ptr<SettingsValidatorProblem> problem) { m_problems.push_back(std::move(problem)); }
    size_t GetSize() const { return m_problems.size(); }
    const SettingsValidatorProblem& Get(size_t index) const { return *m_problems.at(index); }

private:
    std::vector<std::unique_ptr<SettingsValidatorProblem>> m_problems;
};
