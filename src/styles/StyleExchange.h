#pragma once
// The comma-separated style files: the export in the format "Beer Styles 2",
// the import of it and of the older "Beer Styles", the field reader both use,
// and the status log QVStatus.log that each of them writes.
#include "services/Global.h"
#include "common/ImportReader.h"
#include "styles/BeerStyles.h"

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace qv {

// The two comma-separated formats, known by their first line: StyleCsvFile
// ("Beer Styles 2": categories and styles) is written by the export and read
// by the import; OldStyleCsvFile ("Beer Styles": styles only) is only read.
enum class StyleCsvFormat { StyleCsvFile, OldStyleCsvFile };
inline const QString kStyleCsvFileFirstLine = QStringLiteral("Beer Styles 2");
inline const QString kOldStyleCsvFileFirstLine = QStringLiteral("Beer Styles");

// Number text of the exchange files, whole (it reads back as the very same
// number): ".998", "12", "-1".
QString styleNumberText(double value);

// Reads the fields of the file's records (CsvRecordReader) one at a time; an
// unquoted field loses the blanks and tabs around it.
class StyleFieldReader {
public:
    // Reads a copy of the bytes.
    explicit StyleFieldReader(const QByteArray& bytes);
    // Reads the device from where it stands (see ImportLineReader).
    explicit StyleFieldReader(QIODevice& device);
    ~StyleFieldReader();
    StyleFieldReader(const StyleFieldReader&) = delete;
    StyleFieldReader& operator=(const StyleFieldReader&) = delete;

    bool atEnd() const;
    QString text();
    // The last field ended its record (or the file): the record has no
    // further field.
    bool lineEnded() const { return lineEnded_; }
    // The line of the file the record of the last field starts on.
    int row() const { return fieldRow_; }
    // The next field read by the import's number rule for a file that shows
    // no decimal sign but the format's point: 0 for an empty field; ok is
    // false (and the value 0) for a field that holds no number. The import
    // applies the rule to its fields itself; tests read it here.
    double number(bool& ok);
    int16_t integer(bool& ok);
    // Back to the file's start (ImportLineReader::rewind).
    bool rewind();
    // Characters of the file read so far that Windows-1252 cannot hold, read
    // as their nearest letter or "?".
    int replacedCharacters() const { return records_->lines().replacedCharacters(); }
    qint64 position() const { return records_->lines().position(); }
    qint64 size() const { return records_->lines().size(); }
    int error() const { return records_->lines().error(); }
    // What a refusal of the file tells of its separator (CsvRecordReader::separatorFault).
    QString separatorFault(QStringView firstValue, const QStringList& expected) const
    {
        return records_->separatorFault(firstValue, expected);
    }

private:
    // The next record, once the current one is used up.
    void fill();

    QByteArray ownBytes_;
    std::unique_ptr<QBuffer> ownBuffer_;
    std::unique_ptr<CsvRecordReader> records_;
    CsvRecord record_;
    qsizetype at_ = 0;
    bool end_ = false;
    int fieldRow_ = 1;
    bool lineEnded_ = false;
};

// The export: the file's bytes and the log's lines.
struct StyleExport {
    QByteArray file;
    QStringList log;
};
StyleExport exportStyleFile(const StyleDatabase& d, const QString& path, const QDateTime& now);
// The marks under a wrong field name (written into the log).
void LogHighlight(QStringList& log, int fieldIndex, const QStringList& fields, int lastIndex, const QString& expected);

// What an import came to; the caller shows the message and writes the log.
struct StyleImport {
    enum class Result { Imported, Aborted, Canceled };
    Result result = Result::Aborted;
    QStringList log;
    QString message;
    QString title;
    bool stopIcon = true;
    bool warnIcon = false; // records were left out or changed
    int warnings = 0;
    int styles = 0;
};

// Imports the file into `work` (a copy of the database: the caller takes it
// over only when the result is Imported). askSource is asked for the source
// of an old-format file and gives 0..2, or -1 when cancelled. `progress`, when
// given, hears how far the import is and may stop it (Canceled). The import
// stops where the style table is full and says so.
StyleImport importStyleFile(StyleDatabase& work, QIODevice& file, bool replace, const QString& path,
                            const QDateTime& now, const std::function<int()>& askSource,
                            ImportProgress* progress = nullptr);
// The same for a file's bytes.
StyleImport importStyleFile(StyleDatabase& work, const QByteArray& bytes, bool replace, const QString& path,
                            const QDateTime& now, const std::function<int()>& askSource);

} // namespace qv
