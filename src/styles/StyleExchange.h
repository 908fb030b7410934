#pragma once
// The comma-separated style files: the export in the format "Beer Styles 2",
// the import of it and of the older "Beer Styles", the field reader both use,
// and the status log QVStatus.log that each of them writes.
#include "services/Global.h"
#include "styles/BeerStyles.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

// Number text of the exchange files: ".998", "12", "-1".
QString styleNumberText(double value);

// Reads fields one at a time (quoted fields may span lines).
class StyleFieldReader {
public:
    explicit StyleFieldReader(const QByteArray& bytes);
    bool atEnd() const;
    QString text();
    // A number field: 0 for an empty field; nullopt-like failure reported
    // through ok=false (the value is then 0).
    double number(bool& ok);
    int16_t integer(bool& ok);
    // Characters of the file that Windows-1252 cannot hold, read as their
    // nearest letter or "?".
    int replacedCharacters() const { return replaced_; }

private:
    int replaced_ = 0;
    QString data_;
    qsizetype pos_ = 0;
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
    int warnings = 0;
    int styles = 0;
};

// Imports the file's bytes into `work` (a copy of the database: the caller
// takes it over only when the result is Imported). askSource is asked for
// the source of an old-format file and gives 0..2, or -1 when cancelled.
StyleImport importStyleFile(StyleDatabase& work, const QByteArray& bytes, bool replace, const QString& path,
                            const QDateTime& now, const std::function<int()>& askSource);

} // namespace qv
