/*
 * Keeps one shared list of names; each guard saves the list it replaces and restores it, so guards
 * must nest.
 */
#include "platform/ButtonNames.h"

namespace qv {

namespace {
QStringList& names()
{
    static QStringList n;
    return n;
}
} // namespace

ButtonNames::ButtonNames(QStringList n) : previous_(names()) { names() = std::move(n); }

ButtonNames::~ButtonNames() { names() = previous_; }

const QStringList& ButtonNames::current() { return names(); }

} // namespace qv
