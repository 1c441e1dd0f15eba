#pragma once

#include <QTcpServer>
#include <QTcpSocket>

namespace tirvex::test {

// An HTTP server on 127.0.0.1 that answers every request with one fixed response.
class TinyHttpServer : public QObject {
public:
    QByteArray response;
    QByteArray lastRequest;

    TinyHttpServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    lastRequest += s->readAll();
                    if (!lastRequest.contains("\r\n\r\n")) return;
                    s->write(response);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    static QByteArray http(int status, const QByteArray& body) {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    QTcpServer server_;
};

}  // namespace tirvex::test
