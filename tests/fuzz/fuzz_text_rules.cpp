// The text and number rules over any text: lenient, strict, box and import
// reading, stored numbers, currency, dates and Windows-1252. Properties: a
// stored number reads back as the same number, an exported amount or quantity
// as the same value on each desktop an export travels to; Windows-1252 text
// survives a round trip; a record date reads back as the same date; a text
// file's text reads back as itself, and held to the data files' letters it
// writes no substitute byte.
#include "common/TextRules.h"
#include "support/FuzzSupport.h"

#include <QLocale>
#include <cmath>
#include <vector>

using namespace qv;

namespace {

// The desktops the exports are read back on, from Qt's own locale data.
const std::vector<Regional>& exportDesktops()
{
    static const std::vector<Regional> desktops = [] {
        std::vector<Regional> out;
        for (const char* name : {"en_US", "en_GB", "de_DE", "de_CH", "fr_FR"})
            out.push_back(Regional::fromLocale(QLocale(QString::fromLatin1(name))));
        return out;
    }();
    return desktops;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (fuzz::setUp(), true);
    (void)ready;
    const QByteArrayView raw(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = fromCp1252(raw);
    QV_FUZZ_CHECK(text.size() == raw.size());
    QV_FUZZ_CHECK(toCp1252(text) == raw);

    const double lenient = val(text);
    (void)parseStrict(text);
    (void)readCurrency(text);
    (void)parseBoxNumber(text);
    ImportNumbers numbers({kAnyNumber, NumberRange{0, 2}});
    for (int column : {0, 1}) {
        numbers.survey(column, text);
        (void)numbers.read(column, text);
        (void)numbers.problem(column, text);
    }
    (void)settleByRange(text, NumberRange{0, 2});
    if (std::isfinite(lenient)) {
        const QString stored = fileNumber(lenient);
        const std::optional<double> back = parseFileNumber(stored);
        QV_FUZZ_CHECK(back.has_value());
        QV_FUZZ_CHECK(*back == lenient || std::fabs(*back - lenient) <= std::fabs(lenient) * 1e-14);
        (void)shownNumber(lenient, u"0.0#");
        (void)shownNumber(lenient, u"0.0;\\N\\/\\A;\\N\\/\\A");
        (void)shownCurrency(lenient);
        // An amount or a quantity as an export writes it reads back, on the
        // desktop that wrote it and with nothing else in its column, as the
        // value to the decimals the export keeps (15 significant digits, at
        // most 15 decimals).
        if (std::fabs(lenient) < 1e12) {
            const double kept = roundDecimals(roundSignificant(lenient, 15), 15);
            for (const Regional& desktop : exportDesktops()) {
                setRegional(desktop);
                for (const QString& written : {fileCsvCurrency(lenient), fileCsvNumber(lenient)}) {
                    const std::optional<double> read = ImportNumbers({kAnyNumber}).read(0, written);
                    QV_FUZZ_CHECK(read && *read == kept);
                }
            }
            setRegional(Regional::usEnglish());
        }
        (void)strNumber(lenient);
        (void)toInt16(lenient);
        (void)roundDecimals(lenient, 2);
    }
    // A display pattern from the input, over a few values.
    for (double v : {0.0, -1.5, 1234.5678, 1e20})
        (void)shownNumber(v, QStringView(text).left(24));
    if (const std::optional<QDate> d = parseRecordDate(text); d && d->isValid()) {
        const std::optional<QDate> again = parseRecordDate(formatRecordDate(*d));
        if (d->year() >= 1 && d->year() <= 9999) QV_FUZZ_CHECK(again && *again == *d);
    }
    (void)parseShortDate(text);
    (void)fixedField(text, 10);
    (void)trimBlanks(text);
    // The bytes as a text file brought in: read in its own encoding, and
    // written again as UTF-8 read back the same; held to the data files'
    // letters, every character is one Windows-1252 writes and reads back.
    const QString brought = decodeTextFile(raw);
    if (!brought.startsWith(QChar(0xFEFF))) QV_FUZZ_CHECK(decodeTextFile(brought.toUtf8()) == brought);
    QList<LetterChange> changes;
    const QString held = cp1252Text(brought, &changes);
    QV_FUZZ_CHECK(cp1252HoldsAll(held));
    QV_FUZZ_CHECK(fromCp1252(toCp1252(held)) == held);
    QV_FUZZ_CHECK(changes.isEmpty() == (held == brought));
    return 0;
}
