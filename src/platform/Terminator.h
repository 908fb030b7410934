#pragma once

namespace qv {

// Ends the program at once, nothing saved (a fatal error report).
class Terminator {
public:
    virtual ~Terminator() = default;
    [[noreturn]] virtual void terminate(int exitCode) = 0;
};

} // namespace qv
