/*
 * Checks the texts the program shows about a page. LoadFailureReason maps the engine's numeric
 * error codes to a reason, and IsQuietFailure singles out the code of a stopped or replaced load.
 * HttpStatusNote names an HTTP status. DescribeServiceHost turns a service base address into a
 * line naming its host and port, and adds a note when the service is local.
 */
#include "web/qt/load_failure.h"
#include "web/qt/service_host.h"

#include <gtest/gtest.h>
#include <string>

namespace pelorin::browser {
namespace {

TEST(LoadFailureReason, NamesTheCommonFailuresFromTheEnginesCode) {
    struct Case {
        int code;
        const char* reason;
    };
    const Case cases[] = {
        {-102, "接続を拒否されました"},
        {-105, "ホストが見つかりません"},
        {-137, "ホストが見つかりません (名前解決に失敗しました)"},
        {-118, "タイムアウトしました (接続できません)"},
        {-7, "タイムアウトしました"},
        {-107, "TLS (SSL) の接続に失敗しました"},
        {-202, "サーバーの証明書を確認できません (TLS)"}, // a certificate error
        {-12345, "読み込みに失敗しました"},               // unknown to us
    };
    // A code missing from the reason table falls back to the generic reason, as the last case
    // shows.
    for (const Case& c : cases)
        EXPECT_EQ(LoadFailureReason(c.code), c.reason) << c.code;
}

TEST(LoadFailureReason, OnlyAStoppedOrReplacedLoadIsQuiet) {
    // Of the codes tried here, only -3 is quiet; the loop checks that the others, -2 among them,
    // are not.
    EXPECT_TRUE(IsQuietFailure(-3));
    for (const int code : {-2, -102, -105, -118, -202})
        EXPECT_FALSE(IsQuietFailure(code)) << code;
}

TEST(HttpStatusNote, SaysTheStatus) {
    // Only the presence of the number is checked, so the wording around it is free to change.
    EXPECT_NE(HttpStatusNote(500).find("500"), std::string::npos);
    EXPECT_NE(HttpStatusNote(404).find("404"), std::string::npos);
}

TEST(DescribeServiceHost, NamesTheHostAndMarksALocalService) {
    struct Case {
        const char* base;
        const char* line;
        bool local;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8631", "投稿先: 127.0.0.1:8631", true},
        {"http://LocalHost:8080/", "投稿先: LocalHost:8080", true},
        {"http://[::1]:8631", "投稿先: [::1]:8631", true},
        {"https://kumovi.example.jp", "投稿先: kumovi.example.jp", false},
        {"http://127example.jp", "投稿先: 127example.jp", false},
        {"http://user:pw@kumovi.example.jp:81/x", "投稿先: kumovi.example.jp:81", false},
        {"", "投稿先: 未設定", false},
    };
    const std::string local = " (このパソコン内のサービス: Kumovi 本体ではありません)";
    for (const Case& c : cases)
        EXPECT_EQ(DescribeServiceHost(c.base), c.line + (c.local ? local : std::string()))
            << c.base;
}

} // namespace
} // namespace pelorin::browser
