#pragma once
#include <QString>

namespace qv {

// The per-user settings store: string values by section and key under the
// application "Quintavelo 2". Nothing is ever deleted.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString get(const QString& section, const QString& key, const QString& defaultValue = QString()) = 0;
    virtual void save(const QString& section, const QString& key, const QString& value) = 0;
    virtual bool contains(const QString& section, const QString& key) = 0;
};

} // namespace qv
