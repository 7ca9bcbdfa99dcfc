#pragma once
// The directive table (registration/rows/PageScriptDirectives.tsv), written
// by scripts/gen_rows.py.
namespace PageScriptDirectiveRows {
extern const char16_t* const kNames[];
extern const int kCount;
}  // namespace PageScriptDirectiveRows
