#pragma once
// The error sink of the running program: shows the report's box, keeps
// QVError.log and ends the program after a fatal report; shows warnings.
#include "services/Global.h"

namespace qv {

class QtErrorReporter : public ErrorSink {
public:
    ReportAnswer report(const ErrorReport& r) override;
    void warn(const Notice& notice) override;
};

} // namespace qv
