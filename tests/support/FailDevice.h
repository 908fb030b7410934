#pragma once
// A device that takes so many bytes and then refuses every write, as a full
// disk does: for code that writes to any QIODevice (the exchange writer), the
// failure is injected here instead of in the program's file code.
#include <QBuffer>
#include <QByteArray>

namespace qv::test {

class FailDevice : public QBuffer {
public:
    // Writes succeed until `bytesAllowed` bytes are written; the write that
    // crosses the limit stores what fits and reports -1.
    explicit FailDevice(qint64 bytesAllowed) : allowed_(bytesAllowed) { setBuffer(&written_); }

    const QByteArray& written() const { return written_; }

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        const qint64 room = std::max<qint64>(0, allowed_ - written_.size());
        if (len <= room) return QBuffer::writeData(data, len);
        if (room > 0) QBuffer::writeData(data, room);
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }

private:
    QByteArray written_;
    qint64 allowed_;
};

} // namespace qv::test
