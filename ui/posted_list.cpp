/*
 * Shows the latest posts in a table window and turns a picked post back into spot fields.
 * ShowPosts copies up to kRows posts, newest first, into shown_, fills one text row per post and
 * focuses the table. Enter or a double click runs PickCurrent, which hides the window and passes
 * the post of the current row to the handler set with SetPickHandler. ApplyPostedSpot writes a
 * post into the main window's fields and replays their Enter actions in field order.
 */
#include "ui/posted_list.h"

#include "text/trim.h"
#include "ui/cp932_text.h"
#include "ui/field_colour.h"
#include "ui/main_window.h"

#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pelorin::ui {
namespace {

// Record texts are UTF-8 bytes; the explicit size means the string needs no terminator.
QString Text(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Texts in one row of the list, which has no room for line breaks.
QString OneLine(const std::string& utf8) {
    // A comment holding "a\tb\nc" shows as "a b c". Each tab, carriage return and line feed
    // becomes one space, so a CRLF turns into two spaces.
    QString text = Text(utf8);
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

PostedListWindow::PostedListWindow(QWidget* mainWindow) : QWidget(mainWindow, Qt::Window) {
    setObjectName(QStringLiteral("PostedList"));
    setWindowTitle(QStringLiteral("Pelorin - 投稿の記録"));
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(760, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new QTableWidget(this);
    list_->setObjectName(QStringLiteral("PostedListView"));
    list_->setColumnCount(8);
    list_->setHorizontalHeaderLabels({QStringLiteral("時刻 (UTC)"), QStringLiteral("コールサイン"),
                                      QStringLiteral("周波数"), QStringLiteral("スタイル"),
                                      QStringLiteral("モード"), QStringLiteral("運用地"),
                                      QStringLiteral("コメント"), QStringLiteral("応答")});
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->verticalHeader()->hide();
    list_->setWordWrap(false);
    list_->setToolTip(
        QStringLiteral("Enterキーまたはダブルクリックで入力欄へ （ ESCキーで戻る ）"));
    list_->installEventFilter(this);
    connect(list_, &QTableWidget::cellDoubleClicked, this, [this] { PickCurrent(); });
    layout->addWidget(list_);
}

void PostedListWindow::ShowPosts(const std::vector<spot::PostedSpot>& posts) {
    // Reverse iterators take the posts newest first. With 250 posts only the last 100 (kRows) are
    // copied; with 3 posts all 3 are. shown_ holds copies, so the rows do not depend on `posts`
    // afterwards.
    shown_.assign(posts.rbegin(),
                  posts.rbegin() + static_cast<std::ptrdiff_t>(std::min(posts.size(), kRows)));
    list_->setRowCount(static_cast<int>(shown_.size()));
    for (int row = 0; row < list_->rowCount(); ++row) {
        const spot::PostedSpot& post = shown_[static_cast<std::size_t>(row)];
        // utcSeconds is read as seconds since 1970 in UTC, so the time column shows UTC whatever
        // the system's zone.
        const QDateTime time = QDateTime::fromSecsSinceEpoch(post.utcSeconds, Qt::UTC);
        // The cells follow the order of the eight header labels; a post with no answer yet shows
        // "-" in the last column.
        const QString cells[] = {time.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                                 OneLine(post.callsign),
                                 OneLine(post.frequencyKhz),
                                 OneLine(post.style),
                                 OneLine(post.mode),
                                 OneLine(post.qth),
                                 OneLine(post.comment),
                                 post.httpStatus ? QString::number(*post.httpStatus)
                                                 : QStringLiteral("-")};
        // Eight matches setColumnCount in the constructor; the table takes ownership of each new
        // item.
        for (int column = 0; column < 8; ++column)
            list_->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    list_->resizeColumnsToContents();
    // Selecting row 0, the newest post, lets Enter pick it at once; an empty list has no row to
    // select.
    if (list_->rowCount() > 0)
        list_->selectRow(0);
    // Raising and activating bring the window forward even when it was already open behind the
    // main window. The focus on the table sends keys through the event filter.
    show();
    raise();
    activateWindow();
    list_->setFocus(Qt::OtherFocusReason);
}

bool PostedListWindow::eventFilter(QObject* watched, QEvent* event) {
    // Enter and Escape are caught before the table handles them, and returning true stops the
    // table's own handling. Other keys go on as usual.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            PickCurrent();
            return true;
        }
        if (key == Qt::Key_Escape) {
            hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PostedListWindow::PickCurrent() {
    // currentRow is -1 when there is no current cell; the bounds check also covers a table that is
    // out of step with shown_.
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(shown_.size()))
        return;
    // The post is copied before hide, so the handler does not depend on shown_ while it runs.
    const spot::PostedSpot picked = shown_[static_cast<std::size_t>(row)];
    hide();
    // Without a handler, a pick only closes the window.
    if (pick_)
        pick_(picked);
}

void ApplyPostedSpot(TForm1& form1, const spot::PostedSpot& spot) {
    form1.State().HamlogPicked = false;
    form1.combo_CALL->setEditText(Text(spot.callsign).trimmed());
    form1.combo_Freq->setEditText(Text(spot.frequencyKhz).trimmed());
    // From code: the mode list's change action does not run.
    form1.combo_MODE->setCurrentIndex(spot::ModeIndexOf(spot.mode));
    form1.combo_QTH->setEditText(Text(spot.qth));
    form1.combo_Comments->setEditText(Text(spot.comment));

    // The same '\r' is passed by reference to each field's key handler, as if Enter were pressed
    // there in turn.
    char key = '\r';
    form1.combo_CALLKeyPress(form1.combo_CALL, key);
    // The callsign's Enter action chose a style from its suffix; the one
    // posted is what the user settled on.
    if (const int style = spot::StyleIndexOf(spot.style); style > 0)
        form1.combo_OperationMode->setCurrentIndex(style);
    form1.combo_FreqKeyPress(form1.combo_Freq, key);
    form1.combo_OperationModeKeyPress(form1.combo_OperationMode, key);
    form1.combo_MODEKeyPress(form1.combo_MODE, key);
    form1.combo_QTHKeyPress(form1.combo_QTH, key);
    form1.combo_CommentsKeyPress(form1.combo_Comments, key);
    // An empty comment is marked not confirmed after its Enter action.
    if (form1.combo_Comments->currentText().isEmpty())
        SetConfirmed(form1.combo_Comments, false);

    // The password is trimmed after conversion to code page 932. One made only of spaces counts as
    // absent, so the fields are filled without going on to Button1Click.
    if (!text::Trim(ToCp932(form1.edt_Password->text())).empty()) {
        form1.edt_PasswordKeyPress(form1.edt_Password, key);
        form1.Button1Click();
    }
}

} // namespace pelorin::ui
