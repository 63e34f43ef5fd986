// ZelConfig's reading of ZEL's configuration texts and of its own command
// line, the way the tool goes through them: the input is cut at NUL bytes
// into the current configuration, the model list, the run-history and
// software texts, then the command line (one argument a line). Every model
// block is edited as the operator or an unattended run would edit it.
#include "config_tool/command_line.h"
#include "config_tool/config_edit.h"
#include "config_tool/parser.h"
#include "fuzz_support.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace {

// As the tool reads every file: lines without their comments.
QString Stripped(const QString& text)
{
    // After stripping, no line may keep a line end or a "#".
    QStringList lines = Parser::SplitLines(text);
    Parser::StripComments(lines);
    for (const QString& line : std::as_const(lines))
        FUZZ_CHECK(!line.contains(u'\n') && !line.contains(u'\r') && !line.contains(u'#'));
    // Joined with CR LF, as the tool hands the texts on.
    return Parser::JoinLines(lines);
}

void CheckPrintable(const QString& text)
{
    // Printable must leave no control characters: nothing below 0x20 and nothing from 0x7F to
    // 0x9F.
    for (QChar c : ConfigEdit::Printable(text))
        FUZZ_CHECK(c.unicode() >= 0x20 && !(c.unicode() >= 0x7f && c.unicode() < 0xa0));
}

void CheckLeadingNumber(const QString& text)
{
    const QString number = Parser::LeadingNumber(text);
    for (QChar c : number)
        FUZZ_CHECK(c >= u'0' && c <= u'9');
    // No leading zero, unless the number is "0" itself.
    FUZZ_CHECK(number.size() <= 1 || number.front() != u'0');
}

// key is looked up in the model block and the current configuration, nameKey in the $NAMES
// section; given is the command line's code for that box, or null when it has none.
struct Box {
    const char* key;
    const char* nameKey;
    const GivenCode* given;
};

