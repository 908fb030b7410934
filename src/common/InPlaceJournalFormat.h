#pragma once
// The records of an in-place change's journal as read, whatever its
// generation (this version's layout is in InPlaceChange.h, those of the
// versions before in EarlierJournals.h), and the one reader of them all.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace qv::inplace {

struct JournalFile {
    QString name;
    qint64 oldSize = 0;
    qint64 newSize = -1; // -1: a journal of a version before, which did not record it
    QByteArray oldHash;  // SHA-256 of the whole file before: a QVJ2 journal's only
};

struct JournalPlace {
    quint32 file = 0;
    qint64 offset = 0;
    QByteArray old;
    QByteArray fresh; // the bytes written there (this version's journals)
};

// What tells one generation's layout from another's. Every one is: magic,
// file count, per file (name length, Latin-1 name, old length, [new length],
// [SHA-256]), place count, per place (file, offset, old length, old bytes,
// [new length, new bytes]), a checksum of all before it, then kEndMark.
struct JournalLayout {
    QByteArray magic;
    bool newLengths = false; // each file's length after
    bool oldHashes = false;  // a SHA-256 of each whole old file
    bool newBytes = false;   // each place's new bytes
    int sumSize = 8;
    // Whether `sum` is the checksum of `body`.
    bool (*sums)(QByteArrayView body, const char* sum) = nullptr;
};

inline const QByteArray kEndMark("QVJ$");

// Reads a journal of `layout` as far as its fields go. True only when it is
// whole (its checksum and end mark, and nothing after its last place); else
// what could be read stands in `files` and `places`, to tell what the change
// touched, never to act on.
bool decodeJournal(const QByteArray& bytes, const JournalLayout& layout, QList<JournalFile>& files,
                   QList<JournalPlace>& places);

} // namespace qv::inplace
