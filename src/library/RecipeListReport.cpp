/*
 * Turns the recipe tree into the recipe list report, drawn on pages or built as comma-separated
 * text. The tree supplies only the order: its recipe keys are collected first, then each key's
 * record is read from the recipe file into a plain line of values. Both outputs work from those
 * lines alone, so they show what is stored rather than the node texts.
 */
#include "library/RecipeListReport.h"
#include "services/Global.h"
#include "services/Printing.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "library/RecipeCodec.h"
#include "library/RecipeStore.h"
#include "preferences/Measures.h"

namespace qv {

namespace {

// Column positions in inches: name, type, OG/FG, colour, IBU, alcohol.
constexpr double kValueX[7] = {0, 0.5, 3.7, 4.7, 5.8, 6.45, 7.1};

// Both gravities share one column; with a decimal point, 1.05 and 1.012 come out as 1.050/1.012.
QString gravities(const RecipeListLine& l)
{
    return shownNumber(l.originalGravity, u"0.000") + QLatin1Char('/') + shownNumber(l.finalGravity, u"0.000");
}

// Depth first, so a group's recipes stay together where the group stands. Groups add no key of
// their own, and recipes at the top level are taken as well.
void walk(const QList<RecipeTreeNode>& nodes, QStringList& keys)
{
    for (const RecipeTreeNode& n : nodes) {
        if (n.group)
            walk(n.children, keys);
        else
            keys << n.key;
    }
}

} // namespace

QStringList recipeKeysInTreeOrder(const RecipeTree& tree)
{
    QStringList keys;
    walk(tree.topLevel(), keys);
    return keys;
}

// On an error the lines read before it stay in the result beside the error number. The printed
// list draws them without looking at the error, while the file report returns the error and writes
// nothing.
RecipeListRead readRecipeListLines(const QStringList& keys)
{
    RecipeListRead out;
    // An empty list is no error and needs no recipe file; the report then has headings only.
    if (keys.isEmpty()) return out;
    RandomAccessFile file(paths::dataFile(QString::fromLatin1(kRecipeFileName)), kRecipeRecordLength);
    if (const int err = file.open(false); err != 0) {
        out.error = err;
        return out;
    }
    for (const QString& key : keys) {
        QByteArray bytes;
        RecipeRecord r;
        if (const int err = file.read(slotOfNodeKey(key), bytes); err != 0) {
            out.error = err;
            break;
        }
        if (!decodeRecipeRecord(bytes, r)) {
            out.error = errBadRecordNumber;
            break;
        }
        out.lines << RecipeListLine{r.recipeName, r.mashType, r.originalGravity, r.finalGravity,
                                    r.color,      r.bitterness, r.alcohol};
    }
    file.close();
    return out;
}

void drawRecipeList(DrawTarget& t, double scale, const QList<RecipeListLine>& lines)
{
    printScale = scale;
    printPageFrame(t, QStringLiteral("Quintavelo Recipe List"), QStringLiteral("date"), QString(), 0.5);

    // The headings, on the first page only. The last column reaches past the
    // margin, as far as the frame leaves room.
    t.setFontUnderline(true);
    // These positions are separate from kValueX (Type stands at 3.8, its values at 3.7), so moving
    // a column means changing both.
    printRow(t,
             {{0.5, QStringLiteral("Recipe Name")},
              {3.8, QStringLiteral("Type")},
              {4.8, QStringLiteral("OG/FG")},
              {5.75, QStringLiteral("Color")},
              {6.45, QStringLiteral("IBU")},
              {7.0, QStringLiteral("Alcohol")}},
             RowFit::Move, frameTextRight(t));
    t.setFontUnderline(false);
    lineFeed(t, 2, 12, 0);

    // Counts the lines since the last gap or page start. A page that breaks after three lines of a
    // block starts the next with a full five, not the remaining two.
    int inBlock = 0;
    for (const RecipeListLine& l : lines) {
        printRow(t,
                 {{kValueX[1], l.name},
                  {kValueX[2], mashTypes.value(l.mashType)},
                  {kValueX[3], gravities(l)},
                  {kValueX[4], shownNumber(l.color, u"0.0")},
                  {kValueX[5], shownNumber(l.bitterness, u"0.0")},
                  {kValueX[6], shownNumber(l.alcohol, u"0.0") + QLatin1Char('%')}},
                 RowFit::Cut, frameTextRight(t));
        lineFeed(t, 1, 12, 0);
        // Lines come in blocks of five on each page.
        if (newPageStarted) {
            // Tested before the count, so a fifth line that also ends the page leaves no gap at
            // the top of the next.
            inBlock = 0;
        } else if (++inBlock == 5) {
            inBlock = 0;
            lineFeed(t, 1, 12, 0);
        }
    }
}

QByteArray recipeListCsv(const QList<RecipeListLine>& lines, const QDate& today)
{
    QString s;
    const QString crlf = QStringLiteral("\r\n");
    s += QStringLiteral("Quintavelo Recipe List") + crlf;
    // Padded to 14 characters: the five of the label and nine blanks.
    s += QStringLiteral("Date:").leftJustified(14, QLatin1Char(' ')) + formatShortDate(today) + crlf;
    s += crlf;
    s += QStringLiteral("Recipe Name,Type,OG/FG,Color,IBU,Alcohol") + crlf;
    for (const RecipeListLine& l : lines) {
        // Every text through the one field rule: a comma in a name keeps its column.
        // Numbers too: a regional decimal comma stays inside its field.
        s += csvField(l.name) + QLatin1Char(',') + csvField(mashTypes.value(l.mashType)) + QLatin1Char(',') +
             csvField(gravities(l)) + QLatin1Char(',') + csvField(shownNumber(l.color, u"0.0")) + QLatin1Char(',') +
             csvField(shownNumber(l.bitterness, u"0.0")) + QLatin1Char(',') +
             csvField(shownNumber(l.alcohol, u"0.0") + QLatin1Char('%')) + QLatin1Char(',') + crlf;
    }
    // The bytes are Windows-1252, not UTF-8, and must be written out as they are.
    return toCp1252(s);
}

} // namespace qv
