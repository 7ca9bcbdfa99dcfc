#include "tests/support/RowReader.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>
#include "constraintengine/rules/conditions/CalculatedCondition.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ContextSet.h"
#include "constraintengine/rules/conditions/DisableCondition.h"
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "constraintengine/rules/conditions/MediaSizeRangeCondition.h"
#include "constraintengine/rules/conditions/MediaSizeTypeCondition.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

using namespace DataModelIds;

namespace kqrows {
namespace {

thread_local MediaHandler* t_mediaHandler = nullptr;

[[noreturn]] void Fail(const std::string& text, const std::string& reason) {
    throw RowSyntaxError(reason + ": " + text);
}

// Tokens ----------------------------------------------------------------

struct Token {
    enum Kind { END, KEYWORD, TEXT, NUMBER, RANGE, WORD, PUNCT } kind;
    std::string text;
    std::string upper;  // the upper bound of a range
};

std::vector<Token> Tokenize(const std::string& cell) {
    std::vector<Token> tokens;
    tokens.reserve(8);
    size_t i = 0;
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; };
    while (i < cell.size()) {
        const char c = cell[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '`' || c == '"') {
            const size_t end = cell.find(c, i + 1);
            if (end == std::string::npos) Fail(cell, "unclosed quote");
            std::string quoted = cell.substr(i + 1, end - i - 1);
            // Data files write enumerator names in backticks too: `EQUAL_TO`.
            // A value keyword of digits only (`1000`) is no enumerator.
            const bool enumerator = c == '`' && !quoted.empty() &&
                                    !std::isdigit(static_cast<unsigned char>(quoted[0])) &&
                                    quoted.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") ==
                                        std::string::npos;
            tokens.push_back({enumerator ? Token::WORD : c == '`' ? Token::KEYWORD : Token::TEXT, std::move(quoted), {}});
            i = end + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '-' && i + 1 < cell.size() && std::isdigit(static_cast<unsigned char>(cell[i + 1])))) {
            auto number = [&](size_t from, size_t& to) {
                to = from;
                if (cell[to] == '-') ++to;
                while (to < cell.size() && std::isdigit(static_cast<unsigned char>(cell[to]))) ++to;
                if (to + 1 < cell.size() && cell[to] == '.' && std::isdigit(static_cast<unsigned char>(cell[to + 1]))) {
                    ++to;
                    while (to < cell.size() && std::isdigit(static_cast<unsigned char>(cell[to]))) ++to;
                }
                return cell.substr(from, to - from);
            };
            size_t end = i;
            Token token{Token::NUMBER, number(i, end), {}};
            // A unit's divisor (mm/10..297 mm) is no range's lower bound.
            const bool divisor = !tokens.empty() && tokens.back().kind == Token::PUNCT && tokens.back().text == "/";
            if (cell.compare(end, 2, "..") == 0 && !divisor) {
                size_t upperEnd = end + 2;
                if (upperEnd >= cell.size()) Fail(cell, "range without upper bound");
                token.kind = Token::RANGE;
                token.upper = number(end + 2, upperEnd);
                end = upperEnd;
            }
            tokens.push_back(std::move(token));
            i = end;
        } else if (isWord(c)) {
            size_t end = i;
            while (end < cell.size() && isWord(cell[end])) ++end;
            tokens.push_back({Token::WORD, cell.substr(i, end - i), {}});
            i = end;
        } else if (c == '\\' && i + 1 < cell.size() && cell[i + 1] == '|') {
            tokens.push_back({Token::PUNCT, "|", {}});
            i += 2;
        } else if (cell.compare(i, 2, "..") == 0) {  // between bounds that each give their unit
            tokens.push_back({Token::PUNCT, "..", {}});
            i += 2;
        } else if (c != '\0' && std::strchr("{},()[]/|", c) != nullptr) {
            tokens.push_back({Token::PUNCT, std::string(1, c), {}});
            ++i;
        } else {
            Fail(cell, std::string("unexpected character '") + c + "'");
        }
    }
    tokens.push_back({Token::END, {}, {}});
    return tokens;
}

// Names -----------------------------------------------------------------

const std::map<std::string, tagComparisonEnum>& Comparisons() {
    static const std::map<std::string, tagComparisonEnum> names = {
        {"EQUAL_TO", EQUAL_TO},
        {"NOT_EQUAL_TO", NOT_EQUAL_TO},
        {"LESS_THAN", LESS_THAN},
        {"GREATER_THAN", GREATER_THAN},
        {"LESS_THAN_OR_EQUAL_TO", LESS_THAN_OR_EQUAL_TO},
        {"GREATER_THAN_OR_EQUAL_TO", GREATER_THAN_OR_EQUAL_TO},
        {"EQUAL_TO_INVERSE_OF", EQUAL_TO_INVERSE_OF},
        {"NOT_EQUAL_TO_INVERSE_OF", NOT_EQUAL_TO_INVERSE_OF},
        {"CONTAINS", CONTAINS},
        {"DOES_NOT_CONTAIN", DOES_NOT_CONTAIN},
    };
    return names;
}

