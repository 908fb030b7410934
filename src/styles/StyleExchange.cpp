#include "styles/StyleExchange.h"

#include "services/Global.h"
#include "common/FileIO.h"
#include "common/NumberKinds.h"
#include "common/TextRules.h"

#include <QHash>

#include <cmath>

namespace qv {

namespace {

// A count as the log writes it in front of a text: one blank before, one after.
QString cnt(int n) { return (n >= 0 ? QStringLiteral(" ") : QString()) + QString::number(n) + QLatin1Char(' '); }

// A text field of the file. Line breaks become CR LF, the file's own, so that
// csvField quotes any text that holds one (a bare LF, as typed here, would
// otherwise end the line of the file).
QString field(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QString out = csvField(t);
    // The reader drops tabs around an unquoted field: a text that starts or
    // ends with one is quoted, so it comes back whole.
    if (!out.startsWith(QLatin1Char('"')) && (out.startsWith(QLatin1Char('\t')) || out.endsWith(QLatin1Char('\t'))))
        out = QLatin1Char('"') + out + QLatin1Char('"');
    return out;
}

QString joinRange(const std::array<double, 2>& p)
{
    return QLatin1Char(',') + styleNumberText(p[0]) + QLatin1Char(',') + styleNumberText(p[1]);
}

} // namespace

QString styleNumberText(double value) { return fileGeneralNumber(value); }

// ---------------------------------------------------------------------------
// Field reader

StyleFieldReader::StyleFieldReader(const QByteArray& bytes)
    : ownBytes_(bytes), ownBuffer_(std::make_unique<QBuffer>(&ownBytes_))
{
    ownBuffer_->open(QIODevice::ReadOnly);
    records_ = std::make_unique<CsvRecordReader>(*ownBuffer_);
    records_->setQuotesAsExported(true);
    fill();
}

StyleFieldReader::StyleFieldReader(QIODevice& device) : records_(std::make_unique<CsvRecordReader>(device))
{
    records_->setQuotesAsExported(true);
    fill();
}

StyleFieldReader::~StyleFieldReader() = default;

void StyleFieldReader::fill()
{
    while (!end_ && at_ >= record_.fields.size()) {
        at_ = 0;
        if (!records_->next(record_)) {
            record_ = CsvRecord{};
            end_ = true;
        }
    }
}

bool StyleFieldReader::atEnd() const { return end_; }

QString StyleFieldReader::text()
{
    lineEnded_ = true;
    if (end_) return QString();
    fieldRow_ = record_.line;
    QString field = record_.fields[at_];
    if (!record_.quoted.value(at_)) {
        // Blanks and tabs around an unquoted field are no part of it.
        qsizetype b = 0, e = field.size();
        auto pad = [&](qsizetype i) { return field[i] == QLatin1Char(' ') || field[i] == QLatin1Char('\t'); };
        while (b < e && pad(b)) ++b;
        while (e > b && pad(e - 1)) --e;
        field = field.mid(b, e - b);
    }
    ++at_;
    lineEnded_ = at_ >= record_.fields.size();
    fill();
    return field;
}

namespace {

// A number field, read by the number forms of its file: an empty one is 0.
// Why it holds no number ("is not a number", ...), empty when it holds one.
QString numberField(const ImportNumbers& numbers, int column, const QString& text, double& value)
{
    const QString t = text.trimmed();
    value = 0;
    if (t.isEmpty()) return QString();
    if (const std::optional<double> v = numbers.read(column, t)) {
        value = *v;
        return QString();
    }
    return numbers.problem(column, t);
}

QString integerField(const ImportNumbers& numbers, int column, const QString& text, int16_t& value)
{
    double v = 0;
    value = 0;
    QString problem = numberField(numbers, column, text, v);
    if (problem.isEmpty() && !fitsInt16(v)) problem = QStringLiteral("is not a number");
    if (problem.isEmpty()) value = toInt16(v);
    return problem;
}

// The exchange files write their numbers with a point.
const ImportNumbers kPointNumbers({kAnyNumber}, DecimalSign::Point);

// The number fields of the style files, in both formats, and the kind of
// number each holds. A text field holds no number.
std::optional<NumberRange> styleFieldRange(const QString& fieldName)
{
    static const QHash<QString, NumberRange> fields = {
        {QStringLiteral("Style Source"), kInt16Range}, {QStringLiteral("Category Index"), kInt16Range},
        {QStringLiteral("Category"), kInt16Range},     {QStringLiteral("Category Source"), kInt16Range},
        {QStringLiteral("OG Low"), kGravityRange},      {QStringLiteral("OG High"), kGravityRange},
        {QStringLiteral("FG Low"), kGravityRange},      {QStringLiteral("FG High"), kGravityRange},
        {QStringLiteral("IBU Low"), kBitternessRange},  {QStringLiteral("IBU High"), kBitternessRange},
        {QStringLiteral("SRM Low"), kColourRange},      {QStringLiteral("SRM High"), kColourRange},
        {QStringLiteral("Alcohol Low"), kPercentRange}, {QStringLiteral("Alcohol High"), kPercentRange},
    };
    const auto it = fields.constFind(fieldName);
    return it == fields.cend() ? std::nullopt : std::optional<NumberRange>(*it);
}

// The number columns of one kind of row, by the position of their fields in it.
std::vector<NumberRange> rowRanges(const QStringList& fieldNames)
{
    std::vector<NumberRange> out;
    for (const QString& name : fieldNames) out.push_back(styleFieldRange(name).value_or(kAnyNumber));
    return out;
}

} // namespace

double StyleFieldReader::number(bool& ok)
{
    double v = 0;
    ok = numberField(kPointNumbers, 0, text(), v).isEmpty();
    return v;
}

int16_t StyleFieldReader::integer(bool& ok)
{
    int16_t v = 0;
    ok = integerField(kPointNumbers, 0, text(), v).isEmpty();
    return v;
}

bool StyleFieldReader::rewind()
{
    record_ = CsvRecord{};
    at_ = 0;
    end_ = false;
    fieldRow_ = 1;
    lineEnded_ = false;
    const bool back = records_->rewind();
    fill();
    return back;
}

// ---------------------------------------------------------------------------
// Export

StyleExport exportStyleFile(const StyleDatabase& d, const QString& path, const QDateTime& now)
{
    StyleExport ex;
    QStringList lines;
    QStringList& log = ex.log;
    log << QStringLiteral("Beer Style Export Status Log (Style Format 2)") << statusLogDateLine(now) << QString()
        << QStringLiteral("Exporting to File: ") + path;

    lines << kStyleCsvFileFirstLine;
    QString def = QStringLiteral("catdef");
    for (const QString& n : BeerStyles::CategoryFieldNames) def += QLatin1Char(',') + n;
    lines << def;
    log << QString() << QStringLiteral("Exporting Categories");
    for (int i = 0; i < d.categoryCount; ++i) {
        const BeerCategoryRec& c = d.categories[static_cast<size_t>(i)];
        // IDs go through csvField too, so an ID with a comma comes back whole.
        lines << QStringLiteral("cat,") + styleNumberText(i) + QLatin1Char(',') + styleNumberText(c.categorySource) +
                     QLatin1Char(',') + field(c.categoryId) + QLatin1Char(',') + field(c.category) +
                     QLatin1Char(',') + field(c.subCategory);
        log << QString::number(i + 1) + QStringLiteral(") ") + trimBlanks(c.category) + QLatin1Char(' ') +
                   trimBlanks(c.subCategory);
    }
    def = QStringLiteral("qvdef");
    for (const QString& n : BeerStyles::StyleFieldNames[1]) def += QLatin1Char(',') + n;
    lines << def;
    log << QString() << QStringLiteral("Exporting Beer Styles");
    for (int i = 0; i < d.styleCount; ++i) {
        const BeerStyleRec& s = d.styles[static_cast<size_t>(i)];
        const int row = d.listRow(QStringLiteral("B%1").arg(s.styleIndex));
        // A style without its list item has no comment to write.
        const QString comment = row >= 0 ? d.list[row].tag : QString();
        lines << QStringLiteral("qv,") + field(s.styleName) + QLatin1Char(',') + field(s.styleId) +
                     QLatin1Char(',') + styleNumberText(s.styleSource) + QLatin1Char(',') +
                     styleNumberText(d.findCategory(s.categoryIndex)) + joinRange(s.og) + joinRange(s.fg) +
                     joinRange(s.ibu) + joinRange(s.srm) + joinRange(s.abv) + QLatin1Char(',') + field(comment);
        log << QString::number(i + 1) + QStringLiteral(") ") + trimBlanks(s.styleName);
    }
    log << QString() << cnt(d.categoryCount) + QStringLiteral("Categories Exported")
        << cnt(d.styleCount) + QStringLiteral("Records Exported") << QStringLiteral("No Errors");
    ex.file = cp1252Lines(lines);
    return ex;
}

void LogHighlight(QStringList& log, int fieldIndex, const QStringList& fields, int lastIndex, const QString& expected)
{
    if (lastIndex < 0) {
        log << QString();
    } else {
        QStringList shown;
        for (int i = 0; i <= lastIndex; ++i) shown << (i < fields.size() ? fields[i] : QString());
        log << shown.join(QLatin1Char(','));
    }
    qsizetype column = 0;
    for (int i = 0; i < fieldIndex; ++i) column += (i < fields.size() ? fields[i].size() : 0) + 1;
    const QString indent(column, QLatin1Char(' '));
    const qsizetype n = expected.size();
    log << indent + QString(n, QLatin1Char('^'));
    log << indent + QString(n, QLatin1Char('|'));
    log << indent + QString(n, QLatin1Char('+')) + QStringLiteral("--- Expected the string '") + expected +
               QLatin1Char('\'');
}

// ---------------------------------------------------------------------------
// Import

namespace {

class Importer {
public:
    Importer(StyleDatabase& d, QIODevice& file, bool replace, std::function<int()> askSource, ImportProgress* progress)
        : d_(d), in_(file), replace_(replace), askSource_(std::move(askSource)), progress_(progress)
    {
        fields_.resize(16);
    }

