#pragma once
// The exported functions of the per-user watermark store: the three
// watermarks of a new store, kinds, deletion, listing, the page-description
// macro id and raw key reads. Every function answers its failure value for
// a null path or an id of 0 or less, and never throws.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

enum ZWMTYPE_ENUM { ZWMTYPE_NONE = 0, ZWMTYPE_BITMAP = 1, ZWMTYPE_TEXT = 2 };

// The macro id of a store without one.
const int kDefaultWatermarkMacroId = 23456;

// Writes the three standard text watermarks (language texts 104 to 106)
// into the store; the number written (3), 0 for an empty path.
KQUTIL_API int Add3PreExistingWm(const WCHAR* storePath);
// Hands out the store's next id under the store's id mutex, shared by every
// program that adds watermarks; -2 when the store is full (65535 reached)
// or cannot be written, 0 for a null or empty path.
KQUTIL_API int zWmHandOutId(const WCHAR* storePath);
KQUTIL_API ZWMTYPE_ENUM zWmGetType(const WCHAR* storePath, int id);
// Removes section id; 1 when done.
KQUTIL_API int zWmDelete(const WCHAR* storePath, int id);
KQUTIL_API int zWmGetMacroId(const WCHAR* storePath);
// Values outside 1..32767 store the default.
KQUTIL_API void zWmSetMacroId(const WCHAR* storePath, int macroId);
// -1 for id <= 0; 0 for a missing key.
KQUTIL_API int zWmGetIntFromIni(const WCHAR* key, int id, const WCHAR* storePath);
// Empty for id <= 0; "!@*^%&$#" for a missing key.
KQUTIL_API CZString zWmGetStrFromIni(const WCHAR* key, int id, const WCHAR* storePath);
// Copies the name of watermark id (terminated, at most length - 1
// characters; " " for an empty name, nothing for a section that may not be
// listed) and sets nextId to the next listed watermark, or -2 after the
// last. Start with id 0. 1 on success; 0 without nextId, a null path or a
// buffer of fewer than 256 characters.
KQUTIL_API int zWmFindWatermark(const WCHAR* storePath, int id, WCHAR* name, int length, int* nextId);
