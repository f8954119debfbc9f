/*
 * Posts the spot form shown in the embedded browser and records each submission in a file and in
 * memory. The browser reports each submission through a FormSubmissionWatch: OnSubmitted stores
 * the post, and OnAnswered later adds its HTTP status. Ctrl+Enter runs PostReviewedPage, which
 * reads the page's values, then CheckAndSubmit, then Submit. Each step waits for its own
 * runJavaScript answer, and busySince_ keeps presses from overlapping. A duplicate warning needs a
 * second press while the note still shows. Load signals and documentHandled keep track of whether
 * the page on screen is the one the browser prefilled.
 */
#include "ui/note_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace pelorin::ui {
namespace {

QColor Background(NoteBar::Level level) {
    switch (level) {
    case NoteBar::Level::kInfo:
        return {0xDD, 0xEB, 0xF7};
    case NoteBar::Level::kWarning:
        return {0xFF, 0xF1, 0xC6};
    case NoteBar::Level::kError:
        return {0xF8, 0xD7, 0xDA};
    }
    return {};
}

} // namespace

NoteBar::NoteBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NoteBar"));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 2, 2);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("NoteText"));
    label_->setTextFormat(Qt::PlainText);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label_, 1);
    close_ = new QToolButton(this);
    close_->setText(QStringLiteral("×"));
    close_->setAutoRaise(true);
    close_->setFocusPolicy(Qt::NoFocus);
    close_->setToolTip(QStringLiteral("閉じる"));
    layout->addWidget(close_);
    connect(close_, &QToolButton::clicked, this, &NoteBar::Clear);
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &NoteBar::Clear);
    hide();
}

void NoteBar::Show(Level level, const QString& text, int seconds) {
    level_ = level;
    label_->setText(text);
    QPalette p = palette();
    p.setColor(QPalette::Window, Background(level));
    setPalette(p);
    timer_->stop();
    if (seconds > 0)
        timer_->start(seconds * 1000);
    show();
}

void NoteBar::Clear() {
    timer_->stop();
    if (isHidden())
        return;
    hide();
    label_->clear();
    emit Cleared();
}

QString NoteBar::Text() const {
    return isHidden() ? QString() : label_->text();
}

} // namespace pelorin::ui