    StyleImport run(const QString& path, const QDateTime& now);

private:
    // A Cancel, in the first look at the numbers or in the reading: the
    // counts so far and the user's request, in the log and the message.
    StyleImport canceledRun()
    {
        log_ << QString() << cnt(warnings_) + QStringLiteral("Warnings")
             << cnt(skipped_) + QStringLiteral("Records Skipped")
             << cnt(categories_) + QStringLiteral("Categories Imported")
             << cnt(styles_) + QStringLiteral("Beer Styles Imported")
             << QStringLiteral("Import processing was terminated at user request.");
        out_.result = StyleImport::Result::Canceled;
        out_.message = QStringLiteral("Import Canceled at User Request");
        out_.title = QStringLiteral("Import Canceled");
        return out_;
    }

    void abort(const QString& message)
    {
        error_ = true;
        out_.message = message;
        out_.title = QStringLiteral("Import Error");
        out_.stopIcon = true;
    }
    void handleQvdef();
    void handleQv();
    void handleCatdef();
    void handleCat();
    void handleOther(const QString& tag);
    void oldFormatCategories();
    // What is said about one row of the file. A file of countless rows would
    // make a log without end: past a bound the rows are only counted, and one
    // line says so.
    void note(const QStringList& lines)
    {
        if (logFull_) return;
        qsizetype size = 0;
        for (const QString& l : lines) size += l.size() + 2;
        if (noted_ + size > kMaxImportLogText) {
            logFull_ = true;
            log_ << QStringLiteral("WARNING: Further rows are not listed here; the counts below include them");
            return;
        }
        noted_ += size;
        log_ << lines;
    }
    // A record ends with its line: the fields of the record whose tag was
    // just read, one at a time; a field past the line's end is missing.
    void startRecord()
    {
        row_ = in_.row();
        rowDone_ = in_.lineEnded();
        missing_ = 0;
        notNumber_.clear();
    }
    QString field()
    {
        if (rowDone_) {
            ++missing_;
            return QString();
        }
        QString t = in_.text();
        rowDone_ = in_.lineEnded();
        return t;
    }
    // Number fields, the column of a row's numbers and its name; the first
    // that holds no number it can take is remembered as "name='text' is not a
    // number" (or why else it is none) and reads 0.
    double num(const ImportNumbers& numbers, int column, const QString& name)
    {
        const QString t = field();
        double v = 0;
        noteNotNumber(name, t, numberField(numbers, column, t, v));
        return v;
    }
    int16_t int16(const ImportNumbers& numbers, int column, const QString& name)
    {
        const QString t = field();
        int16_t v = 0;
        noteNotNumber(name, t, integerField(numbers, column, t, v));
        return v;
    }
    void noteNotNumber(const QString& name, const QString& text, const QString& problem)
    {
        if (!problem.isEmpty() && notNumber_.isEmpty())
            notNumber_ = name + QStringLiteral("='") + text + QStringLiteral("' ") + problem;
    }
    // The number fields of the file's records, looked at before any is read,
    // for the decimal sign the file writes; then the file is read from its
    // start. False when the user stopped the import meanwhile.
    bool surveyNumbers()
    {
        const bool old = in_.text() == kOldStyleCsvFileFirstLine;
        const auto& styleNames = BeerStyles::StyleFieldNames[old ? 0 : 1];
        // The exchange formats write a point; a file a spreadsheet saved may show another sign.
        styleNumbers_ = ImportNumbers(rowRanges(QStringList(styleNames.begin(), styleNames.end())), DecimalSign::Point);
        categoryNumbers_ = ImportNumbers(
            rowRanges(QStringList(BeerStyles::CategoryFieldNames.begin(), BeerStyles::CategoryFieldNames.end())),
            DecimalSign::Point);
        while (!in_.lineEnded() && !in_.atEnd()) in_.text();
        while (!in_.atEnd()) {
            // This look takes the first half of the way.
            if (progress_ && !progress_->proceed(in_.position() / 2, in_.size())) return false;
            const QString tag = nextTag();
            QStringList fields;
            while (!in_.lineEnded() && !in_.atEnd()) fields << in_.text();
            // Old styles: name, category, the eight ranges; styles: name, ID,
            // source, category, the ten ranges, comment; categories: index, source.
            // Each field as the column of its place in the row.
            int first = 0, last = -1;
            ImportNumbers* numbers = nullptr;
            if (tag == QLatin1String("qv")) {
                first = old ? 1 : 2;
                last = old ? 9 : 13;
                numbers = &styleNumbers_;
            } else if (tag == QLatin1String("cat")) {
                last = 1;
                numbers = &categoryNumbers_;
            }
            for (int i = first; numbers && i <= last && i < fields.size(); ++i) numbers->survey(i, fields[i]);
        }
        in_.rewind();
        return true;
    }
    // The first field of the next row that holds anything: rows of empty
    // cells (a spreadsheet's padding, empty lines) are passed over. A row
    // whose first cell is empty but not the rest has the empty tag.
    QString nextTag()
    {
        QString t = in_.text();
        while (t.isEmpty() && !in_.atEnd()) {
            bool others = false;
            while (!in_.lineEnded()) others = !in_.text().isEmpty() || others;
            if (others) break;
            t = in_.text();
        }
        return t;
    }
    // After the record's last field: why the record is left out (fields
    // missing, data after the last one, a number field without a number),
    // or empty when it is whole. The rest of its line is read either way.
    QString recordFault(int fieldCount, const QString& lastName)
    {
        QString extra;
        while (!rowDone_) {
            const QString t = field();
            if (extra.isEmpty() && !trimBlanks(t).isEmpty()) extra = t;
        }
        if (missing_ > 0)
            return QString::number(fieldCount - missing_) + QStringLiteral(" of its ") + QString::number(fieldCount) +
                   QStringLiteral(" fields are there, a column is missing");
        if (!extra.isEmpty())
            return QStringLiteral("it holds data after its last field, ") + lastName + QStringLiteral(" ('") + extra +
                   QStringLiteral("')");
        if (!notNumber_.isEmpty()) return notNumber_;
        return QString();
    }
    // A record not taken in: counted as skipped and told with its row.
    void leaveOut(const QString& why, const QString& name)
    {
        ++skipped_;
        tally_.leaveOut(row_);
        note({QStringLiteral("WARNING: Line ") + QString::number(row_) + QStringLiteral(" not imported, ") + why +
              QStringLiteral(": ") + trimBlanks(name)});
    }
    // A text cut to the width of its field: the record is taken in changed.
    bool cut(const QString& text, int width) const { return trimRightBlanks(text).size() > width; }

