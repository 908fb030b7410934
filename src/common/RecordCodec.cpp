/*
 * Turns numbers and text into packed little-endian bytes and back, whatever the host's byte order.
 * The writer appends, so fields must be written in file order. The reader moves a position along
 * the data, and take() checks the bounds of each value it decodes.
 */
#include "common/RecordCodec.h"
#include "common/TextRules.h"

#include <QtEndian>
#include <cstring>

namespace qv {

bool hasRecordCodes(const char* record, int length)
{
    // Shorter than the two codes together, the reads below would overlap or leave the record.
    if (length < 4) return false;
    return qFromLittleEndian<int16_t>(record) == controlCode &&
           qFromLittleEndian<int16_t>(record + length - 2) == endControlCode;
}

void RecordWriter::i16(int16_t v)
{
    char b[2];
    qToLittleEndian<int16_t>(v, b);
    buf_.append(b, 2);
}

void RecordWriter::i32(int32_t v)
{
    char b[4];
    qToLittleEndian<int32_t>(v, b);
    buf_.append(b, 4);
}

void RecordWriter::f32(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    char b[4];
    qToLittleEndian<uint32_t>(u, b);
    buf_.append(b, 4);
}

void RecordWriter::f64(double v)
{
    uint64_t u;
    std::memcpy(&u, &v, 8);
    char b[8];
    qToLittleEndian<uint64_t>(u, b);
    buf_.append(b, 8);
}

void RecordWriter::text(const QString& s, int width)
{
    QByteArray b = toCp1252(s);
    // Cut after conversion, so width counts stored bytes: at width 3, "Pils" is kept as "Pil".
    if (b.size() > width) b.truncate(width);
    while (b.size() < width) b.append(' ');
    buf_.append(b);
}

bool RecordReader::take(int n, const char** p)
{
    if (pos_ < 0 || pos_ + n > data_.size()) {
        ok_ = false;
        // Moves on even on failure, so a smaller field after it cannot be read from the wrong
        // place: at 6 of 8 bytes, a failed 4-byte read leaves 10.
        pos_ += n;
        return false;
    }
    *p = data_.constData() + pos_;
    pos_ += n;
    return true;
}

int16_t RecordReader::i16()
{
    const char* p;
    return take(2, &p) ? qFromLittleEndian<int16_t>(p) : 0;
}

int32_t RecordReader::i32()
{
    const char* p;
    return take(4, &p) ? qFromLittleEndian<int32_t>(p) : 0;
}

float RecordReader::f32()
{
    const char* p;
    if (!take(4, &p)) return 0;
    const uint32_t u = qFromLittleEndian<uint32_t>(p);
    float v;
    // Copies the bits, since a cast would convert the integer's value instead.
    std::memcpy(&v, &u, 4);
    return v;
}

double RecordReader::f64()
{
    const char* p;
    if (!take(8, &p)) return 0;
    const uint64_t u = qFromLittleEndian<uint64_t>(p);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

QString RecordReader::text(int width)
{
    const char* p;
    if (!take(width, &p)) return QString();
    return fromCp1252(QByteArrayView(p, width));
}

} // namespace qv
