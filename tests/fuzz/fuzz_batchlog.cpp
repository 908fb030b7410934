// Batch-log records from arbitrary bytes: the reader never fails hard, the
// clamped indexes stay inside their lists, and a record written and read
// again writes the same bytes.
#include "batchlog/BatchLogRecord.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (qsizetype at = 0; at < bytes.size() || at == 0; at += qv::kBatchLogRecordLength) {
        qv::BatchLogRec rec;
        const bool sound = qv::decodeBatchLog(bytes.mid(at, qv::kBatchLogRecordLength), rec);
        qv::clampBatchLog(rec);
        if (rec.logStatus < 0 || rec.logStatus >= qv::kBatchStates) std::abort();
        if (rec.readingCount < 0 || rec.readingCount > qv::kMaxBatchReadings) std::abort();
        const QByteArray once = qv::encodeBatchLog(rec);
        if (once.size() != qv::kBatchLogRecordLength) std::abort();
        qv::BatchLogRec again;
        if (qv::decodeBatchLog(once, again) != sound) std::abort();
        if (qv::encodeBatchLog(again) != once) std::abort();
        if (bytes.isEmpty()) break;
    }
    return 0;
}
