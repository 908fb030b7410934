#include "styles/UiStyleSave.h"
#include "services/Global.h"
#include "common/KeptChange.h"

namespace qv::BeerStyles {

int commitStyleDatabase(const StyleDatabase& changed, const QString& procName)
{
    const StyleDatabase before = db;
    bool committed = false;
    // Once a try may have left the change on disk, only a later try that is done says otherwise.
    bool mayBeOnDisk = false;
    QString journal;
    const int err = runWithRetryOnFiles(
        [&](QString& failedFile) {
            const StyleSaveTry t = trySaveStyleChange(changed, committed);
            failedFile = t.failedFile;
            if (t.mayBeOnDisk) journal = t.failedFile;
            mayBeOnDisk = t.error != 0 && (mayBeOnDisk || t.mayBeOnDisk);
            return t.error;
        },
        procName);
    if (committed) return 0;
    // A try that committed and a later one that found it put back: db goes back too.
    if (err != 0) db = before;
    if (err != 0 && mayBeOnDisk)
        reportWarning({mayBeOnDiskText(QStringLiteral("The Save of the Beer Styles"), journal, err, MayBeSettled::ByNextSave),
                       MsgIcon::Exclamation});
    return err;
}

} // namespace qv::BeerStyles
