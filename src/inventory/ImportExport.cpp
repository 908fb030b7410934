#include "inventory/ImportExport.h"

#include "services/Global.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/NumberKinds.h"
#include "common/TextRules.h"
#include "inventory/Inventory.h"
#include "inventory/ShoppingList.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"

#include <QBuffer>
#include <QFile>
#include <QHash>

namespace qv {

namespace {

const QStringList kInventoryAdvice = {
    QStringLiteral("1. Load the import file into a spreadsheet program (i.e., Excel)"),
    QStringLiteral("2. Verify that the first column in every line has the characters 'qv'"),
    QStringLiteral("3. Verify that no data is present in a column without a Field Name (1st Row of Entries)"),
    QStringLiteral("4. Verify that the expected data is in the proper fields."),
    QStringLiteral("5. Make corrections as needed."),
    QStringLiteral("6. Save the file in CSV format to a different filename and try to import again."),
};

const QStringList kShoppingAdvice = {
    QStringLiteral("1. Load the import file into a spreadsheet program (i.e., Excel)"),
    QStringLiteral("2. Verify that the first column in every line has the characters 'qv'"),
    QStringLiteral("3. Verify that the 'Total Cost' row has 'qvt' in the first column"),
    QStringLiteral("4. Verify that no data is present in a column without a Field Name (1st Row of Entries)"),
    QStringLiteral("5. Verify that the expected data is in the proper fields."),
    QStringLiteral("6. Make corrections as needed."),
    QStringLiteral("7. Save the file in CSV format to a different filename and try to import again."),
};

void writeAdvice(StatusLog& log, const QStringList& steps, const QString& note)
{
    log.add();
    log.add();
    log.add(QStringLiteral("Suggested corrective actions:"));
    for (const QString& s : steps) log.add(s);
    log.add();
    log.add(note);
}

// The finding for a line longer than any record, after "Line " and its number.
QString tooLongLine() { return QStringLiteral("is longer than %1 characters, ignored").arg(kMaxImportLine); }

ExchangeOutcome readFailure(StatusLog& log, const QString& path, int err)
{
    log.add();
    log.add(QStringLiteral("Import failed: ") + platformErrorDescription(err));
    logImportSummary(log, false);
    return {QStringLiteral("Unable to read ") + path + QStringLiteral(" (") + platformErrorDescription(err) +
                QStringLiteral("), Import Aborted (See Log File)"),
            QStringLiteral("Import Error"), MsgIcon::Critical, false};
}

ExchangeOutcome canceledImport(StatusLog& log)
{
    logImportCanceled(log);
    return {QStringLiteral("Import Canceled at User Request"), QStringLiteral("Import Canceled"), MsgIcon::Critical,
            false};
}

const QString kListFullText = QStringLiteral("\r\n\r\nThe List Holds ") + QString::number(kMaxImportItems) +
                              QStringLiteral(" Items, the Most It Can Hold: the Rest of the File Was Not Read");

QString csvLine(const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields) out << csvField(f);
    return out.join(QLatin1Char(','));
}

int writeTextFile(const QString& path, const QStringList& lines)
{
    return saveWholeFile(path, cp1252Lines(lines));
}

ExchangeOutcome writeFailure(const QString& path, int err)
{
    return {QStringLiteral("Unable to write ") + path + QStringLiteral(" (") + platformErrorDescription(err) +
                QStringLiteral(")"),
            QStringLiteral("Export Error"), MsgIcon::Critical, false};
}

// Writes an export's lines and closes its status log: the count exported, or
// the failure, which is then what the brewer is told.
ExchangeOutcome finishExport(const QString& path, const QStringList& out, int count, StatusLog& log)
{
    // A full disk is told and may be retried; the old file stays whole
    // meanwhile. Any other failure is told once, in the outcome.
    const QByteArray bytes = cp1252Lines(out);
    const int err = saveUserFile(path, bytes, path, QStringLiteral("mnuFileExport_Click"), WriteFailureTold::ByCaller);
    log.add();
    if (err != errNone) {
        log.add(QStringLiteral("Export failed: ") + platformErrorDescription(err));
        log.save();
        // A full disk the brewer gave up on was told by its own box.
        if (userFileFailureTold(err)) return {};
        return writeFailure(path, err);
    }
    log.add(logNumber(count) + QStringLiteral("Records Exported"));
    log.add(QStringLiteral("No Errors"));
    if (const int logErr = log.save(); logErr != errNone) {
        ExchangeOutcome o = writeFailure(paths::statusLogPath(), logErr);
        o.written = true; // only the log failed
        return o;
    }
    return {QStringLiteral("Successfully Exported ") + countOf(count, u"Record", u"Records"),
            QStringLiteral("Export Success"), MsgIcon::None, false, true};
}

} // namespace

void initImportCounters(bool clearFirst)
{
    importState.importLineNumber = 1;
    importState.recordsImported = 0;
    importState.blankRecords = 0;
    importState.formatWarnings = 0;
    importState.badRecords = 0;
    importState.clearTargetFirst = clearFirst;
    importState.listFull = false;
    importState.tally = ImportTally{};
}