const std::map<std::string, const ContextSet& (*)()>& ContextSets() {
#define KQ_SET(name) {#name, &ContextSet::name}
    static const std::map<std::string, const ContextSet& (*)()> names = {
        KQ_SET(Job), KQ_SET(FrontCover), KQ_SET(BackCover), KQ_SET(AnyCover), KQ_SET(AnyInsert),
        KQ_SET(AnyException), KQ_SET(AnyUIException), KQ_SET(JobEffectiveMediaCol),
        KQ_SET(FrontCoverEffectiveMediaCol), KQ_SET(BackCoverEffectiveMediaCol), KQ_SET(AnyCoverMediaCol),
        KQ_SET(AnyCoverEffectiveMediaCol), KQ_SET(AnyInsertMediaCol), KQ_SET(AnyInsertEffectiveMediaCol),
        KQ_SET(AnyExceptionEffectiveMediaCol), KQ_SET(AnyJobOrSpecialPage), KQ_SET(AnySpecialPage),
        KQ_SET(AnyJobOrUISpecialPage), KQ_SET(AnyJobOrSpecialPageMediaCol),
        KQ_SET(AnyJobOrSpecialPageEffectiveMediaCol), KQ_SET(AnySpecialPageEffectiveMediaCol),
        KQ_SET(AnyJobOrCoverOrException), KQ_SET(AnyJobOrCoverOrExceptionEffectiveMediaCol),
        KQ_SET(AnyJobOrException), KQ_SET(AnyJobOrUIException), KQ_SET(AnyJobOrCover),
        KQ_SET(AnyJobOrCoverMediaCol), KQ_SET(AnyJobOrCoverEffectiveMediaCol), KQ_SET(AnyEditableMediaColParent),
        KQ_SET(AnyEditableMediaCol), KQ_SET(AnyEditableEffectiveCol), KQ_SET(AnyEditableEffectiveMediaCol),
        KQ_SET(AnyEditableMediaColExceptJob), KQ_SET(AnyEditableMediaColParentExceptJob),
        KQ_SET(AnyEditableEffectiveMediaColExceptJob), KQ_SET(AnyColorAdjustmentsCol),
        KQ_SET(AnyAdjustCustomColorCol), KQ_SET(AnyJobSpecialPagePadPrinting),
        KQ_SET(AnyJobSpecialPagePadPrintingEffectiveMediaCol), KQ_SET(AnyJobOrExceptionMediaCol),
        KQ_SET(AnyJobOrExceptionEffectiveMediaCol), KQ_SET(AnyHighlightMapCustomCol),
        KQ_SET(AnyHighlightMapCustomUICol), KQ_SET(AnyHighlightMapSrgbCol), KQ_SET(AnyHighlightMapHsvCol),
    };
#undef KQ_SET
    return names;
}

const std::map<std::string, Expression::OperatorEnum>& Operators() {
    static const std::map<std::string, Expression::OperatorEnum> names = {
        {"OPERATOR_ADD", Expression::OPERATOR_ADD},         {"OPERATOR_SUBTRACT", Expression::OPERATOR_SUBTRACT},
        {"OPERATOR_MULTIPLY", Expression::OPERATOR_MULTIPLY}, {"OPERATOR_DIVIDE", Expression::OPERATOR_DIVIDE},
        {"OPERATOR_PERCENT", Expression::OPERATOR_PERCENT},
    };
    return names;
}

// A condition option by enumerator name.
bool NamedConditionOption(const std::string& name, ConditionOptions& out) {
    typedef ConditionOptions CO;
    static const std::map<std::string, ConditionOptions (*)()> names = {
#define KQ_OPT(value) {#value, [] { return ConditionOptions(CO::value); }}
        KQ_OPT(OR_VALUE_IS_UNSPECIFIED),
        KQ_OPT(AND_VALUE_IS_NOT_UNSPECIFIED),
        KQ_OPT(USE_JOB_LEVEL_VALUE),
        KQ_OPT(USE_UNSPECIFIED),
        KQ_OPT(CONDITION_INVALID_IF_FEATURE_UNSUPPORTED),
        KQ_OPT(CONDITION_TRUE_IF_FEATURE_UNSUPPORTED),
        KQ_OPT(CONDITION_FALSE_IF_FEATURE_UNSUPPORTED),
        KQ_OPT(CONDITION_INVALID_IF_ALL_VALUES_UNSUPPORTED),
        KQ_OPT(CONDITION_TRUE_IF_ALL_VALUES_UNSUPPORTED),
        KQ_OPT(CONDITION_FALSE_IF_ALL_VALUES_UNSUPPORTED),
        KQ_OPT(FEATURE_RELATION_SET_LOWEST_PRIORITY_FEATURE),
        KQ_OPT(FEATURE_RELATION_PREFER_SET_LEFT_FEATURE),
        KQ_OPT(FEATURE_RELATION_ONLY_SET_LEFT_FEATURE),
#undef KQ_OPT
    };
    auto found = names.find(name);
    if (found == names.end()) return false;
    out = found->second();
    return true;
}

