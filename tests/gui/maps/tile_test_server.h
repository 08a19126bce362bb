// A tile server on 127.0.0.1 for the tests: answers GETs as told, counts them, records their
// headers, and can hold its answers until released.
#pragma once

#include <QBuffer>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>
#include <vector>

namespace velmora::testing {

// The path is the second word of the request line, as in "/3/4/2.png"; header names are stored in
// lower case, so lookups must use lower case.
struct HttpRequest {
    QByteArray path;
    std::map<QByteArray, QByteArray> headers; // names in lower case

    // Returns an empty array when the header is absent, so a test cannot tell a missing header
    // from an empty one.
    QByteArray header(const QByteArray& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? QByteArray() : found->second;
    }
};

struct HttpResponse {
    int status = 200;
    QByteArray reason = "OK";
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

// A 256 x 256 PNG in one colour.
inline QByteArray tilePng(QColor colour) {
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class TileTestServer : public QObject {
public:
    TileTestServer() {
        // Port 0 lets the system pick a free port; it is kept in port_ so the URL stays the same
        // after close().
        server_.listen(QHostAddress::LocalHost, 0);
        port_ = server_.serverPort();
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // Takes every pending connection per signal, since several may be queued by then.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                sockets_.push_back(socket);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }

    // Its {z}, {x} and {y} are left for the fetcher to fill in.
    QString urlTemplate() const {
        return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(port_);
    }

    // How each GET is answered; a plain PNG by default.
    std::function<HttpResponse(const HttpRequest&)> answer = [](const HttpRequest&) {
        return HttpResponse{200, "OK", {{"Content-Type", "image/png"}}, tilePng(Qt::green)};
    };
    // While holding, requests wait unanswered until release().
    bool holding = false;

    const std::vector<HttpRequest>& requests() const { return requests_; }
    int waiting() const { return static_cast<int>(held_.size()); }
    int mostWaiting() const { return mostWaiting_; }

    // Answers the request held longest.
    void releaseOne() {
        if (!held_.empty()) {
            auto [socket, request] = held_.front();
            held_.erase(held_.begin());
            respond(socket, request);
        }
    }

    // Stops listening and drops every connection: the server is gone.
    void close() {
        // Held requests are dropped unanswered; the tile fetcher test relies on this when the
        // server goes away.
        server_.close();
        for (QTcpSocket* socket : sockets_) {
            socket->abort();
        }
        held_.clear();
    }

private:
    // Collects bytes per socket until the blank line that ends the headers; any body is ignored,
    // as GETs carry none. Lines are split on '\n', and trimmed() removes the '\r' left on each.
    void read(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        // Removes the header block plus the 4 bytes of "\r\n\r\n", so the next request on this
        // socket starts clean.
        buffer.remove(0, end + 4);
        HttpRequest request;
        request.path = lines.front().split(' ').value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // Skips lines with no colon, or with one in first place, since those give no header
            // name.
            if (colon > 0) {
                request.headers[lines[i].left(colon).trimmed().toLower()] =
                    lines[i].mid(colon + 1).trimmed();
            }
        }
        // Recorded before the hold check, so requests() counts held requests too.
        requests_.push_back(request);
        if (holding) {
            held_.emplace_back(socket, request);
            // The highest number of requests ever held at once.
            mostWaiting_ = std::max(mostWaiting_, waiting());
        } else {
            respond(socket, request);
        }
    }

    void respond(QTcpSocket* socket, const HttpRequest& request) {
        // The answer is chosen when responding, so a held request gets whatever `answer` is in
        // force at its release.
        const HttpResponse response = answer(request);
        QByteArray bytes =
            "HTTP/1.1 " + QByteArray::number(response.status) + " " + response.reason + "\r\n";
        for (const auto& [name, value] : response.headers) {
            bytes += name + ": " + value + "\r\n";
        }
        bytes += "Content-Length: " + QByteArray::number(response.body.size()) +
                 "\r\nConnection: close\r\n\r\n" + response.body;
        socket->write(bytes);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    quint16 port_ = 0; // kept when the server is gone
    std::vector<QTcpSocket*> sockets_;
    std::map<QTcpSocket*, QByteArray> buffers_;
    std::vector<std::pair<QTcpSocket*, HttpRequest>> held_;
    std::vector<HttpRequest> requests_;
    int mostWaiting_ = 0;
};

} // namespace velmora::testing
