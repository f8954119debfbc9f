/*
 * Turns engine network error codes into Japanese reasons for the user. It tries the table of known
 * codes first, then the certificate range, then one general reason. It also picks out the aborted
 * code as quiet and builds the note for HTTP error statuses.
 */
#include "web/qt/load_failure.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace pelorin::browser {
namespace {

constexpr int kAborted = -3;

struct Reason {
    int code;
    std::string_view text;
};

// The engine's network error codes the user is likely to meet.
constexpr std::array<Reason, 27> kReasons = {{
    {-2, "読み込みに失敗しました"},
    {-7, "タイムアウトしました"},
    {-10, "アクセスが拒否されました"},
    {-21, "ネットワークの接続が切り替わりました"},
    {-100, "接続が切れました"},
    {-101, "接続がリセットされました"},
    {-102, "接続を拒否されました"},
    {-103, "接続が中断されました"},
    {-104, "接続できませんでした"},
    {-105, "ホストが見つかりません"},
    {-106, "ネットワークに接続されていません"},
    {-107, "TLS (SSL) の接続に失敗しました"},
    {-108, "アドレスが正しくありません"},
    {-109, "ホストに到達できません"},
    {-111, "プロキシ経由で接続できませんでした"},
    {-113, "TLS (SSL) の接続に失敗しました (暗号方式が合いません)"},
    {-118, "タイムアウトしました (接続できません)"},
    {-130, "プロキシに接続できませんでした"},
    {-137, "ホストが見つかりません (名前解決に失敗しました)"},
    {-300, "アドレスが正しくありません"},
    {-301, "この形式のアドレスは開けません"},
    {-302, "この形式のアドレスは開けません"},
    {-310, "リダイレクトが多すぎます"},
    {-312, "このポートへの接続はブラウザが許可していません"},
    {-320, "サーバーの応答が正しくありません"},
    {-324, "サーバーから応答がありませんでした"},
    {-501, "安全でない応答のため開けません"},
}};

bool IsCertificateError(int code) {
    // Certificate errors are the range -200 to -299, so -250 is one and -300 falls outside.
    return code <= -200 && code > -300;
}

} // namespace

std::string LoadFailureReason(int netError) {
    // A linear search, in which the first entry with the code wins.
    const auto found = std::find_if(kReasons.begin(), kReasons.end(),
                                    [netError](const Reason& r) { return r.code == netError; });
    if (found != kReasons.end())
        return std::string(found->text);
    if (IsCertificateError(netError))
        return "サーバーの証明書を確認できません (TLS)";
    return "読み込みに失敗しました";
}

bool IsQuietFailure(int netError) {
    // Only the aborted code is quiet; every other code reaches the user.
    return netError == kAborted;
}

std::string HttpStatusNote(int status) {
    // For status 503, the note begins "サービスがエラー 503 を返しました".
    return "サービスがエラー " + std::to_string(status) +
           " を返しました。表示しているのはサービスからのメッセージです。";
}

} // namespace pelorin::browser
