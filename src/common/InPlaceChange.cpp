#include "common/InPlaceChange.h"
#include "common/EarlierJournals.h"
#include "common/FileIO.h"
#include "common/FileIODetail.h"
#include "common/InPlaceJournalFormat.h"
#include "common/StateReset.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>
#include <xxhash.h>

namespace qv {

using namespace fileio;

namespace inplace {

bool decodeJournal(const QByteArray& bytes, const JournalLayout& layout, QList<JournalFile>& files,
                   QList<JournalPlace>& places)
{
    // Each field as far as the bytes go.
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
        bool take(qint64 n, const std::function<void(const char*)>& f)
        {
            if (n > b_.size() - pos_) return false;
            f(b_.data() + pos_);
            pos_ += qsizetype(n);
            return true;
        }
        QByteArrayView b_;
        qsizetype pos_ = 0;
    };

    bool whole = bytes.endsWith(kEndMark) && bytes.size() >= layout.magic.size() + layout.sumSize + kEndMark.size();
    qsizetype bodySize = bytes.size();
    if (whole) {
        bodySize = bytes.size() - kEndMark.size() - layout.sumSize;
        whole = layout.sums(QByteArrayView(bytes.constData(), bodySize), bytes.constData() + bodySize);
        if (!whole) bodySize = bytes.size();
    }
    Cursor c(QByteArrayView(bytes.constData(), bodySize));
    QByteArray skip;
    c.bytes(layout.magic.size(), skip);
    quint32 nFiles = 0;
    if (!c.u32(nFiles) || nFiles > 16) return false;
    for (quint32 i = 0; i < nFiles; ++i) {
        quint32 len = 0;
        QByteArray name;
        JournalFile f;
        if (!c.u32(len) || len > 255 || !c.bytes(len, name) || !c.i64(f.oldSize) || f.oldSize < 0) return false;
        if (layout.newLengths && (!c.i64(f.newSize) || f.newSize < 0)) return false;
        if (layout.oldHashes && !c.bytes(32, f.oldHash)) return false;
        f.name = QString::fromLatin1(name);
        // Only plain names in the journal's own folder, of letters a file name takes.
        if (f.name.isEmpty() || f.name.contains(QLatin1Char('/')) || f.name.contains(QLatin1Char('\\')) ||
            f.name.startsWith(QLatin1Char('.')) ||
            std::any_of(name.cbegin(), name.cend(), [](char ch) { return quint8(ch) < 0x20; }))
            return false;
        files.append(f);
    }
    quint32 nPlaces = 0;
    if (!c.u32(nPlaces)) return false;
    for (quint32 i = 0; i < nPlaces; ++i) {
        JournalPlace p;
        quint32 len = 0;
        if (!c.u32(p.file) || p.file >= nFiles || !c.i64(p.offset) || p.offset < 0) return false;
        // A place as far as it goes: its offset tells what the change touched.
        places.append(p);
        if (!c.u32(len) || !c.bytes(len, places.last().old)) return false;
        if (layout.newBytes && (!c.u32(len) || !c.bytes(len, places.last().fresh))) return false;
    }
    return whole && c.pos() == bodySize;
}

} // namespace inplace

