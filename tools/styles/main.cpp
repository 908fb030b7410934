// Turns the published style tables (one row a style: guide, category_id,
// category, style_id, name, og_min, og_max, fg_min, fg_max, ibu_min, ibu_max,
// color_min, color_max, color_unit, abv_min, abv_max) into the two style files
// of an initial database, written by the style store's own writer.
//
// usage: qv_initial_styles <bjcp.csv> <ba.csv> <output folder>
// The first table is taken whole (source BJCP); the second (source AOB) fills
// what room the tables have left.
#include "styles/BeerStyles.h"
#include "common/TextRules.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <array>
#include <memory>

using namespace qv;

namespace {

// The load reports a full table when it reads the 251st style (or the 51st
// category), and the style editor adds none past 250: the shipped database
// stays below both, so no start shows the message.
constexpr int kInitialStyleLimit = kMaxStyles - 1;

QStringList splitCsvLine(const QString& line)
{
    QStringList out;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            out.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    out.append(field);
    return out;
}

bool readTable(const QString& path, QList<QStringList>& rows)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    bool header = true;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (header) {
            header = false;
            continue;
        }
        if (line.isEmpty()) continue;
        QStringList fields = splitCsvLine(line);
        if (fields.size() < 16) return false;
        rows.append(fields);
    }
    return true;
}

// An empty cell is a range the guide gives no number for: 0.
double number(const QString& text) { return text.trimmed().isEmpty() ? 0.0 : text.trimmed().toDouble(); }

// A gravity written in points (1055 for 1.055) becomes a specific gravity.
double gravity(const QString& text)
{
    const double v = number(text);
    return v >= 2.0 ? v / 1000.0 : v;
}

// A pair published high end first is stored low end first.
std::array<double, 2> pair(double a, double b) { return a <= b ? std::array<double, 2>{a, b} : std::array<double, 2>{b, a}; }

// Adds a table's rows; false when a table ran full before the rows ended.
bool addGuide(const QList<QStringList>& rows, int16_t source, StyleDatabase& d)
{
    for (const QStringList& r : rows) {
        const QString catId = r[1].trimmed();
        const QString catName = r[2].trimmed();
        int cat = -1;
        for (int i = 0; i < d.categoryCount; ++i) {
            const BeerCategoryRec& c = d.categories[static_cast<size_t>(i)];
            if (c.categorySource == source && trimBlanks(c.categoryId) == catId && trimBlanks(c.category) == catName)
                cat = i;
        }
        if (cat < 0) {
            if (d.categoryCount >= kMaxCategories - 1 || d.styleCount >= kInitialStyleLimit) return false;
            cat = d.categoryCount++;
            BeerCategoryRec& c = d.categories[static_cast<size_t>(cat)];
            c = BeerCategoryRec();
            c.categorySource = source;
            c.categoryId = fixedField(catId, 20);
            c.category = fixedField(catName, 50);
            c.subCategory = fixedField(QString(), 50);
            c.categoryIndex = static_cast<int16_t>(cat);
        }
        if (d.styleCount >= kInitialStyleLimit) return false;
        const int n = d.styleCount++;
        BeerStyleRec& s = d.styles[static_cast<size_t>(n)];
        s = BeerStyleRec();
        s.styleSource = source;
        s.styleId = fixedField(r[3].trimmed(), 20);
        s.styleName = fixedField(r[4].trimmed(), 60);
        s.categoryIndex = static_cast<int16_t>(cat);
        s.og = pair(gravity(r[5]), gravity(r[6]));
        s.fg = pair(gravity(r[7]), gravity(r[8]));
        s.ibu = pair(number(r[9]), number(r[10]));
        s.srm = pair(number(r[11]), number(r[12]));
        s.abv = pair(number(r[14]), number(r[15]));
        s.styleIndex = static_cast<int16_t>(n);
        d.list.append(BeerStyles::listItemFor(d, n, QString()));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: qv_initial_styles <bjcp.csv> <ba.csv> <output folder>\n");
        return 2;
    }
    QList<QStringList> bjcp, ba;
    if (!readTable(QString::fromLocal8Bit(argv[1]), bjcp) || !readTable(QString::fromLocal8Bit(argv[2]), ba)) {
        std::fprintf(stderr, "qv_initial_styles: cannot read the style tables\n");
        return 1;
    }
    BeerStyles::initStyleFieldNames();
    auto d = std::make_unique<StyleDatabase>();
    if (!addGuide(bjcp, sourceBJCP, *d)) {
        std::fprintf(stderr, "qv_initial_styles: the first guide does not fit the tables\n");
        return 1;
    }
    const int before = d->styleCount;
    addGuide(ba, sourceAOB, *d);
    std::printf("initial styles: %d categories, %d styles (%d of the second guide's %d)\n", d->categoryCount,
                d->styleCount, d->styleCount - before, static_cast<int>(ba.size()));
    if (const int err = BeerStyles::writeStyleFiles(*d, QString::fromLocal8Bit(argv[3])); err != 0) {
        std::fprintf(stderr, "qv_initial_styles: writing failed (error %d)\n", err);
        return 1;
    }
    return 0;
}
