#pragma once
#include <QDateTime>

namespace qv {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() = 0;
    // Seconds since an arbitrary start, with fractions (for short waits).
    virtual double timer() = 0;
};

} // namespace qv
