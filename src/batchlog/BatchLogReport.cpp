/*
 * Puts a finished batch log on paper or into a comma-separated text file, and draws an empty form
 * to fill in by hand on brewing day. The drawn report and the file lines take the same data and
 * use the same tests for which values appear, so a section added or dropped in one normally needs
 * the same change in the other. Numbers arrive as texts and are parsed again only to decide
 * whether a line is shown. The drawing functions first set the shared print scale and draw the
 * page frame, then work down the page, feeding lines themselves.
 */
#include "batchlog/BatchLogReport.h"
#include "services/Global.h"
#include "services/Printing.h"
#include "batchlog/BatchLogCalc.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "platform/Platform.h"

#include <QStringList>

namespace qv {

namespace {

// Shared by the labelled items and the second container line, so that their colons stand under
// each other.
constexpr double kValueX = 2.4;
// Where a reading's note starts; it wraps between here and the right margin.
constexpr double kNoteX = 5.25;

// The log's texts show its numbers (a box passes the log only a text it
// reads): each is read whole, never by its leading digits.
double loggedValue(const QString& t) { return parseBoxNumber(t).value_or(0); }
// Decides whether most lines of both reports appear. An empty text, one that is no number, a 0 and
// a negative number all count as not given; this holds for temperatures as well.
bool positive(const QString& t) { return loggedValue(t) > 0; }

// Whole percent. Both callers ask for it only when targetExtraction is above 0, since without a
// target there is no efficiency to show.
QString efficiencyText(const BatchLogReportData& d)
{
    return shownNumber(d.efficiency, u"0") + QLatin1Char('%');
}

// One printed item: the label at the margin, ": " and the value at 2.4 inches
// (or after a label too long for its place).
void item(DrawTarget& t, const QString& label, const QString& value)
{
    // The line feed is left to the caller, which picks the gap that follows: two lines after the
    // report's title, one after the batch number.
    printRow(t, {{leftMargin, label}, {kValueX, QStringLiteral(": ") + value}}, RowFit::Move);
}

// Sets only the horizontal position, so the text lands on the current line.
void at(DrawTarget& t, double x, const QString& text)
{
    t.setCurrentX(x);
    t.print(text, false);
}

// With quantity "48", capacity "12", unit "US Oz" and aged in "Bottles" the line reads "48 - 12 US
// Oz Bottles". Without a capacity the unit means nothing and is dropped too: "2 Kegs".
QString containerLine(const BatchLogReportData& d, int i)
{
    if (!d.capacity[i].isEmpty())
        return d.quantity[i] + QStringLiteral(" - ") + d.capacity[i] + QLatin1Char(' ') + d.containerUnit[i] +
               QLatin1Char(' ') + d.agedIn;
    return d.quantity[i] + QLatin1Char(' ') + d.agedIn;
}

// A gravity with the temperature it was read at and the gravity adjusted for
// it. Without a temperature nothing was adjusted: the gravity stands alone.
QString gravityLine(const QString& gravity, const QString& temp, const QString& tempWord, const QString& adjusted)
{
    // For example "1.050 @ 100°F (Adjusted: 1.056)", or just "1.050" when the temperature is
    // missing.
    if (!positive(temp)) return gravity;
    return gravity + QStringLiteral(" @ ") + temp + tempWord + QStringLiteral(" (Adjusted: ") + adjusted + QLatin1Char(')');
}

// Any one of these four texts opens the bottling section in both reports. Quantities and
// capacities are not asked, so on their own they do not bring it up.
bool hasBottling(const BatchLogReportData& d)
{
    return !d.bottlingDate.isEmpty() || !d.agedIn.isEmpty() || !d.conditioning.isEmpty() ||
           !d.conditioningDetails.isEmpty();
}

// Fields of one comma-separated line.
QString csv(std::initializer_list<QString> fields)
{
    // Fields are passed in raw: each goes through csvField here, and doing that beforehand would
    // apply it twice.
    QStringList out;
    for (const QString& f : fields) out << csvField(f);
    return out.join(QLatin1Char(','));
}

// A gravity line in the file's fields, the temperature written as `tempText`.
QString gravityFields(const QString& gravity, const QString& temp, const QString& tempText, const QString& adjusted)
{
    // The test needs the bare number in `temp`, because `tempText` already carries its unit and
    // would not read as a number. A gravity with a temperature gives three fields, such as 1.050,
    // "@ 100°F" and "(Adjusted: 1.056)"; otherwise it is one field.
    if (!positive(temp)) return csvField(gravity);
    return csv({gravity, QStringLiteral("@ ") + tempText, QStringLiteral("(Adjusted: ") + adjusted + QLatin1Char(')')});
}

} // namespace

// Sections are drawn in a fixed order and each leaves no trace when its values are missing.
// Sections that start with a line feed of their own bring the blank line above them along, so no
// gap stays behind when they are left out.
void drawBatchLogReport(DrawTarget& t, double scale, const BatchLogReportData& d)
{
    // A shared variable, set before the first printing call so that the whole report is drawn at
    // one scale.
    printScale = scale;
    printPageFrame(t, QStringLiteral("Quintavelo Batch Log Report"), QStringLiteral("date"), QString(), 0.75);
    // The inner call's result less 0.1 becomes the new bottom, so the two calls cannot be swapped
    // or merged.
    setPageBottom(setPageBottom(0) - 0.1);

    item(t, QStringLiteral("BatchLog Report for"), trimBlanks(d.title));
    lineFeed(t, 2, 12, -1);
    item(t, QStringLiteral("Batch #"), d.batchNumber);
    lineFeed(t, 1, 12, -1);
    item(t, QStringLiteral("Date Brewed"), trimBlanks(d.dateBrewed));
    lineFeed(t, 1, 12, -1);
    item(t, QStringLiteral("Batch Log Status"), trimBlanks(d.status));
    lineFeed(t, 1, 12, -1);
    if (positive(d.grain)) {
        // The weight is formatted anew, with at least one and at most two decimals: "10" is shown
        // as "10.0". Most other amounts are printed as the text they came in.
        item(t, QStringLiteral("Grains Mashed"), shownNumber(loggedValue(d.grain), u"0.0#") + QLatin1Char(' ') + d.weightWord);
        lineFeed(t, 1, 12, -1);
    }
    if (!d.mash.isEmpty()) {
        lineFeed(t, 0.5f, 12, -1);
        // First line of a two-line column heading; d.infusionHeading goes below it in the next
        // row.
        at(t, 4.0, QStringLiteral("Infusion"));
        lineFeed(t, 1, 12, -1);
        printRow(t,
                 {{leftMargin, QStringLiteral("Mash Steps:")},
                  {2.4, QStringLiteral("Time (Min)"), true},
                  {3.3, QStringLiteral("Temp"), true},
                  {3.9, d.infusionHeading, true}},
                 RowFit::Move);
        lineFeed(t, 1, 12, -1);
        for (const auto& m : d.mash) {
            printRow(t, {{2.6, m.time}, {3.4, m.temp}, {4.15, m.infusion}}, RowFit::Cut);
            lineFeed(t, 1, 12, -1);
        }
    }
    // Volume and temperature are each optional. Both give "5 Gal @ 170°F", one alone gives "5 Gal"
    // or "170°F", and with neither the section is left out.
    const bool vol = positive(d.spargeVolume), temp = positive(d.spargeTemp);
    if (vol || temp) {
        lineFeed(t, 1, 12, -1);
        QString v;
        if (vol && temp)
            v = d.spargeVolume + QLatin1Char(' ') + d.volumeWord + QStringLiteral(" @ ") + d.spargeTemp + d.tempWord;
        else if (vol) v = d.spargeVolume + QLatin1Char(' ') + d.volumeWord;
        else v = d.spargeTemp + d.tempWord;
        item(t, QStringLiteral("Sparge Water"), v);
        lineFeed(t, 1, 12, -1);
    }
    if (positive(d.mashVolume)) {
        lineFeed(t, 1, 12, -1);
        item(t, QStringLiteral("Total Mash Volume"), d.mashVolume + QLatin1Char(' ') + d.volumeWord);
        lineFeed(t, 1, 12, -1);
    }
    if (positive(d.mashGravity)) {
        // Only a line feed after it and none before, so the gravity follows directly under the
        // mash volume as one block.
        item(t, QStringLiteral("Mash SG"), gravityLine(d.mashGravity, d.mashTemp, d.tempWord, d.adjustedMashGravity));
        lineFeed(t, 1, 12, -1);
    }
    // Extraction points that could not be worked out hold "N/A", which reads as 0, so the points,
    // their target and the efficiency all stay off the page.
    if (positive(d.extractionPoints)) {
        item(t, QStringLiteral("Mash Extraction Points"),
             d.extractionPoints + QStringLiteral(" (Target: ") + d.targetPoints + QLatin1Char(')'));
        lineFeed(t, 1, 12, -1);
        if (d.targetExtraction > 0) {
            item(t, QStringLiteral("Actual Mash Efficiency"), efficiencyText(d));
            lineFeed(t, 1, 12, -1);
        }
    }
    if (positive(d.boilVolume)) {
        lineFeed(t, 1, 12, -1);
        item(t, QStringLiteral("Initial Boil Volume"), d.boilVolume + QLatin1Char(' ') + d.volumeWord);
        lineFeed(t, 1, 12, -1);
    }
    if (positive(d.boilTime)) {
        item(t, QStringLiteral("Boil Time (Minutes)"), d.boilTime);
        // The second feed makes the gap between the boil and the fermentation lines. It hangs on
        // the boil time; without one the next item follows directly.
        lineFeed(t, 2, 12, -1);
    }
    if (positive(d.kraeusenVolume)) {
        item(t, QStringLiteral("Wort for Kraeusening"), d.kraeusenVolume);
        lineFeed(t, 1, 12, -1);
    }
    if (positive(d.fermentVolume)) {
        item(t, QStringLiteral("Fermentation Volume"), d.fermentVolume + QLatin1Char(' ') + d.volumeWord);
        lineFeed(t, 1, 12, -1);
    }
    if (positive(d.fermentGravity)) {
        item(t, QStringLiteral("Initial Fermentation SG"),
             gravityLine(d.fermentGravity, d.fermentTemp, d.tempWord, d.adjustedFermentGravity));
        lineFeed(t, 1, 12, -1);
    }
    if (positive(d.pitchTemp)) {
        item(t, QStringLiteral("Yeast Pitching Temp"), d.pitchTemp + d.pitchTempWord);
        lineFeed(t, 1, 12, -1);
    }
    if (!d.readings.isEmpty()) {
        lineFeed(t, 1, 12, -1);
        printRow(t,
                 {{leftMargin, QStringLiteral("Fermentation Readings:")},
                  {2.4, QStringLiteral("Type"), true},
                  {3.25, QStringLiteral("Date"), true},
                  {4.15, QStringLiteral("Temp"), true},
                  {4.65, QStringLiteral("Gravity"), true},
                  {kNoteX, QStringLiteral("Notes"), true}},
                 RowFit::Move);
        lineFeed(t, 1, 12, -1);
        for (const auto& r : d.readings) {
            // A note longer than its column goes on over the next lines, never cut.
            const QStringList note = wrapTextToWidth(t, r.note, rightEdge - kNoteX);
            // The first line of the wrapped note shares the row with the reading, and
            // printMoreLines sets the rest below it in the same column. For an empty list value(0)
            // gives an empty string instead of failing, so a reading without a note still prints.
            printRow(t, {{2.4, r.type}, {3.25, r.date}, {4.25, r.temp}, {4.7, r.gravity}, {kNoteX, note.value(0)}},
                     RowFit::Cut);
            printMoreLines(t, note, kNoteX);
            lineFeed(t, 1, 12, -1);
        }
    }
    if (hasBottling(d)) {
        lineFeed(t, 1, 12, -1);
        at(t, leftMargin, QStringLiteral("Bottling/Conditioning Data:"));
        lineFeed(t, 1, 12, -1);
        // Pairs each label with a pointer into `d`, so the loop can skip empty texts and keep one
        // order without copying them.
        const std::pair<const char*, const QString*> lines[] = {{"Bottling Date", &d.bottlingDate},
                                                                {"Aged In", &d.agedIn},
                                                                {"Conditioning", &d.conditioning},
                                                                {"Conditioning Details", &d.conditioningDetails}};
        for (const auto& [label, value] : lines) {
            if (value->isEmpty()) continue;
            item(t, QString::fromLatin1(label), *value);
            lineFeed(t, 1, 12, -1);
        }
        // Either quantity opens this part. The label sits on the first container's line; the
        // second container goes below it without a label, and only when it has a quantity.
        if (!d.quantity[0].isEmpty() || !d.quantity[1].isEmpty()) {
            item(t, QStringLiteral("Quantity Produced"), containerLine(d, 0));
            lineFeed(t, 1, 12, -1);
            if (!d.quantity[1].isEmpty()) {
                printRow(t, {{kValueX, QStringLiteral(": ") + containerLine(d, 1)}}, RowFit::Move);
                lineFeed(t, 1, 12, -1);
            }
        }
    }
    if (!d.comments.isEmpty()) {
        // Keeps the heading from standing alone at the foot of a page: the blank line and the
        // heading need two lines, and some text should follow. With 2.4 lines left it moves to a
        // new page, with 2.5 it stays.
        if (linesLeftOnPage(t, 12) < 2.5f) newPage(t);
        lineFeed(t, 1, 12, -1);
        at(t, leftMargin, QStringLiteral("General Comments:"));
        lineFeed(t, 1, 12, -1);
        printWrappedText(t, d.comments, -1, -1, QStringLiteral("Comments"));
    }
}

// Gives the report as one string per line, an empty string being a blank line. The date comes in
// as a text, so the result depends on the arguments alone and not on the clock. A comment is the
// one entry meant to hold several lines, with its breaks inside the string.
QStringList batchLogReportLines(const BatchLogReportData& d, const QString& today)
{
    QStringList out;
    out << QStringLiteral("Quintavelo Batch Log Report");
    out << csv({QStringLiteral("Recipe"), d.title});
    out << csv({QStringLiteral("Batch #"), d.batchNumber});
    out << csv({QStringLiteral("Date Brewed"), d.dateBrewed});
    out << csv({QStringLiteral("Batch Log Status"), d.status});
    out << csv({QStringLiteral("Date"), today});
    out << QString();
    // The header block already ends with a blank line, so this section adds none, unlike those
    // that follow.
    if (positive(d.grain)) out << QStringLiteral("Grains Mashed") << csv({shownNumber(loggedValue(d.grain), u"0.0#"), d.weightWord});
    if (!d.mash.isEmpty()) {
        out << QString() << QStringLiteral("Mash Steps");
        out << csv({QStringLiteral("Time (Min)"), QStringLiteral("Temp"), d.infusionHeading});
        for (const auto& m : d.mash) out << csv({m.time, m.temp, m.infusion});
    }
    const bool vol = positive(d.spargeVolume), temp = positive(d.spargeTemp);
    if (vol || temp) {
        out << QString() << QStringLiteral("Sparge Water");
        // Three fields, such as 5, Gal and "@ 170°F": number and unit of the volume stay apart so
        // that a spreadsheet can use the number, while the temperature is one text.
        if (vol && temp)
            out << csv({d.spargeVolume, d.volumeWord, QStringLiteral("@ ") + d.spargeTemp + d.tempWord});
        else if (vol) out << csv({d.spargeVolume, d.volumeWord});
        else out << csvField(d.spargeTemp + QLatin1Char(' ') + d.tempWord);
    }
    if (positive(d.mashVolume)) out << QString() << QStringLiteral("Total Mash Volume") << csv({d.mashVolume, d.volumeWord});
    if (positive(d.mashGravity))
        out << QString() << QStringLiteral("Mash SG")
            << gravityFields(d.mashGravity, d.mashTemp, d.mashTemp + d.tempWord, d.adjustedMashGravity);
    if (positive(d.extractionPoints)) {
        out << QString() << QStringLiteral("Mash Extraction Points")
            << csv({d.extractionPoints, QStringLiteral("(Target: ") + d.targetPoints + QLatin1Char(')')});
        // Nested in the extraction points as in the drawn report, so an efficiency never appears
        // without the points it belongs to.
        if (d.targetExtraction > 0) out << QString() << QStringLiteral("Actual Mash Efficiency") << efficiencyText(d);
    }
    if (positive(d.boilVolume)) out << QString() << QStringLiteral("Initial Boil Volume") << csv({d.boilVolume, d.volumeWord});
    if (positive(d.boilTime)) out << QString() << QStringLiteral("Boil Time (Minutes)") << csvField(d.boilTime);
    if (positive(d.kraeusenVolume)) out << QString() << QStringLiteral("Wort for Kraeusening") << csvField(d.kraeusenVolume);
    if (positive(d.fermentVolume))
        out << QString() << QStringLiteral("Fermentation Volume") << csv({d.fermentVolume, d.volumeWord});
    if (positive(d.fermentGravity))
        out << QString() << QStringLiteral("Initial Fermentation SG")
            << gravityFields(d.fermentGravity, d.fermentTemp, d.fermentTemp + QLatin1Char(' ') + d.tempWord,
                             d.adjustedFermentGravity);
    if (positive(d.pitchTemp))
        out << QString() << QStringLiteral("Yeast Pitching Temp") << csvField(d.pitchTemp + QLatin1Char(' ') + d.pitchTempWord);
    if (!d.readings.isEmpty()) {
        out << QString() << QStringLiteral("Fermentation Readings");
        // Fixed words without commas or quotes, so they need no csvField. Their order has to match
        // the fields written for each reading below.
        out << QStringLiteral("Type,Date,Temp,Gravity,Notes");
        // Notes go out whole; the wrapping of the drawn report depends on the page width and has
        // no place here.
        for (const auto& r : d.readings) out << csv({r.type, r.date, r.temp, r.gravity, r.note});
    }
    if (hasBottling(d)) {
        out << QString() << QStringLiteral("Bottling/Conditioning Data");
        if (!d.bottlingDate.isEmpty()) out << csv({QStringLiteral("Bottling Date"), d.bottlingDate});
        if (!d.agedIn.isEmpty()) out << csv({QStringLiteral("Aged In"), d.agedIn});
        if (!d.conditioning.isEmpty()) out << csv({QStringLiteral("Conditioning"), d.conditioning});
        if (!d.conditioningDetails.isEmpty()) out << csv({QStringLiteral("Conditioning Details"), d.conditioningDetails});
        if (!d.quantity[0].isEmpty() || !d.quantity[1].isEmpty()) {
            out << QString() << QStringLiteral("Quantity Produced");
            for (int i = 0; i < 2; ++i) {
                // Only the second container can end the loop; the first is written whenever either
                // quantity is given. A container with a capacity gives four fields, such as 48,
                // 12, US Oz and Bottles, one without gives two.
                if (i == 1 && d.quantity[1].isEmpty()) break;
                if (!d.capacity[i].isEmpty()) out << csv({d.quantity[i], d.capacity[i], d.containerUnit[i], d.agedIn});
                else out << csv({d.quantity[i], d.agedIn});
            }
        }
    }
    if (!d.comments.isEmpty()) {
        QString c = d.comments;
        // First brings every line break to a bare \n, then turns each into \r\n. Without the first
        // step an existing \r\n would end up as \r\r\n. It works on a copy, as the report data is
        // constant.
        c.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        out << QString() << QStringLiteral("General Comments") << csvField(c);
    }
    return out;
}

// Takes today's date from the platform's clock, builds the lines and encodes them in code page
// 1252. The result of saveUserFile is handed back unchanged, and the caller has to act on it,
// since it is the one to report a failure.
int writeBatchLogReportFile(const QString& fileName, const BatchLogReportData& d)
{
    const QStringList lines = batchLogReportLines(d, formatShortDate(platform::clock().now().date()));
    // A failure a retry cannot mend is told by the one who asked.
    return saveUserFile(fileName, cp1252Lines(lines), fileName, QStringLiteral("frmBatchLog!printBatchLogReportToFile"),
                        WriteFailureTold::ByCaller);
}

// Prints blanks for the brewer's own figures; the recipe supplies only the title, the units and
// the planned mash steps.
void drawBrewingDayForm(DrawTarget& t, double scale, const BrewingDayFormData& d)
{
    printScale = scale;
    printPageFrame(t, QStringLiteral("Quintavelo Brewing Day Form"), d.title, QString(), 0.75);
    const double x0 = leftMargin;
    t.setCurrentY(1.5);
    t.setCurrentX(x0);
    t.print(QStringLiteral("Date Brewed: _________________"), false);
    lineFeed(t, 2, 12, -1);
    const QString weightWord = d.metric ? QStringLiteral("Kgs") : QStringLiteral("Lbs");
    const QString tempWord = d.metric ? QStringLiteral("\u00B0C") : QStringLiteral("\u00B0F");
    t.print(QStringLiteral("Grains Mashed: _________________ ") + weightWord, false);
    lineFeed(t, 2, 12, -1);
    t.print(QStringLiteral("Mash Times and Temperatures"), false);
    lineFeed(t, 1.5f, 12, -1);
    // The whole grid hangs on this height: rows, boxes and column lines are placed from it and not
    // by line feeds, so text added above moves them together.
    const double y0 = t.currentY();
    t.setDrawWidth(scaledDrawWidth(1));
    auto number = [](double v) { return strNumber(v) + QLatin1Char(' '); };
    // Row 0 holds the headings and rows 1 to 11 the steps, so step r reads entry r - 1, from 0 to
    // 10. Eleven is also the number of steps the editor lets a brewer add.
    for (int r = 0; r < 12; ++r) {
        const double top = y0 + 0.25 * r;
        // Sets both coordinates for each cell, so its place does not depend on where the previous
        // print or box left the position.
        auto text = [&](double x, const QString& s) {
            t.setCurrentX(x);
            t.setCurrentY(top);
            t.print(s, false);
        };
        if (r == 0) {
            text(x0 + 0.2, QStringLiteral("Item"));
            text(x0 + 0.8, QStringLiteral("Time (min)"));
            text(x0 + 1.9, QStringLiteral("Temp ") + tempWord);
            text(x0 + 2.9, QStringLiteral("Infusion"));
            text(x0 + 3.9, QStringLiteral("Planned"));
        } else {
            text(x0 + 0.25, number(r));
            // A step without a planned time leaves its "Planned" cell empty, but the numbered row
            // is still drawn for writing in.
            if (d.mashTime[r - 1] > 0)
                text(x0 + 3.9, number(d.mashTime[r - 1]) + QStringLiteral("Minutes @") + number(d.mashTemp[r - 1]) +
                                   tempWord);
        }
        t.box(x0, top, 6.5, 0.25);
        t.setCurrentX(x0);
    }
    // Column lines, each a little left of the heading it precedes: 0.7 before "Time (min)" at 0.8,
    // 3.7 before "Planned" at 3.9. Twelve rows of 0.25 make 3.0, so the lines reach 0.012 past the
    // last box.
    for (double x : {0.7, 1.7, 2.7, 3.7}) t.line(x0 + x, y0, x0 + x, y0 + 3.012);
    // Ends in a blank, which parts the rule from the unit word or "@" put after it.
    const QString line = QStringLiteral("_____________ ");
    const QString rows[] = {
        QStringLiteral("Sparge Water Data: ") + line + d.volumeWord + QStringLiteral(" @ ") + line + tempWord,
        QStringLiteral("Total Mash Volume: ") + line + d.volumeWord,
        QStringLiteral("Mash SG: _____________ @ ") + line + tempWord,
        QStringLiteral("Initial Boil Volume: ") + line + d.volumeWord,
        QStringLiteral("Boil Time (Minutes): ") + line,
        QStringLiteral("Wort for Kraeusening: ") + line + d.volumeWord,
        QStringLiteral("Fermentation Volume: ") + line + d.volumeWord,
        QStringLiteral("Fermentation SG: _____________ @ ") + line + tempWord,
        QStringLiteral("Yeast Pitching Temp: ") + line + tempWord,
    };
    for (const QString& r : rows) {
        // Fed before each print, so the first entry also gets its distance from the grid above.
        lineFeed(t, 2, 12, -1);
        t.print(r, false);
    }
    lineFeed(t, 3, 12, -1);
    t.print(QStringLiteral("You can enter all this data into the Batch Log in Quintavelo"), false);
    lineFeed(t, 1, 12, -1);
}

} // namespace qv
