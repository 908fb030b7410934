// The two style files: any bytes load without failing, every loaded style is
// listed, and what is saved loads back as the same tables.
// The input is split at its first byte: that many times 146 bytes go to the
// category file, the rest is the style file.
#include "styles/BeerStyles.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const QByteArray all(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const qsizetype split = std::min<qsizetype>(qsizetype(data[0]) * kCategoryRecordSize, all.size());
    BeerStyles::initStyleFieldNames();

    auto d = std::make_unique<StyleDatabase>();
    BeerStyles::parseCategoryFile(all.left(split), *d);
    BeerStyles::parseStyleFile(all.mid(split), *d);
    if (d->categoryCount > kMaxCategories || d->styleCount > kMaxStyles) std::abort();
    if (d->list.size() != d->styleCount) std::abort();

    // Once saved (blank names dropped, links renumbered), a load and a save
    // give the same files again.
    auto save = [](StyleDatabase& db, QByteArray& cats, QByteArray& styles) {
        BeerStyles::renumberCategories(db);
        cats = BeerStyles::categoryFileBytes(db);
        styles = BeerStyles::styleFileBytes(db);
    };
    QByteArray cats1, styles1, cats2, styles2;
    save(*d, cats1, styles1);
    auto once = std::make_unique<StyleDatabase>();
    BeerStyles::parseCategoryFile(cats1, *once);
    BeerStyles::parseStyleFile(styles1, *once);
    save(*once, cats1, styles1);
    auto twice = std::make_unique<StyleDatabase>();
    BeerStyles::parseCategoryFile(cats1, *twice);
    BeerStyles::parseStyleFile(styles1, *twice);
    save(*twice, cats2, styles2);
    if (cats1 != cats2 || styles1 != styles2) std::abort();
    return 0;
}
