#pragma once
// ConstraintMkIIOptions: the options of a constraint row. Every field is
// optional and unset by default; the getters supply the defaults. Options are
// built one field at a time and merged with operator|, where the right
// operand wins.
#include <cstdint>
#include <memory>
#include <optional>
#include "constraintengine/host/IConstraintMsgRequest.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/SmallBlockCache.h"

class KQCORE_API ConstraintMkIIOptions {
public:
    enum ConstraintType : int {
        CT_INTERATTRIBUTE_RESTRICTION = 10,
        CT_INTERATTRIBUTE_PREFERENCE = 11,
        CT_INTERATTRIBUTE_SYNCHRONIZATION = 12,
    };
    enum DisableBehaviorEnum : int {
        DBE_DISABLE_VALUES_ONLY = 20,
        DBE_DISABLE_CONTROLS = 21,
        DBE_DISABLE_CONTROLS_AND_HIDE = 22,
        DBE_DISABLE_CONTROLS_AND_CLEAR = 23,
        DBE_DISABLE_NOTHING = 24,
    };
    enum AllowOrPreventCapabilityRemovalEnum : int {
        CRE_ALLOW_CAPABILITY_REMOVAL = 30,
        CRE_PREVENT_CAPABILITY_REMOVAL = 31,
    };
    enum DisableBasedOnFeaturePriorityEnum : int {
        DFP_DISABLE_IF_LOWER_FEATURE_PRIORITY = 40,
        DFP_DISABLE_REGARDLESS_OF_FEATURE_PRIORITY = 41,
    };
    enum AllowOrPreventRollbackEnum : int { RB_ALLOW_ROLLBACK = 50, RB_PREVENT_ROLLBACK = 51 };
    enum IsCBRConstraintEnum : int { CBR_FALSE = 60, CBR_TRUE = 61 };
    enum ConstraintDebugEnum : int {
        CDBG_CONSTRAINT_DEBUG_NONE = 70,
        CDBG_CONSTRAINT_DEBUG_USE_1ST_GEN_ENGINE = 71,
        CDBG_CONSTRAINT_DEBUG_TEST = 72,
    };

    ConstraintMkIIOptions();
    // A synchronisation also disables nothing and prevents rollback.
    ConstraintMkIIOptions(ConstraintType type);
    ConstraintMkIIOptions(DisableBehaviorEnum value);
    ConstraintMkIIOptions(AllowOrPreventCapabilityRemovalEnum value);
    ConstraintMkIIOptions(DisableBasedOnFeaturePriorityEnum value);
    ConstraintMkIIOptions(AllowOrPreventRollbackEnum value);
    ConstraintMkIIOptions(IsCBRConstraintEnum value);
    ConstraintMkIIOptions(ConstraintDebugEnum value);
    // The info-button message resource id.
    ConstraintMkIIOptions(unsigned int infoBtnMsgId);
    ConstraintMkIIOptions(const IConstraintMsgRequestSharedPtr& request);
    ConstraintMkIIOptions(DataModelIds::ObserverPriorityEnum priority);
    ConstraintMkIIOptions(const ConstraintMkIIOptions& other);
    ConstraintMkIIOptions& operator=(const ConstraintMkIIOptions& other);
    virtual ~ConstraintMkIIOptions();
    // Made and freed by the thousand: blocks of the per-thread cache.
    KQ_SMALL_BLOCKS

    ConstraintType GetConstraintType() const;
    DisableBehaviorEnum GetDisableBehaviorEnum() const;
    AllowOrPreventCapabilityRemovalEnum GetAllowOrPreventCapabilityRemovalEnum() const;
    DisableBasedOnFeaturePriorityEnum GetDisableBasedOnFeaturePriorityEnum() const;
    AllowOrPreventRollbackEnum GetAllowOrPreventRollbackEnum() const;
    bool IsCbr() const;
    ConstraintDebugEnum GetConstraintDebugEnum() const;
    unsigned int GetInfoBtnMsgId() const;
    // Possibly empty.
    IConstraintMsgRequestSharedPtr GetConstraintMsgRequest() const { return m_request; }
    DataModelIds::ObserverPriorityEnum GetPriority() const;

    // Each replaces its one field (SetConstraintType sets the type alone).
    void SetConstraintType(ConstraintType value) { m_type = value; }
    void SetDisableBehaviorEnum(DisableBehaviorEnum value) { m_disableBehavior = value; }
    void SetAllowOrPreventCapabilityRemovalEnum(AllowOrPreventCapabilityRemovalEnum value) {
        m_capabilityRemoval = value;
    }
    void SetDisableBasedOnFeaturePriorityEnum(DisableBasedOnFeaturePriorityEnum value) { m_featurePriority = value; }
    void SetAllowOrPreventRollbackEnum(AllowOrPreventRollbackEnum value) { m_rollback = value; }
    void SetIsCbr(bool cbr) { m_cbr = cbr ? CBR_TRUE : CBR_FALSE; }
    void SetConstraintDebugEnum(ConstraintDebugEnum value) { m_debug = value; }
    void SetInfoBtnMsgId(unsigned int id) { m_infoBtnMsgId = id; }
    void SetPriority(DataModelIds::ObserverPriorityEnum priority) { m_priority = priority; }

    ConstraintMkIIOptions operator|(const ConstraintMkIIOptions& other) const;
    // The observer priority takes no part.
    bool operator==(const ConstraintMkIIOptions& other) const;
    bool operator!=(const ConstraintMkIIOptions& other) const { return !(*this == other); }
    bool operator<(const ConstraintMkIIOptions& other) const;
    std::shared_ptr<ConstraintMkIIOptions> Clone() const;

    // A set field gives its value's name; an unset one "*" and the default's
    // name when showDefault is true, else the empty text.
    CZString GetConstraintTypeDumpDisplayString(bool showDefault) const;
    CZString GetDisableBehaviorDumpDisplayString(bool showDefault) const;
    CZString GetAllowOrPreventCapabilityRemovalDumpDisplayString(bool showDefault) const;
    CZString GetDisableBasedOnFeaturePriorityDumpDisplayString(bool showDefault) const;
    CZString GetAllowOrPreventRollbackDumpDisplayString(bool showDefault) const;
    CZString GetIsCbrConstraintDumpDisplayString(bool showDefault) const;
    CZString GetConstraintDebugDumpDisplayString(bool showDefault) const;
    CZString GetConstrInfoBtnMsgResIdDumpDisplayString(bool showDefault) const;
    CZString GetPriorityDumpDisplayString(bool showDefault) const;
    // The set fields' texts, each followed by ", "; the flag has no effect.
    CZString GetDumpDisplayString(bool verbose) const;
    void Dump(bool verbose, std::uint64_t categories) const {}

private:
    std::optional<ConstraintType> m_type;
    std::optional<DisableBehaviorEnum> m_disableBehavior;
    std::optional<AllowOrPreventCapabilityRemovalEnum> m_capabilityRemoval;
    std::optional<DisableBasedOnFeaturePriorityEnum> m_featurePriority;
    std::optional<AllowOrPreventRollbackEnum> m_rollback;
    std::optional<IsCBRConstraintEnum> m_cbr;
    std::optional<ConstraintDebugEnum> m_debug;
    std::optional<unsigned int> m_infoBtnMsgId;
    IConstraintMsgRequestSharedPtr m_request;
    std::optional<DataModelIds::ObserverPriorityEnum> m_priority;
};