bool checkFieldFormat(const QString& field, int formatCode)
{
    if (formatCode == -1 || formatCode == -2) {
        const QString allowed = formatCode == -2 ? QStringLiteral("0123456789.$") : QStringLiteral("0123456789.");
        for (QChar c : field)
            if (!allowed.contains(c)) return true;
        return false;
    }
    return field.size() > formatCode;
}

QString logNumber(int n) { return strInt(n) + QLatin1Char(' '); }

void StatusLog::open(const QString& title)
{
    lines.clear();
    add(title);
    add(statusLogDateLine(platform::clock().now()));
    add();
}

int StatusLog::save() const { return writeTextFile(paths::statusLogPath(), lines); }

void StatusLog::note(const QStringList& finding)
{
    if (full_) return;
    qsizetype size = 0;
    for (const QString& line : finding) size += line.size() + 2;
    if (noted_ + size > kMaxImportLogText) {
        full_ = true;
        add(QStringLiteral("Warning: Further findings are not listed here; the counts below include them"));
        return;
    }
    noted_ += size;
    lines << finding;
}

void logImportHeaderError(StatusLog& log, int failedField, int fieldCount, const QString& expected)
{
    log.add();
    log.add(QStringLiteral("*** Error Found on line ") + QString::number(importState.importLineNumber) +
            (failedField == 0 ? QStringLiteral(", Invalid file format ***") : QStringLiteral(", Invalid Field Name ***")));
    log.add();
    log.add(QStringLiteral("The following was read from the file..."));
    QStringList fields;
    for (int i = 0; i <= fieldCount && i < 16; ++i) fields << importState.importFields[i];
    log.add(fields.join(QLatin1Char(',')));
    int pos = 0;
    for (int i = 0; i < failedField && i < 16; ++i) pos += static_cast<int>(importState.importFields[i].size()) + 1;
    const QString indent(pos, QLatin1Char(' '));
    const int n = static_cast<int>(expected.size());
    log.add(indent + QString(n, QLatin1Char('^')));
    log.add(indent + QString(n, QLatin1Char('|')));
    log.add(indent + QString(n, QLatin1Char('+')) + QStringLiteral("--- Expected the string '") + expected +
            QLatin1Char('\''));
}

namespace {

void logImportCounts(StatusLog& log)
{
    log.add();
    log.add(logNumber(importState.formatWarnings) + QStringLiteral("Format Warnings"));
    log.add(logNumber(importState.blankRecords) + QStringLiteral("Blank Records Skipped"));
    log.add(logNumber(importState.badRecords) + QStringLiteral("Bad Records Skipped"));
    log.add(logNumber(importState.recordsImported) + QStringLiteral("Records Imported"));
}

} // namespace

void logImportCanceled(StatusLog& log)
{
    logImportCounts(log);
    log.add(QStringLiteral("Import processing was terminated at user request."));
}

void logImportSummary(StatusLog& log, bool noFatalErrors)
{
    logImportCounts(log);
    if (noFatalErrors) {
        log.add(QStringLiteral("No Fatal Errors"));
    } else {
        log.add(QStringLiteral("Fatal Errors Encountered"));
        log.add(QStringLiteral("Import processing was terminated"));
    }
}

