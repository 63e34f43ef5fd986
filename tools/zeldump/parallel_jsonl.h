#pragma once

#include "dump_writers.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zeldump {

// The threads that write JSON lines by default: one per core, at least one,
// at most kMaxThreads.
unsigned DefaultThreads();
constexpr unsigned kMaxThreads = 64;

// JSON lines written by a pool of threads, in the records' order. The
// scanning thread gathers the records into batches (each record's header,
// its plan and a copy of the bytes the plan reads), counts them and hands
// each full batch to the pool; a worker writes a batch's text into the
// batch's own buffer; the scanning thread hands the texts on in order. A
// bounded number of batches is in flight, so memory does not grow with the
// input. The text is the one JsonlWriter writes, byte for byte.
class ParallelJsonlSink : public RecordSink
{
public:
    static constexpr size_t kDefaultBatchRecords = 512;

    ParallelJsonlSink(Output& output, const std::vector<unsigned short>& ids,
                      DumpStatistics* statistics, unsigned threads,
                      size_t batchRecords = kDefaultBatchRecords);
    // Stops the pool; text not yet handed on is dropped (see Finish).
    ~ParallelJsonlSink() override;
    ParallelJsonlSink(const ParallelJsonlSink&) = delete;
    ParallelJsonlSink& operator=(const ParallelJsonlSink&) = delete;

    bool Wants(bool isGroup, unsigned short id) const override;
    bool Record(const ScannedRecord& record) override;
    bool ReadDone() override;

    // Hands the text on after every read of the input (a batch ends there),
    // for a reader watching a live stream.
    void SetFlushEachRead(bool each) { _flushEachRead = each; }

    // Hands on the text of every record so far, in order, once written;
    // false once the output could not be written. The scanner whose records
    // these are must live until then.
    bool Finish();

private:
    struct Entry {
        ScannedRecord record; // its `decoded` left null
        // Null: no fields, or the whole line written beforehand (`written`).
        const RecordPlan* plan = nullptr;
        size_t at = 0;      // of the record's bytes, or of its line in `written`
        size_t written = 0; // the length of a line written beforehand
    };
    struct Batch {
        std::vector<Entry> entries;
        std::vector<unsigned char> bytes; // the records' bytes the plans read
        std::string written;              // lines the scanning thread wrote itself
        RetiredPlans retired;             // plans dropped while this batch was filled
        Output text{nullptr};             // written by a worker
        bool done = false;                // guarded by _mutex
    };

    void Work();
    static void WriteBatch(Batch& batch);
    // Hands the batch being filled to the pool and takes the next one.
    bool Submit();
    Batch* NextBatch();
    // Hands on the finished batches at the front, or all of them.
    void Emit(bool all);
    void EmitFront();

    Output& _output;
    IdFilter _ids;
    DumpStatistics* _statistics;
    size_t _batchRecords;
    size_t _maxBatches;
    bool _flushEachRead = false;
    Output _scratch{nullptr}; // a line the scanning thread writes itself

    std::vector<std::unique_ptr<Batch>> _batches;
    std::vector<Batch*> _free;
    std::deque<Batch*> _pending; // handed to the pool, in the records' order
    Batch* _current = nullptr;

    std::mutex _mutex;
    std::condition_variable _workReady;
    std::condition_variable _batchDone;
    std::deque<Batch*> _todo;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

} // namespace zeldump
