// The five inventory files: any bytes must decode without harm, and once
// decoded items are written and read again they must stay the same.
#include "common/TextRules.h"
#include "inventory/InventoryFiles.h"
#include "preferences/Measures.h"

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
