#pragma once
// A transactor that counts the changes reaching it.
#include "datamodel/attributes/Transactor.h"

namespace kqtest {

class CountingTransactor : public Transactor {
public:
    CountingTransactor() : Transactor(nullptr, nullptr, nullptr) {}
    void BeginChange() override {
        ++begins;
        Transactor::BeginChange();
    }
    void EndChange() override {
        ++ends;
        Transactor::EndChange();
    }
    int begins = 0;
    int ends = 0;
};

}  // namespace kqtest
