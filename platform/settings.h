#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

// Where the programs keep their configuration: organisation "Ostrevik",
// application "Zelvy", one group per window under "YEV". On Windows this is
// the registry key Software\Ostrevik\Zelvy\YEV\<window>; elsewhere the
// user's configuration folder (XDG_CONFIG_HOME), which tests point at a
// temporary folder.
constexpr char kSettingsOrganization[] = "Ostrevik";
constexpr char kSettingsApplication[] = "Zelvy";
constexpr char kSettingsRoot[] = "YEV";

// The values of one window. Reads fall back to the given default when the
// value is missing or cannot be read as the type asked for.
class WindowSettings
{
public:
    explicit WindowSettings(const QString& WindowName);

    const QString& WindowName() const { return _windowName; }

    bool contains(const QString& key) const { return _settings.contains(key); }
    QVariant value(const QString& key, const QVariant& fallback = {}) const
    {
        return _settings.value(key, fallback);
    }
    void setValue(const QString& key, const QVariant& value) { _settings.setValue(key, value); }
    void remove(const QString& key) { _settings.remove(key); }

    int ReadInteger(const QString& key, int fallback) const;
    bool ReadBool(const QString& key, bool fallback) const;
    double ReadFloat(const QString& key, double fallback) const;
    QString ReadString(const QString& key, const QString& fallback) const;

    // Writes pending changes to their store now (they are also written when
    // the object is destroyed).
    void sync() { _settings.sync(); }
    QSettings& settings() { return _settings; }

private:
    QString _windowName;
    QSettings _settings;
};
