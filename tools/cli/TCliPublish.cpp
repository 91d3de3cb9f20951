/*
 * Publishes the tank state to an MQTT broker. PreparePublish merges the --settings file with the
 * command-line options, checks the result and sets the program folder from --folder. It runs
 * before PublishTank, which loads the history and builds the outlook from it. PublishTank then
 * settles the node id and the broker settings, and hands PublishConfirmed the discovery configs,
 * the state and the online availability message, together with the offline availability message.
 * Problems go to stderr through UsageError (status 2) or Failure (status 1).
 */
#include "tools/cli/TCliPublish.h"
#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "app/TVersion.h"
#include "data/TDownloadHistory.h"
#include "data/TLoadedHistory.h"
#include "tools/cli/TCliCommands.h"
#include "tools/publish/TMqttClient.h"
#include "tools/publish/TPublishSettings.h"
#include "tools/publish/TTankState.h"

#include <QFileInfo>
#include <QJsonDocument>

// Takes --folder and the publish options but not --json; operands are refused.
const TCliSyntax PublishSyntax{.Options = WithPublishOptions({FolderOption}),
                               .NoOperands = "publish takes no operands: "};

namespace {

// The settings file first, the command line over it.
TPublishRequest ReadRequest(const TCliArguments& A) {
    // Without --settings, the request starts from TPublishRequest's defaults.
    TPublishRequest Request;
    if (A.Has("settings"))
        Request = PublishRequestFromIni(ReadIniFile(A.Value("settings")));
    // Over copies an option only when it was given, so a value from the settings file survives
    // unless the command line names that option too.
    const auto Over = [&A](const char* Name, QString& Field) {
        if (A.Has(Name))
            Field = A.Value(Name);
    };
    Over(FolderOption.Name, Request.Folder);
    Over("mqtt", Request.Mqtt);
    Over("user", Request.User);
    Over("password-file", Request.PasswordFile);
    Over("cafile", Request.CaFile);
    Over("discovery-prefix", Request.DiscoveryPrefix);
    Over("node-id", Request.NodeId);
    // Unlike the other fields, TLS can only be switched on from the command line, never off.
    Request.Tls = Request.Tls || A.Has("tls");
    // When neither the file nor the options give a prefix, TPublishNames' default prefix is used.
    if (Request.DiscoveryPrefix.isEmpty())
        Request.DiscoveryPrefix = TPublishNames().DiscoveryPrefix;
    return Request;
}

// Empty when the request can be used, otherwise the usage problem.
QString RequestProblem(const TPublishRequest& Request) {
    // The checks run in order and only the first problem is returned. For example, --cafile
    // without --tls is reported only once the address, prefix and node id have passed.
    if (Request.Mqtt.isEmpty())
        return QStringLiteral("publishing needs --mqtt HOST[:PORT]");
    if (!ParseBrokerAddress(Request.Mqtt))
        return QStringLiteral("--mqtt needs HOST or HOST:PORT: ") + Request.Mqtt;
    if (!IsTopicPath(Request.DiscoveryPrefix))
        return QStringLiteral("--discovery-prefix needs letters, digits, _ and - (levels split by /): ") +
               Request.DiscoveryPrefix;
    // An empty node id passes here; PublishTank fills it in later.
    if (!Request.NodeId.isEmpty() && !IsTopicWord(Request.NodeId))
        return QStringLiteral("--node-id needs letters, digits, _ and -: ") + Request.NodeId;
    if (!Request.CaFile.isEmpty() && !Request.Tls)
        return QStringLiteral("--cafile is for --tls");
    if (!Request.Folder.isEmpty() && !QFileInfo(Request.Folder).isDir())
        return QStringLiteral("no such folder: ") + Request.Folder;
    return {};
}

// The broker settings, the password read; nothing when it could not be (told).
std::optional<TMqttSettings> BrokerSettings(const TPublishRequest& Request, const QString& NodeId) {
    TMqttSettings Settings;
    // Relies on RequestProblem having already accepted this address, so the optional is not empty
    // here.
    Settings.Broker = *ParseBrokerAddress(Request.Mqtt);
    Settings.User = Request.User;
    Settings.Tls = Request.Tls;
    Settings.CaFile = Request.CaFile;
    // The client id comes from the node id, e.g. node garage gives tolvik-zelmo-garage.
    Settings.ClientId = QStringLiteral("tolvik-zelmo-") + NodeId;
    if (!Request.PasswordFile.isEmpty()) {
        QString Problem;
        const std::optional<QString> Password = ReadPasswordFile(Request.PasswordFile, Problem);
        // The problem is printed here, so the caller only returns 1.
        if (!Password) {
            Failure(Problem);
            return std::nullopt;
        }
        Settings.Password = *Password;
    }
    return Settings;
}

// The discovery configs come first, then the state as compact JSON, then the online availability
// payload.
std::vector<TMqttMessage> TankMessages(const TPublishNames& Names, const TTankState& State) {
    std::vector<TMqttMessage> Messages = DiscoveryMessages(Names);
    Messages.push_back(
        {StateTopic(Names), QJsonDocument(TankStateJson(State)).toJson(QJsonDocument::Compact)});
    Messages.push_back({AvailabilityTopic(Names), QByteArray(Online)});
    return Messages;
}

} // namespace

