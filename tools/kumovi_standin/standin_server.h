#pragma once

#include "tools/kumovi_standin/form_decoding.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace pelorin::standin {

// How the posting address answers a GET; the default is the posting page.
struct PostingAnswer {
    int status = 200;           // another status sends the service's error page with it
    QByteArray redirect;        // a 302 to this address
    QByteArray scriptRedirect;  // a page whose script goes on to this address
    QByteArray refreshRedirect; // a page whose meta refresh goes on to this address
    QString pageFile;           // this file's bytes as the posting page, sent as they are
};

// A small HTTP/1.0 server on the loopback address only. Each connection
// carries one request and is closed after the answer.
class StandinServer : public QObject {
    Q_OBJECT
public:
    // `recordFile`, when not empty, receives each submitted form as one line
    // of JSON (UTF-8).
    explicit StandinServer(QString recordFile, PostingAnswer posting = {},
                           QObject* parent = nullptr);

    bool Listen(quint16 port);
    quint16 Port() const { return server_.serverPort(); }

private:
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray query;
        QByteArray body;
    };

    void OnConnection();
    void OnReadable(QTcpSocket* socket);
    QByteArray Answer(const Request& request);
    QByteArray PostingPageAnswer() const;
    void Record(const Request& request, const FormFields& fields);

    QTcpServer server_;
    QString recordFile_;
    PostingAnswer posting_;
    QJsonArray submissions_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

} // namespace pelorin::standin
