#include "ui/input_method_guard.h"

#include "text/full_width_ascii.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace pelorin::ui {
namespace {

// Strips what the input method commits while an Enter key is handled, and a
// commit of a composition that was abandoned: emptied or cancelled, it is
// only hidden, and Qt's ibus plugin commits it when the focus moves on (Tab,
// a click, an Enter action).
class StaleCommits : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // An Enter that commits a composition goes to the input
                // method, never here; so nothing composed is pending now.
                duringEnter_ = true;
                QTimer::singleShot(0, this, [this] { duringEnter_ = false; });
            }
        } else if (event->type() == QEvent::FocusIn) {
            shown_.clear();
            abandoned_.clear();
        } else if (event->type() == QEvent::InputMethod) {
            auto* composition = static_cast<QInputMethodEvent*>(event);
            const QString commit = composition->commitString();
            const QString preedit = composition->preeditString();
            // The event goes on, so that a pre-edit shown in the field ends.
            if (!commit.isEmpty() && preedit.isEmpty() && (duringEnter_ || commit == abandoned_)) {
                composition->setCommitString(QString());
                abandoned_.clear();
            }
            if (!preedit.isEmpty()) {
                shown_ = preedit;
                abandoned_.clear();
            } else {
                // Gone without a commit: abandoned, but kept by the plugin.
                if (commit.isEmpty() && !shown_.isEmpty())
                    abandoned_ = shown_;
                shown_.clear();
            }
        }
        return false;
    }

private:
    bool duringEnter_ = false;
    QString shown_;     // the pre-edit the field shows
    QString abandoned_; // the last one that went without a commit
};

// Answers "no" when an input method asks whether the field takes it. Qt 6's
// line edit says yes whenever it is editable, whatever its attribute says.
class NoInputMethod : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::InputMethodQuery || answering_)
            return false;
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        answering_ = true;
        QCoreApplication::sendEvent(watched, query); // the field's own answers
        answering_ = false;
        if (query->queries().testFlag(Qt::ImEnabled))
            query->setValue(Qt::ImEnabled, false);
        return true;
    }

private:
    bool answering_ = false;
};

} // namespace

void TakeNoInputMethod(QWidget* field) {
    auto* filter = new NoInputMethod(field);
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->installEventFilter(filter);
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) {
        combo->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
        combo->lineEdit()->installEventFilter(filter);
    }
}

void DropStaleCommits(QWidget* field) {
    // Installed after the window's own filter, so it runs before the Enter
    // action moves the focus.
    auto* filter = new StaleCommits(field);
    field->installEventFilter(filter);
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(filter);
}

QString AsciiFromFullWidth(QString text) {
    for (QChar& c : text)
        c = QChar(text::AsciiForFullWidth(c.unicode()));
    return text;
}

} // namespace pelorin::ui
