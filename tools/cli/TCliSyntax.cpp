/*
 * Builds usage and help texts from a command's option table and wraps QCommandLineParser, so that
 * problems are reported in the tool's own words. TCliArguments registers each table option plus
 * --help. It accepts single-dash words as long options and options placed after operands. Has,
 * Value and Values answer only for names in the table, so any other name reads as absent.
 */
#include "tools/cli/TCliSyntax.h"

namespace {

const char* const HelpName = "help";

// For example, FolderOption gives "--folder DIR" and JsonOption gives "--json".
QString OptionUsage(const TCliOption& O) {
    QString Text = QStringLiteral("--") + QLatin1String(O.Name);
    if (*O.ValueName)
        Text += u' ' + QLatin1String(O.ValueName);
    return Text;
}

// The name an argument gives: "--name=value" and "-name" as "name".
QString OptionName(const QString& Argument) {
    // Leading dashes are skipped and everything from the first = is cut: "--folder=/x" gives
    // "folder" and "-json" gives "json".
    qsizetype Start = 0;
    while (Start < Argument.size() && Argument[Start] == u'-')
        ++Start;
    const qsizetype Equals = Argument.indexOf(u'=');
    return Argument.mid(Start, Equals < 0 ? -1 : Equals - Start);
}

} // namespace

QString UsageText(const TCliSyntax& Syntax) {
    QStringList Parts;
    QString Group;
    // Options joined by And or Or collect in Group until one with Join None closes it. That
    // closing option's Required flag decides whether the whole group is bracketed, e.g. "[--dates
    // X | --readings Y]".
    for (const TCliOption& O : Syntax.Options) {
        Group += OptionUsage(O);
        if (O.Join != TCliJoin::None) {
            Group += O.Join == TCliJoin::And ? QStringLiteral(" ") : QStringLiteral(" | ");
            continue;
        }
        Parts << (O.Required ? Group : u'[' + Group + u']');
        Group.clear();
    }
    if (*Syntax.Operands)
        Parts << QLatin1String(Syntax.Operands);
    return Parts.join(u' ');
}

QString HelpText(const QString& Command, const TCliSyntax& Syntax) {
    QString Text = QStringLiteral("usage: tolvik-zelmo-cli ") + Command + u' ' + UsageText(Syntax) + u'\n';
    for (const TCliOption& O : Syntax.Options)
        Text += QStringLiteral("  %1  %2\n").arg(OptionUsage(O), -24).arg(QLatin1String(O.Help));
    return Text;
}

TCliArguments::TCliArguments(const TCliSyntax& Syntax) : FSyntax(Syntax) {
    // Single-dash words parse as long options, so -json equals --json. Options after an operand
    // still count as options.
    FParser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    FParser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    for (const TCliOption& O : Syntax.Options)
        FParser.addOption(
            QCommandLineOption(QLatin1String(O.Name), QLatin1String(O.Help), QLatin1String(O.ValueName)));
    // --help is registered for every command even though it is not in any option table.
    FParser.addOption(QCommandLineOption(QLatin1String(HelpName)));
}

bool TCliArguments::Parse(const QStringList& Arguments, QString& Error) {
    // A program name is put in front because QCommandLineParser::parse takes the first item as the
    // program name.
    if (!FParser.parse(QStringList{QStringLiteral("tolvik-zelmo-cli")} + Arguments)) {
        Error = ParseProblem(Arguments);
        return false;
    }
    // A command with no Operands text refuses stray operands, except when --help is given, so
    // "history x --help" still prints help.
    if (!*FSyntax.Operands && !Operands().isEmpty() && !WantsHelp()) {
        Error = QLatin1String(FSyntax.NoOperands) + Operands().first();
        return false;
    }
    return true;
}

// The parser's own texts name the problem differently from the rest of the tool.
QString TCliArguments::ParseProblem(const QStringList& Arguments) const {
    const QStringList Unknown = FParser.unknownOptionNames();
    // Only arguments before -- are checked; a bare "-" and non-options are skipped.
    for (const QString& A : Arguments) {
        if (A == QStringLiteral("--"))
            break;
        if (!A.startsWith(u'-') || A.size() < 2)
            continue;
        const QString Name = OptionName(A);
        if (Unknown.contains(Name))
            return QStringLiteral("unknown option: ") + A.left(A.indexOf(u'='));
    }
    // Otherwise the last option wants a value that is not there.
    const QString Last = Arguments.value(Arguments.size() - 1);
    // Only the last argument is checked. For example, a trailing "--folder" without = gives its
    // Missing text, "--folder needs a folder".
    if (const TCliOption* O = Find(OptionName(Last)); O && *O->ValueName && !Last.contains(u'=')) {
        if (*O->Missing)
            return QLatin1String(O->Missing);
        return QStringLiteral("--") + QLatin1String(O->Name) + QStringLiteral(" needs a value");
    }
    // Any other problem falls back to the parser's own error text.
    return FParser.errorText();
}

const TCliOption* TCliArguments::Find(const QString& Name) const {
    for (const TCliOption& O : FSyntax.Options)
        if (Name == QLatin1String(O.Name))
            return &O;
    return nullptr;
}

bool TCliArguments::Has(const char* Name) const {
    // Going through Find means a name outside the table, such as help, reads as not given even
    // when the parser has it set.
    return Find(QLatin1String(Name)) && FParser.isSet(QLatin1String(Name));
}

QString TCliArguments::Value(const char* Name) const {
    return Find(QLatin1String(Name)) ? FParser.value(QLatin1String(Name)) : QString();
}

QStringList TCliArguments::Values(const char* Name) const {
    return Find(QLatin1String(Name)) ? FParser.values(QLatin1String(Name)) : QStringList();
}

bool TCliArguments::WantsHelp() const {
    return FParser.isSet(QLatin1String(HelpName));
}
