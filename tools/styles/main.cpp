// Writes the initial style database from the published style tables, with
// the style store's own writer, once every shipped style passes the checks.
//
// usage: qv_initial_styles <bjcp.csv> <ba.csv> <output folder>
// Any problem is printed and ends the run without writing, so the build stops.
#include "InitialStyles.h"

#include <QCoreApplication>
#include <cstdio>

using namespace qv;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: qv_initial_styles <bjcp.csv> <ba.csv> <output folder>\n");
        return 2;
    }
    initialstyles::Result r =
        initialstyles::build(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (!r.problems.isEmpty()) {
        for (const QString& p : r.problems) std::fprintf(stderr, "qv_initial_styles: %s\n", qPrintable(p));
        std::fprintf(stderr, "qv_initial_styles: the style tables need a correction (data/styles/README.md)\n");
        return 1;
    }
    StyleDatabase& d = *r.db;
    int second = 0;
    for (int i = 0; i < d.styleCount; ++i) second += d.styles[static_cast<size_t>(i)].styleSource == sourceAOB;
    std::printf("initial styles: %d categories, %d styles (%d of the second guide's %d)\n", d.categoryCount,
                d.styleCount, second, r.secondGuideRows);
    if (const int err = BeerStyles::writeStyleFiles(d, QString::fromLocal8Bit(argv[3])); err != 0) {
        std::fprintf(stderr, "qv_initial_styles: writing failed (error %d)\n", err);
        return 1;
    }
    return 0;
}
