/*
 * Tests how the main window's history combo boxes treat typed text against their stored history
 * and completer. Each case writes a one-entry history to the settings file, opens a fresh form and
 * types into the comment field. It then leaves the field in a chosen way and checks both the combo
 * text and the comment the spot snapshot would post. A second test checks that every history field
 * completes case-sensitively and that an offered completion stays a selected suggestion until it
 * is taken.
 */
#include "main_window_fixture.h"

#include <QCompleter>

namespace pelorin::ui::testing {
namespace {

// What the user does after typing into the comment field.
enum class Then { Tab, ClickElsewhere, Enter, EndThenTab };

// ClickElsewhere clicks the QTH field's line edit; EndThenTab accepts the selected completion by
// moving the cursor to the end before leaving.
void Finish(TForm1& f, Then then) {
    switch (then) {
    case Then::Tab:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        break;
    case Then::ClickElsewhere:
        QTest::mouseClick(f.combo_QTH->lineEdit(), Qt::LeftButton);
        break;
    case Then::Enter:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
    case Then::EndThenTab:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        break;
    }
}

// The history fields keep the typed text: no entry that differs in case
// takes its place, and a completion counts only once the user takes it.
TEST_F(MainWindowTest, TypedTextStaysAsTyped) {
    struct Case {
        const char* name;
        const char* history; // one entry, as the settings file holds it
        const char* typed;
        Then then;
        const char* expected;
    } const cases[] = {
        {"entry in other case, Tab", "good signal", "GOOD SIGNAL", Then::Tab, "GOOD SIGNAL"},
        {"entry in other case, click", "good signal", "GOOD SIGNAL", Then::ClickElsewhere,
         "GOOD SIGNAL"},
        {"entry in other case, Enter", "good signal", "GOOD SIGNAL", Then::Enter, "GOOD SIGNAL"},
        {"prefix of an entry in other case", "good signal", "GOOD", Then::Enter, "GOOD"},
        {"completion not taken, Tab", "GOOD SIGNAL", "GOOD", Then::Tab, "GOOD"},
        {"completion not taken, click", "GOOD SIGNAL", "GOOD", Then::ClickElsewhere, "GOOD"},
        {"completion taken with Enter", "GOOD SIGNAL", "GOOD", Then::Enter, "GOOD SIGNAL"},
        {"completion taken with End", "GOOD SIGNAL", "GOOD", Then::EndThenTab, "GOOD SIGNAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A history is one ini value whose entries are joined by literal backslash-r backslash-n
        // escapes, with one after the last entry.
        WriteIni(std::string("[Log]\r\nComments=") + c.history + "\\r\\n\r\n");
        TForm1& f = Open();
        Focus(f.combo_Comments);
        Type(c.typed);
        Finish(f, c.then);
        // Each way of finishing must move focus off the field, so its leave handling has run
        // before the checks.
        EXPECT_NE(QApplication::focusWidget(), f.combo_Comments);
        EXPECT_EQ(f.combo_Comments->currentText(), c.expected);
        EXPECT_EQ(f.TakeSpotSnapshot().comment.value, c.expected) << "what would be posted";
        // Destroys the form so the next case opens fresh from its own file.
        form_.reset();
    }
}

TEST_F(MainWindowTest, CompletionOffersOnlyEntriesStartingWithTheTypedText) {
    // The two entries differ only in case; with case-sensitive completion, typing "JA1" can match
    // only JA1XYZ.
    WriteIni("[Log]\r\nCall=ja1abc\\r\\nJA1XYZ\\r\\n\r\n");
    TForm1& f = Open();
    for (QComboBox* c : {f.combo_CALL, f.combo_Freq, f.combo_QTH, f.combo_Comments})
        EXPECT_EQ(c->completer()->caseSensitivity(), Qt::CaseSensitive)
            << c->objectName().toStdString();

    Focus(f.combo_CALL);
    Type("JA1");
    EXPECT_EQ(f.combo_CALL->currentText(), "JA1XYZ");
    EXPECT_EQ(f.combo_CALL->lineEdit()->selectedText(), "XYZ") << "offered, not taken";
    // The first Backspace removes the selected "XYZ", leaving "JA1", and the second leaves "JA";
    // typing "A" gives "JAA", which no entry starts with, so nothing is selected.
    QTest::keyClick(f.combo_CALL, Qt::Key_Backspace); // drops the offer
    QTest::keyClick(f.combo_CALL, Qt::Key_Backspace);
    Type("A");
    EXPECT_EQ(f.combo_CALL->currentText(), "JAA");
    EXPECT_FALSE(f.combo_CALL->lineEdit()->hasSelectedText());
}

} // namespace
} // namespace pelorin::ui::testing