    StyleDatabase& d_;
    StyleFieldReader in_;
    bool replace_;
    std::function<int()> askSource_;
    ImportProgress* progress_;
    StyleImport out_;
    QStringList& log_ = out_.log;
    QStringList fields_;
    StyleCsvFormat format_ = StyleCsvFormat::StyleCsvFile;
    int source_ = -1;
    bool error_ = false;
    int warnings_ = 0, skipped_ = 0, categories_ = 0, styles_ = 0;
    int lineCounter_ = 1;
    int offset_ = 0;
    bool full_ = false; // the style table holds no more: the rest of the file is not read
    qsizetype noted_ = 0;
    bool logFull_ = false;
    // The record being read: its row, whether its line has ended, the fields it lacks.
    int row_ = 0;
    bool rowDone_ = true;
    int missing_ = 0;
    QString notNumber_;
    ImportTally tally_;
    // The number columns of the style rows and of the category rows, each settled by its own values.
    ImportNumbers styleNumbers_{{}};
    ImportNumbers categoryNumbers_{{}};
};

StyleImport Importer::run(const QString& path, const QDateTime& now)
{
    log_ << QStringLiteral("Beer Style Import Status Log") << statusLogDateLine(now) << QString()
         << QStringLiteral("Importing File: ") + path;
    // Characters replaced are known once the file is read; the note stands here.
    const qsizetype replacedNoteAt = log_.size();
    auto noteReplaced = [&] {
        if (in_.replacedCharacters() > 0) log_.insert(replacedNoteAt, replacedCharactersLine(in_.replacedCharacters()));
    };

    if (!surveyNumbers()) return canceledRun();
    const QString tag = in_.text();
    fields_[0] = tag;
    bool recognised = false;
    int errorField = 0;
    QString expected;
    if (tag == kOldStyleCsvFileFirstLine) {
        format_ = StyleCsvFormat::OldStyleCsvFile;
        source_ = askSource_ ? askSource_() : -1;
        if (source_ < -1 || source_ > 2) source_ = -1;
        recognised = source_ != -1;
        log_ << QString();
        switch (source_) {
        case -1: log_ << QStringLiteral("Import Canceled"); break;
        case 0: log_ << QStringLiteral("Imported as Custom Beer Styles") << QStringLiteral("Loading Beer Styles"); break;
        case 1:
            log_ << QStringLiteral("Imported as Association of Brewers (AOB) Beer Styles")
                 << QStringLiteral("Loading Beer Styles");
            break;
        default:
            log_ << QStringLiteral("Imported as Beer Judge Certification Program (BJCP) Beer Styles")
                 << QStringLiteral("Loading Beer Styles");
            break;
        }
        log_ << QString();
        startRecord();
        for (int i = 1; i <= 10; ++i) fields_[i] = field();
        if (recognised) {
            for (int i = 0; i < 10; ++i) {
                if (fields_[i + 1] != BeerStyles::StyleFieldNames[0][static_cast<size_t>(i)]) {
                    errorField = i + 1;
                    expected = BeerStyles::StyleFieldNames[0][static_cast<size_t>(i)];
                    error_ = true;
                    break;
                }
            }
        }
    } else if (tag == kStyleCsvFileFirstLine) {
        recognised = true;
    } else {
        error_ = true;
    }

    const QStringList zeros = {QStringLiteral("0 Warnings"), QStringLiteral("0 Records Skipped"),
                               QStringLiteral("0 Categories Imported"), QStringLiteral("0 Beer Styles Imported")};
    if (!recognised && error_) {
        log_ << QStringLiteral("*** Error Found on line 1, Invalid file format ***") << QString()
             << QStringLiteral("The following was read from the file...");
        LogHighlight(log_, 0, fields_, 0, kStyleCsvFileFirstLine);
        // A file whose separator is at fault (tabs) says so; every style
        // file's first line is one field, so that alone tells nothing.
        const QString separator = in_.separatorFault(tag, {kStyleCsvFileFirstLine, kOldStyleCsvFileFirstLine});
        if (!separator.isEmpty()) log_ << separator;
        log_ << QString() << zeros << QStringLiteral("Import processing was terminated.");
        abort(QStringLiteral("Wrong File Sturcture Type, Expected 'Beer Styles 2' but Read '") + shownValue(tag) +
              QStringLiteral("', Import Aborted (See Log File)") +
              (separator.isEmpty() ? QString() : QStringLiteral("\n\n") + separator));
        noteReplaced();
        return out_;
    }
    if (!recognised) {
        log_ << zeros << QStringLiteral("Import processing was terminated at user request.");
        out_.result = StyleImport::Result::Canceled;
        out_.message = QStringLiteral("Import Canceled at User Request");
        out_.title = QStringLiteral("Import Canceled");
        noteReplaced();
        return out_;
    }
    if (error_) {
        log_ << QStringLiteral("*** Error Found on line 1, Invalid Field Name ***") << QString()
             << QStringLiteral("The following was read from the file...");
        LogHighlight(log_, errorField, fields_, 10, expected);
        log_ << QString() << zeros << QStringLiteral("Import processing was terminated.");
        abort(QStringLiteral("Invalid Field, Expected '") + expected + QStringLiteral("' but Read '") +
              shownValue(fields_[errorField]) + QStringLiteral("', Import Aborted (See Log File)"));
        noteReplaced();
        return out_;
    }

    if (replace_) {
        d_.styleCount = 0;
        d_.list.clear();
        d_.selected = -1;
        offset_ = 0;
    } else {
        offset_ = d_.categoryCount;
    }
    bool canceled = false;
    if (!in_.atEnd()) {
        lineCounter_ = 1;
        while (!error_ && !full_ && !in_.atEnd()) {
            if (progress_ && !progress_->proceed((in_.size() + in_.position()) / 2, in_.size())) {
                canceled = true;
                break;
            }
            ++lineCounter_;
            const QString t = nextTag();
            fields_[0] = t;
            if (t == QLatin1String("qvdef"))
                handleQvdef();
            else if (t == QLatin1String("qv"))
                handleQv();
            else if (t == QLatin1String("catdef"))
                handleCatdef();
            else if (t == QLatin1String("cat"))
                handleCat();
            else
                handleOther(t);
        }
    }
    noteReplaced();
    if (error_) return out_;
    if (const int err = in_.error(); err != 0) {
        log_ << QString() << QStringLiteral("*** Error: ") + platformErrorDescription(err) + QStringLiteral(" ***")
             << QStringLiteral("Import processing was terminated.");
        abort(QStringLiteral("Unable to read ") + path + QStringLiteral(" (") + platformErrorDescription(err) +
              QStringLiteral("), Import Aborted (See Log File)"));
        return out_;
    }
    if (canceled) return canceledRun();

    log_ << QString() << cnt(warnings_) + QStringLiteral("Warnings") << cnt(skipped_) + QStringLiteral("Records Skipped")
         << cnt(categories_) + QStringLiteral("Categories Imported")
         << cnt(styles_) + QStringLiteral("Beer Styles Imported") << QStringLiteral("No Errors");
    out_.result = StyleImport::Result::Imported;
    out_.stopIcon = false;
    out_.warnings = warnings_;
    out_.styles = styles_;
    if (!tally_.empty()) {
        // Rows left out or changed are told with their lines, the range warnings after them.
        QStringList notes;
        if (warnings_ > 0) notes << QString::number(warnings_) + QStringLiteral(" Warning(s) detected during Import.");
        const ImportClosing closing = importClosing(styles_, tally_, QStringLiteral("Beer Styles"), notes);
        out_.message = closing.text;
        out_.title = closing.title;
        out_.warnIcon = closing.warning;
    } else if (warnings_ == 0) {
        out_.message = QStringLiteral("Successfully Imported ") + countOf(styles_, u"Beer Style", u"Beer Styles");
        out_.title = QStringLiteral("Import Success");
    } else {
        out_.message = QStringLiteral("    Successfully Imported ") + countOf(styles_, u"Beer Style", u"Beer Styles") +
                       QStringLiteral("\n\n     ") + QString::number(warnings_) +
                       QStringLiteral(" Warning(s) detected during Import.\nPlease check the QVStatus.log file for details");
        out_.title = QStringLiteral("Import Success w/Warnings");
    }
    if (full_)
        out_.message += QStringLiteral("\n\n") + BeerStyles::styleLimitText() +
                        QStringLiteral(", the Rest of the File Was Not Read");
    return out_;
}

void Importer::handleQvdef()
{
    note({QString(), QStringLiteral("Loading Beer Styles")});
    startRecord();
    for (int i = 1; i <= 15; ++i) fields_[i] = field();
    const size_t c = format_ == StyleCsvFormat::OldStyleCsvFile ? 0 : 1;
    for (int i = 0; i < 15; ++i) {
        const QString& want = BeerStyles::StyleFieldNames[c][static_cast<size_t>(i)];
        if (fields_[i + 1] == want) continue;
        log_ << QStringLiteral("*** Error Found near line ") + cnt(lineCounter_) + QStringLiteral(", Invalid file format ***")
             << QString() << QStringLiteral("The following was read from the file...");
        LogHighlight(log_, i + 1, fields_, 15, want);
        log_ << QString() << QStringLiteral("0 Records Skipped") << QStringLiteral("0 Categories Imported")
             << QStringLiteral("0 Beer Styles Imported") << QStringLiteral("Import processing was terminated.");
        abort(QStringLiteral("Invalid Field, Expected '") + want + QStringLiteral("' but Read '") + shownValue(fields_[i + 1]) +
              QStringLiteral("', Import Aborted (See Log File)"));
        return;
    }
}

void Importer::handleQv()
{
    startRecord();
    const bool old = format_ == StyleCsvFormat::OldStyleCsvFile;
    const auto& names = BeerStyles::StyleFieldNames[old ? 0 : 1];
    auto name = [&](int i) { return names[static_cast<size_t>(i)]; };
    auto num = [&](int i) { return this->num(styleNumbers_, i, name(i)); };
    auto int16 = [&](int i) { return this->int16(styleNumbers_, i, name(i)); };
    BeerStyleRec s;
    QString comment;
    const QString styleName = field();
    s.styleName = fixedField(styleName, 60);
    QString id;
    if (old) {
        s.categoryIndex = int16(1);
        s.og = {num(2), num(3)};
        s.abv = {num(4), num(5)};
        s.ibu = {num(6), num(7)};
        s.srm = {num(8), num(9)};
        s.styleId = fixedField(QString(), 20);
        s.fg = {1.0, 1.0};
        s.styleSource = static_cast<int16_t>(source_);
    } else {
        id = field();
        s.styleId = fixedField(id, 20);
        s.styleSource = int16(2);
        s.categoryIndex = int16(3);
        s.og = {num(4), num(5)};
        s.fg = {num(6), num(7)};
        s.ibu = {num(8), num(9)};
        s.srm = {num(10), num(11)};
        s.abv = {num(12), num(13)};
        comment = field();
        // A style without a category stays without one.
        if (s.categoryIndex != -1) s.categoryIndex = static_cast<int16_t>(s.categoryIndex + offset_);
    }
    const int fieldCount = old ? 10 : 15;
    if (const QString fault = recordFault(fieldCount, name(fieldCount - 1)); !fault.isEmpty()) {
        // Fields out of their places or a number read as 0 would be stored wrong: the row is left out.
        leaveOut(fault, styleName);
        return;
    }

    QString pending;
    auto check = [&](bool fails, const char* text) {
        if (!fails) return;
        ++warnings_;
        pending = QString::fromLatin1(text) + s.styleName;
    };
    check(s.styleSource < 0 || s.styleSource > 2, "WARNING: Style Source out of Range for: ");
    check(d_.findCategory(s.categoryIndex) == -1, "WARNING: Category Index out of Range for: ");
    for (const BeerStyles::StyleRangeCheck& c : BeerStyles::styleRangeChecks()) {
        const std::array<double, 2>& r = s.*c.range;
        check(isRangeGiven(r[0], r[1]) && BeerStyles::isRangeInvalid(r[0], r[1], c.min, c.max), c.warning);
    }

    if (trimBlanks(s.styleName).isEmpty()) {
        ++skipped_;
        tally_.leaveOut(row_);
        note({QString::number(skipped_) + QStringLiteral(") \"\"<-- Blank Name, Skipped")});
        return;
    }
    if (d_.styleCount >= kStyleLimit) {
        // The list is full: the row and the rest of the file are left out.
        ++warnings_;
        full_ = true;
        log_ << QStringLiteral("WARNING: ") + BeerStyles::styleLimitText() + QStringLiteral(", ") +
                    trimBlanks(s.styleName) + QStringLiteral(" and the rest of the file were not read");
        return;
    }
    const int n = d_.styleCount;
    s.styleIndex = d_.nextStyleIndex();
    d_.styles[static_cast<size_t>(n)] = s;
    ++d_.styleCount;
    ++styles_;
    QStringList lines{QString::number(styles_) + QStringLiteral(") ") + trimBlanks(s.styleName)};
    if (!pending.isEmpty()) lines << pending;
    if (cut(styleName, 60) || cut(id, 20)) {
        tally_.change(row_);
        lines << QStringLiteral("WARNING: Line ") + QString::number(row_) +
                     QStringLiteral(" imported with its Style Name cut to 60 or its Style ID to 20 characters");
    }
    note(lines);
    StyleListItem item = BeerStyles::listItemFor(d_, n, QString());
    item.tag = comment; // as read
    d_.addListItem(item);
}

void Importer::oldFormatCategories()
{
    log_ << QStringLiteral("*** Error Found near line ") + cnt(lineCounter_) + QStringLiteral(" ***") << QString()
         << QStringLiteral("Categories not supported in this format, ignored") << QString()
         << cnt(skipped_) + QStringLiteral("Records Skipped") << QStringLiteral(" 0 Categories Imported")
         << cnt(styles_) + QStringLiteral("Beer Styles Imported") << QStringLiteral("Import processing was terminated.");
    abort(QStringLiteral("Invalid Field, Categories not supported in this format, Import Aborted (See Log File)"));
}

void Importer::handleCatdef()
{
    if (format_ == StyleCsvFormat::OldStyleCsvFile) {
        oldFormatCategories();
        return;
    }
    note({QString(), QStringLiteral("Loading Categories")});
    startRecord();
    for (int i = 1; i <= 5; ++i) fields_[i] = field();
    for (int i = 0; i < 5; ++i) {
        const QString& want = BeerStyles::CategoryFieldNames[static_cast<size_t>(i)];
        if (fields_[i + 1] == want) continue;
        log_ << QStringLiteral("*** Error Found near line ") + cnt(lineCounter_) + QStringLiteral(" ***") << QString()
             << QStringLiteral("The following was read from the file...");
        LogHighlight(log_, i + 1, fields_, 5, want);
        log_ << QString() << cnt(skipped_) + QStringLiteral("Records Skipped")
             << QStringLiteral(" 0 Categories Imported") << cnt(styles_) + QStringLiteral("Beer Styles Imported")
             << QStringLiteral("Import processing was terminated.");
        abort(QStringLiteral("Invalid Field, Expected '") + want + QStringLiteral("' but Read '") + shownValue(fields_[i + 1]) +
              QStringLiteral("', Import Aborted (See Log File)"));
        return;
    }
}

void Importer::handleCat()
{
    if (format_ == StyleCsvFormat::OldStyleCsvFile) {
        oldFormatCategories();
        return;
    }
    startRecord();
    const auto& names = BeerStyles::CategoryFieldNames;
    const double index = num(categoryNumbers_, 0, names[0]);
    const int16_t source = int16(categoryNumbers_, 1, names[1]);
    const QString id = field();
    const QString category = field();
    const QString sub = field();
    if (const QString fault = recordFault(5, names[4]); !fault.isEmpty()) {
        leaveOut(fault, category + QLatin1Char(' ') + trimBlanks(sub));
        return;
    }
    const double n = std::trunc(index) + offset_;
    if (n < 0 || n >= kMaxCategories) {
        // A position outside the table is never used: the row is left out.
        ++warnings_;
        ++skipped_;
        tally_.leaveOut(row_);
        note({QStringLiteral("WARNING: Category Index out of Range, Skipped: ") + trimBlanks(category) +
              QLatin1Char(' ') + trimBlanks(sub)});
        return;
    }
    const int pos = static_cast<int>(n);
    d_.categoryCount = static_cast<int16_t>(pos + 1);
    ++categories_;
    BeerCategoryRec& c = d_.categories[static_cast<size_t>(pos)];
    c.categorySource = source;
    c.categoryId = fixedField(id, 20);
    c.category = fixedField(category, 50);
    c.subCategory = fixedField(sub, 50);
    c.categoryIndex = static_cast<int16_t>(pos);
    QStringList lines{QString::number(categories_) + QStringLiteral(") ") + trimBlanks(c.category) + QLatin1Char(' ') +
                      trimBlanks(c.subCategory)};
    if (cut(id, 20) || cut(category, 50) || cut(sub, 50)) {
        tally_.change(row_);
        lines << QStringLiteral("WARNING: Line ") + QString::number(row_) +
                     QStringLiteral(" imported with its ID cut to 20 or a name to 50 characters");
    }
    note(lines);
}

void Importer::handleOther(const QString& tag)
{
    log_ << QStringLiteral("*** Error Found near line ") + cnt(lineCounter_) + QStringLiteral(" ***") << QString()
         << QStringLiteral("The following was read from the file...") << tag << QStringLiteral("^^^")
         << QStringLiteral("|||")
         << QStringLiteral("+++-- Expected the characters 'qv', 'cat', 'catdef', or 'qvdef' here (at the beginning of "
                           "the logical line)")
         << QString() << cnt(skipped_) + QStringLiteral("Records Skipped")
         << cnt(categories_) + QStringLiteral("Categories Imported")
         << cnt(styles_) + QStringLiteral("Beer Styles Imported") << QStringLiteral("Import processing was terminated.")
         << QString() << QString() << QStringLiteral("Suggested corrective actions:")
         << QStringLiteral("1. Load the import file into a spreadsheet program (i.e., Excel)")
         << QStringLiteral("2. Verify that the first column in every line starts with the characters 'qv', 'cat', "
                           "'catdef', or 'qvdef'")
         << QStringLiteral("3. Verify that no data is present in a column without a Field Name (1st Row of Entries)")
         << QStringLiteral("4. Verify that the expected data is in the proper fields (especially in line ") +
                QString::number(lineCounter_ - 1) + QStringLiteral(").")
         << QStringLiteral("5. Make corrections as needed.")
         << QStringLiteral("6. Save the file in CSV format to a different filename and try to import again.")
         << QString()
         << QStringLiteral("Note: you can export your old data to a file to get an idea of the format required.");
    abort(QStringLiteral("Error in Column 1 of Import File (near line #") + QString::number(lineCounter_) +
          QStringLiteral(").  File May be Corrupted, Import Aborted (See Log File)."));
}

} // namespace

StyleImport importStyleFile(StyleDatabase& work, QIODevice& file, bool replace, const QString& path,
                            const QDateTime& now, const std::function<int()>& askSource, ImportProgress* progress)
{
    if (BeerStyles::StyleSourceNames[0].isEmpty()) BeerStyles::initStyleFieldNames();
    Importer importer(work, file, replace, askSource, progress);
    return importer.run(path, now);
}

StyleImport importStyleFile(StyleDatabase& work, const QByteArray& bytes, bool replace, const QString& path,
                            const QDateTime& now, const std::function<int()>& askSource)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return importStyleFile(work, buffer, replace, path, now, askSource);
}

} // namespace qv