void EditModel(const QString& name, const QString& block, const Parser::Entries& current,
               const QString& names, const ToolCommandLine& line)
{
    const QString currentText = Parser::ValueOf(current, QStringLiteral("$CURRENT"));
    ConfigEdit::NewConfiguration configuration;
    configuration.model = name;
    CheckPrintable(name);
    const Box boxes[] = {
        {"$IMU", "$IMU", &line.imu},      {"$PRI_GPS", "$GPS", &line.gps1},
        {"$SEC_GPS", "$GPS", &line.gps2}, {"$DMI", "$DMI", nullptr},
        {"$DMI2", "$DMI2", nullptr},      {"$GIMBAL", "$GIMBAL", nullptr},
    };
    QStringList chosen;
    for (const Box& box : boxes) {
        const QString key = QString::fromLatin1(box.key);
        QStringList items = ConfigEdit::CommaList(block, key);
        // The position of the current configuration's value in the model's list, -1 when it is
        // absent.
        const qsizetype at = items.indexOf(Parser::GetField(currentText, key));
        FUZZ_CHECK(at >= -1 && at < items.size());
        // A code given on the command line wins; otherwise the first item's code, empty when the
        // list is empty.
        const QString code =
            box.given && box.given->given
                ? box.given->code
                : (items.isEmpty() ? QString() : ConfigEdit::CodeOf(items.front()));
        // Any code allowed for the box must be non-empty and digits only.
        if (ConfigEdit::CodeAllowed(block, key, code)) {
            FUZZ_CHECK(!code.isEmpty());
            for (QChar c : code)
                FUZZ_CHECK(c >= u'0' && c <= u'9');
        }
        const qsizetype count = items.size();
        Parser::ApplyNames(items, names, QString::fromLatin1(box.nameKey));
        // ApplyNames only replaces items, never adds or drops one.
        FUZZ_CHECK(items.size() == count);
        // The last item stands for the chosen one, "0" when the list is empty.
        chosen.append(items.isEmpty() ? QStringLiteral("0") : ConfigEdit::CodeOf(items.back()));
    }
    // chosen follows the order of boxes: $IMU, $PRI_GPS, $SEC_GPS, $DMI, $DMI2, $GIMBAL.
    configuration.imu = chosen[0];
    configuration.gps1 = chosen[1];
    configuration.gps2 = chosen[2];
    configuration.withSensors = !line.unattended;
    configuration.dmi = chosen[3];
    configuration.withDmi2 = !Parser::GetField(block, QStringLiteral("$DMI2")).isEmpty();
    configuration.dmi2 = chosen[4];
    configuration.gimbal = chosen[5];

    QStringList options = ConfigEdit::ModelOptions(block);
    Parser::ApplyNames(options, names, QStringLiteral("$OPTIONS"));
    const QStringList installedList =
        ConfigEdit::InstalledOptions(Parser::ValueOf(current, QStringLiteral("$OPTIONS")));
    const QSet<QString> installed(installedList.cbegin(), installedList.cend());
    QStringList checked;
    for (const QString& option : std::as_const(options)) {
        CheckLeadingNumber(option);
        const QString number = Parser::LeadingNumber(option);
        // An option counts as checked when its number is among those installed in the current
        // $OPTIONS section.
        if (!number.isEmpty() && installed.contains(number))
            checked.append(number);
    }
    configuration.optionLines = ConfigEdit::OptionLines(block, checked);
    for (const QString& optionLine : std::as_const(configuration.optionLines)) {
        ConfigEdit::SafeToWrite(optionLine, true);
        CheckPrintable(optionLine);
    }
    const QStringList lines = ConfigEdit::SelectedConfigLines(configuration);
    Parser::JoinLines(lines);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::MakeApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // For example "A\0B\0C\0--x\n--y" gives three texts and the arguments "--x" and "--y".
    const QList<QByteArray> parts =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))
            .split('\0');
    auto part = [&](qsizetype i) {
        // Latin-1 takes any byte as it is, as the tool reads its files.
        return i < parts.size() ? QString::fromLatin1(parts[i]) : QString();
    };

    Parser::Entries current = Parser::MakeEntries(
        {QStringLiteral("$CURRENT"), QStringLiteral("$PREVIOUS"), QStringLiteral("$OPTIONS")});
    Parser::ResolveSections(Stripped(part(0)), current);
    // ResolveSections keeps the number of entries.
    FUZZ_CHECK(current.size() == 3);
    Parser::Entries configOptions = Parser::MakeEntries(
        {QStringLiteral("$MODEL"), QStringLiteral("$CORE_PROCS"), QStringLiteral("$NAMES")});
    Parser::ResolveSections(Stripped(part(1)), configOptions);

    const QString history = Stripped(part(2));
    Parser::ParseNumber(Parser::GetField(history, QStringLiteral("HOURS")));
    CheckPrintable(Parser::GetField(history, QStringLiteral("PRODUCT")));
    Parser::ParseNumber(Parser::GetField(history, QStringLiteral("SOFTWARE")));
    // The unstripped text: every hit must lie at or after from, inside the text, and spell the
    // key.
    for (const QString& key : {QStringLiteral("HOURS"), QStringLiteral("$MODEL")}) {
        const QString text = part(2);
        for (qsizetype from = 0, at; (at = Parser::FindKey(text, key, from)) >= 0; from = at + 1)
            FUZZ_CHECK(at >= from && at + key.size() <= text.size() &&
                       text.mid(at, key.size()) == key);
    }

    QStringList arguments;
    // Each part from the fourth on is split at LF, so NUL bytes separate arguments too.
    for (qsizetype i = 3; i < parts.size(); ++i)
        arguments += QString::fromLatin1(parts[i]).split(u'\n');
    const ToolCommandLine line = ParseToolCommandLine(arguments);
    // Every command-line error must come with a text.
    FUZZ_CHECK(line.error == kExitOk || !line.errorText.isEmpty());

    Parser::Entries models;
    // The models are the blocks of the $MODEL section, one per "$MODEL" line.
    Parser::SplitBlocks(models, Parser::ValueOf(configOptions, QStringLiteral("$MODEL")),
                        QStringLiteral("$MODEL"));
    const QString names = Parser::ValueOf(configOptions, QStringLiteral("$NAMES"));
    const QStringList modelNames = Parser::NamesOf(models);
    FUZZ_CHECK(modelNames.size() == models.size());
    for (const Parser::Entry& model : std::as_const(models))
        EditModel(model.name, model.value, current, names, line);
    return 0;
}
