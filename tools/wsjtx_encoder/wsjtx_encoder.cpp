/*
 * Serializes the network messages with QDataStream. Builder writes the shared header; each Encode
 * function streams its fields into the builder in wire order and then takes the bytes. Magic and
 * schema are written before the stream version is set, so only the fields after them depend on the
 * schema.
 */
#include "tools/wsjtx_encoder/wsjtx_encoder.h"

#include <QDataStream>
#include <QIODevice>

namespace pelorin::tools::wsjtx {
namespace {

constexpr quint32 kMagic = 0xadbccbda;

// The header as WSJT-X's message builder writes it: magic and schema, then
// the stream format the schema names, then type and Id.
class Builder {
public:
    Builder(quint32 type, const QString& id, quint32 schema) : out_(&bytes_, QIODevice::WriteOnly) {
        out_ << kMagic << schema;
        // Schema 3 and above selects the Qt 5.4 format and anything lower selects Qt 5.2, so
        // schema 1 also gets 5.2.
        out_.setVersion(schema >= 3 ? QDataStream::Qt_5_4 : QDataStream::Qt_5_2);
        out_ << type;
        *this << id;
    }

    // Texts go out as UTF-8 byte arrays; a null text stays null.
    Builder& operator<<(const QString& text) {
        // Converted to UTF-8 first, because streaming the QString itself would write UTF-16 with a
        // different length prefix.
        out_ << (text.isNull() ? QByteArray() : text.toUtf8());
        return *this;
    }
    // Every other type uses QDataStream's own operator, so the field types in the structs set the
    // width on the wire: a quint64 takes 8 bytes, a bool 1.
    template <class T> Builder& operator<<(const T& value) {
        out_ << value;
        return *this;
    }

    QByteArray Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    // Declared after bytes_, so bytes_ already exists when out_ is constructed on top of it.
    QDataStream out_;
};

} // namespace

QByteArray EncodeHeartbeat(const HeartbeatFields& f, quint32 schema) {
    Builder b(0, f.id, schema);
    b << f.maximumSchema << f.version << f.revision;
    return b.Bytes();
}

QByteArray EncodeStatus(const StatusFields& f, quint32 schema) {
    Builder b(1, f.id, schema);
    b << f.dialHz << f.mode << f.dxCall << f.report << f.txMode << f.txEnabled << f.transmitting
      << f.decoding << f.rxOffsetHz << f.txOffsetHz << f.deCall << f.deGrid << f.dxGrid
      << f.txWatchdog << f.subMode << f.fastMode << f.specialOperation << f.frequencyTolerance
      << f.trPeriod << f.configurationName << f.txMessage;
    return b.Bytes();
}

QByteArray EncodeQsoLogged(const QsoLoggedFields& f, quint32 schema) {
    Builder b(5, f.id, schema);
    b << f.timeOff << f.dxCall << f.dxGrid << f.txHz << f.mode << f.reportSent << f.reportReceived
      << f.txPower << f.comments << f.name << f.timeOn << f.operatorCall << f.myCall << f.myGrid
      << f.exchangeSent << f.exchangeReceived << f.propagationMode;
    return b.Bytes();
}

QByteArray EncodeClose(const QString& id, quint32 schema) {
    // A close message carries nothing beyond the header.
    return Builder(6, id, schema).Bytes();
}

} // namespace pelorin::tools::wsjtx
