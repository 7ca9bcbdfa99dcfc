#pragma once
// The program's page scripts (TEXT "PAGES" + language) and the pages'
// pictures, made at build time from registration/pages.
#include "platform/windows/WinResource.h"

void RegisterWizardResources(HMODULE module);
