#pragma once
// DeviceRuleRows: the device rule members as numbers, written by
// scripts/gen_rows.py from deviceinterface/rules/ (one Group per generated
// file). Every row points into the group's pool of ints:
//
//   gate     GATE_TRUE | GATE_ID t | GATE_MODEL t | GATE_FAMILY v | GATE_PDL bits
//            | GATE_SUPPORTED n f1..fn | GATE_REQUIRED n f1..fn
//            | GATE_INFO t thousandths | GATE_FILE t | GATE_COLOR | GATE_MK2
//            | GATE_NAMED g | GATE_NOT gate | GATE_AND gate gate | GATE_OR gate gate
//            | GATE_MONO | GATE_COLOR_CHANGE
//            | GATE_INFO_TEXT t t (the entry equals the text) | GATE_DEFAULT_FAMILY v
//            | GATE_MODEL_HAS t | GATE_OVERRIDES (the UI groups alone)
//            | GATE_LANGUAGE t (the UI's language code, compared ignoring case,
//              equals text t; written lower-case)
//            (t: an index into texts; g: an index into gates)
//   local    a member local: its gate's stream in gates, followed by the value
//            taken when it holds and the value taken otherwise
//   ref      REF_PLAIN n f1..fn (a path, outermost first; in every path an
//            entry -(i + 1) is list item i of the feature before it)
//            | REF_SETS f k s1..sk (context-set indices, joined left to right)
//            | REF_LOCAL f l [g] (a set the member builds: l LOCAL_MEDIA with g, the
//              member's named gate "$Media", LOCAL_EFF, or LOCAL_SIDES with g)
//            | REF_PATHS f k (n f1..fn){k} (a set filled path by path)
//            | REF_STEP f (a path of one step, not the plain feature)
//   cond     COND_VALUE ref cmp v copts | COND_SET ref cmp k v1..vk copts
//            | COND_BOOL ref cmp b copts | COND_INT ref cmp i copts
//            | COND_RANGE ref cmp lo hi copts | COND_FEATURE ref cmp ref copts
//            | COND_DISABLE ref mode k v1..vk (mode 0: the control, else include/exclude)
//            | COND_SIZE_TYPE ref cmp type copts
//            | COND_SIZE_RANGE ref cmp lo hi unit lo hi unit copts
//              (a pair's unit UNIT_EACH: lo hi UNIT_EACH unit unit)
//            | COND_AND cond cond
//            | COND_ARGUMENT ref cmp i copts (the value set the call passes as argument i)
//            | COND_LENGTH ref cmp n unit copts (a length, unit as a size range's)
//            | COND_CALCULATED ref cmp ref op ref copts (the feature against the
//              expression left op right, op an Expression::OperatorEnum)
//            | COND_TEXT ref cmp source t copts (source TEXT_LITERAL: t an index into
//              texts; TEXT_RESOURCE: t a text number of the language texts, loaded
//              as the row is built; an option feature compares the value whose
//              keyword is the text)
//   copts    k (kind value){k}: kind 0..4 the ConditionOptions enumerations in the
//            order of CONDITION_OPTION_ENUMS, 5 the preferred alternate value,
//            6 the preferred alternate value a member local gives (value: its gate),
//            7 an integer preferred alternate value
//   options  k (OPTION_ENUM number | OPTION_INFO message | OPTION_INFO_LOCAL g){k},
//            in merge order
//   a call's arguments (its row's target; -1 without any): k (n v1..vn){k}
//
// The finishing group's forms (uicomponent/finishing/rules/), numbered apart:
//   gate     GATE_OFFERED n f1..fn (the manager offers the path's last feature)
//            | GATE_OFFERED_ARGUMENT i (offers argument i's last feature)
//   ref      REF_ARGUMENT mode i: argument i as a feature (mode 0) or a path (1)
//   copts    kind COPT_PREFERRED_BOOL (value 0/1), COPT_MULTI_PREFERENCE (value:
//            the feature), COPT_MULTI_PREFERENCE_ARGUMENT (value: the argument
//            whose last feature it is): the last two stand alone
//   rows     ROW_LABELED: number is the text index of the row's label
//   a call's arguments: n f1..fn (a feature or path), -1 v (one value),
//            n v1..vn (a value set); COND_ARGUMENT of -1 v compares the value
#include <cstddef>
#include "datamodel/ground/KqCoreApi.h"

