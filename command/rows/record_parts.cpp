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
void TakeFigures(const DbFormatter& figures, DbFormatter& part) {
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
    const RowsFromPlace& rows;
    const std::vector<RowPlace>& starts;
    const ConversionOptions& options;
    const Header& header;
};

// Converts parts, one at a time, into tables: one per thread.
class PartConverter {
public:
    explicit PartConverter(const PartWork& work) : work_(work), converter_(work.input, work.options, work.header) {
        converter_.ValuesOnly();  // the first pass took what the values tell
    }

    // Part k's records into part, an empty table with the fields defined.
    // Every part but the last holds records_per_part records; the last, the
    // rows to the end.
    std::int32_t Convert(std::size_t k, DbFormatter& part) {
        const std::unique_ptr<RowSource> source = work_.rows(work_.starts[k]);
        const bool last = k + 1 == work_.starts.size();
        while (last || part.recordCount < work_.options.records_per_part) {
            const RowSource::Status status = source->Next(row_);
            if (status == RowSource::Status::kEnd) break;
            if (status == RowSource::Status::kError || !converter_.Convert(row_, problems_)) return DBFMT_INVALID;
            const std::int32_t added = AddRecordFrom(part, converter_.arguments(), work_.header.fields.size());
            if (added != DBFMT_OK) return added == DBFMT_NO_MEMORY ? added : DBFMT_INVALID;
        }
        return DBFMT_OK;
    }

    // The table emptied of the part take was given, for the next.
    std::int32_t Empty(DbFormatter& part) {
        if (part.recordCount == 0) return DBFMT_OK;
        return CodeOf(DropRecords(work_.input, work_.header.fields, part, problems_));
    }

private:
    const PartWork& work_;
    RowConverter converter_;
    Row row_;
    Problems problems_;  // none: the first pass found none
};

// Gives back the memory of the text before a part's start, once every
// part before it is taken (no later part reads or writes there), a step of
// it at a time.
class ReleasedText {
public:
    ReleasedText(const InputText& input, const std::vector<RowPlace>& starts) : input_(input), starts_(starts) {}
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

std::int32_t ConvertInTurn(const PartWork& work, const DbFormatter& figures,
                           const std::function<bool(DbFormatter&)>& take) {
    Problems problems;
    DbFormatter part;
    if (const std::int32_t defined = CodeOf(DefineFields(work.input, work.header.fields, part, problems)))
        return defined;
    PartConverter converter(work);
    ReleasedText released(work.input, work.starts);
    for (std::size_t k = 0; k < work.starts.size(); ++k) {
        if (const std::int32_t code = converter.Empty(part)) return code;
        if (const std::int32_t code = converter.Convert(k, part)) return code;
        TakeFigures(figures, part);
        if (!take(part)) break;
        released.PassedPart(k);
    }
    return DBFMT_OK;
}

// The parts converted on threads, into a ring of tables: part k into
// table k % tables, which a thread takes only once part k - tables was
// taken, so that at most `tables` parts are held.  The threads end when
// every part is converted or the walk stops, and are joined before the
// pipeline is destroyed.
class PartPipeline {
public:
    PartPipeline(const PartWork& work, std::size_t tables) : work_(work), slots_(tables) {}
    ~PartPipeline() { Stop(); }
    PartPipeline(const PartPipeline&) = delete;
    PartPipeline& operator=(const PartPipeline&) = delete;

    // Defines the tables' fields, and starts up to workers threads; false
    // when none could be started (or a table could not be defined: code).
    bool Start(unsigned workers, std::int32_t& code) {
        Problems problems;
        for (Slot& slot : slots_) {
            code = CodeOf(DefineFields(work_.input, work_.header.fields, slot.table, problems));
            if (code != DBFMT_OK) return false;
        }
        sys::StartThreadsWithoutInterrupts([&] {
            for (unsigned i = 0; i < workers; ++i) {
                converters_.emplace_back(new PartConverter(work_));
                PartConverter* const own = converters_.back().get();
                try {
                    threads_.emplace_back([this, own] { Work(*own); });
                } catch (const std::system_error&) {
                    break;  // no more threads: those started do the work
                }
            }
        });
        return !threads_.empty();
    }

    // Waits for part k; its code, with part its table when DBFMT_OK.
    std::int32_t Await(std::size_t k, DbFormatter*& part) {
        Slot& slot = slots_[k % slots_.size()];
        std::unique_lock<std::mutex> lock(mutex_);
        converted_.wait(lock, [&] { return slot.converted; });
        if (slot.fault) {
            const std::exception_ptr fault = slot.fault;
            lock.unlock();
            Stop();
            std::rethrow_exception(fault);
        }
        part = &slot.table;
        return slot.code;
    }

    // Part k taken: its table goes back to the threads.
    void Taken(std::size_t k) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            slots_[k % slots_.size()].converted = false;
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
        DbFormatter table;
        std::int32_t code = DBFMT_OK;
        std::exception_ptr fault;
        bool converted = false;
    };

    void Work(PartConverter& converter) {
        for (;;) {
            std::size_t k = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                freed_.wait(lock, [&] {
                    return stopping_ || next_ >= work_.starts.size() || next_ < taken_ + slots_.size();
                });
                if (stopping_ || next_ >= work_.starts.size()) return;
                k = next_++;
            }
            Slot& slot = slots_[k % slots_.size()];
            std::int32_t code = DBFMT_OK;
            std::exception_ptr fault;
            try {
                code = converter.Empty(slot.table);
                if (code == DBFMT_OK) code = converter.Convert(k, slot.table);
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
    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<PartConverter>> converters_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable converted_;  // a part converted
    std::condition_variable freed_;      // a part taken, or the walk stopped
    std::size_t next_ = 0;               // the next part to convert
    std::size_t taken_ = 0;              // the parts taken
    bool stopping_ = false;
};

// The threads for the parts: none (the parts converted in turn) for an
// input of one part.
unsigned WorkersFor(const ConversionOptions& options, std::size_t parts) {
    if (options.part_workers != 0) return options.part_workers;
    if (parts < 2) return 1;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores < 2 ? 1 : std::min(4u, cores - 1);
}

}  // namespace

std::int32_t ConvertInParts(InputText& input, const RowsFromPlace& rows, const std::vector<RowPlace>& starts,
                            const ConversionOptions& options, const Header& header,
                            const DbFormatter& figures, const std::function<bool(DbFormatter&)>& take) {
    const PartWork work{input, rows, starts, options, header};
    const unsigned workers = WorkersFor(options, starts.size());
    if (workers <= 1) return ConvertInTurn(work, figures, take);
    PartPipeline pipeline(work, workers + 2);
    std::int32_t code = DBFMT_OK;
    if (!pipeline.Start(workers, code)) return code != DBFMT_OK ? code : ConvertInTurn(work, figures, take);
    ReleasedText released(input, starts);
    for (std::size_t k = 0; k < starts.size(); ++k) {
        DbFormatter* part = nullptr;
        code = pipeline.Await(k, part);
        if (code != DBFMT_OK) break;
        TakeFigures(figures, *part);
        if (!take(*part)) break;
        pipeline.Taken(k);
        released.PassedPart(k);
    }
    pipeline.Stop();
    return code;
}

}  // namespace dbfmt_cli
