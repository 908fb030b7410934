#pragma once
// The error sink the core tests install: keeps what the core reported, and
// answers a report Cancel, so a retry stops (or Retry, `retries` times first).
#include "services/Global.h"

#include <QList>
#include <QStringList>

namespace qv::test {

class RecordingSink : public ErrorSink {
public:
    QList<ErrorReport> reports;
    QList<Notice> warnings;
    // The texts of both, in the order the user would read them.
    QStringList told;
    int retries = 0;
    ReportAnswer report(const ErrorReport& r) override
    {
        reports << r;
        told << r.text;
        if (retries > 0) {
            --retries;
            return ReportAnswer::OK;
        }
        return ReportAnswer::Cancel;
    }
    void warn(const Notice& n) override
    {
        warnings << n;
        told << n.text;
    }
};

} // namespace qv::test
