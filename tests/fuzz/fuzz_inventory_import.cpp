// The comma-separated import engine: any file must run to a known result,
// store at most one item per data line and never more fields than a list has.
#include "inventory/ImportExport.h"
#include "inventory/InventoryModel.h"
#include "preferences/Measures.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

// Drives one import from fuzz bytes: byte 0 picks the category, byte 1 the options, and the rest
// is the file, so inputs under two bytes are skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        qv::initMeasureTables();
        return true;
    }();
    (void)ready;
    if (size < 2) return 0;
    const int category = data[0] % qv::kInvCategoryCount;
    const int layout = data[1] % 2;
    QByteArray file(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    // Counted over the whole file, header line included, as the yardstick for the size check after
    // the import.
    const qsizetype lineCount = qv::fileLines(file).size();
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    qv::CsvRecordReader records(buffer);

    QStringList names;
    std::vector<int> formats;
    const int count = qv::invColumnCount(category);
    for (int n = 1; n <= count; ++n) {
        names << qv::invColumnCaption(category, n);
        formats.push_back(n == 1 ? 50 : (n == 4 ? -2 : -1));
    }
    // Bit 0 of this byte already chose the layout, so the two settings vary independently: 3 gives
    // layout 1 and passes 2 here.
    qv::initImportCounters(data[1] & 2);
    qv::StatusLog log;
    std::vector<qv::InvRow> target(1, qv::InvRow(qv::InvItem(count)));
    qv::CsvRecord header;
    // The header must be taken off the reader first, so that the import starts at the line after
    // it.
    records.next(header);
    const int result = qv::importCsvFile(records, header.fields, log, count, names, formats, QStringLiteral("qv"),
                                         QString(), layout, target, category);
    const bool known = result == -1 || result == 0 || result == 1 || result == 2 || result == 4 || result == 6 ||
                       result == 16 || result == 24;
    if (!known) std::abort();
    // The extra one is the row the target held before the import.
    if (target.size() > static_cast<size_t>(lineCount) + 1) std::abort();
    for (const qv::InvRow& row : target)
        if (row.texts.size() != count) std::abort();
    return 0;
}
