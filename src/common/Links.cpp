/*
 * Keeps one list of the links that exist: each adds itself when made and takes itself out when
 * destroyed, so all() never holds a destroyed link.
 */
#include "common/Links.h"

#include <QtGlobal>
#include <algorithm>

namespace qv {

namespace {
std::vector<const LinkBase*>& registry()
{
    // Made on first use, so links built during static initialisation find it ready.
    static std::vector<const LinkBase*> links;
    return links;
}
} // namespace

LinkBase::LinkBase(const char* name) : name_(name) { registry().push_back(this); }

LinkBase::~LinkBase()
{
    auto& links = registry();
    links.erase(std::remove(links.begin(), links.end(), this), links.end());
}

const std::vector<const LinkBase*>& LinkBase::all() { return registry(); }

void LinkBase::calledUnconnected() const
{
#ifdef NDEBUG
    qWarning("Link called before the shell connected it: %s (nothing done)", name_);
#else
    qFatal("Link called before the shell connected it: %s", name_);
#endif
}

} // namespace qv