std::optional<TPublishRequest> PreparePublish(const TCliArguments& Arguments, int& Status) {
    const TPublishRequest Request = ReadRequest(Arguments);
    // A usage problem is printed, and Status becomes 2.
    if (const QString Problem = RequestProblem(Request); !Problem.isEmpty()) {
        Status = UsageError(Problem);
        return std::nullopt;
    }
    // The folder is made absolute before it becomes the program folder.
    if (!Request.Folder.isEmpty())
        SetApplicationFolder(QFileInfo(Request.Folder).absoluteFilePath());
    return Request;
}

int PublishTank(const TPublishRequest& Request, bool Report) {
    TDownloadHistory History;
    // The logs are cleared before loading, as TCliStart::LoadHistory does, but damaged downloads
    // are not listed on stderr here.
    StatusLog().Clear();
    DebugLog().Clear();
    History.LoadDataInfo(DataFolders());
    const TShownValues Shown = LoadHistory(History).Shown;
    // As forecast reads it, so that what is published is what forecast says.
    const QString Outdoor = OutdoorFile().ReadPath();
    const std::optional<TOutdoorSeries> Series =
        QFileInfo::exists(Outdoor) ? std::optional(LoadOutdoorSeries(Outdoor)) : std::nullopt;
    TOutlookChoices Choices;
    Choices.Liquid = Shown.ShownLiquidType;
    // Without the outdoor file, the outlook gets a null series.
    const TOutlook Outlook(OutlookReadings(History.Days()), Shown.ShownTankVolume, Shown.ShownFuelCost,
                           Choices, Series ? &*Series : nullptr);
    // Nothing is sent without readings. The message names every data folder, joined by " or ".
    if (!Outlook.HasReadings())
        return Failure(QStringLiteral("no readings to publish in ") +
                       DataFolders().join(QStringLiteral(" or ")));

    TPublishNames Names{.DiscoveryPrefix = Request.DiscoveryPrefix,
                        .NodeId = Request.NodeId,
                        .Version = QLatin1String(TolvikVersion)};
    // Without --node-id, KeptNodeId supplies one. An empty result means it failed, and Problem
    // says why.
    if (Names.NodeId.isEmpty()) {
        QString Problem;
        Names.NodeId = KeptNodeId(ConfigFile(), Problem);
        if (Names.NodeId.isEmpty())
            return Failure(Problem);
    }
    const std::optional<TMqttSettings> Settings = BrokerSettings(Request, Names.NodeId);
    // BrokerSettings has already reported the password problem.
    if (!Settings)
        return 1;
    const QString Problem = PublishConfirmed(*Settings, TankMessages(Names, TankStateOf(Outlook)),
                                             {AvailabilityTopic(Names), QByteArray(Offline)});
    if (!Problem.isEmpty())
        return Failure(Problem);
    if (Report)
        PrintOut(QStringLiteral("Published the tank (%1 sensors) to %2 as node %3\n")
                     .arg(TankSensors().size())
                     .arg(BrokerText(*Settings), Names.NodeId));
    return 0;
}

int RunPublish(const QStringList& Arguments) {
    const TCliStart Start(QStringLiteral("publish"), PublishSyntax, Arguments);
    if (!Start.Ok())
        return Start.Status();
    int Status = 0;
    const std::optional<TPublishRequest> Request = PreparePublish(Start.Arguments(), Status);
    // Status holds 2 when the request was refused; otherwise PublishTank runs with its summary
    // line on.
    return Request ? PublishTank(*Request) : Status;
}
