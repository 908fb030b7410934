/*
 * Builds style files from short definitions and loads them through the store, so that tests work
 * on real files and on the global tables. makeCategory and makeStyle turn plain text into
 * fixed-width records, styleEntry adds the comment behind a style record, and writeDatabase writes
 * both files. Writing alone does not change the tables: a test calls LoadBeerStyles afterwards, or
 * uses loadSmallDatabase, which does both.
 */
#pragma once
// A style database on disk for the tests: categories and styles written into
// the test's Data folder with the store's own record writer.
#include "services/Printing.h"
#include "common/TextRules.h"
#include "recipe/StyleCheck.h"
#include "styles/BeerStyles.h"
#include "support/QvTest.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace qv::test {

inline BeerCategoryRec makeCategory(const QString& id, const QString& name, const QString& sub = QString(),
                                    int16_t source = 2)
{
    BeerCategoryRec c;
    c.categorySource = source;
    c.categoryId = fixedField(id, 20);
    c.category = fixedField(name, 50);
    c.subCategory = fixedField(sub, 50);
    return c;
}

// The defaults let a test give just a name or the first few members, and the order of the members
// is what the short brace lists rely on.
struct StyleDef {
    QString name;
    // The number by which the style refers to its category; after a load this is the category's
    // place in the file written here, if no record is left out.
    int16_t category = 0;
    int16_t source = 2;
    std::array<double, 2> og{1.040, 1.060};
    std::array<double, 2> fg{1.008, 1.012};
    std::array<double, 2> ibu{20, 35};
    std::array<double, 2> srm{2.5, 4};
    std::array<double, 2> abv{4, 5.5};
    QString comment{};
    QString id{};
};

// The comment is not part of the record, so it is left to styleEntry.
inline BeerStyleRec makeStyle(const StyleDef& s)
{
    BeerStyleRec r;
    r.styleSource = s.source;
    r.styleId = fixedField(s.id, 20);
    r.styleName = fixedField(s.name, 60);
    r.categoryIndex = s.category;
    r.og = s.og;
    r.fg = s.fg;
    r.ibu = s.ibu;
    r.srm = s.srm;
    r.abv = s.abv;
    return r;
}

// A style file entry: record, length, comment.
inline QByteArray styleEntry(const BeerStyleRec& r, const QByteArray& comment)
{
    QByteArray out = BeerStyles::encodeStyle(r);
    // The length is stored low byte first: 14 bytes of comment give 0E 00. It must fit 16 bits
    // with a sign, so at most 32767.
    const int16_t n = static_cast<int16_t>(comment.size());
    out.append(char(n & 0xff));
    out.append(char((n >> 8) & 0xff));
    out += comment;
    return out;
}

class StyleTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        QDir().mkpath(programDir() + QStringLiteral("/Data"));
        // The tables are globals and would carry over from the test before.
        BeerStyles::db = StyleDatabase();
        BeerStyles::EditStyleIndex = -1;
        BeerStyles::initStyleFieldNames();
    }
    void TearDown() override
    {
        unloadAllWindows();
        // After the windows are gone, since they show these tables.
        BeerStyles::db = StyleDatabase();
        styleNamesSource = nullptr;
        styleRangesSource = nullptr;
        registerReport(reportBeerStyles, {});
        QvTest::TearDown();
    }

    void writeDatabase(const QList<BeerCategoryRec>& cats, const QList<StyleDef>& styles)
    {
        QByteArray c, s;
        for (const BeerCategoryRec& r : cats) c += BeerStyles::encodeCategory(r);
        // Converted before the length is taken, because the length counts stored bytes, not
        // characters.
        for (const StyleDef& def : styles) s += styleEntry(makeStyle(def), toCp1252(def.comment));
        writeFile(dataPath(QString::fromLatin1(kCategoryFileName)), c);
        writeFile(dataPath(QString::fromLatin1(kStyleFileName)), s);
    }

    // Two categories and three styles, loaded.
    void loadSmallDatabase()
    {
        // Tests rely on this order: Lite Lager at 0, American IPA at 1, Cream Ale at 2 without a
        // comment.
        writeDatabase({makeCategory(QStringLiteral("1A"), QStringLiteral("Lager"), QStringLiteral("American")),
                       makeCategory(QString(), QStringLiteral("Ale"), QStringLiteral("Pale"), 1)},
                      {{QStringLiteral("Lite Lager"), 0, 2, {1.028, 1.040}, {0.998, 1.008}, {8, 12}, {2, 3}, {2.8, 4.2},
                        QStringLiteral("Thin.")},
                       {QStringLiteral("American IPA"), 1, 1, {1.056, 1.070}, {1.008, 1.014}, {40, 70}, {6, 14},
                        {5.5, 7.5}, QStringLiteral("Hoppy, bitter.")},
                       {QStringLiteral("Cream Ale"), 0, 0}});
        BeerStyles::LoadBeerStyles();
    }
};

} // namespace qv::test
