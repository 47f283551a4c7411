// The second pass's parts: each part's rows read from the place where the
// first pass found it starting, converted into a table of its own, and
// handed to take in order.  With several workers, the parts are converted
// on threads of their own, a few parts ahead, while the calling thread
// hands the finished ones to take: the figures and the text are only read
// then (each row's cells are ended in place in its own row), each thread
// has its own source, converter and tables, and a part's table goes back
// to the threads only once take is done with it.
#include "rows/record_parts.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "rows/record_call.h"
#include "rows/row_converter.h"
#include "system/system.h"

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

// What every part's conversion reads, shared by the threads unchanged.
struct PartWork {
    InputText& input;
    const PartRows& rows;
    const std::vector<RowPlace>& starts;
    const ConversionOptions& options;
    const Header& header;
    const dbfmt::WideTable& figures;
    const PartRendering* rendering;  // the threads render each part they convert, when given
};

// The input but its text, which stays where it is.
InputText AllButText(InputText& input) {
    InputBytes text = std::move(input.text);
    InputText copy = input;
    input.text = std::move(text);
    return copy;
}

// Converts parts, one at a time, into tables: one per thread.  own_bytes:
// each part's rows are read from a copy of its bytes, where the rows end
// cells in place, so that no thread writes into a page that another reads
// (each such write into the shared mapping would cost every thread's
// processor a flush of its address cache); construct every such
// converter before a thread reads the text.
class PartConverter {
public:
    PartConverter(const PartWork& work, bool own_bytes)
        : work_(work),
          own_bytes_(own_bytes && work.rows.end_cells_in_place),
          own_(own_bytes_ ? AllButText(work.input) : InputText()),
          converter_(own_bytes_ ? own_ : work.input, work.options, work.header) {
        converter_.ValuesOnly();  // the first pass took what the values tell
    }

    // Part k's records into part, an empty table with the fields defined.
    // Every part but the last holds records_per_part records; the last, the
    // rows to the end.
    std::int32_t Convert(std::size_t k, dbfmt::WideTable& part) {
        const bool last = k + 1 == work_.starts.size();
        std::unique_ptr<RowSource> source;
        if (own_bytes_) {
            const std::size_t from = work_.starts[k].offset;
            const std::size_t to = last ? work_.input.text.size() : work_.starts[k + 1].offset;
            own_.text = std::string(work_.input.text.data() + from, to - from);
            source = work_.rows.from(own_, RowPlace{0, work_.starts[k].line});
        } else {
            source = work_.rows.from(work_.input, work_.starts[k]);
        }
        while (last || part.recordCount < work_.options.records_per_part) {
            const RowSource::Status status = source->Next(row_);
            if (status == RowSource::Status::kEnd) break;
            if (status == RowSource::Status::kError || !converter_.Convert(row_, problems_))
                return DBFMT_INVALID;
            const std::int32_t added =
                AddRecordFrom(part, converter_.arguments(), work_.header.fields.size());
            if (added != DBFMT_OK) return added == DBFMT_NO_MEMORY ? added : DBFMT_INVALID;
        }
        return DBFMT_OK;
    }

    // The table emptied of the part take was given, for the next.
    std::int32_t Empty(dbfmt::WideTable& part) {
        if (part.recordCount == 0) return DBFMT_OK;
        return CodeOf(DropRecords(work_.input, work_.header.fields, part, problems_));
    }

private:
    const PartWork& work_;
    const bool own_bytes_;
    InputText own_;  // own_bytes_: the input, its text the part's bytes alone
    RowConverter converter_;
    Row row_;
    Problems problems_;  // none: the first pass found none
};

// Gives back the memory of the text before a part's start, once every
// part before it is taken (no later part reads or writes there), a step of
// it at a time.
class ReleasedText {
public:
    ReleasedText(const InputText& input, const std::vector<RowPlace>& starts)
        : input_(input), starts_(starts) {}
    void PassedPart(std::size_t k) {
        if (!input_.text.Mapped() || k + 1 >= starts_.size()) return;
        const std::size_t at = starts_[k + 1].offset;
        if (at - released_ < kStep) return;
        input_.text.ReleaseBefore(at);
        released_ = at;
    }

private:
    static constexpr std::size_t kStep = 4 << 20;
    const InputText& input_;
    const std::vector<RowPlace>& starts_;
    std::size_t released_ = 0;
};

