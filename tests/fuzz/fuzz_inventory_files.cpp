// The five inventory files: any bytes must decode without harm, walking the
// entries as the bytes arrive must agree with walking them whole, and once
// decoded items are written and read again they must stay the same.
#include "common/TextRules.h"
#include "inventory/InventoryFiles.h"
#include "preferences/Measures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        qv::initMeasureTables();
        qv::setRegional(qv::Regional::usEnglish());
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    const int category = data[0] % qv::kInvCategoryCount;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    // Walked block by block as a file arrives, the entries come to the walk of the whole.
    const qsizetype block = 1 + data[0] / qv::kInvCategoryCount;
    qv::InvFileIndexer indexer(category);
    for (qsizetype got = 0; got < bytes.size();) {
        got = std::min(got + block, bytes.size());
        indexer.advance(QByteArrayView(bytes).first(got));
    }
    const qv::InvFileContent walked = indexer.finish(bytes);
    const qv::InvFileContent whole = qv::indexInventoryFile(category, bytes);
    if (walked.entries != whole.entries || walked.error != whole.error || walked.badRecords != whole.badRecords ||
        walked.cutRecord != whole.cutRecord || walked.cutComment != whole.cutComment)
        std::abort();

    const qv::InvFileContent first = qv::decodeInventoryFile(category, bytes);
    if (first.error == qv::kInvFormatVersion) std::abort(); // never a format version as an error
    const qv::InvFileContent second =
        qv::decodeInventoryFile(category, qv::encodeInventoryFile(category, first.items));
    if (second.error != 0) std::abort();
    const qv::InvFileContent third =
        qv::decodeInventoryFile(category, qv::encodeInventoryFile(category, second.items));
    if (third.items != second.items) std::abort();
    return 0;
}
