#pragma once

#include <QChar>
#include <QString>

// Number texts as the operator types and reads them: the decimal separator of
// the locale in force (QLocale()), no group separators.

// The decimal separator of the current locale.
QChar LocaleDecimalSeparator();

// The locale's string-to-double conversion: blanks around the number are
// allowed, an optional sign, digits with at most one decimal separator (at
// least one digit) and an optional exponent. Anything else, or a result that
// is not finite, fails: *ok becomes false and 0 is returned.
double LocaleTextToDouble(const QString& text, bool* ok);

// General format with up to 15 significant digits and the locale's separator,
// without trailing zeros ("0.01", "20", "-2.5"). Values that general format
// would write with an exponent are written in plain digits, because the
// numeric edits cannot hold an exponent.
QString GeneralFloatText(double value);
