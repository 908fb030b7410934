#pragma once
// The undo journal of the recipe files. A save or delete changes records in
// up to three files; before the first of them changes, the journal (Data/
// QVRecipe.jnl) holds each file's length and the old bytes of every place
// about to be written, and is on disk. When every write is done and on disk,
// the journal is removed: that is the moment the change takes effect. A change
// that fails part-way is undone from it at once; one cut off by the end of the
// process is undone by the next operation on the files (the list build at
// start-up is the first). A journal that was not written whole guards nothing
// yet, since no record had changed: it is removed.
#include "common/FileIO.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qv {

inline constexpr char kRecipeJournalFileName[] = "QVRecipe.jnl";

class RecipeJournal {
public:
    // Files are named by their name in the Data folder and must be open for writing.
    void addFile(const QString& name, RandomAccessFile* file);
    // A place about to be written in a file added before.
    void protect(RandomAccessFile* file, qint64 offset, qint64 length);

    // Reads the old bytes and writes the journal to disk. On failure nothing
    // is left behind and the error is returned.
    int begin();
    // Makes the writes durable and removes the journal.
    int commit();
    // Puts every protected place back, cuts every file to its old length and
    // removes the journal. The journal stays when that failed, so the next
    // operation tries again.
    int rollback();

private:
    struct File {
        QString name;
        RandomAccessFile* file;
        qint64 oldSize = 0;
    };
    struct Place {
        int file;
        qint64 offset;
        QByteArray old;
        qint64 length;
    };
    int indexOf(RandomAccessFile* file) const;
    QList<File> files_;
    QList<Place> places_;
};

// Undoes a change the end of the process cut off, if a journal is there.
// 0, or the error that kept the files from being put back (the journal then
// stays, and no change may be made to the files until it is gone).
int recoverRecipeFiles();

} // namespace qv
