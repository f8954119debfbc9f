#include "tools/kumovi_standin/standin_server.h"

#include "text/cp932_codec.h"
#include "tools/kumovi_standin/pages.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

namespace pelorin::standin {
namespace {

// An unfinished header past 64 KiB, or a declared body over 4 MiB, gets the connection aborted.
constexpr qsizetype kMaxHeader = 64 * 1024;
constexpr qsizetype kMaxBody = 4 * 1024 * 1024;

QByteArray Response(QByteArray status, QByteArray contentType, const QByteArray& body,
                    const QByteArray& extraHeaders = {}) {
    // Each line of extraHeaders must end in CRLF, since it is placed as is between the status line
    // and Content-Type.
    QByteArray out = "HTTP/1.0 " + status + "\r\n" + extraHeaders;
    out += "Content-Type: " + contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Cache-Control: no-cache\r\nConnection: close\r\n\r\n";
    return out + body;
}

QByteArray ShiftJisPage(QByteArray status, const std::string& utf8) {
    // The page is converted here, so Content-Length counts the code page 932 bytes, not the UTF-8
    // length.
    const std::string bytes = text::Utf8ToCp932(utf8);
    return Response(std::move(status), "text/html; charset=Shift_JIS",
                    QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QJsonObject ToJson(const FormFields& fields) {
    QJsonObject object;
    for (const auto& [name, value] : fields)
        object.insert(QString::fromStdString(name), QString::fromStdString(value));
    return object;
}

} // namespace

StandinServer::StandinServer(QString recordFile, PostingAnswer posting, QObject* parent)
    : QObject(parent), recordFile_(std::move(recordFile)), posting_(std::move(posting)) {
    connect(&server_, &QTcpServer::newConnection, this, &StandinServer::OnConnection);
}

bool StandinServer::Listen(quint16 port) {
    return server_.listen(QHostAddress::LocalHost, port);
}

void StandinServer::OnConnection() {
    // Takes every queued connection in a loop, since several can be waiting when the signal fires.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        pending_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pending_.remove(socket);
            socket->deleteLater();
        });
    }
}

void StandinServer::OnReadable(QTcpSocket* socket) {
    auto found = pending_.find(socket);
    if (found == pending_.end())
        return;
    QByteArray& buffer = *found;
    buffer += socket->readAll();

    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (buffer.size() > kMaxHeader)
            socket->abort();
        return;
    }
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        // The name matches in any case, and the value starts at offset 15, the length of
        // "content-length:". A non-number gives 0, and when the header repeats the last one wins.
        if (line.toLower().startsWith("content-length:"))
            contentLength = line.mid(15).trimmed().toLongLong();
    }
    if (contentLength < 0 || contentLength > kMaxBody || requestLine.size() < 2) {
        socket->abort();
        return;
    }
    // Example: with the header ending at 100 and Content-Length 20, the request is complete at 124
    // buffered bytes, 4 of them the blank line.
    if (buffer.size() < headerEnd + 4 + contentLength)
        return; // the body is still on its way

    Request request;
    request.method = requestLine[0];
    const QByteArray target = requestLine[1];
    const qsizetype question = target.indexOf('?');
    // "/kumovi/search.asp?CallSignTo=JA1" splits into path "/kumovi/search.asp" and query
    // "CallSignTo=JA1".
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    request.body = buffer.mid(headerEnd + 4, contentLength);
    // Removed before the answer is written, so a later readyRead on this socket finds no entry and
    // returns; any bytes after the body are ignored.
    pending_.remove(socket);

    socket->write(Answer(request));
    socket->disconnectFromHost();
}

QByteArray StandinServer::Answer(const Request& request) {
    const auto fieldsOf = [](const QByteArray& encoded) {
        return DecodeForm(std::string_view(encoded.constData(), encoded.size()));
    };
    // Only a POST to the posting path is decoded and recorded; any other method there gets the
    // configured posting answer.
    if (request.path == "/kumovi/submit.asp") {
        if (request.method == "POST") {
            const FormFields fields = fieldsOf(request.body);
            Record(request, fields);
            return ShiftJisPage("200 OK", ThanksPage(fields));
        }
        return PostingPageAnswer();
    }
    if (request.path == "/kumovi/search.asp")
        return ShiftJisPage("200 OK", SearchPage(fieldsOf(request.query)));
    if (request.path == "/kumovi/submissions") {
        // Lists every submission recorded since start, as compact UTF-8 JSON, for a test to read
        // back.
        return Response("200 OK", "application/json; charset=utf-8",
                        QJsonDocument(submissions_).toJson(QJsonDocument::Compact));
    }
    return ShiftJisPage("404 Not Found", NotFoundPage());
}

QByteArray StandinServer::PostingPageAnswer() const {
    const auto text = [](const QByteArray& bytes) { return bytes.toStdString(); };
    // Checked in a fixed order: with several options set, the 302 wins, then the script page, then
    // the refresh page, then a non-200 status, then the page file.
    if (!posting_.redirect.isEmpty())
        return Response("302 Found", "text/html; charset=Shift_JIS", {},
                        "Location: " + posting_.redirect + "\r\n");
    if (!posting_.scriptRedirect.isEmpty())
        return ShiftJisPage("200 OK", ScriptRedirectPage(text(posting_.scriptRedirect)));
    if (!posting_.refreshRedirect.isEmpty())
        return ShiftJisPage("200 OK", RefreshRedirectPage(text(posting_.refreshRedirect)));
    if (posting_.status != 200)
        return ShiftJisPage(QByteArray::number(posting_.status) + " Error",
                            ErrorPage(posting_.status));
    if (!posting_.pageFile.isEmpty()) {
        QFile file(posting_.pageFile);
        // A page file that cannot be opened yields the 404 page, not the built-in posting page.
        if (!file.open(QIODevice::ReadOnly))
            return ShiftJisPage("404 Not Found", NotFoundPage());
        // The file's bytes are sent unconverted, so the file has to be Shift_JIS already.
        return Response("200 OK", "text/html; charset=Shift_JIS", file.readAll());
    }
    return ShiftJisPage("200 OK", PostingPage());
}

void StandinServer::Record(const Request& request, const FormFields& fields) {
    QJsonObject entry;
    entry.insert("path", QString::fromLatin1(request.path));
    entry.insert("fields", ToJson(fields));
    entry.insert("received", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    // Kept in memory even when a record file is set; the file gets each entry appended as one
    // compact JSON line, and a failed open is silently skipped.
    submissions_.append(entry);
    if (recordFile_.isEmpty())
        return;
    QFile file(recordFile_);
    if (file.open(QIODevice::Append))
        file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + "\n");
}

} // namespace pelorin::standin
