#include "inventory/ImportExport.h"

#include "services/Global.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "inventory/Inventory.h"
#include "inventory/ShoppingList.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"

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

// One value as a sequential read takes it: leading blanks dropped, a quoted
// value without its quotes (it may hold commas), else up to the next comma.
QString readValue(QString& line)
{
    int i = 0;
    while (i < line.size() && line[i] == QLatin1Char(' ')) ++i;
    line = line.mid(i);
    QString value;
    if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
        value = close < 0 ? line.mid(1) : line.mid(1, close - 1);
        line = close < 0 ? QString() : line.mid(close + 1);
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        line = comma < 0 ? QString() : line.mid(comma + 1);
        return value;
    }
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    value = comma < 0 ? line : line.left(comma);
    line = comma < 0 ? QString() : line.mid(comma + 1);
    return trimRightBlanks(value);
}

// A value read from a file as a message shows it: a huge one is cut.
QString shownValue(const QString& value)
{
    constexpr int kShown = 80;
    return value.size() > kShown ? value.left(kShown) + QStringLiteral("...") : value;
}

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
    // A full disk is told and may be retried; the old file stays whole meanwhile.
    const QByteArray bytes = cp1252Lines(out);
    const int err = runWithRetry([&] { return saveWholeFile(path, bytes); }, path, QStringLiteral("mnuFileExport_Click"));
    log.add();
    if (err != errNone) {
        log.add(QStringLiteral("Export failed: ") + platformErrorDescription(err));
        log.save();
        return writeFailure(path, err);
    }
    log.add(logNumber(count) + QStringLiteral("Records Exported"));
    log.add(QStringLiteral("No Errors"));
    if (const int logErr = log.save(); logErr != errNone) return writeFailure(paths::statusLogPath(), logErr);
    return {QStringLiteral("Succesfully Exported ") + QString::number(count) + QStringLiteral(" Records"),
            QStringLiteral("Export Success"), MsgIcon::None, false};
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
}

QString nextCsvField(QString& line)
{
    if (line.isEmpty()) return {};
    if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
        if (close < 0) {
            const QString field = line.mid(1);
            line.clear();
            return field;
        }
        const QString field = line.mid(1, close - 1);
        line = line.mid(close + 1);
        if (line.startsWith(QLatin1Char(','))) line = line.mid(1);
        return field;
    }
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    if (comma < 0) {
        const QString field = line;
        line.clear();
        return field;
    }
    const QString field = line.left(comma);
    line = line.mid(comma + 1);
    return field;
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

void logImportSummary(StatusLog& log, bool noFatalErrors)
{
    log.add();
    log.add(logNumber(importState.formatWarnings) + QStringLiteral("Format Warnings"));
    log.add(logNumber(importState.blankRecords) + QStringLiteral("Blank Records Skipped"));
    log.add(logNumber(importState.badRecords) + QStringLiteral("Bad Records Skipped"));
    log.add(logNumber(importState.recordsImported) + QStringLiteral("Records Imported"));
    if (noFatalErrors) {
        log.add(QStringLiteral("No Fatal Errors"));
    } else {
        log.add(QStringLiteral("Fatal Errors Encountered"));
        log.add(QStringLiteral("Import processing was terminated"));
    }
}

namespace {

void storeImportRecord(int recordLayout, int fieldCount, std::vector<InvItem>& target, int category)
{
    ++importState.recordsImported;
    const auto& f = importState.importFields;
    InvItem item;
    for (int i = 0; i < invColumnCount(category); ++i) item << QString();
    if (item.isEmpty()) return;
    item[0] = f[1];
    if (recordLayout == 1) {
        for (int k = 1; k <= fieldCount - 1 && k < item.size() && k + 1 < 16; ++k) item[k] = f[k + 1];
    } else {
        const double q = invNumberValue(f[2]);
        const bool number = !trimBlanks(f[2]).isEmpty() && !checkFieldFormat(trimBlanks(f[2]), -1);
        item[1] = number ? formatNumber(q, u"0.0#") : f[2];
        item[2] = f[3];
        item[3] = formatCurrency(0);
        const QString none = QStringLiteral("0");
        switch (category) {
        case invMalt:
            item[4] = f[7];
            item[5] = f[6];
            item[6] = f[5] == QLatin1String("Grain") ? QStringLiteral("Yes") : QStringLiteral("No");
            item[7] = f[4];
            item[8] = f[8];
            item[9] = none;
            item[10] = none;
            break;
        case invHops:
            item[4] = f[6];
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
            item[4] = f[6];
            item[5] = f[5];
            item[6] = f[4];
            item[8] = none;
            item[9] = none;
            break;
        default: break;
        }
    }
    target.push_back(item);
}

} // namespace

