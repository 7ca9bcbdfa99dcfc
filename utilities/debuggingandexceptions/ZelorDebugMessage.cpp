#include "ZelorDebugMessage.h"

#include "ZelorUtilities.h"

CZString ZelorDebugMessage::GetFileName() const { return ZelorUtilities::getFileNameFromFullPath(m_pathAndFileName); }
