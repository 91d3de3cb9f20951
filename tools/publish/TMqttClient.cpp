/*
 * Publishes a batch of retained MQTT messages over one libmosquitto connection and waits until the
 * broker confirms each of them. PublishConfirmed builds a TSession, whose Run calls SetUp, Connect
 * and Publish in that order, each only if the step before returned no problem. The library's
 * connect and publish callbacks write into the session's TSessionState, which LoopUntil polls
 * while it drives mosquitto_loop on the calling thread, so no background network thread is
 * involved. ParseBrokerAddress and BrokerText convert between "HOST:PORT" text and TBrokerAddress,
 * and PortOf turns port 0 into the transport's default.
 */
#include "tools/publish/TMqttClient.h"

#include <QDeadlineTimer>
#include <memory>
#include <mosquitto.h>
#include <set>

// Returns nothing for an unclosed bracket, text after "]" that is not ":PORT", an unbracketed host
// with a trailing colon, an empty host or one with a space, or a port outside 1-65535; without a
// port, Port stays 0. Example: "[::1]:1883" gives host "::1" and port 1883, and "broker" gives
// host "broker" and port 0.
std::optional<TBrokerAddress> ParseBrokerAddress(const QString& Text) {
    TBrokerAddress Address;
    QString PortText;
    if (Text.startsWith(u'[')) {
        const qsizetype Close = Text.indexOf(u']');
        if (Close < 0)
            return std::nullopt;
        Address.Host = Text.mid(1, Close - 1);
        const QString Rest = Text.mid(Close + 1);
        if (!Rest.isEmpty() && !Rest.startsWith(u':'))
            return std::nullopt;
        PortText = Rest.mid(1);
    } else {
        // Unbracketed text is split at the first colon, so "a:b:c" gives host "a" and port text
        // "b:c", which then fails toInt.
        const qsizetype Colon = Text.indexOf(u':');
        Address.Host = Colon < 0 ? Text : Text.left(Colon);
        PortText = Colon < 0 ? QString() : Text.mid(Colon + 1);
        if (Colon >= 0 && PortText.isEmpty())
            return std::nullopt;
    }
    if (Address.Host.isEmpty() || Address.Host.contains(u' '))
        return std::nullopt;
    if (!PortText.isEmpty()) {
        bool Ok = false;
        Address.Port = PortText.toInt(&Ok);
        if (!Ok || Address.Port < 1 || Address.Port > 65535)
            return std::nullopt;
    }
    return Address;
}

namespace {

int PortOf(const TMqttSettings& Settings) {
    if (Settings.Broker.Port != 0)
        return Settings.Broker.Port;
    return Settings.Tls ? 8883 : 1883;
}

// The library's set-up for the life of the process.
void InitialiseLibrary() {
    // The function-local static makes mosquitto_lib_init run once per process, however many
    // sessions are made; the result is kept only to force that single call.
    static const int Done = mosquitto_lib_init();
    (void)Done;
}

// What the callbacks learn, on the calling thread (mosquitto_loop runs them).
struct TSessionState {
    // OnConnect stores the broker's CONNACK code here, 0 for accepted and above 0 for refused.
    // Pending holds the ids from mosquitto_publish that are not yet confirmed, and OnPublish
    // removes each one as it is acknowledged.
    int ConnackCode = -1; // -1 until the broker answered the connection
    std::set<int> Pending;
};

// Data is the &FState that SetUp passes to mosquitto_new.
void OnConnect(mosquitto*, void* Data, int Code) {
    static_cast<TSessionState*>(Data)->ConnackCode = Code;
}

void OnPublish(mosquitto*, void* Data, int MessageId) {
    static_cast<TSessionState*>(Data)->Pending.erase(MessageId);
}

struct TClientDeleter {
    void operator()(mosquitto* Client) const { mosquitto_destroy(Client); }
};
using TClient = std::unique_ptr<mosquitto, TClientDeleter>;

QString LibraryText(int Code) {
    return QString::fromUtf8(mosquitto_strerror(Code));
}

// One connection: set up, connected, then the messages out and confirmed.
class TSession {
public:
    explicit TSession(const TMqttSettings& Settings) : FSettings(Settings) {}

