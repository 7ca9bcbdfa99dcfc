#include "ZelorXmlParser.h"

ZelorXmlParser::~ZelorXmlParser() = default;
