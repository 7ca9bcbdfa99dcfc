#pragma once
// The argument readers of a page-script directive line. All read from the
// stream's position; every reader that skips blanks also skips line ends, so
// an argument missing from its line is taken from the next line. None reads
// past the end of the stream or loops on a line however long.
#include "registration/script/PmStrStream.h"
#include "registration/script/PmString.h"

// Limits of the fixed readers, in characters kept.
constexpr int kRestOfLineLimit = 99;
constexpr int kTextArgumentLimit = 1023;
constexpr int kPlainWordLimit = 99;

// Blanks and the control characters 9-13, line ends included.
bool IsScriptBlank(int c);
void SkipBlanks(PmStrStream& stream);
// Past the next line feed (or to the end).
void SkipLine(PmStrStream& stream);
// The rest of the current line: nothing when the line feed that ends it was
// already consumed (a word read up to the line end).
void SkipRestOfLine(PmStrStream& stream);
// Skips blanks; a double-quoted word runs to the next double quote or line
// feed, another to the next blank, control character 9-13 or line feed; the
// terminator is consumed. Escapes: \" gives ", \\ gives \, \n a line feed,
// \r a carriage return; any other backslash pair stays as it is.
PmString ReadWord(PmStrStream& stream);
// Skips blanks and reads to the next blank: no quotes, no escapes. The first
// kPlainWordLimit characters are kept, the rest of the word is dropped.
PmString ReadPlainWord(PmStrStream& stream);
// Up to a line feed (consumed); a carriage return before it is dropped and
// trailing blanks and controls 9-13 removed. A line longer than maxKept keeps
// its first maxKept characters and the rest of the line is passed over.
PmString ReadTrimmedLine(PmStrStream& stream, int maxKept);
// A decimal (or hexadecimal, with an optional "0x") number after blanks.
// False, with the stream where the digits should have begun, when there
// are none.
bool ReadNumber(PmStrStream& stream, long& value, bool hexadecimal = false);
// Backslash, x in either case and two hexadecimal digits become the
// character of that code; anything else stays.
PmString UnescapeText(const PmString& text);
// Skips blanks, reads the rest of the line (kTextArgumentLimit), unescapes
// it and resolves a whole-text table reference ("=CAPT:1").
PmString ReadTextArg(PmStrStream& stream);