// A row option by enumerator name.
bool NamedRowOption(const std::string& name, ConstraintMkIIOptions& out) {
    typedef ConstraintMkIIOptions O;
    static const std::map<std::string, ConstraintMkIIOptions (*)()> names = {
#define KQ_OPT(value) {#value, [] { return ConstraintMkIIOptions(O::value); }}
#define KQ_PRIORITY(value) {#value, [] { return ConstraintMkIIOptions(DataModelIds::value); }}
        KQ_OPT(CT_INTERATTRIBUTE_RESTRICTION),
        KQ_OPT(CT_INTERATTRIBUTE_PREFERENCE),
        KQ_OPT(CT_INTERATTRIBUTE_SYNCHRONIZATION),
        KQ_OPT(DBE_DISABLE_VALUES_ONLY),
        KQ_OPT(DBE_DISABLE_CONTROLS),
        KQ_OPT(DBE_DISABLE_CONTROLS_AND_HIDE),
        KQ_OPT(DBE_DISABLE_CONTROLS_AND_CLEAR),
        KQ_OPT(DBE_DISABLE_NOTHING),
        KQ_OPT(CRE_ALLOW_CAPABILITY_REMOVAL),
        KQ_OPT(CRE_PREVENT_CAPABILITY_REMOVAL),
        KQ_OPT(DFP_DISABLE_IF_LOWER_FEATURE_PRIORITY),
        KQ_OPT(DFP_DISABLE_REGARDLESS_OF_FEATURE_PRIORITY),
        KQ_OPT(RB_ALLOW_ROLLBACK),
        KQ_OPT(RB_PREVENT_ROLLBACK),
        KQ_OPT(CBR_FALSE),
        KQ_OPT(CBR_TRUE),
        KQ_OPT(CDBG_CONSTRAINT_DEBUG_NONE),
        KQ_OPT(CDBG_CONSTRAINT_DEBUG_USE_1ST_GEN_ENGINE),
        KQ_OPT(CDBG_CONSTRAINT_DEBUG_TEST),
        KQ_PRIORITY(OBSERVER_PRIORITY_LISTOFVALUES_FILTERING),
        KQ_PRIORITY(OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC),
        KQ_PRIORITY(OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC),
        KQ_PRIORITY(OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT),
        KQ_PRIORITY(OBSERVER_PRIORITY_FEATURE_SYNC_HIGH),
        KQ_PRIORITY(OBSERVER_PRIORITY_FEATURE_SYNC),
        KQ_PRIORITY(OBSERVER_PRIORITY_FEATURE_SYNC_LOW),
        KQ_PRIORITY(OBSERVER_PRIORITY_CONSTRAINTS_PRIVILEGED),
        KQ_PRIORITY(OBSERVER_PRIORITY_CONSTRAINTS),
        KQ_PRIORITY(OBSERVER_PRIORITY_CONSTRAINTS_LOW),
        KQ_PRIORITY(OBSERVER_PRIORITY_CONSTRAINTS_DELAY_COLLECTIONS_ON_IMPORT),
#undef KQ_PRIORITY
#undef KQ_OPT
    };
    auto found = names.find(name);
    if (found == names.end()) return false;
    out = found->second();
    return true;
}

// The unit words of a length, longest first.
const std::vector<std::pair<std::vector<std::string>, Dimension::UnitsEnum>>& Units() {
    static const std::vector<std::pair<std::vector<std::string>, Dimension::UnitsEnum>> units = {
        {{"ten", "thousandths", "of", "an", "inch"}, Dimension::TEN_THOUSANDTHS_OF_INCHES},
        {{"tenths", "of", "an", "inch"}, Dimension::TENTHS_OF_INCHES},
        {{"hundredths", "of", "an", "inch"}, Dimension::HUNDREDTHS_OF_INCHES},
        {{"thousandths", "of", "an", "inch"}, Dimension::THOUSANDTHS_OF_INCHES},
        {{"tenths", "of", "a", "millimetre"}, Dimension::TENTHS_OF_MILLIMETERS},
        {{"hundredths", "of", "a", "millimetre"}, Dimension::HUNDREDTHS_OF_MILLIMETERS},
        {{"thousandths", "of", "a", "millimetre"}, Dimension::THOUSANDTHS_OF_MILLIMETERS},
        {{"tenths", "of", "a", "point"}, Dimension::TENTHS_OF_POINTS},
        {{"hundredths", "of", "a", "point"}, Dimension::HUNDREDTHS_OF_POINTS},
        {{"millimetres"}, Dimension::MILLIMETERS},
        {{"millimetre"}, Dimension::MILLIMETERS},
        {{"mm"}, Dimension::MILLIMETERS},
        {{"inches"}, Dimension::INCHES},
        {{"inch"}, Dimension::INCHES},
        {{"in"}, Dimension::INCHES},
        {{"points"}, Dimension::POINTS},
        {{"point"}, Dimension::POINTS},
        {{"pt"}, Dimension::POINTS},
    };
    return units;
}

