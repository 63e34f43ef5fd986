/*
 * Turns scanned records into JSON lines on a worker pool while keeping their order. The scanning
 * thread fills `_current` in Record, and Submit puts it on both `_todo` (for the workers) and
 * `_pending` (for ordering). Work takes batches from `_todo` under `_mutex`, writes them without
 * the lock, then sets `done` and signals `_batchDone`. EmitFront waits for the oldest pending
 * batch, writes its text to the output and returns the batch to `_free`. Batches are allocated
 * lazily up to `_maxBatches`; after that NextBatch blocks on the oldest one.
 */
#include "parallel_jsonl.h"

#include <algorithm>

namespace zeldump {

namespace {
// Past this many the hand-off costs more than the threads bring.
constexpr unsigned kMaxDefaultThreads = 16;
} // namespace

unsigned DefaultThreads()
{
    // hardware_concurrency may report 0, which becomes 1; 32 cores give 16.
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxDefaultThreads);
}

ParallelJsonlSink::ParallelJsonlSink(Output& output, const std::vector<unsigned short>& ids,
                                     DumpStatistics* statistics, unsigned threads,
                                     size_t batchRecords)
    : _output(output), _ids(ids), _statistics(statistics),
      _batchRecords(std::max<size_t>(batchRecords, 1)),
      // Each worker busy with one batch, one more queued for each, one being filled.
      _maxBatches(2 * std::clamp(threads, 1u, kMaxThreads) + 1)
{
    // `_batches` is empty here, so NextBatch allocates and never waits on workers that do not
    // exist yet.
    _current = NextBatch();
    // Out-of-range counts are clamped, so 0 becomes 1 and 100 becomes 64.
    threads = std::clamp(threads, 1u, kMaxThreads);
    _threads.reserve(threads);
    for (unsigned i = 0; i < threads; ++i)
        _threads.emplace_back([this] { Work(); });
}

ParallelJsonlSink::~ParallelJsonlSink()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _workReady.notify_all();
    for (std::thread& thread : _threads)
        thread.join();
}

bool ParallelJsonlSink::Wants(bool /*isGroup*/, unsigned short id) const
{
    return _ids.Wants(id);
}

bool ParallelJsonlSink::Record(const ScannedRecord& record)
{
    if (_statistics)
        _statistics->Count(record);
    Batch& batch = *_current;
    Entry& entry = batch.entries.emplace_back();
    entry.record = record;
    // Workers write only from the plan and the copied bytes, never through the scanner's decoder.
    entry.record.decoded = nullptr;
    if (const DecodedRecord* decoded = record.decoded) {
        // Plans in use by a worker stay alive until this batch is handed on.
        const RecordPlan& plan = decoded->Plan(&batch.retired);
        if (plan.readsItems) {
            // Values read through the items live in the scanner's buffers:
            // this line is written now.
            _scratch.Clear();
            JsonlWriter::WriteLine(record, &plan, decoded->Record().Get_data_pointer(), _scratch);
            // A nonzero `written` makes WriteBatch copy this substring instead of writing the line
            // again.
            entry.at = batch.written.size();
            entry.written = _scratch.Text().size();
            batch.written += _scratch.Text();
        } else {
            entry.plan = &plan;
            entry.at = batch.bytes.size();
            const unsigned char* bytes = decoded->Record().Get_data_pointer();
            // Only `plan.extent` bytes are copied: the furthest byte any leaf reads.
            batch.bytes.insert(batch.bytes.end(), bytes, bytes + plan.extent);
        }
    }
    if (batch.entries.size() >= _batchRecords)
        return Submit();
    return !_output.Failed();
}

bool ParallelJsonlSink::ReadDone()
{
    // Without this mode, read boundaries do not end a batch.
    if (!_flushEachRead)
        return !_output.Failed();
    if (!_current->entries.empty())
        Submit();
    // Waits for every pending batch, so all text so far reaches the output before the flush.
    Emit(true);
    return _output.Flush();
}

bool ParallelJsonlSink::Finish()
{
    if (!_current->entries.empty())
        Submit();
    Emit(true);
    return !_output.Failed();
}

void ParallelJsonlSink::Work()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _workReady.wait(lock, [this] { return _stopping || !_todo.empty(); });
        // Batches still in `_todo` at destruction are never written.
        if (_stopping)
            return;
        Batch* batch = _todo.front();
        _todo.pop_front();
        // The scanner does not touch a batch in the pool until `done`, so it is written without
        // the lock.
        lock.unlock();
        WriteBatch(*batch);
        lock.lock();
        batch->done = true;
        // The scanning thread is the only one that waits for a batch.
        _batchDone.notify_one();
    }
}

void ParallelJsonlSink::WriteBatch(Batch& batch)
{
    Output& out = batch.text;
    out.Clear();
    for (const Entry& entry : batch.entries) {
        if (entry.written)
            out.Append(std::string_view(batch.written).substr(entry.at, entry.written));
        else
            JsonlWriter::WriteLine(entry.record, entry.plan, batch.bytes.data() + entry.at, out);
    }
}

bool ParallelJsonlSink::Submit()
{
    {
        std::lock_guard lock(_mutex);
        _todo.push_back(_current);
    }
    _workReady.notify_one();
    _pending.push_back(_current);
    _current = nullptr;
    // Non-blocking: returns already finished batches to `_free` before a new one is chosen.
    Emit(false);
    _current = NextBatch();
    return !_output.Failed();
}

ParallelJsonlSink::Batch* ParallelJsonlSink::NextBatch()
{
    if (_free.empty() && _batches.size() < _maxBatches) {
        _batches.push_back(std::make_unique<Batch>());
        _batches.back()->bytes.reserve(_batchRecords * 128);
        return _batches.back().get();
    }
    if (_free.empty())
        EmitFront(); // waits for the oldest batch
    Batch* batch = _free.back();
    _free.pop_back();
    return batch;
}

void ParallelJsonlSink::Emit(bool all)
{
    while (!_pending.empty()) {
        if (!all) {
            // Outside `all` mode, stops at the first unfinished batch instead of blocking.
            std::lock_guard lock(_mutex);
            if (!_pending.front()->done)
                return;
        }
        EmitFront();
    }
}

void ParallelJsonlSink::EmitFront()
{
    Batch* batch = _pending.front();
    {
        std::unique_lock lock(_mutex);
        _batchDone.wait(lock, [batch] { return batch->done; });
    }
    _pending.pop_front();
    _output.Write(batch->text.Text());
    batch->text.Clear();
    batch->entries.clear();
    batch->bytes.clear();
    batch->written.clear();
    batch->retired.clear();
    // Reset so the next Submit of this reused batch waits for its new text.
    batch->done = false;
    _free.push_back(batch);
}

} // namespace zeldump
