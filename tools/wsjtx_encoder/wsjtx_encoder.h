/*
 * Declares the field sets of three messages, with defaults that describe a plausible FT8 station,
 * and the encoders that turn them into datagrams. A caller changes only the fields it needs and
 * passes the struct and a schema to the matching Encode function.
 */
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace pelorin::tools::wsjtx {

// Every field of the messages as WSJT-X 2.6 writes them. A null QString is
// written as a null byte array, an empty one as an empty byte array.
struct HeartbeatFields {
    QString id = QStringLiteral("WSJT-X");
    quint32 maximumSchema = 3;
    QString version = QStringLiteral("2.6.1");
    // QStringLiteral("") is empty but not null, so it is sent as an empty byte array; a
    // default-constructed QString such as dxCall is null.
    QString revision = QStringLiteral("");
};

struct StatusFields {
    QString id = QStringLiteral("WSJT-X");
    // In Hz: 14074000 is 14.074 MHz.
    quint64 dialHz = 14074000;
    QString mode = QStringLiteral("FT8");
    QString dxCall;
    QString report = QStringLiteral("-10");
    QString txMode = QStringLiteral("FT8");
    bool txEnabled = false;
    bool transmitting = false;
    bool decoding = false;
    quint32 rxOffsetHz = 1200;
    quint32 txOffsetHz = 1500;
    QString deCall = QStringLiteral("JA1ZZZ");
    QString deGrid = QStringLiteral("PM95");
    QString dxGrid;
    bool txWatchdog = false;
    QString subMode = QStringLiteral("");
    bool fastMode = false;
    quint8 specialOperation = 0;
    quint32 frequencyTolerance = 0xffffffff;
    quint32 trPeriod = 0xffffffff;
    QString configurationName = QStringLiteral("Default");
    QString txMessage = QStringLiteral("");
};

struct QsoLoggedFields {
    QString id = QStringLiteral("WSJT-X");
    // A default QDateTime is invalid, and it is streamed that way unless the caller sets a time.
    QDateTime timeOff;
    QString dxCall;
    QString dxGrid;
    quint64 txHz = 14075500;
    QString mode = QStringLiteral("FT8");
    QString reportSent = QStringLiteral("-10");
    QString reportReceived = QStringLiteral("-12");
    QString txPower = QStringLiteral("");
    QString comments = QStringLiteral("");
    QString name = QStringLiteral("");
    QDateTime timeOn;
    QString operatorCall = QStringLiteral("");
    QString myCall = QStringLiteral("JA1ZZZ");
    QString myGrid = QStringLiteral("PM95");
    QString exchangeSent = QStringLiteral("");
    QString exchangeReceived = QStringLiteral("");
    QString propagationMode = QStringLiteral("");
};

// Schema 2 writes with the Qt 5.2 stream format, schema 3 with Qt 5.4.
QByteArray EncodeHeartbeat(const HeartbeatFields& fields, quint32 schema = 2);
// The schema defaults to 2 for every encoder, which means the Qt 5.2 format unless the caller asks
// for 3.
QByteArray EncodeStatus(const StatusFields& fields, quint32 schema = 2);
QByteArray EncodeQsoLogged(const QsoLoggedFields& fields, quint32 schema = 2);
QByteArray EncodeClose(const QString& id, quint32 schema = 2);

} // namespace pelorin::tools::wsjtx