// The 35-argument constructor, members first and -1 for the rest.
template <size_t... I>
ValSet MakeValSet(const std::array<ValSet::V, 35>& a, std::index_sequence<I...>) {
    return ValSet(a[I]...);
}

// Parser ----------------------------------------------------------------

class CellParser {
public:
    explicit CellParser(const std::string& cell) : m_cell(cell), m_tokens(Tokenize(cell)) {}

    Condition ParseCell() {
        Condition condition = ParseConjunction();
        Expect(Token::END, "");
        return condition;
    }

private:
    const Token& Peek(size_t ahead = 0) const {
        size_t at = m_position + ahead;
        return at < m_tokens.size() ? m_tokens[at] : m_tokens.back();
    }
    const Token& Next() {
        const Token& token = Peek();
        if (m_position < m_tokens.size() - 1) ++m_position;
        return token;
    }
    bool IsWord(const char* word, size_t ahead = 0) const {
        return Peek(ahead).kind == Token::WORD && Peek(ahead).text == word;
    }
    bool IsPunct(const char* punct, size_t ahead = 0) const {
        return Peek(ahead).kind == Token::PUNCT && Peek(ahead).text == punct;
    }
    void ExpectWord(const char* word) {
        if (!IsWord(word)) Fail(m_cell, std::string("expected '") + word + "'");
        Next();
    }
    void ExpectPunct(const char* punct) {
        if (!IsPunct(punct)) Fail(m_cell, std::string("expected '") + punct + "'");
        Next();
    }
    const Token& Expect(Token::Kind kind, const char* what) {
        if (Peek().kind != kind) Fail(m_cell, kind == Token::END ? "unexpected text at the end" : std::string("expected ") + what);
        return Next();
    }

    // A and B and C: joined from the left.
    Condition ParseConjunction() {
        Condition condition = ParsePrimary();
        while (IsWord("and")) {
            Next();
            Condition right = ParsePrimary();
            condition = condition | right;
        }
        return condition;
    }

    Condition ParsePrimary() {
        if (IsPunct("(")) {
            Next();
            Condition inner = ParseConjunction();
            ExpectPunct(")");
            return inner;
        }
        if (IsWord("disable")) return ParseDisable();
        if (IsWord("media-size")) return ParseMediaSize();
        return ParseSimple();
    }

    // media-size type of F CMP 25009; media-size range of F CMP a..b unit by c..d unit
    // (units mm, in, mm/10, in/10), each with condition options after it.
    Condition ParseMediaSize() {
        ExpectWord("media-size");
        const bool range = IsWord("range");
        if (!range && !IsWord("type")) Fail(m_cell, "expected media-size type or media-size range");
        Next();
        ExpectWord("of");
        ConstrainableFeature feature = ParseFeature();
        const Token& comparisonToken = Expect(Token::WORD, "a comparison");
        auto comparison = Comparisons().find(comparisonToken.text);
        if (comparison == Comparisons().end()) Fail(m_cell, "unknown comparison " + comparisonToken.text);
        MediaHandler* handler = t_mediaHandler;
        if (!handler) Fail(m_cell, "a media-size condition needs RowReader::SetThreadMediaHandler");
        const FeatureId& id = feature.GetFeatureId();
        if (!range) {
            const auto type = static_cast<PageSizeTypeEnum>(ToInt(Expect(Token::NUMBER, "a page-size type").text));
            return Condition(MediaSizeTypeCondition(feature, comparison->second, type, *handler,
                                                    ParseConditionOptions(id),
                                                    IConditionMkII::DCE_MEDIA_SIZE_TYPE_CONDITION));
        }
        Dimension bounds[4];
        for (int pair = 0; pair < 2; ++pair) {
            if (pair == 1) ExpectWord("by");
            if (Peek().kind == Token::NUMBER) {  // 2032 mm/10..32004 mm/100: each bound with its unit
                const Token& low = Next();
                const Dimension::UnitsEnum lowUnits = ParseSizeUnits();
                ExpectPunct("..");
                const Token& high = Expect(Token::NUMBER, "the upper bound of a size range");
                bounds[2 * pair] = Dimension(CZString(low.text.c_str()), lowUnits);
                bounds[2 * pair + 1] = Dimension(CZString(high.text.c_str()), ParseSizeUnits());
                continue;
            }
            const Token& interval = Expect(Token::RANGE, "a size range low..high");
            const Dimension::UnitsEnum units = ParseSizeUnits();
            bounds[2 * pair] = Dimension(CZString(interval.text.c_str()), units);
            bounds[2 * pair + 1] = Dimension(CZString(interval.upper.c_str()), units);
        }
        return Condition(MediaSizeRangeCondition(feature, comparison->second, bounds[0], bounds[1], bounds[2],
                                                 bounds[3], *handler, ParseConditionOptions(id),
                                                 IConditionMkII::DCE_MEDIA_SIZE_RANGE_CONDITION));
    }

