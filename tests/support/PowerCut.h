#pragma once
// What a disk holds after a power cut, kept beside the file code through the
// platform's file-write seam, and the folder rebuilt as it would be found.
//
// What the model assumes (each as pessimistic as a disk may be):
// - A file's bytes are on disk as they stood at its last sync (fsync of the
//   file, by any of its names). A file made since the model began and never
//   synced holds nothing: where its name is on disk, it is found empty.
// - A folder's entries (names made, renamed in or out, removed, linked) are on
//   disk as they stood at that folder's last sync, and not otherwise: a name
//   moved between two folders may be found in both, or in neither.
// - Every write and step not synced is dropped whole: the model does not make
//   a file that holds some of its unsynced writes and not others. (The
//   recipe store writes records in place under a journal on disk, which puts
//   back any such mix; a batch log's one record written in place may come
//   back part old, part new, as batchlog/BatchLog.h says.)
// - What stands under the root when the model begins is on disk, and so is
//   the root folder itself.
// A sync is counted as a step and recorded, not made: nothing of a test need
// outlive a real power cut. The other steps and every write are made as they
// come. Only the syncs change what the disk holds, so a step that reaches the
// files around the seam (a file created or cut by the system's calls) is seen
// as it stands at the next sync; each file the model has on record is held
// open, so that the system never gives its number to a new file while the
// model runs.
#include "platform/FileWrites.h"
#include "support/FaultyFiles.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace qv::testing {

class PowerCut : public FileWrites {
public:
    // Installs itself as the seam; what stands under `root` now is on disk.
    explicit PowerCut(QString root);
    ~PowerCut() override; // the seam before it comes back
    PowerCut(const PowerCut&) = delete;
    PowerCut& operator=(const PowerCut&) = delete;

    // The process ends (SimulatedCrash) instead of making the step numbered
    // `step` (0 the first write or step since the last cut); every step after
    // it is refused. -1 lets every step through.
    void endAt(int step);
    int stepsTaken() const { return taken_; }
    // Steps of `kind` on a path ending in `name` fail (EIO), as a device that
    // refuses them does; an empty name refuses none.
    void refuse(FileStep kind, const QString& name);
    // Every hard link fails (EPERM), as on a file system without them (a USB
    // stick's).
    void refuseHardLinks(bool refused) { noHardLinks_ = refused; }

    // The sync numbered `sync` (0 the first since the last cut or rewind)
    // fails with `error` (EIO, ENOSPC), as a device that could not write
    // does: nothing of it reaches the disk. With `dropsWrites` a file's
    // writes since its last sync are dropped too (the system marks them clean
    // without writing them), so the file reads as the disk holds it and only
    // writing it again can bring them back; without, the file still reads as
    // written. -1 fails none.
    void failSync(int sync, int error, bool dropsWrites = true);
    // A disk that stays bad: the sync numbered `sync` and every one after it
    // fail with `error`, each as failSync says. With `refusesAll` every write
    // and step after the first failure fails with it too, as a file system
    // that went read-only (or full) after the error does.
    void failSyncsFrom(int sync, int error, bool dropsWrites, bool refusesAll);
    // The disk works again (the syncs and steps stop failing): what a next
    // start meets once the brewer has it mended, or after a restart.
    void heal();
    int syncsTaken() const { return syncs_; }
    // Whether a sync has failed since the last cut, rewind or heal.
    bool failed() const { return broken_; }

    // The power goes now: the root is rebuilt as the disk holds it, every
    // write and step not synced dropped. What it holds then is on disk, and
    // the steps count from 0 again (the end set by endAt is cleared).
    void cut();
    // The root put back as it stood when the model was made, all of it on
    // disk again; the steps count from 0 (the end set by endAt is cleared).
    void rewind();

    qint64 write(QFileDevice& file, const QString& path, const char* data, qint64 n, qint64 growth) override;
    int step(FileStep kind, const QString& path, const std::function<int()>& run) override;
    int sync(int fd, const QString& path, const std::function<int()>& run) override;

private:
    using Key = std::pair<quint64, quint64>; // device, inode
    struct Entry {
        enum Type { File, Folder, Link } type = File;
        Key key;
        QByteArray linkText;
    };
    struct Content {
        QByteArray bytes;
        unsigned mode = 0644;
    };
    // Whether the next write (no kind) or step is made: 0, or the errno it
    // fails with; throws where the process ends.
    int nextStep(std::optional<FileStep> kind, const QString& path);
    void begin();
    void release();
    bool pin(const QByteArray& path, Key& key);
    void recordFolder(const QByteArray& path, const Key& key, bool withFiles);
    void recordFile(int fd, const Key& key);
    void rebuild(std::map<Key, std::map<QByteArray, Entry>> folders, std::map<Key, Content> files);
    void prune(const Key* folder, const QByteArray& path);
    void build(const Key& folder, const QByteArray& path, std::map<Key, QByteArray>& made, std::vector<Key>& open);

    QString root_;
    FileWrites& before_;
    Key rootKey_;
    std::map<Key, std::map<QByteArray, Entry>> folders_; // as of each folder's last sync
    std::map<Key, Content> files_;                        // as of each file's last sync
    std::map<Key, int> pins_;
    // The root as the model found it.
    std::map<Key, std::map<QByteArray, Entry>> firstFolders_;
    std::map<Key, Content> firstFiles_;
    int taken_ = 0;
    int endAt_ = -1;
    int syncs_ = 0;
    int failSync_ = -1;
    int failSyncErrno_ = EIO;
    bool failedSyncDrops_ = true;
    bool failsOn_ = false;   // every sync from failSync_ on fails
    bool refusesAll_ = false; // and, after the first, every write and step
    bool broken_ = false;     // a sync has failed
    bool noHardLinks_ = false;
    bool ended_ = false;
    FileStep refusedKind_ = FileStep::Remove;
    QString refusedName_;
};

} // namespace qv::testing
