/*
 * Runs a private mosquitto broker for one test. Start first makes a certificate authority and a
 * server certificate with openssl in a temporary folder. If users are given, it fills a password
 * file with mosquitto_passwd. It then makes up to three launch attempts, each picking two free
 * loopback ports, writing a config file, starting the broker and polling until both ports accept
 * connections. The destructor terminates the broker and kills it if it has not exited after 3
 * seconds. RetainedMessages reads back what a fresh subscriber would receive, using libmosquitto.
 */
#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <map>
#include <mosquitto.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A mosquitto broker of its own on free loopback ports for one test: a plain listener
// and a TLS one with a certificate made for it (CaFile() trusts it), anonymous or with
// users. Empty Program() when mosquitto is not installed.
class TMosquittoBroker {
public:
    static QString Program() {
        // When search paths are given, findExecutable looks only in them and not in PATH.
        return QStandardPaths::findExecutable(
            QStringLiteral("mosquitto"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    }

    // Users: name and password; none lets anyone in. Empty on success, otherwise why not.
    QString Start(const std::map<QString, QString>& Users = {}) {
        if (!FDir.isValid())
            return QStringLiteral("no temporary folder");
        if (QString Problem = MakeCertificates(); !Problem.isEmpty())
            return Problem;
        if (QString Problem = WritePasswords(Users); !Problem.isEmpty())
            return Problem;
        // FreePort releases each port before the broker binds it, so another process can take the
        // port in between. Each attempt therefore picks fresh ports.
        for (int Attempt = 0; Attempt < 3; ++Attempt)
            if (Launch(!Users.empty()))
                return {};
        // The broker's own log file usually says why it stopped, for example because an address
        // was already in use.
        return QStringLiteral("mosquitto did not start: ") + Log();
    }

    ~TMosquittoBroker() {
        FProcess.terminate();
        // terminate asks the broker to stop; kill follows only if it has not exited within 3
        // seconds.
        if (!FProcess.waitForFinished(3000)) {
            FProcess.kill();
            FProcess.waitForFinished(3000);
        }
    }

    int Port() const { return FPort; }
    int TlsPort() const { return FTlsPort; }
    QString CaFile() const { return Path("ca.crt"); }
    // Every generated file (keys, certificates, configuration, passwords and log) lives in the
    // temporary folder, which is removed with the object.
    QString Path(const char* Name) const { return FDir.filePath(QLatin1String(Name)); }
    QString Log() const {
        QFile File(Path("broker.log"));
        return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
    }

    // A port that nothing listens on now.
    static int FreePort() {
        // Binding to port 0 makes the system choose a free port, and getsockname reads back which
        // one. The result is 0 if either call fails. Closing the socket frees the port but does
        // not reserve it.
        const int Socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in Address{};
        Address.sin_family = AF_INET;
        Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t Size = sizeof Address;
        int Port = 0;
        if (bind(Socket, reinterpret_cast<sockaddr*>(&Address), Size) == 0 &&
            getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Size) == 0)
            Port = ntohs(Address.sin_port);
        close(Socket);
        return Port;
    }

private:
    static bool Run(const QString& Program, const QStringList& Arguments, const QString& Folder) {
        QProcess P;
        P.setWorkingDirectory(Folder);
        P.start(Program, Arguments);
        // Success needs the program to finish within 30 seconds with a normal exit and exit code
        // 0. A crash or a time-out counts as failure.
        return P.waitForFinished(30000) && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
    }

    // A throw-away certificate authority and a server certificate for 127.0.0.1 and localhost.
    QString MakeCertificates() {
        const QString OpenSsl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (OpenSsl.isEmpty())
            return QStringLiteral("openssl is not installed");
        QFile Ext(Path("server.ext"));
        if (!Ext.open(QIODevice::WriteOnly) ||
            Ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n") < 0)
            return QStringLiteral("cannot write server.ext");
        Ext.close();
        // Each key is a new P-256 elliptic-curve key, and -nodes leaves it unencrypted, so the
        // broker can load it without a passphrase.
        const QStringList Curve{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        // There are three steps: a self-signed CA, a request for localhost, and signing that
        // request with server.ext so the certificate names both localhost and 127.0.0.1. The &&
        // chain stops at the first step that fails.
        const bool Made =
            Run(OpenSsl,
                QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + Curve +
                    QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                                QStringLiteral("ca.crt"), QStringLiteral("-days"), QStringLiteral("2"),
                                QStringLiteral("-subj"), QStringLiteral("/CN=Test broker CA")},
                FDir.path()) &&
            Run(OpenSsl,
                QStringList{QStringLiteral("req")} + Curve +
                    QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                QStringLiteral("-out"), QStringLiteral("server.csr"), QStringLiteral("-subj"),
                                QStringLiteral("/CN=localhost")},
                FDir.path()) &&
            Run(OpenSsl,
                {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                 QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.crt"),
                 QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                 QStringLiteral("-out"), QStringLiteral("server.crt"), QStringLiteral("-days"),
                 QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")},
                FDir.path());
        return Made ? QString() : QStringLiteral("openssl could not make the test certificates");
    }

    QString WritePasswords(const std::map<QString, QString>& Users) {
        if (Users.empty())
            return {};
        const QString Passwd = QStandardPaths::findExecutable(QStringLiteral("mosquitto_passwd"));
        if (Passwd.isEmpty())
            return QStringLiteral("mosquitto_passwd is not installed");
        bool First = true;
        for (const auto& [Name, Password] : Users) {
            QStringList Arguments{QStringLiteral("-b")};
            // -c creates the file anew, so it is passed only for the first user; later users are
            // added to that file. -b takes the password from the command line. The std::map gives
            // the users in name order.
            if (First)
                Arguments << QStringLiteral("-c");
            First = false;
            if (!Run(Passwd, Arguments + QStringList{Path("passwords"), Name, Password}, FDir.path()))
                return QStringLiteral("mosquitto_passwd failed");
        }
        return {};
    }

    bool Launch(bool WithPasswords) {
        FPort = FreePort();
        FTlsPort = FreePort();
        // Both listeners bind only to 127.0.0.1. The cafile, certfile and keyfile lines follow the
        // second listener line, so mosquitto applies them to that listener alone, which makes
        // FTlsPort the TLS port and FPort plain.
        QString Config = QStringLiteral("persistence false\nuser root\nlog_dest file %1\nlog_type all\n"
                                        "listener %2 127.0.0.1\nlistener %3 127.0.0.1\ncafile %4\n"
                                        "certfile %5\nkeyfile %6\n")
                             .arg(Path("broker.log"))
                             .arg(FPort)
                             .arg(FTlsPort)
                             .arg(CaFile(), Path("server.crt"), Path("server.key"));
        // With users, anonymous clients are refused and logins are checked against the password
        // file. Without users, anyone may connect.
        Config += WithPasswords
                      ? QStringLiteral("allow_anonymous false\npassword_file %1\n").arg(Path("passwords"))
                      : QStringLiteral("allow_anonymous true\n");
        QFile File(Path("mosquitto.conf"));
        // Truncate lets a retry overwrite the configuration left by the attempt before.
        if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Config.toUtf8()) < 0)
            return false;
        File.close();
        FProcess.start(Program(), {QStringLiteral("-c"), Path("mosquitto.conf")});
        if (!FProcess.waitForStarted(5000))
            return false;
        return WaitUntilListening();
    }

