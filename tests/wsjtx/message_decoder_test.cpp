/*
 * Checks the datagram decoder against bytes made by the test encoder in two ways: a table of whole
 * datagrams, each with the status and message DecodeDatagram must return, and a sweep that cuts
 * three datagrams at every length. Good cases encode fields through the enc helpers and compare
 * the result with hand-built Status, QsoLogged, Heartbeat and Close values. Bad cases start from
 * one encoded Status and overwrite a single 32-bit header or length word with Patched. Every
 * datagram is copied into a buffer of exactly its own size before decoding, so a read past the end
 * falls outside the allocation.
 */
#include "tools/wsjtx_encoder/wsjtx_encoder.h"
#include "wsjtx/message_decoder.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace pelorin::wsjtx {

// Lets gtest show a DecodeStatus in failure messages as its integer value.
void PrintTo(DecodeStatus status, std::ostream* out) {
    *out << "DecodeStatus(" << static_cast<int>(status) << ")";
}

namespace {

namespace enc = tools::wsjtx;
using namespace std::chrono_literals;

std::string Bytes(const QByteArray& datagram) {
    // toStdString copies by the array's size, so embedded zero bytes stay in the string.
    return datagram.toStdString();
}

// 2026-12-11 09:30:15.250 UTC.
const QDateTime kLoggedOn(QDate(2026, 12, 11), QTime(9, 30, 15, 250), Qt::UTC);
// The same instant as kLoggedOn as a chrono time point, so decoded times compare with it directly;
// the time off below is this plus 75 s, matching addSecs(75).
const UtcTime kLoggedOnUtc =
    std::chrono::sys_days(std::chrono::year(2026) / 12 / 11) + 9h + 30min + 15s + 250ms;

enc::StatusFields WorkingStatus() {
    enc::StatusFields f;
    f.id = QStringLiteral("WSJT-X - IC7300");
    f.dialHz = 7074000;
    f.mode = QStringLiteral("FT8");
    f.dxCall = QStringLiteral("JA1ABC");
    f.txOffsetHz = 1234;
    f.rxOffsetHz = 900;
    f.dxGrid = QStringLiteral("PM95");
    return f;
}

Status DecodedWorkingStatus() {
    // rxOffsetHz from WorkingStatus() has no place here: only id, dial, mode, DX call, Tx offset
    // and DX grid are decoded.
    return Status{"WSJT-X - IC7300", 7074000, "FT8", "JA1ABC", 1234, "PM95"};
}

enc::QsoLoggedFields LoggedQso() {
    enc::QsoLoggedFields f;
    f.id = QStringLiteral("JTDX");
    f.timeOn = kLoggedOn;
    f.timeOff = kLoggedOn.addSecs(75);
    f.dxCall = QStringLiteral("JA1ABC");
    f.dxGrid = QStringLiteral("PM95");
    f.txHz = 14075500;
    f.mode = QStringLiteral("FT4");
    f.reportSent = QStringLiteral("-07");
    f.reportReceived = QStringLiteral("+02");
    f.txPower = QStringLiteral("50");
    f.comments = QStringLiteral("tnx QSO");
    f.name = QStringLiteral("山田");
    return f;
}

// The aggregate puts time off second and time on last, so kLoggedOnUtc + 75s is the time off.
QsoLogged DecodedLoggedQso() {
    return QsoLogged{
        "JTDX", kLoggedOnUtc + 75s, "JA1ABC", "PM95",      14075500, "FT4", "-07", "+02",
        "50",   "tnx QSO",          "山田",   kLoggedOnUtc};
}

// Overwrites the 32-bit value at `offset`, big endian.
std::string Patched(std::string datagram, std::size_t offset, std::uint32_t value) {
    // i = 0 writes bits 24 to 31 first, so 0x7fffffff at offset 12 becomes the bytes 0x7f, 0xff,
    // 0xff, 0xff; the string is a copy, so the caller's datagram is unchanged.
    for (int i = 0; i < 4; ++i)
        datagram[offset + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
    return datagram;
}

// Offset of the DX call's length in a Status of WorkingStatus(): header (12),
// Id (4 + 15), dial (8), mode (4 + 3).
constexpr std::size_t kStatusDxCallLength = 12 + 4 + 15 + 8 + 4 + 3;

struct DecodeCase {
    std::string name;
    std::string datagram;
    DecodeStatus status;
    std::optional<Message> message;
};

std::ostream& operator<<(std::ostream& out, const DecodeCase& c) {
    return out << c.name;
}

std::vector<DecodeCase> DecodeCases() {
    std::vector<DecodeCase> cases;
    // Each well-formed type is checked under schemas 2 and 3; 1 and 4 are refused further down.
    for (quint32 schema : {2u, 3u}) {
        const std::string s = std::to_string(schema);
        cases.push_back(
            {("HeartbeatSchema" + s),
             Bytes(enc::EncodeHeartbeat({"WSJT-X - IC7300", 3, "2.6.1", "abc"}, schema)),
             DecodeStatus::kDecoded, Heartbeat{"WSJT-X - IC7300", 3}});
        cases.push_back({("StatusSchema" + s), Bytes(enc::EncodeStatus(WorkingStatus(), schema)),
                         DecodeStatus::kDecoded, DecodedWorkingStatus()});
        cases.push_back({("QsoLoggedSchema" + s), Bytes(enc::EncodeQsoLogged(LoggedQso(), schema)),
                         DecodeStatus::kDecoded, DecodedLoggedQso()});
        cases.push_back({("CloseSchema" + s), Bytes(enc::EncodeClose("JTDX", schema)),
                         DecodeStatus::kDecoded, Close{"JTDX"}});
    }

    // A null QString must decode as an empty text, the same as the empty one in EmptyDxCall.
    enc::StatusFields nullTexts = WorkingStatus();
    nullTexts.dxGrid = QString();
    nullTexts.mode = QString();
    Status nullDecoded = DecodedWorkingStatus();
    nullDecoded.dxGrid.clear();
    nullDecoded.mode.clear();
    cases.push_back({"NullTextsReadAsEmpty", Bytes(enc::EncodeStatus(nullTexts)),
                     DecodeStatus::kDecoded, nullDecoded});

    enc::StatusFields noCall = WorkingStatus();
    noCall.dxCall = QStringLiteral("");
    Status noCallDecoded = DecodedWorkingStatus();
    noCallDecoded.dxCall.clear();
    cases.push_back(
        {"EmptyDxCall", Bytes(enc::EncodeStatus(noCall)), DecodeStatus::kDecoded, noCallDecoded});

    // The explicit length 10 keeps the leading zero bytes, which the bare literal would stop at;
    // the tail looks like a text of length 5 yet must be ignored.
    cases.push_back({"BytesAfterTheFieldsAreIgnored",
                     Bytes(enc::EncodeStatus(WorkingStatus()) + QByteArray("\0\0\0\x05later", 10)),
                     DecodeStatus::kDecoded, DecodedWorkingStatus()});

    // Heartbeats before schema 3 end after the Id.
    QByteArray oldHeartbeat = enc::EncodeClose("WSJT-X");
    // Zeroing the last byte of the type field makes this Close read as a heartbeat ending after
    // its Id; with no maximum schema field the expected value is 2.
    oldHeartbeat[11] = 0;
    cases.push_back({"HeartbeatWithoutMaximumSchema", Bytes(oldHeartbeat), DecodeStatus::kDecoded,
                     Heartbeat{"WSJT-X", 2}});

    // Times: UTC + 9 h is the same instant; a null time is no time.
    enc::QsoLoggedFields zoned = LoggedQso();
    // The same instant at UTC+9 must decode to kLoggedOnUtc, and the null time off as an empty
    // optional.
    zoned.timeOn = kLoggedOn.toOffsetFromUtc(9 * 3600);
    zoned.timeOff = QDateTime();
    QsoLogged zonedDecoded = DecodedLoggedQso();
    zonedDecoded.timeOff.reset();
    cases.push_back({"OffsetTimeAndNullTime", Bytes(enc::EncodeQsoLogged(zoned)),
                     DecodeStatus::kDecoded, zonedDecoded});

    enc::QsoLoggedFields named = LoggedQso();
    // A time in a named zone, not a fixed offset, is refused as a whole with kUnsupportedTime.
    named.timeOn = kLoggedOn.toTimeZone(QTimeZone("Asia/Tokyo"));
    cases.push_back({"TimeZoneTimeCannotBeRead", Bytes(enc::EncodeQsoLogged(named)),
                     DecodeStatus::kUnsupportedTime, std::nullopt});

    // Each malformed case changes one word of this Status: offset 0 the magic, 4 the schema, 8 the
    // type, 12 the Id's length.
    const std::string status = Bytes(enc::EncodeStatus(WorkingStatus()));
    cases.push_back(
        {"WrongMagic", Patched(status, 0, 0xadbccbdb), DecodeStatus::kWrongMagic, std::nullopt});
    cases.push_back(
        {"SchemaOne", Patched(status, 4, 1), DecodeStatus::kUnknownSchema, std::nullopt});
    cases.push_back(
        {"SchemaFour", Patched(status, 4, 4), DecodeStatus::kUnknownSchema, std::nullopt});
    cases.push_back(
        {"DecodeMessageIsSkipped", Patched(status, 8, 2), DecodeStatus::kOtherType, std::nullopt});
    cases.push_back(
        {"LoggedAdifIsSkipped", Patched(status, 8, 12), DecodeStatus::kOtherType, std::nullopt});
    // Fifteen bytes hold the 12-byte header and three bytes of the Id's length; this is kTooShort,
    // not kTruncated.
    cases.push_back(
        {"ShorterThanAHeader", status.substr(0, 15), DecodeStatus::kTooShort, std::nullopt});
    cases.push_back({"Empty", std::string(), DecodeStatus::kTooShort, std::nullopt});
    cases.push_back({"IdLengthPastTheEnd", Patched(status, 12, 0x7fffffff),
                     DecodeStatus::kTruncated, std::nullopt});
    cases.push_back({"TextLengthPastTheEnd", Patched(status, kStatusDxCallLength, 0xfffffffe),
                     DecodeStatus::kTruncated, std::nullopt});
    // The DX call's length sits at bytes 46 to 49 and the cut at 56 leaves bytes 50 to 55, six
    // bytes, so a declared 7 runs one byte past the end.
    cases.push_back({"TextLengthOneByteTooLong",
                     Patched(status.substr(0, kStatusDxCallLength + 10), kStatusDxCallLength, 7),
                     DecodeStatus::kTruncated, std::nullopt});
    return cases;
}

class DecodeTableTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTableTest, Decodes) {
    const DecodeCase& c = GetParam();
    // An exact-size copy, so a read past the end shows under a sanitiser.
    const auto bytes = std::make_unique<std::uint8_t[]>(c.datagram.size());
    std::copy(c.datagram.begin(), c.datagram.end(), bytes.get());
    const DecodeResult result = DecodeDatagram(std::span(bytes.get(), c.datagram.size()));
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.message, c.message);
}

