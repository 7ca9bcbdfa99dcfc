#pragma once
// The folder of the page-script update stored or loaded in this run (empty
// when none): set by the online update, removed by the uninstall.
#include "registration/script/PmString.h"

PmString& CurrentUpdateFolder();
