/*
 * Builds each page of the posting service as a UTF-8 HTML string for the server to encode. Head
 * opens every page with a charset declaration, a title, optional extra head markup and the
 * test-service banner. Each page function then appends its own body and closes the document.
 * Options turns an item list into select options valued by index, and FieldTable echoes decoded
 * form fields, escaped, into a table.
 */
#include "tools/kumovi_standin/pages.h"

#include "spot/spot_items.h"

#include <string_view>

namespace pelorin::standin {
namespace {

// On every page, so that a spot typed here is never taken for a real one.
constexpr std::string_view kTestServiceBanner =
    "<div id=standin-banner style=\"background:#c00000;color:#ffffff;font-weight:bold;"
    "padding:6px 10px;margin-bottom:8px\">"
    "ローカルのテスト用サービスです。ここに投稿した内容は Kumovi には届きません。"
    "</div>\n";

// extraHead is inserted unescaped inside head, so callers escape what they put in it, as
// RefreshRedirectPage does.
std::string Head(std::string_view title, std::string_view extraHead = {}) {
    std::string html = "<html>\n<head>\n<meta http-equiv=\"Content-Type\" "
                       "content=\"text/html; charset=Shift_JIS\">\n<title>";
    html += title;
    html += "</title>\n";
    html += extraHead;
    html += "</head>\n<body bgcolor=#f0f4ff text=#000000>\n";
    html += kTestServiceBanner;
    return html;
}

// Option values are indexes, not item texts: the third item of a list is sent as value=2.
template <typename Items> std::string Options(const Items& items) {
    std::string html;
    for (std::size_t i = 0; i < items.size(); ++i) {
        html += "<option value=" + std::to_string(i) + ">";
        html += items[i];
        html += "</option>\n";
    }
    return html;
}

std::string FieldTable(const FormFields& fields) {
    std::string html = "<table border=1 cellspacing=0 cellpadding=3>\n";
    for (const auto& [name, value] : fields)
        html += "<tr><th>" + HtmlEscape(name) + "</th><td>" + HtmlEscape(value) + "</td></tr>\n";
    return html + "</table>\n";
}

} // namespace

// Written the way a Japanese ASP site of its age writes forms: unquoted
// attributes, a table layout, notes right after the inputs.
std::string PostingPage() {
    // The form posts to submit.asp relative to this page's own path, so a POST returns to the same
    // address that served the page.
    std::string html = Head("Kumovi スポット投稿");
    html += "<h3>Kumovi DXクラスタ　スポット投稿</h3>\n"
            "<form method=POST action=submit.asp name=SpotForm>\n"
            "<table border=0 cellspacing=1 cellpadding=3 bgcolor=#8090c0>\n"
            "<tr bgcolor=#ffffff><td>運用局コールサイン</td><td>"
            "<input type=text name=CallSignTo size=14 maxlength=16>　ＪＡ局限定</td></tr>\n"
            "<tr bgcolor=#ffffff><td>運用周波数</td><td>"
            "<input type=text name=Frequency size=12 maxlength=12>　kHz</td></tr>\n"
            "<tr bgcolor=#ffffff><td>運用スタイル</td><td><select name=OperationMode>\n";
    // Both selects take their items from the spot lists, so an index sent back by the form picks
    // the same item in those lists.
    html += Options(spot::kOperatingStyleItems);
    html += "</select></td></tr>\n"
            "<tr bgcolor=#ffffff><td>運用モード</td><td><select name=Mode>\n";
    html += Options(spot::kModeItems);
    html += "</select></td></tr>\n"
            "<tr bgcolor=#ffffff><td>運用地</td><td>"
            "<input type=text name=QTH size=40 maxlength=80></td></tr>\n"
            "<tr bgcolor=#ffffff><td>コメント</td><td>"
            "<input type=text name=Comments size=60 maxlength=120></td></tr>\n"
            "<tr bgcolor=#ffffff><td>レポーター</td><td>"
            "<input type=text name=CallSignFrom size=14 maxlength=16>　ＱＴＨ "
            "<input type=text name=QTHFrom size=24 maxlength=80></td></tr>\n"
            "<tr bgcolor=#ffffff><td>パスワード</td><td>"
            "<input type=password name=Password size=12 maxlength=16></td></tr>\n"
            "</table>\n"
            "<p><input type=submit name=Submit value=\"投稿する\"> "
            "<input type=reset value=\"やり直し\"></p>\n"
            "</form>\n"
            "<p><a href=search.asp?Menu=Find>データベース検索</a></p>\n"
            "</body>\n</html>\n";
    return html;
}

std::string ThanksPage(const FormFields& submitted) {
    std::string html = Head("Kumovi 投稿完了");
    html += "<h3>投稿ありがとうございました。</h3>\n";
    html += FieldTable(submitted);
    html += "<p><a href=submit.asp>続けて投稿する</a></p>\n</body>\n</html>\n";
    return html;
}

std::string SearchPage(const FormFields& query) {
    std::string callsign;
    // When CallSignTo appears more than once the last value wins; without it the heading shows
    // nothing.
    for (const auto& [name, value] : query) {
        if (name == "CallSignTo")
            callsign = value;
    }
    std::string html = Head("Kumovi データベース検索");
    // The id searched marks the echoed callsign so that a test can find it in the page.
    html += "<h3>検索結果: <span id=searched>" + HtmlEscape(callsign) + "</span></h3>\n";
    html += FieldTable(query);
    html += "<p>該当するスポットはありません。</p>\n</body>\n</html>\n";
    return html;
}

std::string ErrorPage(int status) {
    std::string html = Head("Kumovi エラー");
    // The status number appears in the heading, so a 503 run shows (503).
    html += "<h3 id=service-message>ただいまメンテナンス中です (" + std::to_string(status) +
            ")</h3>\n<p>しばらくしてからもう一度お試しください。</p>\n</body>\n</html>\n";
    return html;
}

std::string ScriptRedirectPage(std::string_view target) {
    std::string html = Head("Kumovi 移転");
    // The script sets location.href as soon as the page runs, with the target inside a
    // double-quoted string.
    html += "<p>移転しました。</p>\n<script>location.href = \"" + HtmlEscape(target) +
            "\";</script>\n</body>\n</html>\n";
    return html;
}

std::string RefreshRedirectPage(std::string_view target) {
    // A delay of 0 sends the browser on at once; the tag reaches the head through Head's
    // extraHead.
    const std::string refresh =
        "<meta http-equiv=refresh content=\"0; url=" + HtmlEscape(target) + "\">\n";
    std::string html = Head("Kumovi 移転", refresh);
    html += "<p>移転しました。</p>\n</body>\n</html>\n";
    return html;
}

std::string NotFoundPage() {
    // Served for every unknown path and for a page file that cannot be opened.
    return Head("Not Found") + "<h3>404 Not Found</h3>\n</body>\n</html>\n";
}

} // namespace pelorin::standin