// Test names come from DecodeCase::name, so names must stay letters and digits for gtest.
INSTANTIATE_TEST_SUITE_P(Datagrams, DecodeTableTest, ::testing::ValuesIn(DecodeCases()),
                         [](const auto& test) { return test.param.name; });

TEST(DecodeSchemaTest, TheSchemaOfTheHeaderIsReported) {
    EXPECT_EQ(DecodeDatagram(Bytes(enc::EncodeClose("X", 2))).schema, 2u);
    EXPECT_EQ(DecodeDatagram(Bytes(enc::EncodeClose("X", 3))).schema, 3u);
}

struct TruncationCase {
    std::string name;
    std::string datagram;
    // Bytes after the last field that is read.
    std::size_t unreadTail;
};

std::ostream& operator<<(std::ostream& out, const TruncationCase& c) {
    return out << c.name;
}

class TruncationTest : public ::testing::TestWithParam<TruncationCase> {};

// Every cut before the last field read is refused; every cut after it gives
// the whole message. Each cut is an exact-size buffer.
TEST_P(TruncationTest, EveryCutBeforeTheLastFieldIsRefused) {
    const TruncationCase& c = GetParam();
    const DecodeResult whole = DecodeDatagram(c.datagram);
    ASSERT_EQ(whole.status, DecodeStatus::kDecoded);
    // For Status this is the encoded size less 30; every cut from there up to the full size must
    // give the same message.
    const std::size_t needed = c.datagram.size() - c.unreadTail;
    for (std::size_t size = 0; size <= c.datagram.size(); ++size) {
        const auto bytes = std::make_unique<std::uint8_t[]>(size);
        std::copy_n(c.datagram.begin(), size, bytes.get());
        const DecodeResult cut = DecodeDatagram(std::span(bytes.get(), size));
        if (size < needed) {
            // Short cuts such as 0 or 15 bytes give kTooShort, longer ones kTruncated; either is
            // accepted.
            EXPECT_TRUE(cut.status == DecodeStatus::kTruncated ||
                        cut.status == DecodeStatus::kTooShort)
                << "cut at " << size;
            EXPECT_FALSE(cut.message) << "cut at " << size;
        } else {
            EXPECT_EQ(cut.message, whole.message) << "cut at " << size;
        }
    }
}

// The tails add up from the sizes listed: Status 1+4+1+1+4+4+11+4 = 30, QSO Logged 4+10+8+8+4 =
// 34, and Close is read to its end, so 0.
INSTANTIATE_TEST_SUITE_P(
    Messages, TruncationTest,
    ::testing::Values(
        // Status: Tx watchdog 1, sub-mode 4, fast 1, special 1, tolerance 4,
        // period 4, configuration 4 + 7, Tx message 4.
        TruncationCase{"Status", Bytes(enc::EncodeStatus(WorkingStatus())), 30},
        // QSO Logged: operator 4, my call 4 + 6, my grid 4 + 4, exchanges
        // 4 + 4, propagation 4.
        TruncationCase{"QsoLogged", Bytes(enc::EncodeQsoLogged(LoggedQso())), 34},
        TruncationCase{"Close", Bytes(enc::EncodeClose("WSJT-X")), 0}),
    [](const auto& test) { return test.param.name; });

} // namespace
} // namespace pelorin::wsjtx
