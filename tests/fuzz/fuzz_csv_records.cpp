// The comma-separated record reader: any file reads to its end, every field
// within its bound, the records' lines rising, and a file of plain fields
// written back as its records are read gives the same records. The records
// are written back as UTF-8 whatever the file was taken as, so every
// character reads alike in either encoding (the substitute byte 0x1A too).
#include "common/ImportReader.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

namespace {

QList<qv::CsvRecord> readAll(QByteArray bytes, QChar* separator = nullptr)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    qv::CsvRecordReader reader(buffer);
    if (separator) *separator = reader.separator();
    QList<qv::CsvRecord> out;
    qv::CsvRecord record;
    int line = 0;
    while (reader.next(record)) {
        if (record.line <= line) std::abort();
        line = record.line;
        if (record.fields.isEmpty() || record.fields.size() != record.quoted.size()) std::abort();
        for (const QString& f : record.fields)
            if (f.size() > qv::kMaxImportLine) std::abort();
        out << record;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QChar separator;
    const QList<qv::CsvRecord> records = readAll(file, &separator);
    // Written back with every field quoted (a quote doubled), the records read the same.
    QByteArray again;
    bool cut = false;
    for (const qv::CsvRecord& r : records) {
        // Far from the bounds, so writing back (quotes doubled) cuts nothing.
        cut = cut || r.cut || r.text.size() > 4096;
        QStringList fields;
        for (QString f : r.fields) fields << QLatin1Char('"') + f.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        again += fields.join(separator).toUtf8() + "\r\n";
    }
    if (cut || records.size() > 200) return 0;
    const QList<qv::CsvRecord> back = readAll(again);
    if (back.size() != records.size()) std::abort();
    for (qsizetype i = 0; i < back.size(); ++i)
        if (back[i].fields != records[i].fields) std::abort();
    return 0;
}
