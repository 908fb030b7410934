#include "library/RecipeJournal.h"
#include "common/AppPaths.h"
#include "common/RecordCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>

namespace qv {

namespace {

const QByteArray kMagic("QVJ1");
const QByteArray kEndMark("QVJ$");

QString journalPath() { return paths::dataFile(QString::fromLatin1(kRecipeJournalFileName)); }

// FNV-1a: enough to tell a journal written whole from one cut short.
quint32 checksum(QByteArrayView bytes)
{
    quint32 h = 2166136261u;
    for (char c : bytes) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return h;
}

void putU32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
void putI64(QByteArray& out, qint64 v)
{
    char b[8];
    qToLittleEndian(v, b);
    out.append(b, 8);
}

class Cursor {
public:
    explicit Cursor(QByteArrayView b) : b_(b) {}
    bool u32(quint32& v) { return take(4, [&](const char* p) { v = qFromLittleEndian<quint32>(p); }); }
    bool i64(qint64& v) { return take(8, [&](const char* p) { v = qFromLittleEndian<qint64>(p); }); }
    bool bytes(qint64 n, QByteArray& out)
    {
        return n >= 0 && take(n, [&](const char* p) { out = QByteArray(p, qsizetype(n)); });
    }
    qsizetype pos() const { return pos_; }

private:
    template <typename F>
    bool take(qint64 n, F f)
    {
        if (n > b_.size() - pos_) return false;
        f(b_.data() + pos_);
        pos_ += qsizetype(n);
        return true;
    }
    QByteArrayView b_;
    qsizetype pos_ = 0;
};

struct JournalFile {
    QString name;
    qint64 oldSize = 0;
};
struct JournalPlace {
    quint32 file;
    qint64 offset;
    QByteArray old;
};

// Layout: magic, file count, per file (name length, Latin-1 name, old
// length), place count, per place (file, offset, length, old bytes),
// checksum of all before it, end mark.
QByteArray encodeJournal(const QList<JournalFile>& files, const QList<JournalPlace>& places)
{
    QByteArray out = kMagic;
    putU32(out, quint32(files.size()));
    for (const JournalFile& f : files) {
        const QByteArray name = f.name.toLatin1();
        putU32(out, quint32(name.size()));
        out += name;
        putI64(out, f.oldSize);
    }
    putU32(out, quint32(places.size()));
    for (const JournalPlace& p : places) {
        putU32(out, p.file);
        putI64(out, p.offset);
        putU32(out, quint32(p.old.size()));
        out += p.old;
    }
    putU32(out, checksum(out));
    return out + kEndMark;
}

bool decodeJournal(const QByteArray& bytes, QList<JournalFile>& files, QList<JournalPlace>& places)
{
    if (!bytes.startsWith(kMagic) || !bytes.endsWith(kEndMark) || bytes.size() < 16) return false;
    const QByteArrayView body(bytes.constData(), bytes.size() - kEndMark.size() - 4);
    if (checksum(body) != qFromLittleEndian<quint32>(bytes.constData() + body.size())) return false;
    Cursor c(body);
    QByteArray skip;
    c.bytes(kMagic.size(), skip);
    quint32 nFiles = 0;
    if (!c.u32(nFiles) || nFiles > 16) return false;
    for (quint32 i = 0; i < nFiles; ++i) {
        quint32 len = 0;
        QByteArray name;
        JournalFile f;
        if (!c.u32(len) || !c.bytes(len, name) || !c.i64(f.oldSize) || f.oldSize < 0) return false;
        f.name = QString::fromLatin1(name);
        // Only plain names in the Data folder.
        if (f.name.isEmpty() || f.name.contains(QLatin1Char('/')) || f.name.contains(QLatin1Char('\\')) ||
            f.name.startsWith(QLatin1Char('.')))
            return false;
        files.append(f);
    }
    quint32 nPlaces = 0;
    if (!c.u32(nPlaces)) return false;
    for (quint32 i = 0; i < nPlaces; ++i) {
        JournalPlace p;
        quint32 len = 0;
        if (!c.u32(p.file) || p.file >= nFiles || !c.i64(p.offset) || p.offset < 0 || !c.u32(len) ||
            !c.bytes(len, p.old))
            return false;
        places.append(p);
    }
    return c.pos() == body.size();
}

int removeJournal()
{
    const QString path = journalPath();
    if (!QFileInfo::exists(path) || QFile::remove(path)) return errNone;
    // A journal that cannot be removed must at least stop guarding: one
    // emptied is taken as never written.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return errNone;
    return openErrorNumber(path, true);
}

} // namespace

void RecipeJournal::addFile(const QString& name, RandomAccessFile* file)
{
    if (indexOf(file) < 0) files_.append({name, file, 0});
}

int RecipeJournal::indexOf(RandomAccessFile* file) const
{
    for (int i = 0; i < files_.size(); ++i)
        if (files_[i].file == file) return i;
    return -1;
}

void RecipeJournal::protect(RandomAccessFile* file, qint64 offset, qint64 length)
{
    const int i = indexOf(file);
    if (i >= 0 && length > 0) places_.append({i, offset, QByteArray(), length});
}

int RecipeJournal::begin()
{
    QList<JournalFile> files;
    for (File& f : files_) {
        f.oldSize = f.file->size();
        files.append({f.name, f.oldSize});
    }
    QList<JournalPlace> places;
    for (Place& p : places_) {
        const qint64 oldSize = files_[p.file].oldSize;
        // Only what exists now needs keeping: beyond the old end the cut puts it back.
        const qint64 keep = std::clamp<qint64>(oldSize - p.offset, 0, p.length);
        p.old.clear();
        if (keep > 0) {
            QByteArray block;
            const int rl = files_[p.file].file->recordLength();
            // Read through whole records, then take the part wanted.
            const int first = int(p.offset / rl) + 1;
            const int last = int((p.offset + keep - 1) / rl) + 1;
            if (const int e = files_[p.file].file->readRecords(first, last - first + 1, block)) return e;
            p.old = block.mid(qsizetype(p.offset - qint64(first - 1) * rl), qsizetype(keep));
        }
        places.append({quint32(p.file), p.offset, p.old});
    }
    const int err = writeSyncedFile(journalPath(), encodeJournal(files, places));
    if (err != errNone) removeJournal();
    return err;
}

int RecipeJournal::commit()
{
    for (File& f : files_)
        if (const int e = f.file->sync()) return e;
    return removeJournal();
}

int RecipeJournal::rollback()
{
    for (const Place& p : places_)
        if (!p.old.isEmpty())
            if (const int e = files_[p.file].file->writeAt(p.offset, p.old)) return e;
    for (File& f : files_) {
        if (f.file->size() > f.oldSize)
            if (const int e = f.file->resize(f.oldSize)) return e;
        if (const int e = f.file->sync()) return e;
    }
    return removeJournal();
}

int recoverRecipeFiles()
{
    const QString path = journalPath();
    if (!QFileInfo::exists(path)) return errNone;
    QByteArray bytes;
    if (const int e = readWholeFile(path, bytes)) return e;
    QList<JournalFile> files;
    QList<JournalPlace> places;
    if (!decodeJournal(bytes, files, places)) return removeJournal();

    std::vector<std::unique_ptr<RandomAccessFile>> open;
    for (const JournalFile& f : files) {
        open.push_back(std::make_unique<RandomAccessFile>(paths::dataFile(f.name), 1));
        if (!QFileInfo::exists(open.back()->path())) continue; // nothing to put back
        if (const int e = open.back()->open(false)) return e;
    }
    for (const JournalPlace& p : places) {
        RandomAccessFile& f = *open[p.file];
        if (!f.isOpen() || p.old.isEmpty()) continue;
        if (const int e = f.writeAt(p.offset, p.old)) return e;
    }
    for (int i = 0; i < files.size(); ++i) {
        RandomAccessFile& f = *open[size_t(i)];
        if (!f.isOpen()) continue;
        if (f.size() > files[i].oldSize)
            if (const int e = f.resize(files[i].oldSize)) return e;
        if (const int e = f.sync()) return e;
    }
    return removeJournal();
}

} // namespace qv