    // mm, in, mm/10, in/10 or mm/100.
    Dimension::UnitsEnum ParseSizeUnits() {
        const bool inches = IsWord("in");
        if (inches)
            Next();
        else
            ExpectWord("mm");
        if (IsPunct("/") && Peek(1).kind == Token::NUMBER && (Peek(1).text == "10" || Peek(1).text == "100")) {
            Next();
            const bool hundredths = Next().text == "100";
            if (hundredths && inches) Fail(m_cell, "hundredths are of a millimetre");
            return hundredths ? Dimension::HUNDREDTHS_OF_MILLIMETERS
                   : inches   ? Dimension::TENTHS_OF_INCHES
                              : Dimension::TENTHS_OF_MILLIMETERS;
        }
        return inches ? Dimension::INCHES : Dimension::MILLIMETERS;
    }

    Condition ParseDisable() {
        ExpectWord("disable");
        if (IsWord("all")) {
            Next();
            ExpectWord("values");
            ExpectWord("of");
            ConstrainableFeature feature = ParseFeature();
            ExpectWord("but");
            ValSet values = ParseValSet(feature.GetFeatureId());
            return Condition(DisableCondition(feature, SET_EXCLUDE, values));
        }
        if (IsPunct("{")) {
            // The values name their feature after "of": read it first.
            size_t setStart = m_position;
            while (!IsPunct("}") && Peek().kind != Token::END) Next();
            ExpectPunct("}");
            ExpectWord("of");
            ConstrainableFeature feature = ParseFeature();
            size_t end = m_position;
            m_position = setStart;
            ValSet values = ParseValSet(feature.GetFeatureId());
            m_position = end;
            return Condition(DisableCondition(feature, SET_INCLUDE, values));
        }
        ConstrainableFeature feature = ParseFeature();
        return Condition(DisableCondition(feature, SET_INCLUDE, ValSet()));
    }

    Condition ParseSimple() {
        ConstrainableFeature feature = ParseFeature();
        const Token& comparisonToken = Expect(Token::WORD, "a comparison");
        auto comparison = Comparisons().find(comparisonToken.text);
        if (comparison == Comparisons().end()) Fail(m_cell, "unknown comparison " + comparisonToken.text);
        const tagComparisonEnum c = comparison->second;
        const FeatureId& id = feature.GetFeatureId();

        if (IsWord("the") && IsWord("value", 1) && IsWord("of", 2)) {
            Next(), Next(), Next();
            ConstrainableFeature other = ParseFeature();
            return Condition(feature, c, other, ParseConditionOptions(id));
        }
        // `a` OPERATOR_X `b`: the value of an expression over two features.
        if (StartsExpression()) {
            const ConstrainableFeature left = ParseFeature();
            const Token& op = Expect(Token::WORD, "an operator");
            auto found = Operators().find(op.text);
            if (found == Operators().end()) Fail(m_cell, "unknown operator " + op.text);
            const ConstrainableFeature right = ParseFeature();
            return Condition(CalculatedCondition(feature, c, Expression(left, found->second, right),
                                                 ParseConditionOptions(id), IConditionMkII::DCE_CALCULATED_CONDITION));
        }
        if (IsPunct("{")) {
            ValSet values = ParseValSet(id);
            return Condition(feature, c, values, ParseConditionOptions(id));
        }
        // `true` and `false` of a boolean feature, which has no such values.
        if (Peek().kind == Token::KEYWORD && (Peek().text == "true" || Peek().text == "false") &&
            !ValueId::DoesValueIdExist(id, CZString(Peek().text.c_str()))) {
            const bool value = Next().text == "true";
            return Condition(feature, c, value, ParseConditionOptions(id));
        }
        if (Peek().kind == Token::KEYWORD) {
            const tagValueEnum value = ParseValue(id);
            return Condition(feature, c, value, ParseConditionOptions(id));
        }
        if (IsWord("true") || IsWord("false")) {
            const bool value = Next().text == "true";
            return Condition(feature, c, value, ParseConditionOptions(id));
        }
        if (Peek().kind == Token::TEXT) {
            const CZString text(Next().text.c_str());
            return Condition(feature, c, text, ParseConditionOptions(id));
        }
        // text N: the language text N, loaded now; an option feature compares
        // the value whose keyword it is.
        if (IsWord("text") && Peek(1).kind == Token::NUMBER) {
            Next();
            const CZString text = TextResourceLoader::LoadStringW(static_cast<UINT>(ToInt(Next().text)));
            if (id.GetSyntax() == AttributeValue::AVTE_OPTION)
                return Condition(feature, c, ValueId(id, text), ParseConditionOptions(id));
            return Condition(feature, c, text, ParseConditionOptions(id));
        }
        if (Peek().kind == Token::RANGE) {
            const Token& range = Next();
            const RangeOfInteger value(ToInt(range.text), ToInt(range.upper));
            return Condition(feature, c, value, ParseConditionOptions(id));
        }
        if (IsWord("a") && Peek(1).kind == Token::KEYWORD && Peek(1).text == "Dimension") {
            Next(), Next();
            ExpectWord("of");
            const Token& number = Expect(Token::NUMBER, "a number");
            ExpectWord("in");
            const Dimension value = ParseUnit(number.text);
            // "(12.7 mm)": the same length again, for the reader.
            if (IsPunct("(") && Peek(1).kind == Token::NUMBER) {
                while (!IsPunct(")") && Peek().kind != Token::END) Next();
                ExpectPunct(")");
            }
            return Condition(feature, c, value, ParseConditionOptions(id));
        }
        if (Peek().kind == Token::NUMBER) {
            const Token& number = Next();
            if (Peek().kind == Token::WORD && StartsUnit()) {
                const Dimension value = ParseUnit(number.text);
                return Condition(feature, c, value, ParseConditionOptions(id));
            }
            if (number.text.find('.') != std::string::npos) Fail(m_cell, "a decimal number needs a unit");
            return Condition(feature, c, ToInt(number.text), ParseConditionOptions(id));
        }
        Fail(m_cell, "expected a value");
    }

