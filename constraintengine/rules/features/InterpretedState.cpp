#include "constraintengine/rules/features/InterpretedState.h"

InterpretedState::InterpretedState()
    : m_disabled(false), m_cleared(false), m_hidden(false), m_constrainingPriority(NOT_CONSTRAINED_PRIORITY) {}

InterpretedState::InterpretedState(bool disabled, const CZString& infoBtnMsg, const CZString& cbrBtnMsg)
    : m_disabled(disabled),
      m_cleared(false),
      m_hidden(false),
      m_infoBtnMsg(infoBtnMsg),
      m_cbrBtnMsg(cbrBtnMsg),
      m_constrainingPriority(NOT_CONSTRAINED_PRIORITY) {}

InterpretedState::InterpretedState(bool disabled, bool cleared, bool hidden, const CZString& infoBtnMsg,
                                   const CZString& cbrBtnMsg, int constrainingPriority)
    : m_disabled(disabled),
      m_cleared(cleared),
      m_hidden(hidden),
      m_infoBtnMsg(infoBtnMsg),
      m_cbrBtnMsg(cbrBtnMsg),
      m_constrainingPriority(constrainingPriority) {}

InterpretedState::InterpretedState(const InterpretedState& other) = default;
InterpretedState& InterpretedState::operator=(const InterpretedState& other) = default;
InterpretedState::~InterpretedState() = default;
