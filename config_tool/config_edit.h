#pragma once

#include <QString>
#include <QStringList>

// The text side of editing ZEL's configuration: what a model offers, what is
// selected now, and the lines of the new "selected_config.txt". A model block
// is one "$MODEL" block of "config_options.txt".
namespace ConfigEdit {

// The entries of the comma list GetField(text, key), trimmed; none when the
// value is empty.
QStringList CommaList(const QString& text, const QString& key);

// True when the code is a number in the model's comma list for the key. Only
// numbers pass: the code is written into the file as it is given.
bool CodeAllowed(const QString& block, const QString& key, const QString& code);

// True when text from ZEL may be written back into its configuration as it
// is: no control characters (a tab only where blanks may be tabs) and no
// "$", which would start a key or a section of its own.
bool SafeToWrite(const QString& text, bool tabs = false);

// The text with every control character shown as \xNN, for messages.
QString Printable(const QString& text);

// The code of a list item such as "12   Fibre-optic IMU": its leading
// number, "0" when it has none.
QString CodeOf(const QString& item);

// The lines of a model block's option part: those after its "$OPTIONS"
// line, up to the first whose leading number is 0 (or missing).
QStringList ModelOptionLines(const QString& block);

// The options a model offers: the first comma field of each option line,
// each once, in order.
QStringList ModelOptions(const QString& block);

// The leading numbers of the option lines of a configuration's "$OPTIONS"
// section (the lines after its first, up to one with leading number 0).
QStringList InstalledOptions(const QString& optionsSection);

// For the checked option numbers, in their order, the model's option lines
// with that number, as the new configuration carries them: left-trimmed,
// " 0 " before the first blank, indented by three blanks.
QStringList OptionLines(const QString& block, const QStringList& checked);

struct NewConfiguration {
    QString model;
    QString imu;
    QString gps1;
    QString gps2;
    bool withSensors = false; // DMI, DMI2 and gimbal lines (interactive only)
    QString dmi;
    bool withDmi2 = false;
    QString dmi2;
    QString gimbal;
    QStringList optionLines; // from OptionLines()
};

// The lines of the new "selected_config.txt".
QStringList SelectedConfigLines(const NewConfiguration& configuration);

} // namespace ConfigEdit
