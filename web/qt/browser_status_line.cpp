/*
 * A one-line strip under the browser with two plain-text labels. Follow wires a browser's signals
 * to the left label: an HTTP error status fills it with HttpStatusNote, and the next navigation
 * start clears it. SetServiceBase fills the right label from the service's base address.
 */
#include "web/qt/browser_status_line.h"

#include "web/qt/load_failure.h"
#include "web/qt/posting_browser.h"
#include "web/qt/service_host.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pelorin::browser {

BrowserStatusLine::BrowserStatusLine(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BrowserStatusLine"));
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 1, 6, 1);
    pageNote_ = new QLabel(this);
    pageNote_->setObjectName(QStringLiteral("PageNote"));
    QPalette warning = pageNote_->palette();
    // Dark red text marks the page note as a warning.
    warning.setColor(QPalette::WindowText, QColor(0xA0, 0x00, 0x00));
    pageNote_->setPalette(warning);
    service_ = new QLabel(this);
    service_->setObjectName(QStringLiteral("ServiceHost"));
    service_->setAccessibleName(QStringLiteral("投稿先のサービス"));
    for (QLabel* label : {pageNote_, service_}) {
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // Long texts are cut rather than widen the window.
    pageNote_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A minimum width of one pixel lets the service label shrink below the width of its text.
    service_->setMinimumWidth(1);
    // Stretch 1 gives the note all the width the service label does not take.
    layout->addWidget(pageNote_, 1);
    layout->addWidget(service_);
    // Fixed at one text line plus 4 pixels, so the strip never grows with its content.
    setFixedHeight(fontMetrics().height() + 4);
}

void BrowserStatusLine::Follow(PostingBrowser* browser) {
    connect(browser, &PostingBrowser::navigationStarted, pageNote_, &QLabel::clear);
    // The URL is ignored. With pageNote_ as context, the connection ends when the label does. Each
    // call to Follow adds connections for another browser.
    connect(browser, &PostingBrowser::httpErrorShown, pageNote_, [this](const QUrl&, int status) {
        pageNote_->setText(QString::fromStdString(HttpStatusNote(status)));
    });
}

void BrowserStatusLine::SetServiceBase(const QString& base) {
    // The address goes through toStdString, which encodes it as UTF-8.
    service_->setText(QString::fromStdString(DescribeServiceHost(base.toStdString())));
}

QString BrowserStatusLine::PageNote() const {
    return pageNote_->text();
}

QString BrowserStatusLine::ServiceText() const {
    return service_->text();
}

} // namespace pelorin::browser
