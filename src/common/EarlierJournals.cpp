/*
 * Recognises journals in older formats and supplies the checks they need, changing no file itself.
 * Set journals are told by their first line, in-place ones by their leading bytes, which pick the
 * layout and with it the checksum function.
 */
#include "common/EarlierJournals.h"
#include "common/FileIODetail.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace qv::earlier {

QString setJournalPlace(const QString& journalPath, const QString& firstPath)
{
    return QFileInfo(fileio::setFileTarget(firstPath)).dir().filePath(QFileInfo(journalPath).fileName());
}

bool isEarlierSetJournal(const QByteArray& text)
{
    const QByteArray first = text.left(text.indexOf('\n')).trimmed();
    return first == "#qvsave-set" || (!first.isEmpty() && !first.startsWith('#'));
}

namespace {

// FNV-1a: how the versions before told a journal written whole.
bool fnv1aSums(QByteArrayView body, const char* sum)
{
    quint32 h = 2166136261u;
    for (char c : body) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    // The four stored bytes are read lowest first, whatever the machine's byte order.
    return qFromLittleEndian<quint32>(sum) == h;
}

const inplace::JournalLayout kFirst{QByteArray("QVJ1"), false, false, false, 4, fnv1aSums};
const inplace::JournalLayout kHashed{QByteArray("QVJ2"), false, true, false, 4, fnv1aSums};

} // namespace

const inplace::JournalLayout* inPlaceLayout(const QByteArray& bytes)
{
    if (bytes.startsWith(kHashed.magic)) return &kHashed;
    if (bytes.startsWith(kFirst.magic)) return &kFirst;
    return nullptr;
}

bool undoGivesBackWhatWasHashed(QByteArray content, const inplace::JournalFile& file,
                                const QList<inplace::JournalPlace>& places, quint32 index)
{
    for (const inplace::JournalPlace& p : places) {
        if (p.file != index || p.old.isEmpty()) continue;
        // With 10 bytes of content and 4 old bytes at offset 12, zeros first extend it to 16, so
        // the old bytes land in place.
        if (content.size() < p.offset + p.old.size()) content.resize(qsizetype(p.offset + p.old.size()), '\0');
        content.replace(qsizetype(p.offset), p.old.size(), p.old);
    }
    // Cuts off what lies past the old length; content still too short is not padded, so its hash
    // will not match.
    if (content.size() > file.oldSize) content.truncate(qsizetype(file.oldSize));
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256) == file.oldHash;
}

} // namespace qv::earlier
