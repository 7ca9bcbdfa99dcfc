#include "registration/script/WizardDebugLine.h"

#include "platform/process/WinThread.h"

void WizardDebugLine(const PmString& text) { OutputDebugStringW((text + PmString(u"\r\n")).c_str()); }