// Parts from to to (not included) converted in turn on the calling
// thread; going_on false when take ended the walk.
std::int32_t ConvertInTurn(const PartWork& work, const PartTake& take, std::size_t from, std::size_t to,
                           bool& going_on) {
    going_on = true;
    Problems problems;
    dbfmt::WideTable part;
    if (const std::int32_t defined = CodeOf(DefineFields(work.input, work.header.fields, part, problems)))
        return defined;
    PartConverter converter(work, false);
    ReleasedText released(work.input, work.starts);
    for (std::size_t k = from; k < to; ++k) {
        if (const std::int32_t code = converter.Empty(part)) return code;
        if (const std::int32_t code = converter.Convert(k, part)) return code;
        TakeFigures(work.figures, part);
        going_on = take(part, nullptr);
        if (!going_on) break;
        released.PassedPart(k);
    }
    return DBFMT_OK;
}

// The parts converted on threads, into a ring of tables: thread i of n
// converts parts i, i + n, i + 2n... into tables of its own, part k into
// table k % tables (tables a multiple of n), once part k - tables was
// taken, so that at most `tables` parts are held.  A part's records are so
// made and dropped on the same thread, whose memory they stay in.  The
// threads end when their parts are converted or the walk stops, and are
// joined before the pipeline is destroyed.
class PartPipeline {
public:
    // ahead: per thread, the parts converted ahead of take.
    // first: the first part the threads convert (those before are taken).
    PartPipeline(const PartWork& work, std::size_t ahead, std::size_t first)
        : work_(work), ahead_(ahead), first_(first), taken_(first) {}
    ~PartPipeline() { Stop(); }
    PartPipeline(const PartPipeline&) = delete;
    PartPipeline& operator=(const PartPipeline&) = delete;

    // Starts up to workers threads, and defines their tables' fields;
    // false when none could be started (or a table could not be defined:
    // code).
    bool Start(unsigned workers, std::int32_t& code) {
        slots_ = std::vector<Slot>(workers * ahead_);
        Problems problems;
        for (Slot& slot : slots_) {
            code = CodeOf(DefineFields(work_.input, work_.header.fields, slot.table, problems));
            if (code != DBFMT_OK) return false;
        }
        for (unsigned i = 0; i < workers; ++i) converters_.emplace_back(new PartConverter(work_, true));
        sys::StartThreadsWithoutInterrupts([&] {
            for (unsigned i = 0; i < workers; ++i) {
                PartConverter* const converter = converters_[i].get();
                try {
                    threads_.emplace_back([this, converter, i] { Work(*converter, i); });
                } catch (const std::system_error&) {
                    break;  // no more threads: those started do the work
                }
            }
        });
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            started_ = threads_.size();
            tables_ = started_ * ahead_;
        }
        freed_.notify_all();
        return started_ != 0;
    }

    // Waits for part k; its code, with part its table (its figures the
    // first pass's) and rendered its bytes when DBFMT_OK.
    std::int32_t Await(std::size_t k, dbfmt::WideTable*& part, RenderedBytes*& rendered) {
        Slot& slot = slots_[k % tables_];
        std::unique_lock<std::mutex> lock(mutex_);
        converted_.wait(lock, [&] { return slot.converted; });
        if (slot.fault) {
            const std::exception_ptr fault = slot.fault;
            lock.unlock();
            Stop();
            std::rethrow_exception(fault);
        }
        part = &slot.table;
        rendered = work_.rendering != nullptr ? &slot.bytes : nullptr;
        return slot.code;
    }

    // Part k taken: its table goes back to its thread, and the memory of
    // its bytes, written, to the system.
    void Taken(std::size_t k) {
        RenderedBytes().dbase_bytes.swap(slots_[k % tables_].bytes.dbase_bytes);
        RenderedBytes().comma_bytes.swap(slots_[k % tables_].bytes.comma_bytes);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            slots_[k % tables_].converted = false;
            taken_ = k + 1;
        }
        freed_.notify_all();
    }

    void Stop() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        freed_.notify_all();
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
    }

