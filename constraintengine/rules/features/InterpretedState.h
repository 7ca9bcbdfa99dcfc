#pragma once
// InterpretedState: what the constraints leave for the user interface about
// one feature or option.
#include <cstdint>
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"

class KQCORE_API InterpretedState {
public:
    // The constraining priority when nothing constrains.
    enum { NOT_CONSTRAINED_PRIORITY = 10000000 };

    // Neither cleared nor hidden, constrained by nothing.
    InterpretedState(bool disabled, const CZString& infoBtnMsg, const CZString& cbrBtnMsg);
    InterpretedState(bool disabled, bool cleared, bool hidden, const CZString& infoBtnMsg, const CZString& cbrBtnMsg,
                     int constrainingPriority);
    InterpretedState(const InterpretedState& other);
    InterpretedState& operator=(const InterpretedState& other);
    virtual ~InterpretedState();

    bool IsDisabled() const { return m_disabled; }
    bool IsCleared() const { return m_cleared; }
    bool IsHidden() const { return m_hidden; }
    CZString GetInfoBtnMsg() const { return m_infoBtnMsg; }
    CZString GetCbrBtnMsg() const { return m_cbrBtnMsg; }
    bool HasInfoBtnMsg() const { return m_infoBtnMsg.GetLength() > 0; }
    bool HasCbrBtnMsg() const { return m_cbrBtnMsg.GetLength() > 0; }
    int GetMaxConstrainingFeatPriority() const { return m_constrainingPriority; }

    virtual void Dump() const {}

private:
    // For the containers of the classes that befriend it; always
    // overwritten before use.
    InterpretedState();

    bool m_disabled;
    bool m_cleared;
    bool m_hidden;
    CZString m_infoBtnMsg;
    CZString m_cbrBtnMsg;
    std::int32_t m_constrainingPriority;
};
