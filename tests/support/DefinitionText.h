#pragma once
// The canonical text of a constraint definition, in the row tables' notation:
// features with their contexts, comparisons, operands, condition options,
// disable sets, media-size types and bounds, and the merged options. Two
// definitions that differ in any of these give different texts, so a
// failed comparison prints both readably.
//
//   trigger: `zdrv-send-zelor-job-ticket` EQUAL_TO `Off` (8003)
//   target: disable `zdrv-job-type`
//   options: DBE_DISABLE_CONTROLS_AND_CLEAR, info-button message 15030
//
// Features: `f` at the job level, `a`/`b` for one path (list items as
// "`a` item 0"), `f` in [job; `a`/`b`] for a set of contexts ("not in" when
// excluded). Values: `keyword` (number). Lengths in millimetres.
#include <string>

class CZString;
class ConstraintMkIIDefinition;
class ConstraintMkIIOptions;
class IConditionMkII;

namespace kqrules {

// The text's code units as bytes (the dictionaries' keywords are ASCII).
std::string Narrow(const CZString& text);

std::string ConditionText(const IConditionMkII& condition);
std::string OptionsText(const ConstraintMkIIOptions& options);
// Three lines: trigger, target, options.
std::string DefinitionText(const IConditionMkII& trigger, const IConditionMkII& target,
                           const ConstraintMkIIOptions& options);
std::string DefinitionText(const ConstraintMkIIDefinition& definition);

}  // namespace kqrules