namespace {

using namespace inplace;

bool xxh3Sums(QByteArrayView body, const char* sum)
{
    return qFromLittleEndian<quint64>(sum) == XXH3_64bits(body.data(), size_t(body.size()));
}

// This version's journals hold each place's new bytes beside its old ones and
// each file's length after the change: a file is known by its length and its
// places alone, whatever the size of the library.
const JournalLayout kLayout{QByteArray("QVJ3"), true, false, true, 8, xxh3Sums};
// The sign a journal the program could not remove gets: its change is over.
const QByteArray kDoneMagic("QVJD");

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

QByteArray encodeJournal(const QList<JournalFile>& files, const QList<JournalPlace>& places)
{
    QByteArray out = kLayout.magic;
    putU32(out, quint32(files.size()));
    for (const JournalFile& f : files) {
        const QByteArray name = f.name.toLatin1();
        putU32(out, quint32(name.size()));
        out += name;
        putI64(out, f.oldSize);
        putI64(out, f.newSize);
    }
    putU32(out, quint32(places.size()));
    for (const JournalPlace& p : places) {
        putU32(out, p.file);
        putI64(out, p.offset);
        putU32(out, quint32(p.old.size()));
        out += p.old;
        putU32(out, quint32(p.fresh.size()));
        out += p.fresh;
    }
    putI64(out, qint64(XXH3_64bits(out.constData(), size_t(out.size()))));
    return out + kEndMark;
}

// The marks a journal gets over its magic once its records are all written
// and synced: committed, being put back, over. Each is one write of four
// bytes at its start, made durable before the change goes on.
const QByteArray kFinishMagic("QVJF"); // committed: a start finishes it (and tells)
const QByteArray kUndoMagic("QVJU");   // Cancel after the commit may have stood: a start puts it back (and tells)

// The changes this process answered "may be on disk" (their journals'
// checksums as begin wrote them): the next change puts such a change back
// and tells, so the brewer's "not saved" holds and a new recipe saved again
// is stored once. A fresh process knows none.
QSet<quint64>& answeredMayBe()
{
    static QSet<quint64> set;
    return set;
}
const StateReset answeredMayBeReset{[] { answeredMayBe().clear(); }};

// A journal's bytes as begin wrote them: a mark put back to the magic.
QByteArray asWritten(const QByteArray& bytes)
{
    if (bytes.startsWith(kFinishMagic) || bytes.startsWith(kUndoMagic)) return kLayout.magic + bytes.mid(4);
    return bytes;
}
quint64 journalKey(const QByteArray& written) { return XXH3_64bits(written.constData(), size_t(written.size())); }

// What a journal's bytes say: over (guarding nothing), whole (the files and
// places to act on: undone, or with its finish mark finished), or neither
// (damage: what could be read is in `files` and `places`).
enum class Read { Over, Whole, NotWhole };
Read readJournal(const QByteArray& bytes, QList<JournalFile>& files, QList<JournalPlace>& places)
{
    if (bytes.startsWith(kDoneMagic)) return Read::Over;
    const QByteArray written = asWritten(bytes);
    const JournalLayout* layout = written.startsWith(kLayout.magic) ? &kLayout : earlier::inPlaceLayout(written);
    if (!layout) return Read::NotWhole;
    return decodeJournal(written, *layout, files, places) ? Read::Whole : Read::NotWhole;
}

// Writes a mark over the journal's magic and makes it durable. `written`
// tells whether the mark reached the file (it may be on disk when its sync
// failed).
int markJournal(const QString& path, const QByteArray& magic, bool* written = nullptr)
{
    RandomAccessFile marked(path, 1);
    if (const int e = marked.open(false); e != errNone) return e;
    if (const int e = marked.writeAt(0, magic); e != errNone) return e;
    if (written) *written = true;
    return marked.sync();
}

// The change is over: the journal goes. Where it cannot (a folder that may
// not be written), it gets the sign that it guards nothing, over its magic.
// Either is on disk before the change counts as over: a journal a power cut
// brings back whole would act on the files again.
int removeJournal(const QString& path)
{
    if (!entryThere(path)) return errNone;
    if (removeOwnFile(path)) return syncFolderOf(path);
    return markJournal(path, kDoneMagic);
}

// Whether an open file holds, at each place, its old or its new bytes (a
// write cut part-way leaves some of each), and a length the change can have
// left: it is then as the change left it, and undoing (or finishing) gives
// back what it held (or what the change meant it to hold). `allNew` tells
// that it holds the new bytes at every place, at its new length.
int holdsOldOrNew(RandomAccessFile& f, const JournalFile& jf, const QList<JournalPlace>& places, quint32 index,
                  bool& ok, bool& allNew)
{
    ok = false;
    allNew = false;
    const qint64 size = f.size();
    if (size < std::min(jf.oldSize, jf.newSize) || size > std::max(jf.oldSize, jf.newSize)) return errNone;
    bool fresh = size == jf.newSize;
    for (const JournalPlace& p : places) {
        if (p.file != index) continue;
        const qint64 length = std::clamp<qint64>(size - p.offset, 0, p.fresh.size());
        if (length < p.fresh.size()) fresh = false;
        if (length == 0) continue;
        QByteArray now;
        if (const int e = f.readRecords(int(p.offset) + 1, int(length), now)) return e;
        if (now.size() != length) return errNone;
        for (qsizetype i = 0; i < now.size(); ++i) {
            const char c = now[i];
            // Beyond the old end only the new byte can stand there.
            const bool wasOld = i < p.old.size() && c == p.old[i];
            if (c != p.fresh[i] && !wasOld) return errNone;
            if (c != p.fresh[i]) fresh = false;
        }
    }
    ok = true;
    allNew = fresh;
    return errNone;
}

} // namespace

