/*
 * Converts between doubles and text that uses the current locale's decimal separator.
 * LocaleTextToDouble scans the text by hand into C form with a '.' and parses that with
 * std::from_chars, so only the separator depends on the locale. GeneralFloatText formats with
 * QString::number and then swaps '.' for the same separator. The plain-digit text it writes for a
 * finite value is therefore in the form the parser reads.
 */
#include "numeric_text.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

QChar LocaleDecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    // An empty decimal point from the locale falls back to '.'.
    return point.isEmpty() ? QChar('.') : point.front();
}

double LocaleTextToDouble(const QString& text, bool* ok)
{
    *ok = false;
    const QString trimmed = text.trimmed();
    const QChar separator = LocaleDecimalSeparator();

    // Rebuild the number in the C form that from_chars reads.
    std::string plain;
    int i = 0;
    const int n = trimmed.size();
    bool negative = false;
    // The sign is applied after parsing, because from_chars does not accept a leading '+'.
    if (i < n && (trimmed[i] == '+' || trimmed[i] == '-')) {
        negative = trimmed[i] == '-';
        ++i;
    }
    int digits = 0;
    bool separatorSeen = false;
    for (; i < n; ++i) {
        const QChar c = trimmed[i];
        if (c >= '0' && c <= '9') {
            plain += char(c.unicode());
            ++digits;
        } else if (c == separator && !separatorSeen) {
            plain += '.';
            separatorSeen = true;
        } else {
            break;
        }
    }
    // A sign or separator alone, such as "-" or ".", fails.
    if (digits == 0)
        return 0.0;
    if (i < n && (trimmed[i] == 'e' || trimmed[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < n && (trimmed[i] == '+' || trimmed[i] == '-'))
            plain += char(trimmed[i++].unicode());
        int exponentDigits = 0;
        for (; i < n && trimmed[i] >= '0' && trimmed[i] <= '9'; ++i, ++exponentDigits)
            plain += char(trimmed[i].unicode());
        // An exponent marker without digits, such as "1e" or "1e+", fails.
        if (exponentDigits == 0)
            return 0.0;
    }
    // Any trailing text fails, including a group separator or "12abc".
    if (i != n)
        return 0.0;

    double value = 0.0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Out-of-range input such as "1e400" fails here.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return 0.0;
    *ok = true;
    return negative ? -value : value;
}

QString GeneralFloatText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0.0)
        return QStringLiteral("0");

    QString text = QString::number(value, 'g', 15);
    if (text.contains('e')) {
        // Plain digits keeping 15 significant ones; very small values end in "0".
        const int magnitude = int(std::floor(std::log10(std::fabs(value))));
        const int decimals = std::clamp(14 - magnitude, 0, 30);
        text = QString::number(value, 'f', decimals);
        // Zeros are trimmed only after a point, so "100" keeps its zeros.
        if (text.contains('.')) {
            while (text.endsWith('0'))
                text.chop(1);
            if (text.endsWith('.'))
                text.chop(1);
        }
        // A tiny negative value rounds to "-0", which is written as "0".
        if (text == QLatin1String("-0"))
            text = QStringLiteral("0");
    }
    text.replace('.', LocaleDecimalSeparator());
    return text;
}
