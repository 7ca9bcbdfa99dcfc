#pragma once
// Readies the XML library for the thread that constructs it; every parser
// carries one. There is nothing to undo at destruction.
#include "utilities/ground/KqUtilApi.h"

class MicrosoftComLibrary {
public:
    MicrosoftComLibrary();
    MicrosoftComLibrary(const MicrosoftComLibrary&) = delete;
    MicrosoftComLibrary& operator=(const MicrosoftComLibrary&) = delete;
};
