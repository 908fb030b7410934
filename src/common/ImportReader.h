#pragma once
// Reading a file from another program for an import without holding it
// whole: line by line, every line bounded, its text read by the rules of
// decodeImportText; the progress an import reports while it reads; and what
// an import tells at its end about the lines it did not take in as they stood.
#include "common/TextRules.h"

#include <QByteArray>
#include <QIODevice>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

// The program's own exports write far shorter lines (their longest field, an
// inventory comment, holds 32,767 characters): a longer line is no record of
// theirs, and only this much of it is read.
inline constexpr qsizetype kMaxImportLine = 65536;

// What a status log of an import says about single lines of its file: about
// four million characters (a 4 MB log), far more than anyone reads and far
// less than a file of countless bad lines would make. Past it the findings
// are only counted.
inline constexpr qsizetype kMaxImportLogText = 4 * 1024 * 1024;

// How far an import has come, and whether the user still wants it. The
// window that runs the import answers (a progress dialog with Cancel).
class ImportProgress {
public:
    virtual ~ImportProgress() = default;
    // `done` of `total` bytes read; false when the user asked to stop.
    virtual bool proceed(qint64 done, qint64 total) = 0;
};

// The records of an import file that were left out, and those taken in with
// a field changed (a text cut to its length): how many, and the line numbers
// of the first few (a file may hold countless bad lines). Each record is
// counted once, in file order.
struct ImportTally {
    struct Lines {
        static constexpr int kKept = 5;
        int count = 0;
        QList<int> first;
        void add(int line)
        {
            if (count < kKept) first << line;
            ++count;
        }
    };
    Lines leftOut;
    Lines changed;
    bool empty() const { return leftOut.count == 0 && changed.count == 0; }
    void leaveOut(int line) { leftOut.add(line); }
    void change(int line) { changed.add(line); }
};

// What an import says when it is done.
struct ImportClosing {
    QString text;
    QString title;
    bool warning = false; // shown with the warning icon
};

// How many records were left out and changed, each with its first few line
// numbers ("2 Records Left Out (Lines 4, 9)", "1 Record Changed (Line 12)"),
// then the notes, an empty line and "See QVStatus.log for Details", one a
// line. Empty when there is nothing to tell.
QString importTallyText(const ImportTally& tally, const QStringList& notes = {});
// The closing message of an import that took in `imported` records (`what`:
// "Records", "Beer Styles"; one record is told in the singular, "1 Record").
// With nothing left out or changed and no notes it
// is "Successfully Imported N <what>" under "Import Success"; otherwise
// "Imported N <what>", an empty line and the tally text, under "Import
// Incomplete" when records were left out, else "Import Success w/Warnings",
// with the warning icon.
ImportClosing importClosing(int imported, const ImportTally& tally, const QString& what,
                            const QStringList& notes = {});

class ImportLineReader {
public:
    // The device is open for reading at the file's start and can seek back
    // there: the whole file is looked through once to settle its encoding.
    // A file of a format with an encoding of its own gives it instead: then
    // the file is read once, as it stands (a byte-order mark is text too).
    explicit ImportLineReader(QIODevice& device, qsizetype maxLine = kMaxImportLine,
                              std::optional<ImportEncoding> encoding = std::nullopt);

    // The next line without its line end (CR LF, LF or CR); false at the end
    // of the file, or after a read that failed (see error()).
    bool next(QString& line);
    // The last line ran past maxLine characters: only that many were kept,
    // the rest of it was passed over.
    bool cut() const { return cut_; }
    // The line end after the last line, as the file has it; empty at the end.
    QLatin1StringView lineEnd() const;

    // Back to the file's start, to read it again (a first look at its
    // numbers, then the import): the counts start again. False, with
    // error() set, when the device cannot go back.
    bool rewind();

    // Lines keep every character the file has, none replaced (a text that is
    // held to the data files' letters later, where it is told).
    void keepEveryCharacter() { keepAll_ = true; }

