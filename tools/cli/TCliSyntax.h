#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <vector>

// How an option's usage joins the next option's: in one bracket ("--from D --to D") or
// as a choice ("--dates X | --readings Y").
enum class TCliJoin { None, And, Or };

// One option of a command, as its usage line shows it.
struct TCliOption {
    const char* Name;           // without the dashes
    const char* ValueName = ""; // empty for a switch
    const char* Help = "";
    const char* Missing = ""; // said when the value is missing; empty: "--NAME needs a value"
    bool Required = false;
    TCliJoin Join = TCliJoin::None;
};

// What a command takes: its option table, and its operands.
struct TCliSyntax {
    std::vector<TCliOption> Options;
    const char* Operands = "";   // as the usage shows them; empty when it takes none
    const char* NoOperands = ""; // said before a stray operand when it takes none
};

// The options shared by most commands.
inline constexpr TCliOption JsonOption{.Name = "json", .Help = "prints JSON instead of text"};
inline constexpr TCliOption FolderOption{.Name = "folder",
                                         .ValueName = "DIR",
                                         .Help = "reads the program folder DIR instead of the tool's own",
                                         .Missing = "--folder needs a folder"};

// "[--json] [--folder DIR] FILE..." for the usage list.
QString UsageText(const TCliSyntax& Syntax);
// The usage line and one line per option, for "COMMAND --help".
QString HelpText(const QString& Command, const TCliSyntax& Syntax);

// A command's arguments parsed by its syntax.
class TCliArguments {
public:
    explicit TCliArguments(const TCliSyntax& Syntax);
    TCliArguments(const TCliArguments&) = delete;
    TCliArguments& operator=(const TCliArguments&) = delete;

    // False with the problem in the tool's words in Error on bad usage.
    bool Parse(const QStringList& Arguments, QString& Error);

    bool Has(const char* Name) const;      // the option is in the table and was given
    QString Value(const char* Name) const; // the last value given; empty when none
    QStringList Values(const char* Name) const;
    QStringList Operands() const { return FParser.positionalArguments(); }
    bool Json() const { return Has(JsonOption.Name); }
    bool WantsHelp() const;

private:
    const TCliOption* Find(const QString& Name) const;
    QString ParseProblem(const QStringList& Arguments) const;

    const TCliSyntax& FSyntax;
    QCommandLineParser FParser;
};
