// Whether a first line is a record rather than names: its cells read as
// values of the columns below them (a number above numbers, a date above
// dates, a cell that comes again in the rows), and none reads as a name
// (a word above numbers, dates or logical words).  One such cell among
// names may be a name (a year), unless its column counts on from it (0
// above 1, 2, 3) or every value below has its form (1/tcp above 2/udp).
#ifndef DBFMT_COMMAND_LAYOUT_HEADER_DATA_H
#define DBFMT_COMMAND_LAYOUT_HEADER_DATA_H

#include <string>
#include <vector>

namespace dbfmt_cli {

// The cells of a row read ahead, trimmed.
using RowCells = std::vector<std::string>;

struct DataReading {
    bool data = false;
    std::string why;  // "Riverside and NJ come again below it, 08075 is a number above numbers"
};

// header: the first row's cells; below: the rows after it.  A run of
// whole numbers with one step (2019, 2020, 2021; 1960, 1965, 1970; two
// that follow each other) is taken for names of numbered columns, not for
// values.
DataReading ReadsAsData(const RowCells& header, const std::vector<RowCells>& below);

}  // namespace dbfmt_cli

#endif
