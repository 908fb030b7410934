#pragma once
// Protection shows only to a user the kernel checks: root may write every
// file. A test run as root lends a folder to an ordinary user and runs the
// part that must meet the protection as that user (real and effective ids,
// with a group of its own and one more), then becomes root again. Run as
// anyone else, a test stays itself and leaves out what needs a second owner.
#include <QFile>
#include <QString>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <tuple>
#include <vector>

namespace qv::test {

class OrdinaryUser {
public:
    static constexpr uid_t kUid = 65534;
    static constexpr gid_t kGid = 65534;
    static constexpr gid_t kSecondGroup = 100; // a further group the user is in

    // Whether files of another owner can be made here (only root makes them).
    static bool canLend() { return ::geteuid() == 0; }

    // Gives `path` to the user (as root; nothing otherwise).
    static bool lend(const QString& path, gid_t group = kGid)
    {
        return !canLend() || ::chown(QFile::encodeName(path).constData(), kUid, group) == 0;
    }
    // Lets the user pass through a folder of root's on the way to a lent one.
    static bool letThrough(const QString& folder)
    {
        return !canLend() || ::chmod(QFile::encodeName(folder).constData(), 0711) == 0;
    }

    // Becomes the user (as root); as anyone else stays who it is.
    OrdinaryUser()
    {
        if (!canLend()) return;
        saved_.resize(size_t(std::max(0, ::getgroups(0, nullptr))));
        if (::getgroups(int(saved_.size()), saved_.data()) < 0) saved_.clear();
        const gid_t groups[] = {kGid, kSecondGroup};
        switched_ = ::setgroups(2, groups) == 0 && ::setresgid(kGid, kGid, 0) == 0 && ::setresuid(kUid, kUid, 0) == 0;
        if (!switched_) restore();
    }
    ~OrdinaryUser() { restore(); }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // False when root could not become the user (no right to change ids).
    bool ok() const { return switched_ || !canLend(); }

private:
    void restore()
    {
        if (!canLendAsRoot_) return;
        canLendAsRoot_ = false;
        [[maybe_unused]] int r = ::setresuid(0, 0, 0);
        r = ::setresgid(0, 0, 0);
        r = ::setgroups(saved_.size(), saved_.data());
        // A change of ids leaves the process not dumpable; the leak checker
        // at the end needs it as it was.
        ::prctl(PR_SET_DUMPABLE, 1);
    }

    bool canLendAsRoot_ = canLend();
    bool switched_ = false;
    std::vector<gid_t> saved_;
};

// The protections a data file can carry, and what a save must do with each:
// refuse it, or replace the file keeping its mode, owner and group.
struct Protection {
    const char* name;
    mode_t mode;
    bool otherOwner;  // root's file, not the user's
    bool secondGroup; // in the user's further group, not its own
    int error;        // 70: refused; 0: saved
};
inline const Protection kProtections[] = {
    {"read-only (0444)", 0444, false, false, 70},
    {"another owner's (0644)", 0644, true, false, 70},
    {"private (0600)", 0600, false, false, 0},
    {"shared with a further group (0660)", 0660, false, true, 0},
};

// Whether the protection can be made here: a second owner or group needs root.
inline bool canProtect(const Protection& p) { return OrdinaryUser::canLend() || (!p.otherOwner && !p.secondGroup); }

// Gives the file the protection, for the user a save will run as.
inline bool protect(const QString& path, const Protection& p)
{
    const QByteArray native = QFile::encodeName(path);
    if (OrdinaryUser::canLend() &&
        ::chown(native.constData(), p.otherOwner ? 0 : OrdinaryUser::kUid,
                p.otherOwner ? 0 : p.secondGroup ? OrdinaryUser::kSecondGroup : OrdinaryUser::kGid) != 0)
        return false;
    return ::chmod(native.constData(), p.mode) == 0;
}

// The mode, owner and group a file has, to compare before and after a save.
inline std::tuple<mode_t, uid_t, gid_t> protectionOf(const QString& path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {st.st_mode & 07777, st.st_uid, st.st_gid};
}

} // namespace qv::test
