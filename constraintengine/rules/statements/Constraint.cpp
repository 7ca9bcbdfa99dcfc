/*
 * Keeps the options a constraint is built with and hands out its message text, fetching a numbered
 * text when it is first asked for.
 */
#include "constraintengine/rules/statements/Constraint.h"

#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

Constraint::Constraint(const CZString& messageText, bool disableNothing, bool disableRegardlessOfFeaturePriority,
                       bool preventCapabilityRemoval, std::uint32_t infoBtnMsgId,
                       const IConstraintMsgRequestSharedPtr& messageRequest, bool disableControlsAndClear,
                       bool preventRollback, bool furtherFlag, std::int32_t furtherNumber)
    : m_disableNothing(disableNothing),
      m_disableRegardlessOfFeaturePriority(disableRegardlessOfFeaturePriority),
      m_preventCapabilityRemoval(preventCapabilityRemoval),
      m_messageText(messageText),
      m_infoBtnMsgId(infoBtnMsgId),
      m_messageRequest(messageRequest),
      m_disableControlsAndClear(disableControlsAndClear),
      m_preventRollback(preventRollback),
      m_furtherFlag(furtherFlag),
      m_furtherNumber(furtherNumber) {}

Constraint::~Constraint() = default;

CZString Constraint::GetMessageText() const {
    // A text given at construction wins over the id, and id 0 leaves an empty text empty. The
    // loaded text is cached in a mutable member, so this const method can write; if loading yields
    // an empty text, the next call loads again.
    if (m_messageText.GetLength() == 0 && m_infoBtnMsgId != 0)
        m_messageText = TextResourceLoader::LoadStringW(m_infoBtnMsgId);
    return m_messageText;
}
