#pragma once
// The service's dial-up numbers by country and number type, read from the
// program's "X25NUMS" text resource of a language: one row a line, country,
// number type and number separated by tabs.
#include <cstdint>
#include <string>
#include <vector>

#include "registration/script/LangCode.h"
#include "registration/script/PmString.h"

class PmStringList;

class CountryDialer {
public:
    static constexpr int kCountryLength = 59;
    static constexpr int kTypeLength = 59;
    static constexpr int kNumberLength = 39;

    struct Row {
        std::string columns[3];  // country, number type, number; narrow text
    };

    // Language "EN"; loads its table.
    CountryDialer();
    virtual ~CountryDialer();

    // Empties the table, takes the language and loads again.
    void SetLanguage(const LangCode& language);
    // The rows of "X25NUMS" + language (then its first two letters, then
    // "EN"); none without the resource.
    virtual void Load();
    // "country\ttype\tnumber": what does not match leaves the rest empty;
    // the row stays. A field longer than its column is cut to it.
    virtual void ParseLine(const char* line);
    // The next free row; the table grows by 100 rows when it is full. Null
    // when the 16-bit row count is used up.
    virtual Row* NewRow();
    // The texts of a column (0 country, 1 type, 2 number) of the rows that
    // match the non-empty filters, runs of equal texts once, added to texts.
    // False, texts untouched, for an empty table or another column.
    virtual bool ListTexts(int column, const PmString& country, const PmString& type, PmStringList& texts) const;

    int GetRowCount() const { return m_count; }
    const Row& GetRow(int index) const { return m_rows[static_cast<size_t>(index)]; }

private:
    std::vector<Row> m_rows;
    uint16_t m_count = 0;
    uint16_t m_capacity = 0;
    LangCode m_language;
};
