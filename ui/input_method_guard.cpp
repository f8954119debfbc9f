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

// Watches a field for the Enter key and, while that key is handled, strips
// what the input method commits.
class CommitsDuringEnter : public QObject {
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
        } else if (event->type() == QEvent::InputMethod && duringEnter_) {
            auto* composition = static_cast<QInputMethodEvent*>(event);
            // The event goes on, so that a pre-edit shown in the field ends.
            if (!composition->commitString().isEmpty())
                composition->setCommitString(QString());
        }
        return false;
    }

private:
    bool duringEnter_ = false;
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

void DropCommitsDuringEnter(QWidget* field) {
    // Installed after the window's own filter, so it runs before the Enter
    // action moves the focus.
    auto* filter = new CommitsDuringEnter(field);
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
