#pragma once
// A pass over every record of the user file with the work on worker
// threads: each worker reads its batch (one positioned read call) into
// its slot and works on it, and the batches' results are taken in record
// order on the calling thread, where a read fault of a batch is thrown
// when its turn comes, as a one-thread pass would throw it.
#include <algorithm>
#include <new>
#include <span>

#include "admin/ordered_batches.h"
#include "admin/text_writer.h"
#include "shared/user_file.h"

namespace boardusers {

// Records a worker reads and works on at a time: a quarter of the one-thread
// pass's batch. Each batch's output is held until its turn to be written,
// and on a virtual machine every page of memory first touched was measured
// to cost some microseconds: smaller batches hold fewer pages, and the
// four times as many read calls cost less than those pages did.
inline constexpr int64_t kWorkBatch = shared::kRecordBatch / 4;

// Room for records, made on the calling thread and not touched before
// records are read into it (which makes them: a record is its bytes
// alone). Made there, as a worker that allocated would first make itself
// an arena, whose trimming unmaps memory and stops every thread of the
// process for the unmapping. On a page boundary, as the one-thread pass
// reads into: the kernel's copy into a block that starts 16 bytes into a
// page was measured several times slower.
class RecordsBlock {
 public:
  explicit RecordsBlock(int64_t n)
      : recs_(static_cast<shared::UserRecord*>(
            ::operator new(sizeof(shared::UserRecord) * static_cast<size_t>(std::max<int64_t>(n, 1)), kPage))) {}
  RecordsBlock(const RecordsBlock&) = delete;
  RecordsBlock& operator=(const RecordsBlock&) = delete;
  ~RecordsBlock() { ::operator delete(recs_, kPage); }
  // Records first to first + n - 1, counted from 1, read into their place.
  std::span<shared::UserRecord> Read(const shared::UserFile& file, int64_t first, int64_t n) {
    std::span<shared::UserRecord> part(recs_, static_cast<size_t>(n));
    file.ReadRecords(first, part);
    return part;
  }

 private:
  static constexpr std::align_val_t kPage{4096};
  shared::UserRecord* recs_;
};

// A batch of records and what a worker made of them.
template <class Out>
struct RecordBatch {
  RecordBatch() = default;
  RecordBatch(const RecordBatch&) = delete;
  RecordBatch& operator=(const RecordBatch&) = delete;

  // Made on the calling thread, see RecordsBlock.
  RecordsBlock buffer{kWorkBatch};
  int pass = 0;
  int64_t first = 1;  // the record number of recs[0]
  std::span<const shared::UserRecord> recs;
  Out out;
};

// Records 1 to count, in passes over the file one after the other: each
// batch read and worked on by a worker, work(pass, batch), and taken in
// order here, take(pass, batch); a pass begins once every batch of the one
// before it was taken, on the same workers. prepare(out) first readies
// each slot's output on this thread.
template <class Out, class Prepare, class Work, class Take>
void PassesOnWorkers(const shared::UserFile& file, int64_t count, int passes, Prepare&& prepare, Work&& work,
                     Take&& take) {
  constexpr int64_t per = kWorkBatch;
  const int64_t batches = (count + per - 1) / per;
  InOrderedBatches<RecordBatch<Out>>(
      batches * passes, [&](RecordBatch<Out>& batch) { prepare(batch.out); },
      [&](int64_t b, RecordBatch<Out>& batch) {
        batch.pass = static_cast<int>(b / batches);
        batch.first = 1 + b % batches * per;
        batch.recs = batch.buffer.Read(file, batch.first, std::min(per, count - batch.first + 1));
        work(batch.pass, batch);
      },
      [&](const RecordBatch<Out>& batch) { take(batch.pass, batch); }, MostWorkers(), batches);
}

// Records 1 to count in one pass: work(batch) on the workers and
// take(batch) in order here.
template <class Out, class Prepare, class Work, class Take>
void ForEachBatchOnWorkers(const shared::UserFile& file, int64_t count, Prepare&& prepare, Work&& work, Take&& take) {
  PassesOnWorkers<Out>(
      file, count, 1, prepare, [&](int, RecordBatch<Out>& batch) { work(batch); },
      [&](int, const RecordBatch<Out>& batch) { take(batch); });
}

// Records 1 to count as text in one pass: put(at, n, rec) writes what
// record n gives, room characters at the most, on a worker, and
// take(text) gets each batch's text in order here. The room of a whole
// batch is made once for each slot on this thread: only the pages
// written are ever touched.
template <class PutRecord, class Take>
void WriteOnWorkers(const shared::UserFile& file, int64_t count, size_t room, PutRecord&& put, Take&& take) {
  const size_t batchRoom = static_cast<size_t>(kWorkBatch) * room;
  ForEachBatchOnWorkers<TextBuffer>(
      file, count, [&](TextBuffer& text) { text.Room(batchRoom); },
      [&](RecordBatch<TextBuffer>& batch) {
        batch.out.clear();
        char* at = batch.out.Room(batchRoom);
        for (size_t k = 0; k < batch.recs.size(); ++k)
          at = put(at, batch.first + static_cast<int64_t>(k), batch.recs[k]);
        batch.out.Done(at);
      },
      [&](const RecordBatch<TextBuffer>& batch) { take(batch.out.view()); });
}

}  // namespace boardusers
