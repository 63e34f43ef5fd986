/*
 * Reads typed values from one window's group of the program's QSettings store. When a value is
 * absent or cannot be read as the type asked for, the caller's fallback is returned.
 */
#include "settings.h"

WindowSettings::WindowSettings(const QString& WindowName)
    : _windowName(WindowName), _settings(kSettingsOrganization, kSettingsApplication)
{
    // Every later key is relative to this group; for example, key "X" of window "Main" is stored
    // as YEV/Main/X.
    _settings.beginGroup(QString(kSettingsRoot) + '/' + WindowName);
}

int WindowSettings::ReadInteger(const QString& key, int fallback) const
{
    bool ok = false;
    // toInt leaves ok false for a missing or non-numeric value, so either case yields the
    // fallback.
    const int value = _settings.value(key).toInt(&ok);
    return ok ? value : fallback;
}

bool WindowSettings::ReadBool(const QString& key, bool fallback) const
{
    const QVariant value = _settings.value(key);
    if (!value.isValid())
        return fallback;
    // Stored as text in file-based stores: accept what toBool understands
    // and integers.
    const QString text = value.toString().trimmed().toLower();
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    // Any other integer text also counts, so "2" reads as true, while text such as "yes" gives the
    // fallback.
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? number != 0 : fallback;
}

double WindowSettings::ReadFloat(const QString& key, double fallback) const
{
    bool ok = false;
    const double value = _settings.value(key).toDouble(&ok);
    return ok ? value : fallback;
}

QString WindowSettings::ReadString(const QString& key, const QString& fallback) const
{
    const QVariant value = _settings.value(key);
    return value.isValid() ? value.toString() : fallback;
}
