#pragma once
// Constraint: the base of the first-generation constraint kinds: the
// operations through which the engine runs them and the options that decide
// how their disabled states are shown and undone.
#include <cstdint>
#include <vector>
#include "constraintengine/rules/statements/IConstraint.h"
#include "constraintengine/host/IConstraintMsgRequest.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"

class IConstraintEngineContext;
class FeatureIdWithContext;

class Constraint : public IConstraint {
public:
    enum SideEnum : int { SIDE_TRIGGER = 0, SIDE_TARGET = 1 };

    // The last two arguments are kept with the constraint and change no
    // behaviour.
    Constraint(const CZString& messageText, bool disableNothing, bool disableRegardlessOfFeaturePriority,
               bool preventCapabilityRemoval, std::uint32_t infoBtnMsgId,
               const IConstraintMsgRequestSharedPtr& messageRequest, bool disableControlsAndClear,
               bool preventRollback, bool furtherFlag, std::int32_t furtherNumber);
    ~Constraint() override;

    virtual bool IsDisableControlsAndClear() const { return m_disableControlsAndClear; }
    virtual bool IsDisableControlsAndHide() const { return false; }
    virtual bool IsFirstPassDisable() const { return false; }
    virtual void Dump() const {}
    // Empties the vector, then appends the features of the side.
    virtual void GetFeatures(std::vector<const FeatureIdWithContext*>& features, int side) = 0;
    virtual bool Run(const FeatureIdWithContext& changed, IConstraintEngineContext& engine, bool started, int side,
                     bool retry) = 0;
    virtual bool IsUnidirectional() const { return false; }
    virtual int GetPass() const { return 2; }

    // The stored text, loaded from the text library on first use when empty
    // and numbered.
    CZString GetMessageText() const;
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    bool IsDisableNothing() const { return m_disableNothing; }
    bool IsDisableRegardlessOfFeaturePriority() const { return m_disableRegardlessOfFeaturePriority; }
    bool IsPreventCapabilityRemoval() const { return m_preventCapabilityRemoval; }
    bool IsPreventRollback() const { return m_preventRollback; }
    std::uint32_t GetInfoBtnMsgId() const { return m_infoBtnMsgId; }
    const IConstraintMsgRequestSharedPtr& GetMessageRequest() const { return m_messageRequest; }
    bool GetFurtherFlag() const { return m_furtherFlag; }
    std::int32_t GetFurtherNumber() const { return m_furtherNumber; }

protected:
    void SetDisableControlsAndClear(bool value) { m_disableControlsAndClear = value; }

private:
    int m_index = -1;
    bool m_disableNothing;
    bool m_disableRegardlessOfFeaturePriority;
    bool m_preventCapabilityRemoval;
    mutable CZString m_messageText;
    std::uint32_t m_infoBtnMsgId;
    IConstraintMsgRequestSharedPtr m_messageRequest;
    bool m_disableControlsAndClear;
    bool m_preventRollback;
    bool m_furtherFlag;
    std::int32_t m_furtherNumber;
};
