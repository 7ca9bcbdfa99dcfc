#include "utilities/xmlparser/MicrosoftComLibrary.h"

#include <libxml/parser.h>

MicrosoftComLibrary::MicrosoftComLibrary() { xmlInitParser(); }
