// Sends WSJT-X network messages as an instance would, to try a listener:
//   wsjtx_send [--schema N] HOST PORT KIND [ID [DXCALL]]...
// KIND is heartbeat, status, qso or close; each KIND starts a new message.
// Status and QSO Logged carry DXCALL (JA1ABC when not given), grid PM95,
// FT8 on 14.074 MHz with a Tx offset of 1500 Hz, logged now in UTC.
#include "tools/wsjtx_encoder/wsjtx_encoder.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QStringList>
#include <QUdpSocket>
#include <cstdio>

using namespace pelorin::tools::wsjtx;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    quint32 schema = 2;
    if (args.size() >= 2 && args[0] == "--schema") {
        schema = args[1].toUInt();
        args = args.mid(2);
    }
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: wsjtx_send [--schema N] HOST PORT KIND [ID [DXCALL]]...\n");
        return 2;
    }
    const QHostAddress host(args[0]);
    const quint16 port = static_cast<quint16>(args[1].toUInt());
    QUdpSocket socket;
    const QStringList kinds{"heartbeat", "status", "qso", "close"};
    for (qsizetype i = 2; i < args.size();) {
        const QString kind = args[i++];
        QStringList rest;
        while (i < args.size() && !kinds.contains(args[i]))
            rest << args[i++];
        const QString id = rest.value(0, QStringLiteral("WSJT-X"));
        const QString call = rest.value(1, QStringLiteral("JA1ABC"));
        QByteArray datagram;
        if (kind == "heartbeat") {
            datagram = EncodeHeartbeat({id}, schema);
        } else if (kind == "status") {
            StatusFields f;
            f.id = id;
            f.dxCall = call;
            f.dxGrid = QStringLiteral("PM95");
            datagram = EncodeStatus(f, schema);
        } else if (kind == "qso") {
            QsoLoggedFields f;
            f.id = id;
            f.timeOn = f.timeOff = QDateTime::currentDateTimeUtc();
            f.dxCall = call;
            f.dxGrid = QStringLiteral("PM95");
            f.name = QStringLiteral("Taro");
            f.comments = QStringLiteral("FT8  Sent: -10  Rcvd: -12");
            datagram = EncodeQsoLogged(f, schema);
        } else if (kind == "close") {
            datagram = EncodeClose(id, schema);
        } else {
            std::fprintf(stderr, "unknown message kind: %s\n", qPrintable(kind));
            return 2;
        }
        if (socket.writeDatagram(datagram, host, port) != datagram.size()) {
            std::fprintf(stderr, "cannot send: %s\n", qPrintable(socket.errorString()));
            return 1;
        }
    }
    return 0;
}
