#pragma once
// A link is how a lower folder asks something of a higher one (open a window
// above it, hand a recipe to the library): the lower folder owns the link and
// calls it; the shell connects every link at start (shell/UiWindowLinks.cpp is
// the one table of them). Each link carries its name and is listed in one
// registry, so a test can check that nothing is left unconnected, and a call
// of a link that nothing connected stops a debug build with its name (a
// release build logs it and does nothing).
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace qv {

class LinkBase {
public:
    explicit LinkBase(const char* name);
    LinkBase(const LinkBase&) = delete;
    LinkBase& operator=(const LinkBase&) = delete;
    virtual ~LinkBase();

    const char* name() const { return name_; }
    virtual bool connected() const = 0;

    // Every link of the program, in the order they were made.
    static const std::vector<const LinkBase*>& all();

protected:
    // Reports a call of the link while nothing is connected to it.
    void calledUnconnected() const;

private:
    const char* name_;
};

template <class Signature>
class Link;

template <class R, class... Args>
class Link<R(Args...)> final : public LinkBase {
public:
    using Function = std::function<R(Args...)>;

    explicit Link(const char* name) : LinkBase(name) {}

    Link& operator=(Function f)
    {
        fn_ = std::move(f);
        return *this;
    }

    bool connected() const override { return static_cast<bool>(fn_); }

    R operator()(Args... args) const
    {
        if (!fn_) {
            calledUnconnected();
            if constexpr (!std::is_void_v<R>) return R{};
            else return;
        }
        return fn_(std::forward<Args>(args)...);
    }

private:
    Function fn_;
};

} // namespace qv