    QString Run(const std::vector<TMqttMessage>& Messages, const TMqttMessage& Will) {
        QString Problem = SetUp(Will);
        if (Problem.isEmpty())
            Problem = Connect();
        if (Problem.isEmpty())
            Problem = Publish(Messages);
        // A disconnect is sent even after a failed step, as long as the client exists; the TClient
        // deleter then destroys the client with the session.
        if (FClient)
            mosquitto_disconnect(FClient.get());
        return Problem;
    }

private:
    QString SetUp(const TMqttMessage& Will) {
        InitialiseLibrary();
        const QByteArray Id = FSettings.ClientId.toUtf8();
        // A null id lets the library generate one, true asks for a clean session, and &FState
        // becomes the Data argument of both callbacks.
        FClient.reset(mosquitto_new(Id.isEmpty() ? nullptr : Id.constData(), true, &FState));
        if (!FClient)
            return QStringLiteral("cannot set up the MQTT client");
        mosquitto_connect_callback_set(FClient.get(), OnConnect);
        mosquitto_publish_callback_set(FClient.get(), OnPublish);
        if (!FSettings.User.isEmpty()) {
            const int Code = mosquitto_username_pw_set(FClient.get(), FSettings.User.toUtf8().constData(),
                                                       FSettings.Password.toUtf8().constData());
            if (Code != MOSQ_ERR_SUCCESS)
                return QStringLiteral("cannot use the user name: ") + LibraryText(Code);
        }
        // Without a CA file, the library is given the directory /etc/ssl/certs, so the system's
        // certificates verify the broker.
        if (FSettings.Tls) {
            const QByteArray CaFile = FSettings.CaFile.toLocal8Bit();
            const int Code =
                mosquitto_tls_set(FClient.get(), CaFile.isEmpty() ? nullptr : CaFile.constData(),
                                  CaFile.isEmpty() ? "/etc/ssl/certs" : nullptr, nullptr, nullptr, nullptr);
            if (Code != MOSQ_ERR_SUCCESS)
                return QStringLiteral("cannot use the certificates: ") + LibraryText(Code);
        }
        // The will is registered before connecting, with QoS 1 and retained, so that the broker
        // publishes it if the connection drops.
        const QByteArray WillTopic = Will.Topic.toUtf8();
        mosquitto_will_set(FClient.get(), WillTopic.constData(), static_cast<int>(Will.Payload.size()),
                           Will.Payload.constData(), 1, true);
        return {};
    }

    QString Connect() {
        const QString Where = BrokerText(FSettings);
        // mosquitto_connect only opens the socket, with a 30-second keepalive; the broker's answer
        // arrives later through OnConnect, which is why LoopUntil follows.
        const int Code = mosquitto_connect(FClient.get(), FSettings.Broker.Host.toUtf8().constData(),
                                           PortOf(FSettings), 30);
        if (Code != MOSQ_ERR_SUCCESS)
            return QStringLiteral("cannot reach the MQTT broker at %1: %2").arg(Where, LibraryText(Code));
        const QString Lost = LoopUntil([this] { return FState.ConnackCode >= 0; });
        // A refusal is checked before a loop error, because a CONNACK code above 0 explains more
        // than the lost connection that may follow it.
        if (FState.ConnackCode > 0)
            return QStringLiteral("the MQTT broker at %1 refused the connection: %2")
                .arg(Where, QString::fromUtf8(mosquitto_connack_string(FState.ConnackCode)));
        if (!Lost.isEmpty())
            return QStringLiteral("no connection to the MQTT broker at %1: %2").arg(Where, Lost);
        return {};
    }

    // All messages are queued first and one loop then waits for every confirmation. For example,
    // if 5 messages are sent and 2 are still pending at the time-out, the text reads "confirmed 3
    // of 5 messages".
    QString Publish(const std::vector<TMqttMessage>& Messages) {
        for (const TMqttMessage& Message : Messages) {
            int Id = 0;
            const int Code = mosquitto_publish(FClient.get(), &Id, Message.Topic.toUtf8().constData(),
                                               static_cast<int>(Message.Payload.size()),
                                               Message.Payload.constData(), 1, true);
            if (Code != MOSQ_ERR_SUCCESS)
                return QStringLiteral("cannot publish %1: %2").arg(Message.Topic, LibraryText(Code));
            // The id can be inserted after the call returns, because OnPublish only runs inside
            // mosquitto_loop on this thread.
            FState.Pending.insert(Id);
        }
        const QString Lost = LoopUntil([this] { return FState.Pending.empty(); });
        if (!Lost.isEmpty())
            return QStringLiteral("the MQTT broker at %1 confirmed %2 of %3 messages: %4")
                .arg(BrokerText(FSettings))
                .arg(Messages.size() - FState.Pending.size())
                .arg(Messages.size())
                .arg(Lost);
        return {};
    }

    // Runs the network loop until Done() or the time-out; empty when Done(), otherwise why not.
    template <typename TDone> QString LoopUntil(TDone Done) {
        const QDeadlineTimer Deadline(FSettings.TimeoutMs);
        while (!Done()) {
            if (Deadline.hasExpired())
                return QStringLiteral("no answer in %1 seconds").arg(FSettings.TimeoutMs / 1000);
            const int Code = mosquitto_loop(FClient.get(), 100, 1);
            if (Code != MOSQ_ERR_SUCCESS && !Done())
                return LibraryText(Code);
        }
        return {};
    }

    // FSettings is a reference, so the settings must outlive the session. Because members are
    // destroyed in reverse order, FClient goes first, before the FState its callbacks write to.
    const TMqttSettings& FSettings;
    TSessionState FState;
    TClient FClient;
};

} // namespace

// A host containing a colon gets brackets, so "::1" with no TLS and port 0 gives "[::1]:1883",
// which ParseBrokerAddress reads back.
QString BrokerText(const TMqttSettings& Settings) {
    const QString Host =
        Settings.Broker.Host.contains(u':') ? u'[' + Settings.Broker.Host + u']' : Settings.Broker.Host;
    return Host + u':' + QString::number(PortOf(Settings));
}

QString PublishConfirmed(const TMqttSettings& Settings, const std::vector<TMqttMessage>& Messages,
                         const TMqttMessage& Will) {
    return TSession(Settings).Run(Messages, Will);
}