class ContextSet;

namespace DeviceRuleRows {

enum CondKind : int {
    COND_VALUE = 1, COND_SET, COND_BOOL, COND_INT, COND_RANGE, COND_FEATURE, COND_DISABLE, COND_SIZE_TYPE,
    COND_SIZE_RANGE, COND_AND, COND_TEXT, COND_ARGUMENT, COND_LENGTH, COND_CALCULATED,
};
enum TextSource : int { TEXT_LITERAL = 0, TEXT_RESOURCE = 1 };
enum RefKind : int { REF_PLAIN = 1, REF_SETS, REF_LOCAL, REF_PATHS, REF_STEP };
enum LocalSet : int { LOCAL_MEDIA = 0, LOCAL_EFF = 1, LOCAL_SIDES = 2 };
enum GateKind : int {
    GATE_TRUE = 0, GATE_ID, GATE_MODEL, GATE_FAMILY, GATE_PDL, GATE_SUPPORTED, GATE_REQUIRED, GATE_INFO, GATE_FILE,
    GATE_COLOR, GATE_MK2, GATE_NAMED, GATE_NOT, GATE_AND, GATE_OR, GATE_MONO, GATE_COLOR_CHANGE,
    GATE_INFO_TEXT, GATE_DEFAULT_FAMILY, GATE_MODEL_HAS, GATE_OVERRIDES,
};
// The UI language gate, numbered apart from the kinds above.
enum : int { GATE_LANGUAGE = 100 };
enum ConditionOptionKind : int {
    COPT_UNSPECIFIED = 0, COPT_UNSPECIFIED_IN_SPECIAL_PAGES, COPT_UNSUPPORTED_FEATURE, COPT_ONLY_UNSUPPORTED_VALUES,
    COPT_FEATURE_RELATION, COPT_PREFERRED_VALUE, COPT_PREFERRED_LOCAL, COPT_PREFERRED_INT,
};
enum OptionKind : int { OPTION_ENUM = 0, OPTION_INFO = 1, OPTION_INFO_LOCAL = 2 };
enum RowKind : int { ROW_LISTED = 0, ROW_ADDED = 1, ROW_CALL = 2 };
enum FinishingForm : int {
    GATE_OFFERED = 110, GATE_OFFERED_ARGUMENT = 111, REF_ARGUMENT = 110, COPT_PREFERRED_BOOL = 110,
    COPT_MULTI_PREFERENCE = 111, COPT_MULTI_PREFERENCE_ARGUMENT = 112, ROW_LABELED = 110,
    ARGUMENT_VALUE = -1,
};
// Size-range units; a bound in tenths is built as its tenth of a millimetre
// or inch (55 in/10 is 5.5 in).
// UNIT_EACH: the pair's bounds each give their unit, in the two ints after it.
enum SizeUnit : int {
    UNIT_EACH = 0, UNIT_MM = 1, UNIT_IN = 2, UNIT_TENTH_MM = 3, UNIT_TENTH_IN = 4, UNIT_HUNDREDTH_MM = 5,
};

struct Row {
    int number;   // the member's row number (for a call: 0)
    int kind;     // RowKind
    int gate;     // pool offsets
    int trigger;  // for a call: the text index of the member called
    int target;
    int options;
};

struct Member {
    const char16_t* name;
    bool takesInterfaces;  // the integrator interfaces rather than the integrator
    int firstRow;
    int rowCount;          // rows and calls
    int listedRows;
};

struct Group {
    const int* pool;
    const Row* rows;
    const int* gates;          // pool offsets of the named gates
    const char16_t* const* texts;
    const Member* members;
    std::size_t memberCount;
};

typedef const ContextSet& (*ContextSetAccessor)();
extern const ContextSetAccessor kContextSets[];
extern const int kContextSetCount;

extern KQCORE_API const Group kCommon;
// Every generated group, kCommon first.
extern KQCORE_API const Group* const kGroups[];
extern KQCORE_API const int kGroupCount;
// The group that holds the member, or null.
KQCORE_API const Group* FindGroup(const char16_t* member);

}  // namespace DeviceRuleRows