private:
    struct Slot {
        dbfmt::WideTable table;
        RenderedBytes bytes;
        std::int32_t code = DBFMT_OK;
        std::exception_ptr fault;
        bool converted = false;
    };

    // Thread i: its parts in turn.
    void Work(PartConverter& converter, std::size_t i) {
        std::size_t step = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            freed_.wait(lock, [&] { return stopping_ || started_ != 0; });
            step = started_;
        }
        for (std::size_t k = first_ + i; k < work_.starts.size(); k += step) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                freed_.wait(lock, [&] { return stopping_ || k < taken_ + tables_; });
                if (stopping_) return;
            }
            Slot& slot = slots_[k % tables_];
            std::int32_t code = DBFMT_OK;
            std::exception_ptr fault;
            try {
                code = converter.Empty(slot.table);
                if (code == DBFMT_OK) code = converter.Convert(k, slot.table);
                if (code == DBFMT_OK) TakeFigures(work_.figures, slot.table);
                if (code == DBFMT_OK && work_.rendering != nullptr)
                    code = work_.rendering->Render(slot.table, slot.bytes);
            } catch (...) {
                fault = std::current_exception();
            }
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                slot.code = code;
                slot.fault = fault;
                slot.converted = true;
            }
            converted_.notify_all();
        }
    }

    const PartWork& work_;
    const std::size_t ahead_;
    const std::size_t first_;
    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<PartConverter>> converters_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable converted_;  // a part converted
    std::condition_variable freed_;      // the threads started, a part taken, or the walk stopped
    std::size_t started_ = 0;            // the threads started (0 until all are)
    std::size_t tables_ = 1;             // the tables of the ring in use: ahead_ per thread started
    std::size_t taken_;                  // the parts taken
    bool stopping_ = false;
};

// The threads for the parts, and the parts each converts ahead of take:
// none (the parts converted in turn) for an input of one part; else up
// to 4, one fewer than the cores, 2 parts ahead each, as long as the parts
// held (the tables, and each thread's copy of its part's bytes) hold
// about kHeldBytes of the input at most, so that parts of wide rows take
// fewer.
struct Workers {
    unsigned threads = 1;
    std::size_t ahead = 2;
};

constexpr std::size_t kHeldBytes = 16 << 20;

Workers WorkersFor(const ConversionOptions& options, const std::vector<RowPlace>& starts) {
    Workers workers;
    if (options.part_workers != 0) {
        workers.threads = options.part_workers;
        return workers;
    }
    if (starts.size() < 2) return workers;
    const unsigned cores = std::thread::hardware_concurrency();
    workers.threads = cores < 2 ? 1 : std::min(4u, cores - 1);
    const std::size_t part_bytes = (starts.back().offset - starts.front().offset) / (starts.size() - 1);
    const std::size_t held = std::max<std::size_t>(2, kHeldBytes / std::max<std::size_t>(part_bytes, 1));
    while (workers.threads * (workers.ahead + 1) > held && workers.ahead > 1) --workers.ahead;
    while (workers.threads * (workers.ahead + 1) > held && workers.threads > 1) --workers.threads;
    return workers;
}

}  // namespace

std::int32_t ConvertInParts(InputText& input, const PartRows& rows, const std::vector<RowPlace>& starts,
                            const ConversionOptions& options, const Header& header,
                            const dbfmt::WideTable& figures, const PartRendering* rendering,
                            const PartTake& take) {
    const PartWork work{input, rows, starts, options, header, figures, rendering};
    const Workers workers = WorkersFor(options, starts);
    bool going_on = true;
    if (workers.threads <= 1) return ConvertInTurn(work, take, 0, starts.size(), going_on);
    // The first part is converted and taken here, before any thread
    // starts: take opens every file with its first part, and so does before
    // a thread reads the input (a thread whose read faults, the input cut
    // short, removes the temporary files, and one opened after would stay).
    std::int32_t code = ConvertInTurn(work, take, 0, 1, going_on);
    if (code != DBFMT_OK || !going_on || starts.size() == 1) return code;
    PartPipeline pipeline(work, workers.ahead, 1);
    if (!pipeline.Start(workers.threads, code))
        return code != DBFMT_OK ? code : ConvertInTurn(work, take, 1, starts.size(), going_on);
    ReleasedText released(input, starts);
    for (std::size_t k = 1; k < starts.size(); ++k) {
        dbfmt::WideTable* part = nullptr;
        RenderedBytes* rendered = nullptr;
        code = pipeline.Await(k, part, rendered);
        if (code != DBFMT_OK) break;
        if (!take(*part, rendered)) break;
        pipeline.Taken(k);
        released.PassedPart(k);
    }
    pipeline.Stop();
    return code;
}

}  // namespace dbfmt_cli
