#pragma once
// The error sink the core tests install: keeps what the core reported, and
// answers a report Cancel, so a retry stops.
#include "services/Global.h"

#include <QList>

namespace qv::test {

class RecordingSink : public ErrorSink {
public:
    QList<ErrorReport> reports;
    QList<Notice> warnings;
    ReportAnswer report(const ErrorReport& r) override
    {
        reports << r;
        return ReportAnswer::Cancel;
    }
    void warn(const Notice& n) override { warnings << n; }
};

} // namespace qv::test