int importCsvFile(const QStringList& lines, QString headerRest, StatusLog& log, int fieldCount, int firstHeaderField,
                  const QStringList& fieldNames, const std::vector<int>& fieldFormats, const QString& lineTag,
                  const QString& endTag, int recordLayout, std::vector<InvItem>& target, int category)
{
    auto& s = importState;
    fieldCount = std::clamp(fieldCount, 0, 15);
    for (int j = firstHeaderField; j <= fieldCount; ++j) s.importFields[j] = nextCsvField(headerRest);
    for (int j = 1; j <= fieldCount; ++j) {
        if (fieldNames.value(j - 1) != s.importFields[j]) {
            s.failedHeaderField = j;
            return j == 1 ? 24 : 16;
        }
    }
    if (s.clearTargetFirst) target.clear();
    if (lines.size() < 2) return -1;
    for (int n = 1; n < lines.size(); ++n) {
        ++s.importLineNumber;
        QString line = lines[n];
        const QString echo = line;
        s.importFields[0] = nextCsvField(line);
        const QString& tag = s.importFields[0];
        if (tag == lineTag && target.size() >= size_t(kMaxImportItems)) {
            // A list holds no more: the rest of the file is not read, as after an end line.
            s.listFull = true;
            log.add(QStringLiteral("Warning: Line ") + logNumber(s.importLineNumber) + QStringLiteral(", the list holds ") +
                    logNumber(kMaxImportItems) + QStringLiteral("items, the most it can hold: the rest of the file was not read"));
            return (s.formatWarnings > 0 ? 2 : 0) + (s.badRecords > 0 ? 4 : 0);
        }
        if (tag == lineTag) {
            for (int k = 1; k <= fieldCount; ++k) {
                QString field = nextCsvField(line);
                const int code = fieldFormats.at(static_cast<size_t>(k - 1));
                if (checkFieldFormat(field, code)) {
                    ++s.formatWarnings;
                    QString finding = QStringLiteral("Warning: Line ") + logNumber(s.importLineNumber) +
                                      QStringLiteral(", Field format Problem with field:") + fieldNames.value(k - 1) +
                                      QStringLiteral("='") + field + QLatin1Char('\'');
                    if (code > 0) {
                        field.truncate(code);
                        finding += QStringLiteral(" - truncated to ") + logNumber(code) + QStringLiteral(" characters");
                    } else {
                        finding += QStringLiteral(" - invalid characters, number expected");
                    }
                    log.add(finding);
                }
                s.importFields[k] = field;
            }
            storeImportRecord(recordLayout, fieldCount, target, category);
        } else if (tag.isEmpty() && line.isEmpty() && echo.isEmpty()) {
            ++s.blankRecords;
            log.add(QStringLiteral("Warning: Line ") + logNumber(s.importLineNumber) + QStringLiteral(" is blank, ignored"));
        } else if (tag == endTag) {
            return (s.formatWarnings > 0 ? 2 : 0) + (s.badRecords > 0 ? 4 : 0);
        } else {
            ++s.badRecords;
            log.add(QStringLiteral("Warning: Line ") + logNumber(s.importLineNumber) +
                    QStringLiteral(" has invalid Beginning of Line (BOL) string, ignored (see below)"));
            log.add(echo);
            log.add(QStringLiteral("^^"));
            log.add(QStringLiteral("||"));
            log.add(QStringLiteral("++--- Expected the string '") + lineTag + QLatin1Char('\''));
        }
    }
    return 1;
}