namespace {

// The item of a data line (its fields in importFields): a number field holds
// the number it was read as, shown in its column's form as a loaded item's is.
void storeImportRecord(int recordLayout, int fieldCount, const std::vector<int>& fieldFormats,
                       const ImportNumbers& numbers, std::vector<InvRow>& target, int category)
{
    ++importState.recordsImported;
    const auto& f = importState.importFields;
    InvRow row;
    for (int i = 0; i < invColumnCount(category); ++i) row.texts << QString();
    if (row.texts.isEmpty()) return;
    InvItem& item = row.texts;
    // Sub-item `at` from field k: a number field as its number, a text as it stands.
    auto put = [&](int at, int k) {
        const QString& text = f[k];
        const bool number = fieldFormats.at(static_cast<size_t>(k - 1)) < 0 && !trimBlanks(text).isEmpty();
        if (number && invNumberColumn(category, at))
            row.setNumber(at, numbers.read(k - 1, text).value_or(0));
        else
            item[at] = text;
    };
    item[0] = f[1];
    if (recordLayout == 1) {
        for (int k = 1; k <= fieldCount - 1 && k < item.size() && k + 1 < 16; ++k) put(k, k + 1);
    } else {
        put(1, 2);
        item[2] = f[3];
        item[3] = shownCurrency(0);
        const QString none = QStringLiteral("0");
        switch (category) {
        case invMalt:
            put(4, 7);
            put(5, 6);
            item[6] = f[5] == QLatin1String("Grain") ? QStringLiteral("Yes") : QStringLiteral("No");
            item[7] = f[4];
            item[8] = f[8];
            item[9] = none;
            item[10] = none;
            break;
        case invHops:
            put(4, 6);
            item[5] = f[4];
            item[7] = none;
            item[8] = none;
            break;
        case invOther:
            item[4] = f[4];
            item[6] = none;
            item[7] = none;
            break;
        case invYeast:
            put(4, 6);
            item[5] = f[5];
            item[6] = f[4];
            item[8] = none;
            item[9] = none;
            break;
        default: break;
        }
    }
    target.push_back(std::move(row));
}

// The fields 1..fieldCount of a data line (its tag taken off; `more` from
// that) into importFields, each checked against its format code with the
// findings logged. False when the line is left out: fields missing, data
// after the last one, or a number field that holds no number; a text cut to
// its length is stored and the line counted as changed.
bool readDataLine(const CsvRecord& record, StatusLog& log, int fieldCount, const QStringList& fieldNames,
                  const std::vector<int>& fieldFormats, const ImportNumbers& numbers)
{
    auto& s = importState;
    const QString at = QStringLiteral("Warning: Line ") + logNumber(s.importLineNumber);
    auto leaveOut = [&](const QString& why) {
        ++s.badRecords;
        s.tally.leaveOut(s.importLineNumber);
        log.note(at + QStringLiteral(" not imported: ") + why);
        return false;
    };
    const int present = std::min(fieldCount, static_cast<int>(record.fields.size()) - 1);
    for (int k = 1; k <= fieldCount; ++k) s.importFields[k] = record.field(k);
    if (present < fieldCount)
        return leaveOut(QString::number(std::max(present, 0)) + QStringLiteral(" of its ") + QString::number(fieldCount) +
                        QStringLiteral(" fields are there (a column is missing)"));
    for (qsizetype k = fieldCount + 1; k < record.fields.size(); ++k) {
        const QString& extra = record.fields[k];
        if (!trimBlanks(extra).isEmpty())
            return leaveOut(QStringLiteral("it holds data after its last field, ") + fieldNames.value(fieldCount - 1) +
                            QStringLiteral(" ('") + extra + QStringLiteral("')"));
    }
    bool cut = false;
    QString notNumber;
    for (int k = 1; k <= fieldCount; ++k) {
        QString& field = s.importFields[k];
        const int code = fieldFormats.at(static_cast<size_t>(k - 1));
        // A number field is read by the file's own number forms: one it reads
        // is no format finding, whatever desktop wrote it.
        const QString problem = code < 0 && !trimBlanks(field).isEmpty() ? numbers.problem(k - 1, field) : QString();
        if (!problem.isEmpty() && notNumber.isEmpty())
            notNumber = fieldNames.value(k - 1) + QStringLiteral("='") + field + QStringLiteral("' ") + problem;
        if (code < 0 && problem.isEmpty()) continue;
        if (!checkFieldFormat(field, code)) continue;
        ++s.formatWarnings;
        QString finding = at + QStringLiteral(", Field format Problem with field:") + fieldNames.value(k - 1) +
                          QStringLiteral("='") + field + QLatin1Char('\'');
        if (code > 0) {
            field.truncate(code);
            cut = true;
            finding += QStringLiteral(" - truncated to ") + logNumber(code) + QStringLiteral(" characters");
        } else {
            finding += QStringLiteral(" - invalid characters, number expected");
        }
        log.note(finding);
    }
    if (!notNumber.isEmpty()) return leaveOut(notNumber);
    if (cut) s.tally.change(s.importLineNumber);
    return true;
}

// The number fields of the data lines after the header, looked at before any
// is read, for the decimal sign the file writes; then the file stands after
// its header again. False when the user stopped the import meanwhile.
bool surveyNumbers(CsvRecordReader& file, int fieldCount, const std::vector<int>& fieldFormats, const QString& lineTag,
                   const QString& endTag, ImportNumbers& numbers, ImportProgress* progress)
{
    CsvRecord record;
    while (file.next(record)) {
        // This look takes the first half of the way.
        if (progress && !progress->proceed(file.lines().position() / 2, file.lines().size())) return false;
        if (record.cut || record.blank()) continue;
        const QString tag = record.field(0);
        if (tag == lineTag) {
            for (int k = 1; k <= fieldCount && k < record.fields.size(); ++k)
                if (fieldFormats.at(static_cast<size_t>(k - 1)) < 0) numbers.survey(k - 1, record.fields[k]);
        } else if (tag == endTag) {
            break;
        }
    }
    if (file.rewind()) file.next(record);
    return true;
}

// The number fields of the inventory files, in both layouts, and the kind of
// number each holds.
NumberRange inventoryFieldRange(const QString& fieldName)
{
    static const QHash<QString, NumberRange> fields = {
        {QStringLiteral("Quantity"), kQuantityRange},   {QStringLiteral("Qty"), kQuantityRange},
        {QStringLiteral("Cost/Unit"), kMoneyRange},      {QStringLiteral("Extract"), kGravityRange},
        {QStringLiteral("Color"), kColourRange},         {QStringLiteral("Alpha %"), kPercentRange},
        {QStringLiteral("Atten %"), kPercentRange},      {QStringLiteral("Atten"), kPercentRange},
        {QStringLiteral("Reorder At"), kQuantityRange},  {QStringLiteral("Reorder Qty"), kQuantityRange},
    };
    return fields.value(fieldName, kAnyNumber);
}

} // namespace

