// The style import: any file, in either mode and with any answer to the
// source question, ends without failing and leaves the tables in bounds,
// every style listed under its own key; an export of what it took in imports
// back to the same tables.
#include "styles/BeerStyles.h"
#include "styles/StyleExchange.h"

#include <QByteArray>
#include <QDateTime>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace qv;

namespace {

void checkBounds(const StyleDatabase& d)
{
    if (d.categoryCount < 0 || d.categoryCount > kMaxCategories) std::abort();
    if (d.styleCount < 0 || d.styleCount > kMaxStyles) std::abort();
    if (d.list.size() != d.styleCount) std::abort();
    for (int i = 0; i < d.styleCount; ++i)
        if (d.listRow(QStringLiteral("B%1").arg(d.styles[static_cast<size_t>(i)].styleIndex)) < 0) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // The first byte picks the mode and the source answer; the rest is the file.
    const bool replace = (data[0] & 1) != 0;
    const int source = static_cast<int>((data[0] >> 1) % 4) - 1;
    const QByteArray file(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    BeerStyles::initStyleFieldNames();
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));

    auto d = std::make_unique<StyleDatabase>();
    d->categoryCount = 1;
    d->categories[0].category = QStringLiteral("Existing");
    const StyleImport in = importStyleFile(*d, file, replace, QStringLiteral("f.csv"), now, [source] { return source; });
    checkBounds(*d);
    if (in.result != StyleImport::Result::Imported) return 0;

    // What was taken in goes out and comes back in; from then on (a double
    // quote has become "'") an export and an import give the same file again.
    auto roundTrip = [&](const StyleDatabase& from, std::unique_ptr<StyleDatabase>& to) {
        const QByteArray file = exportStyleFile(from, QStringLiteral("out.csv"), now).file;
        to = std::make_unique<StyleDatabase>();
        const StyleImport again = importStyleFile(*to, file, true, QStringLiteral("out.csv"), now, [] { return 0; });
        if (again.result != StyleImport::Result::Imported) std::abort();
        checkBounds(*to);
        return file;
    };
    std::unique_ptr<StyleDatabase> once, twice;
    roundTrip(*d, once);
    const QByteArray second = roundTrip(*once, twice);
    if (exportStyleFile(*twice, QStringLiteral("out.csv"), now).file != second) std::abort();
    return 0;
}
