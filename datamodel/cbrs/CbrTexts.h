#pragma once
// Text numbers of the restriction messages and the bounds of a restriction
// document sent by a printer.

namespace CbrTexts {
constexpr unsigned kValuesLead = 41002;      // leads the restricted values
constexpr unsigned kTimesLead = 41003;       // leads the restricted times
constexpr unsigned kAppsLead = 41004;        // leads the applications under a restriction
constexpr unsigned kAppsAllButLead = 41005;  // leads the exempt applications
constexpr unsigned kWholeDay = 41006;
constexpr unsigned kEveryDay = 41016;
}  // namespace CbrTexts

// A document over any bound is refused whole.
namespace CbrLimits {
constexpr unsigned kMaxRestrictionItems = 256;
constexpr unsigned kMaxListItems = 64;  // job-creation-times entries, days, periods, applications
}  // namespace CbrLimits