int importCsvFile(CsvRecordReader& file, const QStringList& headerFields, StatusLog& log, int fieldCount,
                  const QStringList& fieldNames, const std::vector<int>& fieldFormats, const QString& lineTag,
                  const QString& endTag, int recordLayout, std::vector<InvRow>& target, int category,
                  ImportProgress* progress)
{
    auto& s = importState;
    fieldCount = std::clamp(fieldCount, 0, 15);
    for (int j = 0; j <= fieldCount; ++j) s.importFields[j] = headerFields.value(j);
    for (int j = 1; j <= fieldCount; ++j) {
        if (fieldNames.value(j - 1) != s.importFields[j]) {
            s.failedHeaderField = j;
            return j == 1 ? 24 : 16;
        }
    }
    if (s.clearTargetFirst) target.clear();
    // The older layout's numbers are written with a point; the current one's
    // as the desktop that wrote them showed them.
    std::vector<NumberRange> ranges;
    for (int k = 1; k <= fieldCount; ++k) ranges.push_back(inventoryFieldRange(fieldNames.value(k - 1)));
    ImportNumbers numbers(std::move(ranges), recordLayout == 0 ? DecimalSign::Point : DecimalSign::None);
    if (!surveyNumbers(file, fieldCount, fieldFormats, lineTag, endTag, numbers, progress)) return kImportCanceled;
    CsvRecord record;
    if (!file.next(record)) return -1;
    do {
        // A record is told by the line it starts on.
        s.importLineNumber = record.line;
        if (progress &&
            !progress->proceed((file.lines().size() + file.lines().position()) / 2, file.lines().size()))
            return kImportCanceled;
        if (record.cut) {
            // No record is that long: a line of a damaged or foreign file.
            ++s.badRecords;
            s.tally.leaveOut(s.importLineNumber);
            log.note(QStringLiteral("Warning: Line ") + logNumber(s.importLineNumber) + tooLongLine());
            continue;
        }
        s.importFields[0] = record.field(0);
        const QString& tag = s.importFields[0];
        if (tag == lineTag && target.size() >= size_t(kMaxImportItems)) {
            // A list holds no more: the rest of the file is not read, as after an end line.
            s.listFull = true;
            log.add(QStringLiteral("Warning: Line ") + logNumber(s.importLineNumber) + QStringLiteral(", the list holds ") +
                    logNumber(kMaxImportItems) + QStringLiteral("items, the most it can hold: the rest of the file was not read"));
            return (s.formatWarnings > 0 ? 2 : 0) + (s.badRecords > 0 ? 4 : 0);
        }
        if (tag == lineTag) {
            if (!readDataLine(record, log, fieldCount, fieldNames, fieldFormats, numbers)) continue;
            storeImportRecord(recordLayout, fieldCount, fieldFormats, numbers, target, category);
        } else if (record.blank()) {
            ++s.blankRecords;
            log.note(QStringLiteral("Warning: Line ") + logNumber(s.importLineNumber) + QStringLiteral(" is blank, ignored"));
        } else if (tag == endTag) {
            return (s.formatWarnings > 0 ? 2 : 0) + (s.badRecords > 0 ? 4 : 0);
        } else {
            ++s.badRecords;
            s.tally.leaveOut(s.importLineNumber);
            log.note({QStringLiteral("Warning: Line ") + logNumber(s.importLineNumber) +
                          QStringLiteral(" has invalid Beginning of Line (BOL) string, ignored (see below)"),
                      record.text, QStringLiteral("^^"), QStringLiteral("||"),
                      QStringLiteral("++--- Expected the string '") + lineTag + QLatin1Char('\'')});
        }
    } while (file.next(record));
    return 1;
}

QStringList fileLines(const QByteArray& bytes, int* replaced)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ImportLineReader reader(buffer);
    QStringList lines;
    QString line;
    while (reader.next(line)) lines << line;
    if (replaced) *replaced = reader.replacedCharacters();
    return lines;
}

// ---------------------------------------------------------------------------
// Inventory

InventoryCsvFile inventoryCsvFile(int category)
{
    QStringList header = {QStringLiteral("Inventory")};
    for (int n = 1; n <= invColumnCount(category); ++n) header << invColumnCaption(category, n);
    InventoryCsvFile out = {header.join(QLatin1Char(','))};
    for (const InvRow& row : inventory().rows(category)) {
        InvItem item = row.texts;
        for (int i = 1; i < item.size(); ++i) item[i] = invFileText(category, i, row);
        out << QStringLiteral("qv,") + csvLine(item);
    }
    return out;
}

