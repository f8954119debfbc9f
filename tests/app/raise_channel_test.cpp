/*
 * Tests the local-socket raise channel. RaiseListener calls its callback with the token that each
 * connecting peer carries, and AskRunningInstanceToRaise connects the way a second start does.
 * RaiseRequest builds the one-line request and ActivationTokenOf reads it back. The listener needs
 * an event loop, which QTest::qWaitFor runs while the test waits for the callback.
 */
#include "app/raise_channel.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using pelorin::app::ActivationTokenOf;
using pelorin::app::AskRunningInstanceToRaise;
using pelorin::app::RaiseListener;
using pelorin::app::RaiseRequest;

namespace {

QString Channel() {
    // The pid in the socket path keeps parallel test runs apart.
    return QString("/tmp/pelorin-raise-test-%1.sock").arg(QCoreApplication::applicationPid());
}

TEST(RaiseChannel, SecondStartReachesTheRunningInstanceWithItsToken) {
    std::vector<std::string> tokens;
    RaiseListener listener(Channel(), [&](const std::string& token) { tokens.push_back(token); });
    // The asking side blocks; let it run beside the listener's event loop.
    EXPECT_TRUE(AskRunningInstanceToRaise(Channel()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tokens.size() == 1; }, 3000));
    EXPECT_TRUE(AskRunningInstanceToRaise(Channel(), "mutter/pelorin/42_TIME1234"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tokens.size() == 2; }, 3000));
    EXPECT_EQ(tokens, (std::vector<std::string>{"", "mutter/pelorin/42_TIME1234"}));
    // With nothing listening at that path, the ask reports failure.
    EXPECT_FALSE(AskRunningInstanceToRaise(Channel() + ".none"));
}

// An older second start, or anything else that merely connects, still
// brings the window forward, once.
TEST(RaiseChannel, SilentOrOversizedPeersRaiseOnceWithoutAToken) {
    std::vector<std::string> tokens;
    RaiseListener listener(Channel(), [&](const std::string& token) { tokens.push_back(token); });
    QLocalSocket silent;
    silent.connectToServer(Channel());
    ASSERT_TRUE(silent.waitForConnected(1000));
    // A peer that sends nothing still counts once, with an empty token, without the listener
    // waiting for it to close.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tokens.size() == 1; }, 3000))
        << "a peer that keeps the line open and says nothing";

    QLocalSocket flood;
    flood.connectToServer(Channel());
    ASSERT_TRUE(flood.waitForConnected(1000));
    flood.write(QByteArray("raise ") + QByteArray(100000, 'x'));
    flood.waitForBytesWritten(1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tokens.size() == 2; }, 3000));
    // Waiting longer shows that the oversized request produces neither a later second call nor a
    // token.
    QTest::qWait(1200);
    EXPECT_EQ(tokens, (std::vector<std::string>{"", ""}));
}

TEST(RaiseRequest, CarriesOnlyWhatCanBeAToken) {
    struct Case {
        const char* name;
        std::string token;
        std::string request;
    };
    // A token with a blank, a line break, a control byte or more than 1024 bytes is dropped,
    // leaving the plain "raise\n".
    const Case cases[] = {
        {"none", "", "raise\n"},
        {"mutter", "gnome-shell/pelorin/1234-0-host_TIME5678",
         "raise gnome-shell/pelorin/1234-0-host_TIME5678\n"},
        {"kwin", "a1b2c3d4-e5f6", "raise a1b2c3d4-e5f6\n"},
        {"blank inside", "two words", "raise\n"},
        {"line break", "x\nraise y", "raise\n"},
        {"control", std::string("x\0y", 3), "raise\n"},
        {"too long", std::string(1025, 'x'), "raise\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RaiseRequest(c.token), c.request) << c.name;
        EXPECT_EQ(ActivationTokenOf(c.request), c.request == "raise\n" ? "" : c.token) << c.name;
    }
    // A carriage return before the line feed is accepted; a missing space, another word or an
    // empty token each give "".
    EXPECT_EQ(ActivationTokenOf("raise tok\r\n"), "tok");
    EXPECT_EQ(ActivationTokenOf("raisetok\n"), "");
    EXPECT_EQ(ActivationTokenOf("lower tok\n"), "");
    EXPECT_EQ(ActivationTokenOf("raise \n"), "");
}

} // namespace