    bool WaitUntilListening() {
        const QDeadlineTimer Deadline(10000);
        while (!Deadline.hasExpired()) {
            // If the broker has exited, for example because a port was taken in the meantime, the
            // wait ends at once instead of using up the 10 seconds.
            if (FProcess.state() != QProcess::Running)
                return false;
            // Both listeners must accept a connection, because the broker opens them one after the
            // other.
            if (Accepts(FPort) && Accepts(FTlsPort))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    static bool Accepts(int Port) {
        const int Socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in Address{};
        Address.sin_family = AF_INET;
        Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        Address.sin_port = htons(static_cast<uint16_t>(Port));
        // A successful connect shows that something is listening; the socket is closed again right
        // away.
        const bool Connected = connect(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof Address) == 0;
        close(Socket);
        return Connected;
    }

    QTemporaryDir FDir;
    QProcess FProcess;
    int FPort = 0;
    int FTlsPort = 0;
};

// The retained messages under Filter, as a new subscriber gets them: topic and payload.
// Waits until no new message came for Quiet milliseconds (retained ones come at once).
inline std::map<QString, QByteArray> RetainedMessages(int Port, const QString& Filter,
                                                      const QString& User = {}, const QString& Password = {},
                                                      int Quiet = 500) {
    // Collected is handed to both callbacks as the client's user data, so they can write into it.
    struct TCollected {
        std::map<QString, QByteArray> Messages;
        bool Subscribed = false;
    } Collected;
    mosquitto_lib_init();
    // A null id makes the library choose a client id, and true asks for a clean session.
    mosquitto* Client = mosquitto_new(nullptr, true, &Collected);
    if (!User.isEmpty())
        mosquitto_username_pw_set(Client, User.toUtf8().constData(), Password.toUtf8().constData());
    mosquitto_message_callback_set(Client, [](mosquitto*, void* Data, const mosquitto_message* M) {
        // Only retained messages are kept. A later message on the same topic replaces the earlier
        // payload.
        if (M->retain)
            static_cast<TCollected*>(Data)->Messages[QString::fromUtf8(M->topic)] =
                QByteArray(static_cast<const char*>(M->payload), M->payloadlen);
    });
    mosquitto_subscribe_callback_set(Client, [](mosquitto*, void* Data, int, int, const int*) {
        static_cast<TCollected*>(Data)->Subscribed = true;
    });
    // The connection uses a 30-second keep-alive and subscribes with QoS 1.
    if (mosquitto_connect(Client, "127.0.0.1", Port, 30) == MOSQ_ERR_SUCCESS &&
        mosquitto_subscribe(Client, nullptr, Filter.toUtf8().constData(), 1) == MOSQ_ERR_SUCCESS) {
        QDeadlineTimer Deadline(5000);
        size_t Seen = 0;
        QDeadlineTimer QuietTime(Quiet);
        // The loop ends after 5 seconds in all, or once the subscription is acknowledged and Quiet
        // milliseconds pass without a new topic. With Quiet 500, a new topic at 300 ms pushes the
        // end to about 800 ms. A repeated topic leaves the map size unchanged, so it does not
        // restart the quiet time.
        while (!Deadline.hasExpired() && !(Collected.Subscribed && QuietTime.hasExpired())) {
            // Each turn waits at most 50 ms for network traffic.
            mosquitto_loop(Client, 50, 1);
            if (Collected.Messages.size() != Seen) {
                Seen = Collected.Messages.size();
                QuietTime.setRemainingTime(Quiet);
            }
        }
        mosquitto_disconnect(Client);
    }
    // The client is destroyed even when connecting or subscribing failed; the map is then returned
    // as it stands, possibly empty.
    mosquitto_destroy(Client);
    return Collected.Messages;
}
