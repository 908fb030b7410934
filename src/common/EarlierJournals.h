#pragma once
// Journals the versions before wrote, read so that a data folder they left
// part-way through a change still ends whole under this one.
//
// A set's journal (SetChange.h): the versions before wrote "#qvsave-set" and
// the set's file names, or the set's names alone, or "#qvsave-change" without
// its end line, and some put it beside the set's first real file (at the end
// of its links) rather than in the data folder. None of them proves itself
// whole: each is judged by the files, as any journal that is not whole is;
// those before the "#qvsave-change" mark as they always were (a file with
// nothing of the change beside it stands as found).
//
// An in-place journal (InPlaceChange.h): "QVJ1" held each file's name and old
// length and the old bytes of each place; "QVJ2" also a SHA-256 of each whole
// old file. Both end in an FNV-1a of what is before it and "QVJ$". A whole
// one is undone: a QVJ2 file only when undoing gives back the content it
// hashed, a QVJ1 file as it stands (it recorded nothing more to know it by).
// One not whole is kept and told as this version's is. An emptied one (their
// way of saying "done" where they could not remove it) is no longer told
// apart from one emptied by outside hands: it is kept and told, which costs
// the brewer a look, never data.
#include "common/InPlaceJournalFormat.h"

#include <QByteArray>
#include <QString>

namespace qv::earlier {

// Where the versions before kept a set's journal: beside the set's first real file.
QString setJournalPlace(const QString& journalPath, const QString& firstPath);

// Whether a set's journal is one the versions before wrote before their
// journals carried the "#qvsave-change" mark ("#qvsave-set", or names
// alone). Those changes set nothing aside that the files cannot show, and
// made no file whose new copy could be missed: a file found alone in its
// place is taken as it stands, as those versions did.
bool isEarlierSetJournal(const QByteArray& text);

// The layout of an in-place journal of a version before, or nullptr when the
// bytes are none of theirs.
const inplace::JournalLayout* inPlaceLayout(const QByteArray& bytes);

// Whether undoing a QVJ2 journal's places in `content` (the file `index` as it
// is now) gives back the whole file it hashed before the change.
bool undoGivesBackWhatWasHashed(QByteArray content, const inplace::JournalFile& file,
                                const QList<inplace::JournalPlace>& places, quint32 index);

} // namespace qv::earlier