    // A feature, then an operator before the condition ends.
    bool StartsExpression() const {
        if (Peek().kind != Token::KEYWORD) return false;
        for (size_t ahead = 1; Peek(ahead).kind != Token::END && !IsWord("and", ahead); ++ahead)
            if (Peek(ahead).kind == Token::WORD && Peek(ahead).text.compare(0, 9, "OPERATOR_") == 0) return true;
        return false;
    }

    bool StartsUnit() const {
        for (const auto& unit : Units()) {
            bool match = true;
            for (size_t i = 0; i < unit.first.size() && match; ++i) match = IsWord(unit.first[i].c_str(), i);
            if (match) return true;
        }
        return false;
    }
    Dimension ParseUnit(const std::string& number) {
        for (const auto& unit : Units()) {
            bool match = true;
            for (size_t i = 0; i < unit.first.size() && match; ++i) match = IsWord(unit.first[i].c_str(), i);
            if (!match) continue;
            for (size_t i = 0; i < unit.first.size(); ++i) Next();
            // "5 in/10", "127 mm/10": tenths.
            if ((unit.second == Dimension::INCHES || unit.second == Dimension::MILLIMETERS) && IsPunct("/") &&
                Peek(1).kind == Token::NUMBER && Peek(1).text == "10") {
                Next(), Next();
                return Dimension(CZString(number.c_str()), unit.second == Dimension::INCHES
                                                               ? Dimension::TENTHS_OF_INCHES
                                                               : Dimension::TENTHS_OF_MILLIMETERS);
            }
            return Dimension(CZString(number.c_str()), unit.second);
        }
        Fail(m_cell, "unknown unit");
    }

    int ToInt(const std::string& text) const {
        char* end = nullptr;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        if (*end != '\0' || value < INT32_MIN || value > INT32_MAX) Fail(m_cell, "not an int: " + text);
        return static_cast<int>(value);
    }

