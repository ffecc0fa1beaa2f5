#pragma once
// The one style of the tests' tables of cases: each row is a struct whose first field is
// `const char* name` (PascalCase, letters and digits only, unique in its instantiation), the
// rows are listed with ::testing::Values or ValuesIn, and the table is instantiated with
// RowName{}, so that every row shows up in gtest and CTest under its name.

#include <gtest/gtest.h>

#include <string>

// Names a table's rows by their `name` field.
struct RowName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return info.param.name;
    }
};
