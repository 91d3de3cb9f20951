/*
 * Turns the simulator's command line into TSimOptions and writes its usage text, both driven by
 * the one Options table, so a new option needs only a row there. ParseSimOptions registers every
 * row with QCommandLineParser and copies the switches and plain values. It then checks the fault
 * specs and numbers through the helpers below, stopping at the first bad one with its message in
 * Error.
 */
#include "tools/sim/TSimOptions.h"

#include <QCommandLineParser>
#include <optional>

namespace {

struct TSimOption {
    const char* Name;
    const char* ValueName; // empty for a switch
    const char* Help;
};

const TSimOption Options[] = {
    {"image", "B-FILE", "answers from the memory held in B-FILE instead of the demo household's"},
    {"link", "PATH", "makes PATH a link to the pseudo-terminal"},
    {"baud", "N", "paces the replies as a line of N baud; 0 sends without pacing (default 115200)"},
    {"damage", "N[xK]", "changes one data byte of the reply to request N"},
    {"drop", "N[xK]", "leaves request N unanswered"},
    {"noise", "N[xK]", "sends stray bytes before the reply to request N"},
    {"hangup", "N", "sends half the reply to request N, then the line goes dead"},
    {"silent", "", "answers nothing"},
    {"data-lengths", "", "makes each reply's length field count its data bytes only"},
    {"quiet", "", "tells nothing on standard error"},
    {"write-demo-downloads", "DATA-FOLDER",
     "writes the demo household's downloads (every six weeks) into DATA-FOLDER and stops"},
    {"help", "", "shows this text"},
};

// Reads N or NxK: "3x2" covers requests 3 and 4, and "3" leaves Times at 1. "0", "x2", "3x0" and
// "3x2x1" each give nothing.
std::optional<TSimFault> ParseFault(const QString& Text) {
    const QStringList Parts = Text.split(QLatin1Char('x'));
    bool OkAt = false, OkTimes = true;
    TSimFault Fault;
    Fault.At = Parts.value(0).toInt(&OkAt);
    if (Parts.size() > 1)
        Fault.Times = Parts.at(1).toInt(&OkTimes);
    if (!OkAt || !OkTimes || Parts.size() > 2 || Fault.At < 1 || Fault.Times < 1)
        return std::nullopt;
    return Fault;
}

bool ReadFaults(const QCommandLineParser& P, TSimFaults& Faults, QString& Error) {
    // Member pointers let one loop fill the three faults that share the N[xK] form; hangup takes a
    // single number and is read separately.
    const std::pair<const char*, TSimFault TSimFaults::*> Kinds[] = {
        {"damage", &TSimFaults::Damage}, {"drop", &TSimFaults::Drop}, {"noise", &TSimFaults::Noise}};
    for (const auto& [Name, Fault] : Kinds) {
        if (!P.isSet(QLatin1String(Name)))
            continue;
        const auto F = ParseFault(P.value(QLatin1String(Name)));
        if (!F) {
            Error = QStringLiteral("--%1 needs N or NxK").arg(QLatin1String(Name));
            return false;
        }
        Faults.*Fault = *F;
    }
    return true;
}

// An absent option leaves Into at its default. Negatives are refused, so 0 is accepted for baud
// (no pacing) and for hangup, which then matches no request.
bool ReadNumber(const QCommandLineParser& P, const char* Name, int& Into, QString& Error) {
    if (!P.isSet(QLatin1String(Name)))
        return true;
    bool Ok = false;
    const int Value = P.value(QLatin1String(Name)).toInt(&Ok);
    if (!Ok || Value < 0) {
        Error = QStringLiteral("--%1 needs a number").arg(QLatin1String(Name));
        return false;
    }
    Into = Value;
    return true;
}

} // namespace

bool ParseSimOptions(const QStringList& Arguments, TSimOptions& O, QString& Error) {
    QCommandLineParser P;
    // "-baud" is read as "--baud" rather than as the letters b, a, u and d.
    P.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const TSimOption& Option : Options)
        P.addOption(QCommandLineOption(QLatin1String(Option.Name), QLatin1String(Option.Help),
                                       QLatin1String(Option.ValueName)));
    // parse takes the first element as the program's name, so one is put in front of the
    // arguments.
    if (!P.parse(QStringList{QStringLiteral("tolvik-zelmo-sim")} + Arguments)) {
        Error = P.errorText();
        return false;
    }
    if (!P.positionalArguments().isEmpty()) {
        Error = QStringLiteral("unexpected argument: ") + P.positionalArguments().first();
        return false;
    }
    O.Help = P.isSet(QStringLiteral("help"));
    O.ImageFile = P.value(QStringLiteral("image"));
    O.LinkPath = P.value(QStringLiteral("link"));
    O.Faults.Silent = P.isSet(QStringLiteral("silent"));
    O.Lengths = P.isSet(QStringLiteral("data-lengths")) ? TReplyLength::DataOnly : TReplyLength::WholeReply;
    O.Quiet = P.isSet(QStringLiteral("quiet"));
    O.DemoFolder = P.value(QStringLiteral("write-demo-downloads"));
    // The && chain stops at the first error, so later numbers stay unread and Error names only
    // that one.
    return ReadFaults(P, O.Faults, Error) && ReadNumber(P, "baud", O.Baud, Error) &&
           ReadNumber(P, "hangup", O.Faults.HangUpAt, Error);
}

// Builds a synopsis line of every option except write-demo-downloads and help, a second line for
// the download mode, a paragraph, then one line per option with its name and value name padded to
// 34 columns.
QString SimUsageText() {
    QString Text = QStringLiteral("usage: tolvik-zelmo-sim");
    for (const TSimOption& Option : Options) {
        const QLatin1String Name(Option.Name);
        if (Name == QLatin1String("write-demo-downloads") || Name == QLatin1String("help"))
            continue;
        Text += QStringLiteral(" [--") + QLatin1String(Option.Name);
        // An empty value name starts with its terminating zero, which marks a switch.
        if (*Option.ValueName)
            Text += u' ' + QLatin1String(Option.ValueName);
        Text += u']';
    }
    Text +=
        QStringLiteral("\n       tolvik-zelmo-sim --write-demo-downloads DATA-FOLDER\n"
                       "Prints the pseudo-terminal's path on the first line of standard output, then "
                       "answers\nrequests until stopped. N counts requests from 1; K is how many in a row "
                       "(default 1).\n");
    for (const TSimOption& Option : Options) {
        const QString Name = QStringLiteral("--") + QLatin1String(Option.Name) +
                             (*Option.ValueName ? u' ' + QLatin1String(Option.ValueName) : QString());
        Text += QStringLiteral("  %1  %2\n").arg(Name, -34).arg(QLatin1String(Option.Help));
    }
    return Text;
}
