#pragma once
// Field-by-field reading and writing of the packed little-endian records of the
// data files: 16/32-bit integers, 32/64-bit IEEE reals, fixed-length
// Windows-1252 text. No struct is ever copied as raw memory.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace qv {

inline constexpr int16_t controlCode = 200;
inline constexpr int16_t endControlCode = 299;

// Every record is framed by the two codes; a record without them is damaged.
inline bool recordCodesOk(int16_t first, int16_t last) { return first == controlCode && last == endControlCode; }
// The same look at one raw record of `length` bytes, without decoding it.
bool hasRecordCodes(const char* record, int length);

class RecordWriter {
public:
    explicit RecordWriter(int reserve = 0) { buf_.reserve(reserve); }
    void i16(int16_t v);
    void i32(int32_t v);
    void f32(float v);
    void f64(double v);
    // Text blank-padded and cut at width bytes (Windows-1252).
    void text(const QString& s, int width);
    void bytes(const QByteArray& b) { buf_.append(b); }
    int size() const { return static_cast<int>(buf_.size()); }
    const QByteArray& data() const { return buf_; }

private:
    QByteArray buf_;
};

class RecordReader {
public:
    explicit RecordReader(const QByteArray& data) : data_(data) {}
    int16_t i16();
    int32_t i32();
    float f32();
    double f64();
    // The field's text as stored, padding included.
    QString text(int width);
    void skip(int n) { pos_ += n; }
    void seek(int pos) { pos_ = pos; }
    int pos() const { return pos_; }
    // False once a read went past the end of the data (such reads give 0 / "").
    bool ok() const { return ok_; }
    int remaining() const { return static_cast<int>(data_.size()) - pos_; }

private:
    bool take(int n, const char** p);
    const QByteArray& data_;
    int pos_ = 0;
    bool ok_ = true;
};

} // namespace qv