void InPlaceChange::addFile(const QString& name, RandomAccessFile* file)
{
    if (indexOf(file) < 0) files_.append({name, file, 0});
}

int InPlaceChange::indexOf(RandomAccessFile* file) const
{
    for (int i = 0; i < files_.size(); ++i)
        if (files_[i].file == file) return i;
    return -1;
}

void InPlaceChange::protect(RandomAccessFile* file, qint64 offset, const QByteArray& bytes)
{
    const int i = indexOf(file);
    if (i >= 0 && !bytes.isEmpty()) places_.append({i, offset, QByteArray(), bytes});
}

int InPlaceChange::begin()
{
    // Only the places written are read: what a change costs does not grow with the library.
    QList<JournalFile> files;
    for (File& f : files_) {
        f.oldSize = f.file->size();
        files.append({f.name, f.oldSize, f.oldSize, {}});
    }
    QList<JournalPlace> places;
    for (Place& p : places_) {
        const qint64 oldSize = files_[p.file].oldSize;
        JournalFile& jf = files[p.file];
        jf.newSize = std::max(jf.newSize, p.offset + p.fresh.size());
        // Only what exists now needs keeping: beyond the old end the cut puts it back.
        const qint64 keep = std::clamp<qint64>(oldSize - p.offset, 0, p.fresh.size());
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
        places.append({quint32(p.file), p.offset, p.old, p.fresh});
    }
    // Put in its place whole (through a temporary): a journal at its name that
    // is not whole was damaged after, and is kept, never taken as not written.
    journal_ = encodeJournal(files, places);
    const int err = saveWholeFile(journalPath_, journal_);
    if (err != errNone && !entryThere(journalPath_)) return err;
    if (err != errNone) (void)removeJournal(journalPath_);
    return err;
}

int InPlaceChange::putJournalBack()
{
    // The journal as begin wrote it, whole and on disk again: after a failed
    // sync nothing it held since is proved, and a mark it got may stand.
    if (!entryThere(journalPath_)) return saveWholeFile(journalPath_, journal_);
    RandomAccessFile f(journalPath_, 1);
    if (const int e = f.open(false)) return e;
    if (const int e = f.writeAt(0, journal_)) return e;
    if (f.size() > journal_.size())
        if (const int e = f.resize(journal_.size())) return e;
    return f.sync();
}

int InPlaceChange::commit()
{
    // A try after a failed sync makes the whole change again: the system may
    // have dropped the writes it could not make while marking them clean, so
    // a second sync alone could succeed with nothing on disk. A finish mark
    // that may stand is taken back first: the journal again as begin wrote it.
    if (failedOnce_) {
        if (marked_) {
            if (const int e = putJournalBack()) return e;
            marked_ = false;
        }
        for (const Place& p : places_)
            if (const int e = files_[p.file].file->writeAt(p.offset, p.fresh)) return e;
    }
    failedOnce_ = true;
    for (File& f : files_)
        if (const int e = f.file->sync()) return e;
    // The finish mark on disk is the commit. Written and not proved (its sync
    // failed), it may stand all the same: the answer can no longer be "not
    // done" until it is taken back on disk.
    bool written = false;
    const int e = markJournal(journalPath_, kFinishMagic, &written);
    marked_ = written && e != errNone;
    if (e != errNone) return e;
    failedOnce_ = false;
    // Done. The journal goes, on disk too where the folder lets it; one a
    // power cut brings back, or one that could not go, is finished (and told)
    // by the next start, or marked over here.
    if (removeOwnFile(journalPath_)) (void)syncFolderOf(journalPath_);
    else (void)markJournal(journalPath_, kDoneMagic);
    return errNone;
}