ExchangeOutcome exportInventoryCsv(int category, const QString& path)
{
    StatusLog log;
    log.open(QStringLiteral("Export Inventory Status Log"));
    log.add(QStringLiteral("Exporting to File: ") + path);
    int count = 0;
    for (const InvItem& item : inventory().items(category))
        log.add(QString::number(++count) + QStringLiteral(") ") + trimBlanks(item.value(0)));
    return finishExport(path, inventoryCsvFile(category), count, log);
}

ExchangeOutcome importInventoryCsv(int category, const QString& path, bool replace, ImportProgress* progress)
{
    const QString name = invCategoryNameList().value(category);
    QFile file(path);
    file.open(QIODevice::ReadOnly); // a file that cannot be opened reads as empty: the wrong structure
    CsvRecordReader lines(file);
    lines.setQuotesAsExported(true);
    StatusLog log;
    log.open(QStringLiteral("Import Inventory Status Log"));
    log.add(QStringLiteral("Importing ") + name + QStringLiteral(" Items from File: ") + path);
    // Characters replaced are known once the file is read; the note stands here.
    const qsizetype replacedNoteAt = log.lines.size();
    initImportCounters(replace);
    auto& s = importState;

    CsvRecord header;
    lines.next(header);
    // The header's leading names as a brewer may have typed them, blanks around them.
    const QString first = trimBlanks(header.field(0));
    int result = 0;
    int fieldCount = 0;
    QStringList names;
    QString readForMessage;
    // The word a file of the wrong structure is told it lacks.
    QString expectedFirst = name;
    std::vector<InvRow> staged = inventory().rows(category);
    // The expected field names (1..fieldCount) into names; their format codes back.
    auto expectedFields = [&](const auto& fieldNames, const auto& fieldFormats) {
        std::vector<int> formats;
        for (int n = 1; n <= fieldCount; ++n) {
            names << fieldNames[n];
            formats.push_back(fieldFormats[n]);
        }
        return formats;
    };
    // The rest of the header from field `from`, as the log echoes it.
    auto restOfHeader = [&](int from) { return QStringList(header.fields.mid(from)).join(lines.separator()); };
    if (first == QLatin1String("Inventory")) {
        s.importFields[0] = first;
        s.importFields[1] = trimBlanks(header.field(1));
        readForMessage = s.importFields[1];
        if (s.importFields[1] == name) {
            fieldCount = invImportFieldCount[category];
            const std::vector<int> formats =
                expectedFields(invImportFieldNames[category], invImportFieldFormats[category]);
            QStringList fields = header.fields;
            fields[0] = first;
            fields[1] = s.importFields[1];
            result = importCsvFile(lines, fields, log, fieldCount, names, formats, QStringLiteral("qv"), QString(), 1,
                                   staged, category, progress);
        } else {
            fieldCount = 2;
            s.importFields[2] = restOfHeader(2);
            s.failedHeaderField = 0;
            result = 8;
        }
    } else {
        s.importFields[0] = first;
        readForMessage = first;
        if (first == name && category >= invMalt && category <= invYeast) {
            fieldCount = invOldFieldCount[category];
            const std::vector<int> formats = expectedFields(invOldFieldNames[category], invOldFieldFormats[category]);
            QStringList fields = header.fields;
            fields[0] = first;
            result = importCsvFile(lines, fields, log, fieldCount, names, formats, QStringLiteral("qv"), QString(), 0,
                                   staged, category, progress);
        } else if (first == name && category == invSupplies) {
            // Supplies have no older layout: a header that starts with their
            // name is the current one without its leading "Inventory".
            fieldCount = invImportFieldCount[category];
            const std::vector<int> formats =
                expectedFields(invImportFieldNames[category], invImportFieldFormats[category]);
            QStringList fields = header.fields;
            fields[0] = first;
            fields.prepend(first);
            result = importCsvFile(lines, fields, log, fieldCount, names, formats, QStringLiteral("qv"), QString(), 1,
                                   staged, category, progress);
        } else {
            // Supplies have no older layout: their name alone is a wrong structure too.
            fieldCount = 1;
            s.importFields[1] = restOfHeader(1);
            s.failedHeaderField = 0;
            result = 8;
            // The category's name in the second place: a current file whose
            // first word is not "Inventory", and that word is what is wrong.
            if (trimBlanks(header.field(1)) == name && first != name) expectedFirst = QStringLiteral("Inventory");
        }
    }

    if (const int replaced = lines.lines().replacedCharacters(); replaced > 0)
        log.lines.insert(replacedNoteAt, replacedCharactersLine(replaced));
    ExchangeOutcome outcome;
    if (const int err = lines.lines().error(); err != errNone) {
        outcome = readFailure(log, path, err);
        log.save();
        return outcome;
    }
    if (result == kImportCanceled) {
        outcome = canceledImport(log);
        log.save();
        return outcome;
    }
    const bool headerFailed = result >= 0 && (result & 24);
    // Read to the file's end, or to an end line: the lines before it count.
    const bool completed = result >= 0 && !headerFailed;
    if ((completed || result == -1) && s.recordsImported == 0 && (replace || result == -1)) {
        // Nothing was read: the list stays as it was, whatever the mode.
        logImportSummary(log, true);
        outcome.title = QStringLiteral("Import");
        outcome.icon = MsgIcon::Exclamation;
        outcome.text = QStringLiteral("No Records Were Imported, the ") + name +
                       QStringLiteral(" List Was Left Unchanged");
        if (!s.tally.empty()) outcome.text += QStringLiteral("\n\n") + importTallyText(s.tally);
    } else if (completed) {
        logImportSummary(log, true);
        // Every line left out or changed is told with the count, not only in the log.
        const ImportClosing closing = importClosing(s.recordsImported, s.tally, QStringLiteral("Records"));
        outcome.text = closing.text;
        outcome.title = closing.title;
        outcome.icon = closing.warning ? MsgIcon::Exclamation : MsgIcon::None;
        // An end line, or a full list, stops the import: what follows was not read.
        if (s.listFull)
            outcome.text += kListFullText;
        else if (!(result & 1))
            outcome.text += QStringLiteral("\r\n\r\nThe Import Stopped at the End Line (Line ") +
                            QString::number(s.importLineNumber) + QStringLiteral(")");
        inventory().replaceAll(category, std::move(staged));
        outcome.changed = true;
    } else {
        const QString expected = s.failedHeaderField == 0 ? expectedFirst : names.value(s.failedHeaderField - 1);
        logImportHeaderError(log, s.failedHeaderField, fieldCount, expected);
        // A file whose separator is at fault (tabs) says so; any other is told
        // only the word expected and the one read.
        const QString separator =
            s.failedHeaderField == 0 ? lines.separatorFault(first, {QStringLiteral("Inventory"), name}) : QString();
        if (!separator.isEmpty()) log.add(separator);
        logImportSummary(log, false);
        outcome.title = QStringLiteral("Import Error");
        outcome.icon = MsgIcon::Critical;
        if (s.failedHeaderField == 0)
            outcome.text = QStringLiteral("Wrong File Structure Type, Expected '") + expected + QStringLiteral("' but Read '") +
                           shownValue(readForMessage) +
                           QStringLiteral("', Import Aborted (See Log File)") +
                           (separator.isEmpty() ? QString() : QStringLiteral("\n\n") + separator);
        else
            outcome.text = QStringLiteral("Invalid Field, Expected '") + expected + QStringLiteral("' but Read '") +
                           shownValue(s.importFields[s.failedHeaderField]) +
                           QStringLiteral("', Import Aborted (See Log File)");
    }
    if (s.badRecords > 0)
        writeAdvice(log, kInventoryAdvice,
                    QStringLiteral("Note: you can export your old data to a file to get an idea of the format required."));
    log.save();
    return outcome;
}

