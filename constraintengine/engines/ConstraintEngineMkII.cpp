#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/rules/constraints/ConstraintMkII.h"
#include "constraintengine/state/IStateInfoManager.h"

#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/features/ContextFeatureInfo.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "constraintengine/state/StateInfoManagerMkII.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

ConstraintEngineMkII::ConstraintEngineMkII(const std::shared_ptr<IConstraintEngineMkIIHost>& host)
    : m_host(host), m_nextOrderNumber(FIRST_FEATURE_ORDER_NUMBER), m_initialized(false) {}

ConstraintEngineMkII::~ConstraintEngineMkII() {
    // The host (shared, it may outlive the engine) stops delivering and lets
    // its records go before the constraints they point to are destroyed.
    if (m_host) m_host->DetachConstraintEngine(this);
    m_constraints.clear();
    m_definitions.clear();
    m_generators.clear();
}

bool ConstraintEngineMkII::ConstraintIdOrder::operator()(const ConstraintMkIISharedPtr& a,
                                                      const ConstraintMkIISharedPtr& b) const {
    return a->GetConstraintId() < b->GetConstraintId();
}

std::shared_ptr<IStateInfoManager> ConstraintEngineMkII::GetStateInfoManager() {
    if (!m_stateInfoManager) m_stateInfoManager = MakeSmallShared<StateInfoManagerMkII>(m_host.get());
    return m_stateInfoManager;
}

bool ConstraintEngineMkII::IsMkIIEngineEnabled() {
    if (!m_inUse) {
        if (!m_host) return false;
        const FeatureIdWithContext feature{FeatureId(DataModelIds::tagFeatureEnum(FEATURE_USE_FIRST_GENERATION_ENGINE))};
        m_inUse = MakeSmallShared<bool>(!m_host->IsFeatureSupported(feature));
    }
    return *m_inUse;
}

void ConstraintEngineMkII::AddConstraintDefinition(ConstraintMkIIDefinitionSharedPtr& definition) {
    // Rows after initialisation would stay uninitialised and be expanded
    // later without an engine.
    if (!definition.Get() || m_initialized || !m_constraints.empty()) return;
    m_definitions.insert(definition);
}

void ConstraintEngineMkII::AddConstraintMsgGenerator(IConstraintMsgGeneratorSharedPtr& generator) {
    if (!generator.Get()) return;
    m_generators.insert(std::make_pair(generator->GetConstraintMsgTypeEnum(), generator));
}

IConstraintMsgGeneratorSharedPtr ConstraintEngineMkII::GetConstraintMsgGenerator(
    IConstraintMsgGenerator::ConstraintMsgTypeEnum type) const {
    auto found = m_generators.find(type);
    return found != m_generators.end() ? found->second : IConstraintMsgGeneratorSharedPtr();
}

void ConstraintEngineMkII::Initialize() {
    if (m_host) m_host->SetConstraintEngine(this);
    for (const ConstraintMkIIDefinitionSharedPtr& definition : m_definitions) definition->Initialize(this);
    // The rows naming an operand share its records, looked up once.
    RepresentedRecordsKept kept;
    m_kept = &kept;
    try {
        for (const ConstraintMkIIDefinitionSharedPtr& definition : m_definitions) definition->AddConstraints();
    } catch (...) {
        m_kept = nullptr;
        throw;
    }
    m_kept = nullptr;
    m_initialized = true;
}

void ConstraintEngineMkII::AddLiveConstraint(const ConstraintMkIISharedPtr& constraint) {
    // Ids grow with every constraint made: the new one nearly always goes last.
    if (constraint) m_constraints.insert(m_constraints.end(), constraint);
}

std::uint32_t ConstraintEngineMkII::GetFeatureOrderNumber(const FeatureIdWithContext& feature) const {
    auto found = m_featureOrder.find(feature);
    return found != m_featureOrder.end() ? found->second : 0;
}

void ConstraintEngineMkII::ReserveFeatureOrderNumbers(size_t count) {
    m_featureOrder.reserve(m_featureOrder.size() + count);
}

std::uint32_t ConstraintEngineMkII::AssignFeatureOrderNumber(const FeatureIdWithContext& feature) {
    std::uint32_t number = m_nextOrderNumber++;
    m_featureOrder.emplace(feature, number);
    return number;
}

int ConstraintEngineMkII::GetListSize(const FeatureIdWithContext& list) const {
    auto found = m_listSizes.find(list);
    return found != m_listSizes.end() ? found->second : 0;
}

void ConstraintEngineMkII::OnListOfCollectionsChanged(const FeatureInfoSharedPtr& list) {
    if (!list || list->GetKind() != FeatureInfo::FIK_CONTEXT) return;
    int n = static_cast<int>(static_cast<ContextFeatureInfo&>(*list).GetListItemCount());
    if (n < 2) return;
    int known = GetListSize(list->GetKey());
    if (known >= n) return;
    for (const ConstraintMkIIDefinitionSharedPtr& definition : m_definitions)
        if (definition->IsListOfCollectionsFeatureInvolved(list))
            definition->AddMissingListOfCollectionsConstraints(list, static_cast<unsigned>(known));
    m_listSizes[list->GetKey()] = n;
}

void ConstraintEngineMkII::ResetRunCounters() {
    for (const ConstraintMkIISharedPtr& constraint : m_constraints)
        constraint->ClearTotalExecutionsForUserInitiatedChange();
}

void ConstraintEngineMkII::RunConstraintsOfFeature(const FeatureInfoSharedPtr& record, int priority) {
    if (!record) return;
    // The records keep the live constraints this engine made.
    FeatureInfo::ConstraintList constraints = record->GetParticipatingConstraints();
    for (IConstraintMkII* participating : constraints) {
        ConstraintMkII* constraint = static_cast<ConstraintMkII*>(participating);
        if (static_cast<int>(constraint->GetPriority()) != priority) continue;
        record->ClearConstraintStates(constraint, true);
        constraint->Run();
    }
}