    // (OPTION, OPTION, preferred alternate value `v`) or the same in [].
    ConditionOptions ParseConditionOptions(const FeatureId& feature) {
        const bool round = IsPunct("(");
        if (!round && !IsPunct("[")) return ConditionOptions();
        const bool isOptions = (Peek(1).kind == Token::WORD && (IsWord("preferred", 1) || IsUpperName(Peek(1).text)));
        if (!isOptions) return ConditionOptions();
        Next();
        ConditionOptions options;
        bool first = true;
        for (;;) {
            ConditionOptions one;
            if (IsWord("preferred")) {
                Next();
                ExpectWord("alternate");
                ExpectWord("value");
                one = ParseAlternate(feature);
            } else {
                const Token& name = Expect(Token::WORD, "a condition option");
                if (!NamedConditionOption(name.text, one)) Fail(m_cell, "unknown condition option " + name.text);
            }
            options = first ? one : options | one;
            first = false;
            if (!IsPunct(",")) break;
            Next();
        }
        ExpectPunct(round ? ")" : "]");
        return options;
    }
    ConditionOptions ParseAlternate(const FeatureId& feature) {
        if (Peek().kind == Token::KEYWORD) return ConditionOptions(ResolveValue(feature, Next().text));
        if (IsWord("true") || IsWord("false")) return ConditionOptions(Next().text == "true");
        if (Peek().kind == Token::TEXT) return ConditionOptions(CZString(Next().text.c_str()));
        if (Peek().kind == Token::NUMBER) {
            const Token& number = Next();
            if (Peek().kind == Token::WORD && StartsUnit()) return ConditionOptions(ParseUnit(number.text));
            return ConditionOptions(ToInt(number.text));
        }
        if (IsPunct("{")) return ConditionOptions(ParseValSet(feature));
        Fail(m_cell, "expected a preferred alternate value");
    }
    static bool IsUpperName(const std::string& word) {
        for (char c : word)
            if (!(std::isupper(static_cast<unsigned char>(c)) || c == '_' || std::isdigit(static_cast<unsigned char>(c))))
                return false;
        return !word.empty();
    }

    // {`a`, `b`}: the 35-value constructor (more members are refused).
    ValSet ParseValSet(const FeatureId& feature) {
        ExpectPunct("{");
        std::vector<tagValueEnum> members;
        while (!IsPunct("}")) {
            members.push_back(ParseValue(feature));
            if (!IsPunct(",")) break;
            Next();
        }
        ExpectPunct("}");
        if (members.empty()) return ValSet();
        if (members.size() > 35) Fail(m_cell, "more than 35 values in a set");
        std::array<ValSet::V, 35> arguments;
        arguments.fill(ValSet::V(-1));
        for (size_t i = 0; i < members.size(); ++i) arguments[i] = ValSet::V(members[i]);
        return MakeValSet(arguments, std::make_index_sequence<35>());
    }

    // `a` / `b` [in Set | Set | [paths]]; path `a`: a path of one step.
    ConstrainableFeature ParseFeature() {
        if (IsWord("path")) {
            Next();
            const FeatureIdWithContext step = ParsePath();
            if (step.GetNumberOfComponents() != 1) Fail(m_cell, "path `f` names one feature");
            return ConstrainableFeature(step);
        }
        FeatureIdWithContext path = ParsePath();
        if (!IsWord("in")) {
            if (path.GetNumberOfComponents() == 1) return ConstrainableFeature(path.GetFeatureId().GetFeatureEnum());
            return ConstrainableFeature(path);
        }
        if (path.GetNumberOfComponents() != 1) Fail(m_cell, "a feature in a context set is one keyword");
        Next();
        return ConstrainableFeature(path.GetFeatureId(), ParseContextSet(), SET_INCLUDE);
    }
    FeatureIdWithContext ParsePath() {
        FeatureIdWithContext path(ResolveFeature(Expect(Token::KEYWORD, "a feature").text));
        for (;;) {
            if (IsWord("item")) {  // `f` item N: list item N of f
                Next();
                const std::string& index = Expect(Token::NUMBER, "a list item index").text;
                path.PushListOfValuesItemId(ListOfValuesItemId(static_cast<unsigned>(std::stoul(index))));
            }
            if (!IsPunct("/")) break;
            Next();
            path.PushFeature(ResolveFeature(Expect(Token::KEYWORD, "a feature").text));
        }
        return path;
    }
    // A static set's name, bare or (as data files write it) in backticks.
    std::string ExpectSetName() {
        if (Peek().kind == Token::KEYWORD) return Next().text;
        return Expect(Token::WORD, "a context set").text;
    }
    ContextSet ParseContextSet() {
        if (IsPunct("[")) {
            Next();
            ContextSet set;
            while (!IsPunct("]")) {
                set.Add(ParsePath());
                if (!IsPunct(",")) break;
                Next();
            }
            ExpectPunct("]");
            return set;
        }
        ContextSet set = NamedSet(ExpectSetName());
        while (IsPunct("|")) {
            Next();
            set = set | NamedSet(ExpectSetName());
        }
        return set;
    }
    const ContextSet& NamedSet(const std::string& name) const {
        auto found = ContextSets().find(name);
        if (found == ContextSets().end()) Fail(m_cell, "unknown context set " + name);
        return found->second();
    }

