#include "utilities/xmlparser/ZelorXmlParser.h"

ZelorXmlParser::~ZelorXmlParser() = default;