// ---------------------------------------------------------------------------
// Shopping list

ShoppingListCsvFile shoppingListCsvFile()
{
    const ShoppingList& list = shoppingList();
    QStringList header = {QStringLiteral("Shopping List")};
    for (int c = 0; c < list.columnCount(); ++c) header << list.headerText(c);
    ShoppingListCsvFile out = {header.join(QLatin1Char(','))};
    // In the forms an import on any desktop reads back as the very numbers
    // the list holds: the quantity and the unit cost whole (a sum of amounts
    // in two units keeps its last gram, a cost worked out per gram its last
    // digit, so the import works out the same costs and total); a row without
    // a unit cost has none to write. The costs of the rows and the total are
    // amounts in whole cents.
    for (int r = 0; r < list.rowCount(); ++r) {
        const ShopRow& row = list.row(r);
        const std::optional<double> cost = row.cost();
        const QStringList fields = {row.item, fileCsvNumber(row.quantity), row.units,
                                    row.unitCost ? fileCsvCurrency(*row.unitCost) : QString(),
                                    cost ? fileCsvCurrency(*cost) : QString()};
        out << QStringLiteral("qv,") + row.type + QLatin1Char(',') + csvLine(fields);
    }
    // The total is written as any field, so a total the file writes otherwise reads back.
    out << QStringLiteral("qvt,Total Cost,,,,,") + csvField(fileCsvCurrency(list.total()));
    return out;
}

ExchangeOutcome exportShoppingListCsv(const QString& path)
{
    const ShoppingList& list = shoppingList();
    StatusLog log;
    log.open(QStringLiteral("Export Shopping List Status Log"));
    log.add(QStringLiteral("Exporting to File: ") + path);
    int count = 0;
    for (int r = 0; r < list.rowCount(); ++r)
        log.add(QString::number(++count) + QStringLiteral(") ") + trimBlanks(list.cellText(r, 1)));
    return finishExport(path, shoppingListCsvFile(), count, log);
}

