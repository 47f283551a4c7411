// The kinds of input, each with what it supplies to the steps of the
// conversion (common/input_format.h).
#ifndef DBFMT_COMMAND_LAYOUT_INPUT_FORMATS_H
#define DBFMT_COMMAND_LAYOUT_INPUT_FORMATS_H

#include <memory>

#include "common/input_format.h"

namespace dbfmt_cli {

// CSV text (csv_format.cpp): decoded to UTF-8 where it is in another code
// page or in UTF-16, its delimiter judged unless given, its header the
// first row read (or F1, F2, ... with --no-header).
std::unique_ptr<InputFormat> CsvFormat();
// A dBASE table (dbase_format.cpp): its fields from its descriptors, its
// rows its records that are not deleted.
std::unique_ptr<InputFormat> DbaseFormat();

}  // namespace dbfmt_cli

#endif
