#pragma once
// Debug output of the wizard and its parts.
#include "registration/script/PmString.h"

// The text and a line end as one debug line.
void WizardDebugLine(const PmString& text);