    FeatureId ResolveFeature(const std::string& keyword) const {
        FeatureId found;
        if (!FeatureId::TryGetFeatureId(CZString(keyword.c_str()), found)) {
            Fail(m_cell, "unknown feature `" + keyword + "`");
        }
        return found;
    }
    // `v`, `v` (7061) with its number pinned, or `v` (5026 foreign): a value of
    // another feature, taken by its number.
    tagValueEnum ParseValue(const FeatureId& feature) {
        const std::string& keyword = Expect(Token::KEYWORD, "a value").text;
        if (IsPunct("(") && Peek(1).kind == Token::NUMBER && (IsPunct(")", 2) || IsWord("foreign", 2))) {
            Next();
            const auto number = static_cast<tagValueEnum>(std::stoi(Next().text));
            const bool foreign = IsWord("foreign");
            if (foreign) Next();
            ExpectPunct(")");
            if (foreign) return number;
            if (ResolveValue(feature, keyword) != number) Fail(m_cell, "`" + keyword + "` is no value of that number");
            return number;
        }
        return ResolveValue(feature, keyword);
    }
    tagValueEnum ResolveValue(const FeatureId& feature, const std::string& keyword) const {
        if (keyword == "unspecified") return VALUE_ANY;
        tagValueEnum found = VALUE_ANY;
        if (!ValueId::TryGetValueEnum(feature, CZString(keyword.c_str()), found)) {
            Fail(m_cell, "unknown value `" + keyword + "`");
        }
        return found;
    }

    const std::string& m_cell;
    std::vector<Token> m_tokens;
    size_t m_position = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Trim(const std::string& text) {
    size_t from = text.find_first_not_of(" \t\r");
    if (from == std::string::npos) return "";
    size_t to = text.find_last_not_of(" \t\r");
    return text.substr(from, to - from + 1);
}

// The cells of the table line [from, to) into cells; a \| stays inside its
// cell.
void SplitCells(const std::string& text, size_t from, size_t to, std::vector<std::string>& cells) {
    cells.clear();
    size_t start = from;
    auto add = [&](size_t end) {
        size_t first = start, last = end;
        while (first < last && IsBlank(text[first])) ++first;
        while (last > first && IsBlank(text[last - 1])) --last;
        cells.emplace_back(text, first, last - first);
    };
    for (size_t i = from; i < to; ++i) {
        if (text[i] == '\\' && i + 1 < to && text[i + 1] == '|') {
            ++i;
        } else if (text[i] == '|') {
            add(i);
            start = i + 1;
        }
    }
    add(to);
    // The text before the first bar and after the last one.
    if (!cells.empty()) cells.erase(cells.begin());
    if (!cells.empty() && cells.back().empty()) cells.pop_back();
}

}  // namespace

void RowReader::SetThreadMediaHandler(MediaHandler* handler) { t_mediaHandler = handler; }

Condition RowReader::ReadCondition(const std::string& cell) { return CellParser(cell).ParseCell(); }

ConstraintMkIIOptions RowReader::ReadOptions(const std::string& cell) {
    const std::string text = Trim(cell);
    ConstraintMkIIOptions options;
    if (text == "-" || text.empty()) return options;
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        item = Trim(item);
        if (item.size() > 2 && item.front() == '`' && item.back() == '`') item = item.substr(1, item.size() - 2);
        ConstraintMkIIOptions one;
        const std::string message = "info-button message ";
        if (item.compare(0, message.size(), message) == 0) {
            char* end = nullptr;
            const unsigned long id = std::strtoul(item.c_str() + message.size(), &end, 10);
            if (*end != '\0') Fail(cell, "not a message number");
            one = ConstraintMkIIOptions(static_cast<unsigned int>(id));
        } else if (!NamedRowOption(item, one)) {
            Fail(cell, "unknown option " + item);
        }
        options = options | one;
    }
    return options;
}

void RowReader::AddRow(const std::string& trigger, const std::string& target, const std::string& options) {
    const Condition triggerCondition = ReadCondition(trigger);
    const Condition targetCondition = ReadCondition(target);
    const ConstraintMkIIOptions rowOptions = ReadOptions(options);
    ConstraintMkIIDefinitionSharedPtr row(new ConstraintMkIIDefinition(triggerCondition, targetCondition, rowOptions));
    m_integrator.AddConstraintDefinition(row);
}

unsigned RowReader::Read(const std::string& text) {
    unsigned rows = 0;
    std::vector<std::string> cells;
    cells.reserve(6);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        size_t from = at, to = end;
        at = end + 1;
        while (from < to && IsBlank(text[from])) ++from;
        while (to > from && IsBlank(text[to - 1])) --to;
        if (from == to || text[from] != '|') continue;
        SplitCells(text, from, to, cells);
        if (cells.size() != 4) throw RowSyntaxError("a row has four cells: " + text.substr(from, to - from));
        // The header and the separator line.
        if (cells[0] == "Row" || cells[0].find_first_not_of("-: ") == std::string::npos) continue;
        AddRow(cells[1], cells[2], cells[3]);
        ++rows;
    }
    return rows;
}

}  // namespace kqrows
