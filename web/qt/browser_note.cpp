/*
 * Draws an opaque note over the whole area of a browser view. It stays a hidden child of the view
 * until Show. An event filter on the view keeps it sized to the view and, while it is shown,
 * raises it again when the view gains children that would otherwise cover it.
 */
#include "web/qt/browser_note.h"

#include <QChildEvent>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace pelorin::browser {

BrowserNote::BrowserNote(QWidget* view) : QWidget(view) {
    setObjectName(QStringLiteral("BrowserNote"));
    setFocusPolicy(Qt::NoFocus);
    // A filled background keeps the page beneath from showing through.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xFA, 0xFA, 0xF7));
    p.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    setPalette(p);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->setSpacing(10);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("BrowserNoteTitle"));
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    title_->setFont(bold);
    body_ = new QLabel(this);
    body_->setObjectName(QStringLiteral("BrowserNoteBody"));
    for (QLabel* label : {title_, body_}) {
        // Plain text, so markup in a title or an error text is shown as written.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
    }
    layout->addStretch(1);
    view->installEventFilter(this);
    // It starts hidden, so Showing() and Text() report no note.
    hide();
}

void BrowserNote::Show(const QString& title, const QString& body) {
    title_->setText(title);
    body_->setText(body);
    setGeometry(parentWidget()->rect());
    show();
    // Raised above the children the view already has.
    raise();
}

void BrowserNote::Clear() {
    hide();
    // The labels are emptied as well as hidden.
    title_->clear();
    body_->clear();
}

QString BrowserNote::Text() const {
    return Showing() ? title_->text() + '\n' + body_->text() : QString();
}

bool BrowserNote::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // The engine adds its drawing surface when a page first needs one.
        if (event->type() == QEvent::ChildAdded && Showing())
            raise();
    }
    // The event is never consumed, so the view still handles it.
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin::browser