int InPlaceChange::rollback()
{
    if (marked_) {
        // The finish mark stands in the files as the system holds them (its
        // sync failed: not on disk): the journal says "put back" before
        // anything is written back. Written, the next start puts it back
        // whatever its sync gives; where even that write is refused, the
        // change may be on disk (mayBeOnDisk), and the next start settles it.
        bool written = false;
        const int e = markJournal(journalPath_, kUndoMagic, &written);
        if (written) marked_ = false;
        else answeredMayBe().insert(journalKey(journal_));
        if (e != errNone) return e;
    }
    if (const int e = putJournalBackIfGone()) return e;
    for (const Place& p : places_)
        if (!p.old.isEmpty())
            if (const int e = files_[p.file].file->writeAt(p.offset, p.old)) return e;
    for (File& f : files_) {
        if (f.file->size() > f.oldSize)
            if (const int e = f.file->resize(f.oldSize)) return e;
        if (const int e = f.file->sync()) return e;
    }
    return removeJournal(journalPath_);
}

int InPlaceChange::putJournalBackIfGone()
{
    // Only under its journal are the old bytes written back (a hand may have
    // taken it: the next start could not put back what was written then).
    return entryThere(journalPath_) ? errNone : saveWholeFile(journalPath_, journal_);
}

TransactionOutcome undoInPlaceChange(const QString& path, const QString& unfinishedBase, const QStringList& fileNames)
{
    TransactionOutcome out;
    const auto failed = [&out](const QString& file, int err) {
        out.error = err;
        out.failedFile = file;
        // Nothing is kept yet: what this try began under Backups is taken back or waits for the next.
        out.keptAt.clear();
        return out;
    };
    if (!entryThere(path) || keeping::keptAlready(path, keeping::unfinishedBaseFor(path, unfinishedBase))) return out;
    out.found = true;
    QByteArray bytes;
    if (const int e = readWholeFile(path, bytes)) return failed(path, keeping::changeError(e));
    QList<JournalFile> files;
    QList<JournalPlace> places;
    const QDir dir = QFileInfo(path).absoluteDir();
    const Read read = readJournal(bytes, files, places);
    if (read == Read::Over) {
        // A change whose journal could not be removed: over, guarding nothing.
        removeOwnFile(path);
        out.found = false;
        return out;
    }
    keeping::UnfinishedFolder kept(path, keeping::unfinishedBaseFor(path, unfinishedBase));
    if (read == Read::NotWhole) {
        // Once records were written it is the only copy of what they held:
        // never deleted, never read as a smaller change. Kept with the files as found.
        out.notWhole = true;
        // The files of the change are those the caller knows, where it names
        // them: a damaged journal's names are no more than a hint.
        QStringList names = fileNames;
        for (const JournalFile& f : files)
            if (!names.contains(f.name) && fileNames.isEmpty()) names << f.name;
        for (const JournalPlace& p : places)
            if (p.file < quint32(files.size()) && names.contains(files[int(p.file)].name))
                out.touched.append({dir.filePath(files[int(p.file)].name), p.offset});
        // Every file it may have written is named: what it could read of its names may be part of them.
        for (const QString& name : names) out.problems.append({dir.filePath(name), ChangeProblem::JournalNotWhole});
        QString failedFile;
        if (const int e = kept.open(&failedFile)) return failed(failedFile, e);
        out.keptAt = kept.path();
        for (const QString& name : names) {
            const QString file = dir.filePath(name);
            if (!QFileInfo(file).isFile()) continue;
            if (const int e = kept.copyIn(file)) return failed(file, e);
        }
        if (const int e = kept.keepJournal(out)) return failed(path, e);
        return out;
    }

    // A journal marked finished is finished, unless this process answered
    // its change "may be on disk" (the brewer holds it as not saved): then,
    // as one marked to be put back or never marked, it is undone. Finished or
    // undone, a change whose answer a start cannot know (a mark, or every
    // record written and none committed) is told.
    const QByteArray written = asWritten(bytes);
    out.answeredMayBe = answeredMayBe().remove(journalKey(written));
    const bool finish = bytes.startsWith(kFinishMagic) && !out.answeredMayBe;
    out.committed = finish;
    bool allNew = true;
    // Each file is undone (or finished) only when that gives back exactly
    // what it held before (or what the change meant it to hold); one changed
    // since is left as found and told.
    std::vector<std::unique_ptr<RandomAccessFile>> open;
    for (int i = 0; i < files.size(); ++i) {
        const QString file = dir.filePath(files[i].name);
        open.push_back(std::make_unique<RandomAccessFile>(file, 1));
        bool ok = QFileInfo::exists(file);
        bool fileNew = false;
        if (ok && files[i].newSize >= 0) {
            if (const int e = open.back()->open(false)) return failed(file, e);
            if (const int e = holdsOldOrNew(*open.back(), files[i], places, quint32(i), ok, fileNew))
                return failed(file, e);
        } else if (ok && !files[i].oldHash.isEmpty()) {
            QByteArray content;
            if (const int e = readWholeFile(file, content)) return failed(file, e);
            ok = earlier::undoGivesBackWhatWasHashed(content, files[i], places, quint32(i));
        }
        allNew = allNew && fileNew;
        if (!ok) out.problems.append({file, ChangeProblem::ChangedSince});
        if (ok && !open.back()->isOpen())
            if (const int e = open.back()->open(false)) return failed(file, e);
        if (!ok) open.back()->close();
    }
    const bool marked = bytes.startsWith(kFinishMagic) || bytes.startsWith(kUndoMagic);
    out.unconfirmed = marked || out.answeredMayBe || (allNew && !files.isEmpty());
    // What it wrote is named when it is told.
    if (out.unconfirmed)
        for (const JournalPlace& p : places) out.touched.append({dir.filePath(files[int(p.file)].name), p.offset});
    // The journal must be able to leave for Backups before any file is written.
    if (!out.problems.isEmpty()) {
        QString failedFile;
        if (const int e = kept.open(&failedFile)) return failed(failedFile, e);
    }
    for (const JournalPlace& p : places) {
        RandomAccessFile& f = *open[p.file];
        const QByteArray& bytesThere = finish ? p.fresh : p.old;
        if (!f.isOpen() || bytesThere.isEmpty()) continue;
        if (const int e = f.writeAt(p.offset, bytesThere)) return failed(f.path(), e);
    }
    for (int i = 0; i < files.size(); ++i) {
        RandomAccessFile& f = *open[size_t(i)];
        if (!f.isOpen()) continue;
        if (!finish && f.size() > files[i].oldSize)
            if (const int e = f.resize(files[i].oldSize)) return failed(f.path(), e);
        if (const int e = f.sync()) return failed(f.path(), e);
    }
    if (out.problems.isEmpty()) {
        if (const int e = removeJournal(path)) return failed(path, e);
        out.putBack = false;
        return out;
    }
    // The journal keeps the old bytes (and the new) of the files left as found: kept, never deleted.
    out.putBack = !finish;
    out.touched.clear();
    for (const JournalPlace& p : places)
        for (const auto& [file, why] : out.problems)
            if (file == dir.filePath(files[int(p.file)].name)) out.touched.append({file, p.offset});
    out.keptAt = kept.path();
    if (const int e = kept.keepJournal(out)) return failed(path, e);
    return out;
}

} // namespace qv
