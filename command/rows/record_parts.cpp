#include "rows/record_parts.h"

#include <algorithm>

#include "rows/record_call.h"
#include "rows/row_converter.h"

namespace dbfmt_cli {

namespace {

// The part's figures made the first pass's: the library widened them
// record by record, from this pass's records alone.
void TakeFigures(const dbfmt::WideTable& figures, dbfmt::WideTable& part) {
    const int count = figures.fieldCount;
    std::copy(figures.fieldWidths, figures.fieldWidths + count, part.fieldWidths);
    std::copy(figures.fieldDecimals, figures.fieldDecimals + count, part.fieldDecimals);
}

std::int32_t CodeOf(BuildResult result) {
    return result == BuildResult::kOk         ? DBFMT_OK
           : result == BuildResult::kNoMemory ? DBFMT_NO_MEMORY
                                              : DBFMT_INVALID;
}

}  // namespace

std::int32_t ConvertInParts(InputText& input, RowSource& rows, const ConversionOptions& options,
                            const Header& header, const dbfmt::WideTable& figures,
                            const std::function<bool(dbfmt::WideTable&)>& take) {
    Problems problems;
    dbfmt::WideTable part;
    if (const std::int32_t defined = CodeOf(DefineFields(input, header.fields, part, problems)))
        return defined;
    RowConverter converter(input, options, header);
    converter.ValuesOnly();  // the first pass took what the values tell
    const std::int32_t per_part = RecordsPerPart(options);
    Row row;
    for (;;) {
        const RowSource::Status status = rows.Next(row);
        if (status == RowSource::Status::kEnd) break;
        if (status == RowSource::Status::kError || !converter.Convert(row, problems)) return DBFMT_INVALID;
        const std::int32_t added = AddRecordFrom(part, converter.arguments(), header.fields.size());
        if (added != DBFMT_OK) return added == DBFMT_NO_MEMORY ? added : DBFMT_INVALID;
        if (part.recordCount == per_part) {
            TakeFigures(figures, part);
            if (!take(part)) return DBFMT_OK;
            if (const std::int32_t dropped = CodeOf(DropRecords(input, header.fields, part, problems)))
                return dropped;
        }
    }
    TakeFigures(figures, part);
    (void)take(part);
    return DBFMT_OK;
}

}  // namespace dbfmt_cli
