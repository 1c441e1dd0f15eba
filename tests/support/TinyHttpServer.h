#pragma once

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <optional>

namespace tirvex::test {

// An HTTP server on 127.0.0.1 that answers every request with one fixed response, or with a
// body streamed piece by piece (see Stream).
class TinyHttpServer : public QObject {
public:
    // A body sent as `prefix`, `piece` repeated `pieces` times, then `suffix`: with a declared
    // length, in the chunked coding, or delimited by the close. Pieces follow one another once
    // the socket has drained, `intervalMs` apart, and stop when the client hangs up or after
    // kStreamSeconds: the server never holds more than a piece unsent.
    struct Stream {
        QByteArray prefix;
        QByteArray piece;
        int pieces = 0;
        QByteArray suffix;
        enum class Framing { Length, Chunked, Close } framing = Framing::Length;
        int intervalMs = 0;
        qint64 size() const { return prefix.size() + qint64(piece.size()) * pieces + suffix.size(); }
    };
    static constexpr int kStreamSeconds = 20;

    QByteArray response;
    std::optional<Stream> stream;
    QByteArray lastRequest;
    qint64 bodySent = 0;  // body bytes of the stream handed to the socket

    TinyHttpServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    lastRequest += s->readAll();
                    if (!lastRequest.contains("\r\n\r\n") || s->property("answered").toBool()) return;
                    s->setProperty("answered", true);
                    if (stream) {
                        startStream(s, *stream);
                        return;
                    }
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
    void startStream(QTcpSocket* s, const Stream& st) {
        QByteArray head = "HTTP/1.1 200 X\r\nConnection: close\r\n";
        if (st.framing == Stream::Framing::Length) head += "Content-Length: " + QByteArray::number(st.size()) + "\r\n";
        if (st.framing == Stream::Framing::Chunked) head += "Transfer-Encoding: chunked\r\n";
        s->write(head + "\r\n");
        bodySent = 0;
        auto* timer = new QTimer(s);
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        auto next = std::make_shared<int>(-1);  // -1 the prefix, then the pieces, then the suffix
        connect(timer, &QTimer::timeout, s, [this, s, st, timer, clock, next] {
            if (s->state() != QAbstractSocket::ConnectedState || clock->elapsed() > kStreamSeconds * 1000) {
                timer->stop();
                s->abort();
                return;
            }
            if (s->bytesToWrite() > 0) return;
            const bool last = *next == st.pieces;
            const QByteArray& part = *next < 0 ? st.prefix : last ? st.suffix : st.piece;
            ++*next;
            bodySent += part.size();
            if (st.framing == Stream::Framing::Chunked) {
                if (!part.isEmpty()) s->write(QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n");
                if (last) s->write("0\r\n\r\n");
            } else {
                s->write(part);
            }
            if (last) {
                timer->stop();
                s->disconnectFromHost();
            }
        });
        timer->start(st.intervalMs);
    }

    QTcpServer server_;
};

}  // namespace tirvex::test
