// What the spot fields take from input methods and from pasted or dropped
// text. The real ibus and Mozc are driven in tests/ime.
#include "main_window_fixture.h"

#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QMimeData>

namespace pelorin::ui::testing {
namespace {

// Whether an input method would be given the keys of the focused field:
// the question Qt's input method plugins ask.
bool InputMethodAccepted() {
    QObject* focus = QApplication::focusObject();
    if (focus == nullptr)
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}

TEST_F(MainWindowTest, OnlyQthAndCommentTakeAnInputMethod) {
    TForm1& f = Open();
    const std::pair<QWidget*, bool> fields[] = {
        {f.combo_CALL, false}, {f.combo_Freq, false},    {f.edt_Password, false},
        {f.combo_QTH, true},   {f.combo_Comments, true},
    };
    for (const auto& [field, takesOne] : fields) {
        Focus(field);
        EXPECT_EQ(InputMethodAccepted(), takesOne) << field->objectName().toStdString();
    }
}

// What ibus and Mozc send the field, as recorded from the real pair: pre-edit
// updates, then a commit. "|" is a pre-edit, "+" a commit, "" the pre-edit
// hidden without one.
void Compose(QWidget* field, std::initializer_list<const char*> steps) {
    for (const char* step : steps) {
        const QString text = QString::fromUtf8(step);
        QInputMethodEvent event(text.startsWith('|') ? text.mid(1) : QString(), {});
        if (text.startsWith('+'))
            event.setCommitString(text.mid(1));
        QApplication::sendEvent(field, &event);
    }
}

TEST_F(MainWindowTest, AnAbandonedCompositionCommittedWhenTheFocusLeavesIsDropped) {
    TForm1& f = Open();
    struct Case {
        const char* what;
        std::initializer_list<const char*> steps;
        const char* kept;
    };
    const Case cases[] = {
        {"cancelled, then Tab", {"|し", "|しん", "", "+しん"}, "東京"},
        {"composed again after it", {"|く", "", "|か", "+か"}, "東京か"},
        {"committed as shown", {"|と", "|都", "+都"}, "東京都"},
        {"typed without a pre-edit", {"+a", "+b"}, "東京AB"},
        {"a commit of other text after it", {"|く", "", "+x"}, "東京X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.combo_QTH->setEditText(Utf8("東京"));
        Focus(f.combo_QTH);
        f.combo_QTH->lineEdit()->end(false);
        Compose(f.combo_QTH, c.steps);
        EXPECT_EQ(f.combo_QTH->currentText().toStdString(), c.kept);
    }
}

TEST_F(MainWindowTest, FullWidthAsciiPastedOrDroppedIntoCallsignAndFrequencyBecomesAscii) {
    TForm1& f = Open();
    struct Case {
        const char* what;
        QComboBox* TForm1::*field;
        const char* text;
        const char* kept;
    };
    const Case cases[] = {
        {"callsign", &TForm1::combo_CALL, "ＪＡ１ＡＢＣ／Ｍ", "JA1ABC/M"},
        {"callsign in small letters", &TForm1::combo_CALL, "ｊａ１ａｂｃ", "JA1ABC"},
        {"frequency", &TForm1::combo_Freq, "７０１２．５", "7012.5"},
        {"mixed widths", &TForm1::combo_Freq, "70１2.５", "7012.5"},
        {"not an ASCII form", &TForm1::combo_CALL, "JA1　ア", "JA1　ア"},
        {"QTH keeps its full width", &TForm1::combo_QTH, "ＴＯＫＹＯ", "ＴＯＫＹＯ"},
        {"comment keeps its full width", &TForm1::combo_Comments, "ＣＱ ｄｘ", "ＣＱ ｄｘ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QComboBox* field = f.*c.field;

        field->setEditText(QString());
        QApplication::clipboard()->setText(Utf8(c.text));
        Focus(field);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->currentText(), Utf8(c.kept)) << "pasted";

        field->setEditText(QString());
        QMimeData dragged;
        dragged.setText(Utf8(c.text));
        QLineEdit* edit = field->lineEdit();
        QDropEvent drop(QPointF(edit->rect().center()), Qt::CopyAction, &dragged, Qt::LeftButton,
                        Qt::NoModifier);
        // Straight to the field: the application lets only a drag in progress drop.
        static_cast<QObject*>(edit)->event(&drop);
        EXPECT_EQ(field->currentText(), Utf8(c.kept)) << "dropped";
    }
}

} // namespace
} // namespace pelorin::ui::testing
