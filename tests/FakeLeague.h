#pragma once

// A stand-in for the shared table's server on 127.0.0.1: it reads each
// request whole (headers and a Content-Length body) and gives the answer at
// the front of its script, or 201 once the script is used up.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <deque>
#include <memory>
#include <vector>

namespace zarn::test {

struct FakeRequest {
  QByteArray method;
  QByteArray path;
  QByteArray authorization;
  QByteArray body;
};

class FakeLeague : public QObject {
public:
  // Listens on `port` (0: any free one); false when it cannot.
  bool listen(quint16 port = 0) {
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
          *buffer += socket->readAll();
          serve(*socket, *buffer);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
    return server_.listen(QHostAddress::LocalHost, port);
  }
  void close() { server_.close(); }
  quint16 port() const { return server_.serverPort(); }
  QString address() const { return "http://127.0.0.1:" + QString::number(port()); }

  // The whole answer, as raw as it goes on the wire.
  void script(QByteArray answer) { script_.push_back(std::move(answer)); }
  static QByteArray answer(int status, const QByteArray& body,
                           const QByteArray& headers = QByteArray()) {
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\n" +
           headers + "Content-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }

  std::vector<FakeRequest> requests;

private:
  void serve(QTcpSocket& socket, QByteArray& buffer) {
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
      return;
    }
    FakeRequest request;
    qsizetype length = 0;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (const QByteArray& line : lines.mid(1)) {
      const qsizetype colon = line.indexOf(':');
      const QByteArray name = line.left(colon).trimmed().toLower();
      const QByteArray value = line.mid(colon + 1).trimmed();
      if (name == "content-length") {
        length = value.toLongLong();
      } else if (name == "authorization") {
        request.authorization = value;
      }
    }
    if (buffer.size() < end + 4 + length) {
      return;
    }
    request.body = buffer.mid(end + 4, length);
    buffer.clear();
    requests.push_back(request);
    QByteArray reply = answer(201, R"({"game":7,"score":10,"rank":3})");
    if (!script_.empty()) {
      reply = script_.front();
      script_.pop_front();
    }
    socket.write(reply);
    socket.disconnectFromHost();
  }

  QTcpServer server_;
  std::deque<QByteArray> script_;
};

} // namespace zarn::test