QStringList fileLines(const QByteArray& bytes, int* replaced)
{
    QString text = decodeImportText(bytes, replaced);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList physical = text.split(QLatin1Char('\n'));
    // A field that opens a quote and holds a line break (a comment of several
    // lines) goes on over the next line: the record keeps its line break.
    QStringList lines;
    bool open = false;
    for (const QString& line : physical) {
        if (open) lines.last() += QStringLiteral("\r\n") + line;
        else lines << line;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] != QLatin1Char('"')) continue;
            if (open) open = false;
            else if (i == 0 || line[i - 1] == QLatin1Char(',')) open = true;
        }
    }
    // The line end of the last line ends no further line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// ---------------------------------------------------------------------------
// Inventory

ExchangeOutcome exportInventoryCsv(int category, const QString& path)
{
    StatusLog log;
    log.open(QStringLiteral("Export Inventory Status Log"));
    log.add(QStringLiteral("Exporting to File: ") + path);
    QStringList out;
    QStringList header = {QStringLiteral("Inventory")};
    for (int n = 1; n <= invColumnCount(category); ++n) header << invColumnCaption(category, n);
    out << header.join(QLatin1Char(','));
    int count = 0;
    for (const InvItem& item : inventory().items(category)) {
        ++count;
        out << QStringLiteral("qv,") + csvLine(item);
        log.add(QString::number(count) + QStringLiteral(") ") + trimBlanks(item.value(0)));
    }
    return finishExport(path, out, count, log);
}

