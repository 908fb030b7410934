#include "batchlog/BatchLog.h"
#include "app/StubTrace.h"
#include "platform/Platform.h"

#include <QChar>
#include <QString>

namespace qv {

int16_t BatchLogCount(int16_t)
{
    pendingAnswer("BatchLogCount");
    return 0;
}

bool dateKeyFilter(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        return true;
    }
    static const QString allowed = QStringLiteral("0123456789/- abcdefgjlmnoprstuvy");
    if (keyAscii == 8) return false;
    if (keyAscii > 0 && keyAscii <= 0xFFFF && allowed.contains(QChar(keyAscii).toLower())) return false;
    keyAscii = 0;
    platform::prompt().beep();
    return false;
}

} // namespace qv
