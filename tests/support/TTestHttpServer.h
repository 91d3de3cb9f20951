/*
 * A test web server. It listens on a loopback port chosen by the system and buffers each
 * connection's bytes until the end of the request headers. It then answers from the request path,
 * closes the connection, and deletes the socket once it has disconnected.
 */
#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A small web server on 127.0.0.1: "/moved/" redirects to "/elsewhere/", every other
// path answers with a page naming it. Pages are given by path where the test needs them.
class TTestHttpServer : public QObject {
public:
    TTestHttpServer() {
        connect(&FServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* Socket = FServer.nextPendingConnection())
                connect(Socket, &QTcpSocket::readyRead, this, [this, Socket] { Answer(Socket); });
        });
        // Port 0 lets the system pick a free port; Address reads the port actually used.
        FServer.listen(QHostAddress::LocalHost, 0);
    }
    QString Address(const QString& Path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(Path);
    }
    QMap<QString, QByteArray> Pages;

private:
    void Answer(QTcpSocket* Socket) {
        QByteArray& Request = FRequests[Socket];
        Request += Socket->readAll();
        if (!Request.contains("\r\n\r\n"))
            return;
        // The path is the second space-separated word of the request, so "GET /a HTTP/1.1" gives
        // "/a". A request without a space gives an empty path.
        const QString Path = QString::fromLatin1(Request.split(' ').value(1));
        // Removing the buffer means any later bytes on this socket start a new request.
        FRequests.remove(Socket);
        QByteArray Reply;
        if (Path == "/moved/") {
            Reply = "HTTP/1.1 302 Found\r\nLocation: /elsewhere/\r\nContent-Length: 0\r\nConnection: "
                    "close\r\n\r\n";
        } else {
            const QByteArray Body =
                Pages.value(Path, "<html><head><title>Live</title></head><body><h1>Live news at " +
                                      Path.toLatin1() + "</h1></body></html>");
            Reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                    QByteArray::number(Body.size()) + "\r\nConnection: close\r\n\r\n" + Body;
        }
        Socket->write(Reply);
        Socket->disconnectFromHost();
        connect(Socket, &QTcpSocket::disconnected, Socket, &QObject::deleteLater);
    }
    QTcpServer FServer;
    QHash<QTcpSocket*, QByteArray> FRequests;
};