ExchangeOutcome importInventoryCsv(int category, const QString& path, bool replace)
{
    const QString name = invCategoryNameList().value(category);
    QByteArray bytes;
    readWholeFile(path, bytes); // an unreadable file reads as empty: the wrong structure
    int replaced = 0;
    const QStringList lines = fileLines(bytes, &replaced);
    bytes.clear();
    StatusLog log;
    log.open(QStringLiteral("Import Inventory Status Log"));
    log.add(QStringLiteral("Importing ") + name + QStringLiteral(" Items from File: ") + path);
    if (replaced > 0) log.add(replacedCharactersLine(replaced));
    initImportCounters(replace);
    auto& s = importState;

    QString header = lines.value(0);
    QString first = readValue(header);
    int result = 0;
    int fieldCount = 0;
    QStringList names;
    QString readForMessage;
    std::vector<InvItem> staged = inventory().items(category);
    // The expected field names (1..fieldCount) into names; their format codes back.
    auto expectedFields = [&](const auto& fieldNames, const auto& fieldFormats) {
        std::vector<int> formats;
        for (int n = 1; n <= fieldCount; ++n) {
            names << fieldNames[n];
            formats.push_back(fieldFormats[n]);
        }
        return formats;
    };
    if (first == QLatin1String("Inventory")) {
        s.importFields[0] = first;
        s.importFields[1] = readValue(header);
        readForMessage = s.importFields[1];
        if (s.importFields[1] == name) {
            fieldCount = invImportFieldCount[category];
            const std::vector<int> formats =
                expectedFields(invImportFieldNames[category], invImportFieldFormats[category]);
            result = importCsvFile(lines, header, log, fieldCount, 2, names, formats, QStringLiteral("qv"), QString(), 1,
                                   staged, category);
        } else {
            fieldCount = 2;
            s.importFields[2] = header;
            s.failedHeaderField = 0;
            result = 8;
        }
    } else {
        s.importFields[0] = first;
        readForMessage = first;
        if (first == name && category >= invMalt && category <= invYeast) {
            fieldCount = invOldFieldCount[category];
            const std::vector<int> formats = expectedFields(invOldFieldNames[category], invOldFieldFormats[category]);
            result = importCsvFile(lines, header, log, fieldCount, 1, names, formats, QStringLiteral("qv"), QString(), 0,
                                   staged, category);
        } else if (first == name && category == invSupplies) {
            // Supplies have no older layout: a header that starts with their
            // name is the current one without its leading "Inventory".
            s.importFields[1] = first;
            fieldCount = invImportFieldCount[category];
            const std::vector<int> formats =
                expectedFields(invImportFieldNames[category], invImportFieldFormats[category]);
            result = importCsvFile(lines, header, log, fieldCount, 2, names, formats, QStringLiteral("qv"), QString(), 1,
                                   staged, category);
        } else {
            // Supplies have no older layout: their name alone is a wrong structure too.
            fieldCount = 1;
            s.importFields[1] = header;
            s.failedHeaderField = 0;
            result = 8;
        }
    }

    ExchangeOutcome outcome;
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
        if (s.badRecords > 0)
            outcome.text += QStringLiteral("\r\n\r\n") + QString::number(s.badRecords) +
                            QStringLiteral(" Bad Records Skipped, See QVstatus.log for Details");
    } else if (completed) {
        logImportSummary(log, true);
        if (s.badRecords > 0)
            outcome.text = QStringLiteral("       Successfully Imported ") + QString::number(s.recordsImported) +
                           QStringLiteral(" Records") + QStringLiteral("\r\n\r\n") + QString::number(s.badRecords) +
                           QStringLiteral(" Bad Records Skipped, See QVstatus.log for Details");
        else
            outcome.text = QStringLiteral("Successfully Imported ") + QString::number(s.recordsImported) + QStringLiteral(" Records");
        // An end line, or a full list, stops the import: what follows was not read.
        if (s.listFull)
            outcome.text += QStringLiteral("\r\n\r\nThe List Holds ") + QString::number(kMaxImportItems) +
                            QStringLiteral(" Items, the Most It Can Hold: the Rest of the File Was Not Read");
        else if (!(result & 1))
            outcome.text += QStringLiteral("\r\n\r\nThe Import Stopped at the End Line (Line ") +
                            QString::number(s.importLineNumber) + QStringLiteral(")");
        outcome.title = QStringLiteral("Import Success");
        inventory().replaceAll(category, std::move(staged));
        outcome.changed = true;
    } else {
        const QString expected = s.failedHeaderField == 0 ? name : names.value(s.failedHeaderField - 1);
        logImportHeaderError(log, s.failedHeaderField, fieldCount, expected);
        logImportSummary(log, false);
        outcome.title = QStringLiteral("Import Error");
        outcome.icon = MsgIcon::Critical;
        if (s.failedHeaderField == 0)
            outcome.text = QStringLiteral("Wrong File Structure Type, Expected '") + name + QStringLiteral("' but Read '") +
                           shownValue(readForMessage) + QStringLiteral("', Import Aborted (See Log File)");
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

ExchangeOutcome exportShoppingListCsv(const QString& path)
{
    const ShoppingList& list = shoppingList();
    StatusLog log;
    log.open(QStringLiteral("Export Shopping List Status Log"));
    log.add(QStringLiteral("Exporting to File: ") + path);
    QStringList header = {QStringLiteral("Shopping List")};
    for (int c = 0; c < list.columnCount(); ++c) header << list.headerText(c);
    QStringList out = {header.join(QLatin1Char(','))};
    int count = 0;
    for (int r = 0; r < list.rowCount(); ++r) {
        ++count;
        QStringList fields;
        for (int c = 1; c < list.columnCount(); ++c) fields << list.cellText(r, c);
        out << QStringLiteral("qv,") + list.cellText(r, 0) + QLatin1Char(',') + csvLine(fields);
        log.add(QString::number(count) + QStringLiteral(") ") + trimBlanks(list.cellText(r, 1)));
    }
    // The total is written as any field, so a total with a thousands separator reads back.
    out << QStringLiteral("qvt,Total Cost,,,,,") + csvField(list.totalText());
    return finishExport(path, out, count, log);
}

ExchangeOutcome importShoppingListCsv(const QString& path, bool replace)
{
    QByteArray bytes;
    readWholeFile(path, bytes);
    // The file as a stream of values: a line end separates values as a comma does.
    QStringList values;
    int replaced = 0;
    for (QString line : fileLines(bytes, &replaced)) {
        if (trimBlanks(line).isEmpty()) continue;
        while (!line.isEmpty()) values << readValue(line);
    }
    bytes.clear();
    int pos = 0;
    auto atEnd = [&] { return pos >= values.size(); };
    auto next = [&] { return atEnd() ? QString() : values[pos++]; };

    StatusLog log;
    log.open(QStringLiteral("Import Shopping List Status Log"));
    log.add(QStringLiteral("Importing Shopping List Items from File: ") + path);
    if (replaced > 0) log.add(replacedCharactersLine(replaced));
    initImportCounters(replace);
    auto& s = importState;
    int status = 0;
    QString expected, read;
    const ShoppingList& list = shoppingList();
    read = next();
    if (read != QLatin1String("Shopping List")) {
        status = 8;
        expected = QStringLiteral("Shopping List");
    } else {
        for (int c = 0; c < list.columnCount(); ++c) {
            read = next();
            if (read != list.headerText(c)) {
                status = 16;
                expected = list.headerText(c);
                break;
            }
        }
    }
    struct Row {
        int cat;
        QString item, units;
        double qty, cost;
    };
    std::vector<Row> rows;
    if (status == 0) {
        QString tag = next();
        status = atEnd() && tag.isEmpty() ? 1 : 0;
        while (status != 1) {
            ++s.importLineNumber;
            if (tag == QLatin1String("qv")) {
                status = 0;
                ++s.recordsImported;
            } else if (tag == QLatin1String("qvt")) {
                status = 64;
            } else {
                status = 2;
                log.add(QStringLiteral("WARNING: Expected 'qv' or 'qvt' and read '") + trimBlanks(tag) + QLatin1Char('\''));
                ++s.badRecords;
                while (true) {
                    if (atEnd()) {
                        status = 1;
                        break;
                    }
                    const QString v = next();
                    if (v == QLatin1String("qv")) {
                        status = 0;
                        ++s.recordsImported;
                        break;
                    }
                    if (v == QLatin1String("qvt")) {
                        status = 64;
                        break;
                    }
                }
            }
            if (status == 0) {
                const QString type = next(), item = next(), qty = next(), units = next(), cost = next();
                next(); // the row's total is worked out again
                log.add(QString::number(s.recordsImported) + QStringLiteral(") ") + trimBlanks(item));
                const auto q = parseStrict(qty);
                const auto c = parseStrict(cost);
                if (q && c) rows.push_back({findUnitIndex(invCategoryNameList(), 4, type, 0), item, units, *q, *c});
                if (atEnd()) break; // a file that ends after a data row
                tag = next();
            } else if (status == 64) {
                for (int i = 0; i < 6; ++i) {
                    if (atEnd()) {
                        status = 1;
                        break;
                    }
                    tag = next();
                }
                if (status != 1 && atEnd()) status = 1;
            }
        }
    }
    ExchangeOutcome outcome;
    // A file that ends after a data row without the closing row is read to
    // its end as well: the rows read count.
    if (status == 0 && atEnd()) status = 1;
    if ((status & 1) && s.recordsImported == 0) {
        // Nothing was read: the list stays as it was.
        logImportSummary(log, true);
        outcome.title = QStringLiteral("Import");
        outcome.icon = MsgIcon::Exclamation;
        outcome.text = QStringLiteral("No Records Were Imported, the Shopping List Was Left Unchanged");
        if (s.badRecords > 0)
            outcome.text += QStringLiteral("\r\n\r\n") + QString::number(s.badRecords) +
                            QStringLiteral(" Bad Record(s) Skipped, See Log for Details");
    } else if (status & 1) {
        // The file was read to its end: the rows go on the list together.
        if (replace) shoppingList().clear();
        for (const Row& r : rows) shoppingList().addItem(r.cat, r.item, r.qty, true, r.units, r.cost);
        shoppingList().calcTotalCost();
        outcome.changed = true;
        logImportSummary(log, true);
        outcome.title = QStringLiteral("Import Success");
        if (s.badRecords > 0)
            outcome.text = QStringLiteral("       Successfully Imported ") + QString::number(s.recordsImported) +
                           QStringLiteral(" Records\r\n\r\n") + QString::number(s.badRecords) +
                           QStringLiteral(" Bad Record(s) Skipped, See Log for Details");
        else
            outcome.text = QStringLiteral("Successfully Imported ") + QString::number(s.recordsImported) + QStringLiteral(" Record(s)");
    } else {
        logImportSummary(log, false);
        outcome.title = QStringLiteral("Import Error");
        outcome.icon = MsgIcon::Critical;
        outcome.text = QStringLiteral("Wrong File Structure Type, Expected '") + expected + QStringLiteral("' but Read '") +
                       shownValue(read) + QStringLiteral("', Import Aborted (See Log File)");
    }
    if (s.badRecords > 0)
        writeAdvice(log, kShoppingAdvice,
                    QStringLiteral("Note: you can export an existing Shopping List to a file to get an idea of the format required."));
    log.save();
    return outcome;
}

} // namespace qv
