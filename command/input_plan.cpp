// The lines of --plan about a dBASE input, before its fields.
#include "common/shown_text.h"
#include "conversion_plan.h"

namespace dbfmt_cli {

std::string DescribeInput(const TableNotes& notes) {
    const DbaseInputFacts& facts = notes.dbase;
    if (!facts.read) return "";
    std::string lines = "input: " + facts.version;
    if (!facts.memo_file.empty()) lines += ", memo file " + ShownText(facts.memo_file);
    lines += "\ncode page: " + (facts.code_page.empty()
                                    ? std::string("none (the texts are ASCII)")
                                    : facts.code_page + ", from " + ShownText(facts.code_page_from));
    const auto records = static_cast<unsigned long>(notes.records);
    lines += "\nrecords: " + std::to_string(records) + ", and " + std::to_string(facts.deleted) +
             (facts.deleted == 1 ? " deleted record" : " deleted records") + " skipped\n";
    return lines;
}

}  // namespace dbfmt_cli
