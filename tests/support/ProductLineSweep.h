#pragma once
// The product lines a sweep over the shipped lines takes: every line of
// resources/products/lines/lines.tsv when KQ_ALL_PRODUCT_LINES is set and
// not "0" (./test.sh --all-lines), else of each family the one line whose
// own data adds most to its family's (the rows of its <id>.tsv and its
// mapping keys; the first of a tie in the table's order).
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kqtest {

inline bool SweepsEveryProductLine() {
    const char* every = std::getenv("KQ_ALL_PRODUCT_LINES");
    return every != nullptr && *every != '\0' && std::string(every) != "0";
}

// tables: the folder of the families' tables (resources/products).
inline std::vector<std::string> SweptLineIds(const std::string& tables) {
    const auto cells = [](const std::string& row) {
        std::vector<std::string> out;
        for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
            end = row.find('\t', start);
            out.push_back(row.substr(start, end == std::string::npos ? std::string::npos : end - start));
        }
        return out;
    };
    std::ifstream in(tables + "/lines/lines.tsv");
    if (!in) throw std::runtime_error("cannot read " + tables + "/lines/lines.tsv");
    std::vector<std::string> all;
    std::map<std::string, std::pair<size_t, std::string>> most;  // by family: what the line adds, its id
    bool header = true;
    for (std::string row; std::getline(in, row);) {
        if (row.empty() || row[0] == '#') continue;
        const std::vector<std::string> line = cells(row);
        if (header || line.size() < 5) {
            header = false;
            continue;
        }
        all.push_back(line[0]);
        size_t adds = line[4] == "-" ? 0 : 1;
        for (char c : line[4]) adds += c == ';' ? 1 : 0;
        std::ifstream own(tables + "/lines/" + line[0] + ".tsv");
        bool ownHeader = true;
        for (std::string data; std::getline(own, data);) {
            if (data.empty() || data[0] == '#') continue;
            if (!ownHeader) ++adds;
            ownHeader = false;
        }
        const auto found = most.find(line[1]);
        if (found == most.end() || adds > found->second.first) most[line[1]] = {adds, line[0]};
    }
    if (SweepsEveryProductLine()) return all;
    std::set<std::string> chosen;
    for (const auto& [family, line] : most) chosen.insert(line.second);
    std::vector<std::string> swept;
    for (const std::string& id : all)
        if (chosen.count(id) != 0) swept.push_back(id);
    return swept;
}

}  // namespace kqtest