namespace {

// The number columns of a shopping-list file, read and settled each by its own values.
enum ShopNumberColumn { kShopQuantity, kShopCost };
ImportNumbers shopNumbers() { return ImportNumbers({kQuantityRange, kMoneyRange}); }

// The fields of a shopping-list row after its tag.
enum ShopField { kShopType = 1, kShopItem, kShopQty, kShopUnits, kShopUnitCost, kShopTotal };

// The quantities and costs of the file's rows, looked at before any is read,
// for the decimal sign the file writes; then the file stands at its start
// again. False when the user stopped the import meanwhile.
bool surveyShoppingNumbers(CsvRecordReader& in, ImportNumbers& numbers, ImportProgress* progress)
{
    for (CsvRecord record; in.next(record);) {
        // This look takes the first half of the way.
        if (progress && !progress->proceed(in.lines().position() / 2, in.lines().size())) return false;
        if (record.cut || trimBlanks(record.field(0)) != QLatin1String("qv")) continue;
        numbers.survey(kShopQuantity, record.field(kShopQty));
        numbers.survey(kShopCost, record.field(kShopUnitCost));
    }
    in.rewind();
    return true;
}

// Why a row of the file is not taken as it stands; empty when it is whole.
// An empty Cost/Unit is none, and so is an empty total (it is worked out again).
QString shopRowFault(const CsvRecord& record, const ImportNumbers& numbers, std::optional<double>& qty,
                     std::optional<UnitCost>& cost)
{
    const int present = std::min(static_cast<int>(record.fields.size()) - 1, int(kShopTotal));
    if (present < kShopUnitCost)
        return QString::number(std::max(present, 0)) + QStringLiteral(" of its 6 fields are there (a column is missing)");
    for (qsizetype k = kShopTotal + 1; k < record.fields.size(); ++k)
        if (!trimBlanks(record.fields[k]).isEmpty())
            return QStringLiteral("it holds data after its last field, Total Item Cost ('") + record.fields[k] +
                   QStringLiteral("')");
    const QString q = record.field(kShopQty), c = record.field(kShopUnitCost);
    qty = numbers.read(kShopQuantity, q);
    if (!qty) return QStringLiteral("its Quantity '") + q + QStringLiteral("' ") + numbers.problem(kShopQuantity, q);
    cost.reset();
    if (trimBlanks(c).isEmpty()) return {};
    const std::optional<double> amount = numbers.read(kShopCost, c);
    if (!amount) return QStringLiteral("its Cost/Unit '") + c + QStringLiteral("' ") + numbers.problem(kShopCost, c);
    // A cost the export worked out per another unit is shown at its few digits again.
    cost = importedUnitCost(*amount, c);
    return {};
}

} // namespace

