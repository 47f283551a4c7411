// The rows that the command's CSV reader reads from a text, for its tests.
#ifndef DBFMT_TESTS_TOOLS_CSV_ROWS_H
#define DBFMT_TESTS_TOOLS_CSV_ROWS_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/csv/csv_reader.h"

namespace dbfmt_cli {

using Rows = std::vector<std::vector<std::string>>;

// Every row of text, and each row's line where lines is given; the text
// must read to its end without an error.
inline Rows ReadAll(const std::string& text, const CsvDialect& dialect, std::vector<long>* lines = nullptr) {
    CsvReader reader(text, dialect);
    Row row;
    Rows rows;
    RowSource::Status status;
    while ((status = reader.Next(row)) == RowSource::Status::kRow) {
        rows.push_back(row.Cells());
        if (lines != nullptr) lines->push_back(row.line);
    }
    EXPECT_EQ(status, RowSource::Status::kEnd) << reader.error().message;
    return rows;
}

inline Rows ReadAll(const std::string& text, std::vector<long>* lines = nullptr) {
    return ReadAll(text, CsvDialect(), lines);
}

}  // namespace dbfmt_cli

#endif