    int replacedCharacters() const { return replaced_; }
    // Bytes of the file read so far, and in all.
    qint64 position() const { return before_ + at_; }
    qint64 size() const { return size_; }
    // The platform error number of a read that failed, else 0.
    int error() const { return error_; }

private:
    bool fill();

    QIODevice& device_;
    qint64 start_ = 0;
    bool skipMark_ = false; // a byte-order mark at the start is no text
    qsizetype maxLine_;
    ImportEncoding encoding_ = ImportEncoding::Cp1252;
    QByteArray buf_;
    qsizetype at_ = 0;
    qint64 before_ = 0; // bytes of the file ahead of buf_
    qint64 size_ = 0;
    bool end_ = false;
    bool cut_ = false;
    int lineEnd_ = 0;
    int replaced_ = 0;
    int error_ = 0;
    bool keepAll_ = false;
};


// One record of a comma-separated file, as spreadsheet programs write them:
// its fields, and the file line it starts on (a field in quotes may run over
// several lines).
struct CsvRecord {
    QStringList fields;
    // Whether each field was written in quotes (its blanks then are its own).
    QList<bool> quoted;
    int line = 0;
    // The record as the file has it (for a log that echoes it), its line
    // breaks inside quotes included.
    QString text;
    // Longer than kMaxImportLine: only that much of it was kept.
    bool cut = false;
    // An empty line of the file.
    bool blank() const { return text.isEmpty() && !cut; }
    // Every field empty (",,,,": a spreadsheet's padding row, or an empty line).
    bool allEmpty() const;
    // Field i, empty past the record's last.
    QString field(int i) const { return fields.value(i); }
};

// The records of a comma-separated file (RFC 4180 as spreadsheets write it):
// fields separated by the file's separator, a field in double quotes may
// hold the separator, line breaks (kept as the file has them) and a doubled
// quote for one quote; text after the closing quote belongs to the field;
// an empty last cell is a field of its own line. CR LF, LF or CR end a line,
// a byte-order mark is passed over and the encoding is settled as
// ImportLineReader settles it. The separator is the comma, or the semicolon
// German and French spreadsheets save with: the first line that holds
// either, outside quotes, decides by which it holds more of.
class CsvRecordReader {
public:
    explicit CsvRecordReader(QIODevice& device, std::optional<ImportEncoding> encoding = std::nullopt);

    // The next record; false at the end of the file or after a read that
    // failed (see lines().error()).
    bool next(CsvRecord& record);
    // Back to the file's start (ImportLineReader::rewind).
    bool rewind();

    QChar separator() const { return separator_; }
    // What separates the fields of the file's first line that holds any of a
    // comma, a semicolon or a tab (outside quotes): the one it holds most;
    // none when no line does.
    QChar foundSeparator() const { return found_; }
    // "Fields Separated by Commas", "... by Semicolons", "... by Tabs", "One
    // Field a Line"; another sign is named: "Fields Separated by '|'".
    static QString separatorText(QChar separator);
    // The separators the imports read and the one the file has: "Expected
    // Fields Separated by Commas or Semicolons, Found Fields Separated by Tabs".
    QString separatorFinding() const;
    // What an import that refuses a file adds to its message and log about
    // the separator, only where the separator is at fault: the file's fields
    // are separated by tabs, or its first value is one of the words expected
    // there run on by another sign that recurs in it, as between a header's
    // fields ("Inventory|Malt|Quantity"). Empty where
    // the fields are separated as they should be and the fault is another (a
    // misspelt word, another category's file, a header in another order).
    QString separatorFault(QStringView firstValue, const QStringList& expected) const;

    // A double quote is stored as the program's exports write it, "'": an
    // exchange file of the program never holds one, so what a spreadsheet
    // wrote reads back as the program's own export of it would.
    void setQuotesAsExported(bool on) { quotesAsExported_ = on; }

    const ImportLineReader& lines() const { return lines_; }

private:
    void findSeparator();

    ImportLineReader lines_;
    QChar separator_ = QLatin1Char(',');
    QChar found_;
    int lineNumber_ = 0;
    bool quotesAsExported_ = false;
};

} // namespace qv