ExchangeOutcome importShoppingListCsv(const QString& path, bool replace, ImportProgress* progress)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly); // a file that cannot be opened reads as empty: the wrong structure
    CsvRecordReader in(file);
    in.setQuotesAsExported(true);
    StatusLog log;
    log.open(QStringLiteral("Import Shopping List Status Log"));
    log.add(QStringLiteral("Importing Shopping List Items from File: ") + path);
    const qsizetype replacedNoteAt = log.lines.size();
    initImportCounters(replace);
    auto& s = importState;
    int status = 0;
    bool canceled = false;
    QString expected, read;
    const ShoppingList& list = shoppingList();
    ImportNumbers numbers = shopNumbers();
    if (!surveyShoppingNumbers(in, numbers, progress)) {
        ExchangeOutcome outcome = canceledImport(log);
        log.save();
        return outcome;
    }
    // The header: the first row that holds anything.
    CsvRecord record;
    bool any = false;
    while ((any = in.next(record)) && !record.cut && record.allEmpty()) {}
    read = trimBlanks(record.field(0));
    if (!any || read != QLatin1String("Shopping List")) {
        status = 8;
        expected = QStringLiteral("Shopping List");
        if (record.cut) read = record.text;
    } else {
        for (int c = 0; c < list.columnCount(); ++c) {
            read = trimBlanks(record.field(c + 1));
            if (read != list.headerText(c)) {
                status = 16;
                expected = list.headerText(c);
                break;
            }
        }
    }
    // The rows as the list will have them, taken over only when the file was
    // read through: its own rows first (unless replaced), then the new ones.
    std::vector<ShopRow> rows;
    if (!replace) rows = list.rows();
    QHash<QString, size_t> rowOf;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rowOf.contains(rows[i].item)) rowOf.insert(rows[i].item, i);
    // Additions in units an entry's quantity does not convert into, told in the message too.
    QStringList notConverted;
    if (status == 0) {
        status = 1;
        while (in.next(record)) {
            if (progress && !progress->proceed((in.lines().size() + in.lines().position()) / 2, in.lines().size())) {
                canceled = true;
                break;
            }
            s.importLineNumber = record.line;
            const int line = record.line;
            auto leaveOut = [&](const QString& why, const QString& item) {
                ++s.badRecords;
                s.tally.leaveOut(line);
                log.note(QStringLiteral("WARNING: Line ") + QString::number(line) + QStringLiteral(" not imported, ") +
                         why + QStringLiteral(": ") + trimBlanks(item));
            };
            if (record.cut) {
                ++s.badRecords;
                s.tally.leaveOut(line);
                log.note(QStringLiteral("WARNING: Line ") + QString::number(line) + QLatin1Char(' ') + tooLongLine());
                continue;
            }
            // Empty rows (a spreadsheet's padding) hold nothing to read.
            if (record.allEmpty()) continue;
            const QString tag = trimBlanks(record.field(0));
            if (tag == QLatin1String("qvt")) continue; // the total is worked out again
            if (tag != QLatin1String("qv")) {
                log.note(QStringLiteral("WARNING: Expected 'qv' or 'qvt' and read '") + tag + QLatin1Char('\''));
                ++s.badRecords;
                s.tally.leaveOut(line);
                continue;
            }
            const QString item = trimBlanks(record.field(kShopItem));
            std::optional<double> q;
            std::optional<UnitCost> c;
            if (const QString fault = shopRowFault(record, numbers, q, c); !fault.isEmpty()) {
                leaveOut(fault, item);
                continue;
            }
            auto row = rowOf.constFind(item);
            if (row == rowOf.cend() && rows.size() >= size_t(kMaxImportItems)) {
                // The list holds no more: the rest of the file is not read.
                s.listFull = true;
                log.add(QStringLiteral("WARNING: The list holds ") + QString::number(kMaxImportItems) +
                        QStringLiteral(" items, the most it can hold: the rest of the file was not read"));
                break;
            }
            const QString units = trimBlanks(record.field(kShopUnits));
            ShopRow added = row == rowOf.cend()
                                ? ShoppingList::newRow(findUnitIndex(invCategoryNameList(), 4, record.field(kShopType), 0), item)
                                : rows[*row];
            if (const QString refused = ShoppingList::applyAddition(added, *q, true, units, c); !refused.isEmpty()) {
                // The entry stays as it is.
                leaveOut(refused, item);
                notConverted << refused;
                continue;
            }
            ++s.recordsImported;
            log.note(QString::number(s.recordsImported) + QStringLiteral(") ") + item);
            if (row == rowOf.cend()) {
                rowOf.insert(item, rows.size());
                rows.push_back(std::move(added));
            } else {
                rows[*row] = std::move(added);
            }
        }
    }
    if (const int replaced = in.lines().replacedCharacters(); replaced > 0)
        log.lines.insert(replacedNoteAt, replacedCharactersLine(replaced));
    ExchangeOutcome outcome;
    if (const int err = in.lines().error(); err != errNone) {
        outcome = readFailure(log, path, err);
        log.save();
        return outcome;
    }
    if (canceled) {
        outcome = canceledImport(log);
        log.save();
        return outcome;
    }
    QStringList notes;
    for (qsizetype i = 0; i < notConverted.size() && i < ImportTally::Lines::kKept; ++i) notes << notConverted[i];
    if (notConverted.size() > ImportTally::Lines::kKept)
        notes << QStringLiteral("and ") + QString::number(notConverted.size() - ImportTally::Lines::kKept) +
                     QStringLiteral(" More in Units That Do Not Convert");
    if ((status & 1) && s.recordsImported == 0) {
        // Nothing was read: the list stays as it was.
        logImportSummary(log, true);
        outcome.title = QStringLiteral("Import");
        outcome.icon = MsgIcon::Exclamation;
        outcome.text = QStringLiteral("No Records Were Imported, the Shopping List Was Left Unchanged");
        if (!s.tally.empty()) outcome.text += QStringLiteral("\n\n") + importTallyText(s.tally, notes);
        if (s.listFull) outcome.text += kListFullText;
    } else if (status & 1) {
        // The file was read to its end: the rows go on the list together.
        shoppingList().replaceRows(std::move(rows));
        outcome.changed = true;
        logImportSummary(log, true);
        const ImportClosing closing = importClosing(s.recordsImported, s.tally, QStringLiteral("Record(s)"), notes);
        outcome.text = closing.text;
        outcome.title = closing.title;
        outcome.icon = closing.warning ? MsgIcon::Exclamation : MsgIcon::None;
        if (s.listFull) outcome.text += kListFullText;
    } else {
        // A file whose separator is at fault (tabs) says so; any other is told
        // only the word expected and the one read.
        const QString separator = status == 8 ? in.separatorFault(read, {expected}) : QString();
        if (!separator.isEmpty()) log.add(separator);
        logImportSummary(log, false);
        outcome.title = QStringLiteral("Import Error");
        outcome.icon = MsgIcon::Critical;
        outcome.text = QStringLiteral("Wrong File Structure Type, Expected '") + expected + QStringLiteral("' but Read '") +
                       shownValue(read) + QStringLiteral("', Import Aborted (See Log File)");
        if (!separator.isEmpty()) outcome.text += QStringLiteral("\n\n") + separator;
    }
    if (s.badRecords > 0)
        writeAdvice(log, kShoppingAdvice,
                    QStringLiteral("Note: you can export an existing Shopping List to a file to get an idea of the format required."));
    log.save();
    return outcome;
}

} // namespace qv
