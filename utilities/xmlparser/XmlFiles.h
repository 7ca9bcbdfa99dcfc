#pragma once
// Internal: whole-file reads by Windows-form name for the parser and the
// type definitions it validates against.
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"

// True for an existing file (not a folder).
bool XmlFileExists(const CZString& path);
// The whole file; ExceptionCreateFileForReading or ExceptionReadFile on failure.
ByteBuffer ReadXmlFile(const CZString& path);
