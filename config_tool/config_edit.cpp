/*
 * Text helpers on top of Parser for model blocks and configuration files. They pull comma lists
 * and numbered option lines out of a model block and vet codes and texts before those go into a
 * new file. SelectedConfigLines then assembles the file, writing the lines OptionLines produced
 * under an "$OPTIONS" count.
 */
#include "config_edit.h"

#include "parser.h"

#include <QHash>
#include <QSet>

namespace ConfigEdit {

namespace {

// Three spaces separate each key from its value and indent the sub-keys and option lines.
const QString kBlanks = QStringLiteral("   ");

// Only ASCII digits count, so "+5", "1 2" and the empty string all fail.
bool IsNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A line that ends a list of numbered lines: leading number 0, or none.
bool EndsList(const QString& line)
{
    // For example "3  Laser" continues a list, while "0  End" or a line with no leading number
    // ends it.
    const QString number = Parser::LeadingNumber(line);
    return number.isEmpty() || number == u'0';
}

} // namespace

QStringList CommaList(const QString& text, const QString& key)
{
    QStringList items;
    const QString value = Parser::GetField(text, key);
    if (value.isEmpty())
        return items;
    // Empty entries are kept, so "1,,2" gives "1", "" and "2".
    for (const QString& item : value.split(u','))
        items.append(item.trimmed());
    return items;
}

bool CodeAllowed(const QString& block, const QString& key, const QString& code)
{
    // The digit check comes first, so text with blanks or letters is refused even when the list
    // happens to contain it.
    return IsNumber(code) && Parser::FieldContains(block, key, code);
}

namespace {

bool IsControl(QChar c)
{
    const char16_t u = c.unicode();
    // C0 controls below 0x20, plus DEL and the C1 range up to 0x9f.
    return u < 0x20 || (u >= 0x7f && u < 0xa0);
}

} // namespace

bool SafeToWrite(const QString& text, bool tabs)
{
    for (QChar c : text)
        if (c == u'$' || (IsControl(c) && !(tabs && c == u'\t')))
            return false;
    return true;
}

QString Printable(const QString& text)
{
    QString shown;
    for (QChar c : text) {
        // Every control character is below 0xa0, so two hex digits suffice. A tab becomes "\x09".
        if (IsControl(c))
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

QString CodeOf(const QString& item)
{
    const QString number = Parser::LeadingNumber(item);
    return number.isEmpty() ? QStringLiteral("0") : number;
}

QStringList ModelOptionLines(const QString& block)
{
    QStringList lines;
    // The search starts at the key itself, so index 0 of the split lines is the "$OPTIONS" line
    // and is skipped.
    const qsizetype at = Parser::FindKey(block, QStringLiteral("$OPTIONS"));
    if (at < 0)
        return lines;
    const QStringList after = Parser::SplitLines(block.mid(at));
    for (qsizetype i = 1; i < after.size(); ++i) {
        if (EndsList(after[i]))
            break;
        lines.append(after[i]);
    }
    return lines;
}

QStringList ModelOptions(const QString& block)
{
    QStringList options;
    QSet<QString> seen;
    for (const QString& line : ModelOptionLines(block)) {
        // Options are deduplicated by the text before the first comma, keeping first-seen order.
        // Lines "5,A" and "5,B" give one option, "5".
        const QString field = line.section(u',', 0, 0).trimmed();
        if (!seen.contains(field)) {
            seen.insert(field);
            options.append(field);
        }
    }
    return options;
}

QStringList InstalledOptions(const QString& optionsSection)
{
    QStringList numbers;
    const QStringList lines = Parser::SplitLines(optionsSection);
    // Index 0 is the section's own header line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (EndsList(lines[i]))
            break;
        numbers.append(Parser::LeadingNumber(lines[i]));
    }
    return numbers;
}

QStringList OptionLines(const QString& block, const QStringList& checked)
{
    // The model's lines by their number, in their order.
    QHash<QString, QStringList> linesOf;
    // Several model lines may share one number, and each checked option emits all of them.
    for (const QString& line : ModelOptionLines(block))
        linesOf[Parser::LeadingNumber(line)].append(line);
    QStringList result;
    for (const QString& option : checked) {
        const QString number = Parser::LeadingNumber(option);
        // A checked entry without a leading number adds nothing.
        if (number.isEmpty())
            continue;
        for (const QString& line : std::as_const(linesOf[number])) {
            QString text = line;
            qsizetype start = 0;
            while (start < text.size() && (text[start] == u' ' || text[start] == u'\t'))
                ++start;
            text.remove(0, start);
            qsizetype blank = 0;
            while (blank < text.size() && text[blank] != u' ' && text[blank] != u'\t')
                ++blank;
            // No blank at all puts it in front.
            text.insert(blank < text.size() ? blank : 0, QStringLiteral(" 0 "));
            result.append(kBlanks + text);
        }
    }
    return result;
}

QStringList SelectedConfigLines(const NewConfiguration& c)
{
    QStringList lines;
    lines << QStringLiteral("$CURRENT") + kBlanks + u'0';
    lines << QStringLiteral("$MODEL") + kBlanks + c.model;
    lines << kBlanks + QStringLiteral("$IMU") + kBlanks + c.imu;
    lines << kBlanks + QStringLiteral("$PRI_GPS") + kBlanks + c.gps1;
    lines << kBlanks + QStringLiteral("$SEC_GPS") + kBlanks + c.gps2;
    // DMI and gimbal lines are written only with withSensors, and DMI2 also needs withDmi2.
    if (c.withSensors) {
        lines << kBlanks + QStringLiteral("$DMI") + kBlanks + c.dmi;
        if (c.withDmi2)
            lines << kBlanks + QStringLiteral("$DMI2") + kBlanks + c.dmi2;
        lines << kBlanks + QStringLiteral("$GIMBAL") + kBlanks + c.gimbal;
    }
    // A blank line ends the current section. The "$OPTIONS" line gives the number of option lines
    // that follow it.
    lines << QString();
    lines << QStringLiteral("$OPTIONS") + kBlanks + QString::number(c.optionLines.size());
    lines << c.optionLines;
    return lines;
}

} // namespace ConfigEdit
