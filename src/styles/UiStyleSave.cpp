#include "styles/UiStyleSave.h"
#include "services/Global.h"

namespace qv::BeerStyles {

int commitStyleDatabase(const StyleDatabase& changed, const QString& procName)
{
    const StyleDatabase before = db;
    bool committed = false;
    const int err = runWithRetryOnFiles(
        [&](QString& failedFile) {
            const StyleSaveTry t = trySaveStyleChange(changed, committed);
            failedFile = t.failedFile;
            return t.error;
        },
        procName);
    if (committed) return 0;
    // A try that committed and a later one that found it put back: db goes back too.
    if (err != 0) db = before;
    return err;
}

} // namespace qv::BeerStyles
