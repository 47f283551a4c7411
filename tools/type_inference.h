// Chooses a column's type from the values it holds: "N" when every value
// is a number, else "D" when every value is a date, else "L" when every
// value is a logical word, else "C".  Cells at the end of a row that are
// empty (with every later cell of the row) do not count; an empty cell
// before a value makes the column "C", the one type that can hold it.
#ifndef DBFMT_TOOLS_TYPE_INFERENCE_H
#define DBFMT_TOOLS_TYPE_INFERENCE_H

#include <cstddef>
#include <string_view>
#include <vector>

namespace dbfmt_cli {

class TypeInference {
public:
    explicit TypeInference(std::size_t columns) : columns_(columns) {}

    // cell is column's value in one row; trailing tells that it and every
    // later cell of the row are empty.
    void Observe(std::size_t column, std::string_view cell, bool trailing);
    char TypeOf(std::size_t column) const;

private:
    struct Candidates {
        bool number = true;
        bool date = true;
        bool logical = true;
        bool seen = false;
    };
    std::vector<Candidates> columns_;
};

}  // namespace dbfmt_cli

#endif
