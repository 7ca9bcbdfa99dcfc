#include "utilities/debuggingandexceptions/ZelorDebugMessage.h"

#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

CZString ZelorDebugMessage::GetFileName() const { return ZelorUtilities::getFileNameFromFullPath(m_pathAndFileName); }
