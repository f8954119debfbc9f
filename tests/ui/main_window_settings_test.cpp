/*
 * Tests how the main window loads and saves its ini settings. The file is held in code page 932
 * with CRLF lines, and each history list is one value joined by literal "\r\n" escapes. Each test
 * writes a file through the fixture, opens a form and checks fields, ProgramState members, or the
 * exact bytes SaveSettings writes back. Cases cover odd and out-of-range values, first-start
 * defaults and the Shift+Ctrl override, foreign lines and key order, long histories, a read-only
 * file that blocks closing, untouched bytes kept as read, and a UTF-8 file with bare CR line ends.
 */
#include "main_window_fixture.h"
#include "settings/ini_document.h"
#include "text/cp932_codec.h"

#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

namespace pelorin::ui::testing {
namespace {

using text::Utf8ToCp932;
using List = std::vector<std::string>;

TEST_F(MainWindowTest, LoadsEveryKeyAndLeavesAllFieldsYellow) {
    // The values are chosen to test edge cases: an empty Freq list, Mode 99, a Call with blanks, a
    // quoted Qth, a hex and a non-numeric width, and a section and key named in code page 932.
    WriteIni("[Window]\r\nTop=40\r\nLeft=50\r\nHeight=700\r\nWidth=900\r\n"
             "[Log]\r\nCall=JA2B\\r\\nJA1A\\r\\n\r\nFreq=\r\n"
             "Qth=OSAKA\\r\\nTOKYO\\r\\n\r\nComments=" +
             Utf8ToCp932("ソ") +
             "n\\r\\n\r\n"
             "[Main]\r\nCall= JA1ABC \r\nFreq=7020\r\nStyle=5\r\nMode=99\r\nQth=\"" +
             Utf8ToCp932("東京都") +
             "\"\r\nComments=CQ\r\nPass=secret\r\nRmksSel=5\r\n"
             "[ListWidth]\r\nNo=$20\r\nQTH=abc\r\nRemarks2=400\r\n"
             "[Hamlog]\r\nOld_Version=5.30\r\n"
             "[" +
             Utf8ToCp932("リンク") + "]\r\n" + Utf8ToCp932("新ウィンドウ許可") + "=1\r\n");
    TForm1& f = Open();

    // Left gives x and Top gives y, so Left=50, Top=40 places the window at (50, 40).
    EXPECT_EQ(f.pos(), QPoint(50, 40));
    EXPECT_EQ(f.size(), QSize(900, 700));
    // Lists load sorted: JA2B, JA1A stored becomes JA1A, JA2B.
    EXPECT_EQ(Items(f.combo_CALL), (List{"JA1A", "JA2B"}));
    EXPECT_EQ(f.combo_Freq->count(), 0);
    EXPECT_EQ(Items(f.combo_QTH), (List{"OSAKA", "TOKYO"}));
    EXPECT_EQ(Items(f.combo_Comments), List{Utf8ToCp932("ソ") + "n"});
    // The blanks around " JA1ABC " are trimmed.
    EXPECT_EQ(f.combo_CALL->currentText(), "JA1ABC");
    EXPECT_EQ(f.combo_Freq->currentText(), "7020");
    EXPECT_EQ(f.combo_OperationMode->currentIndex(), 5);
    EXPECT_EQ(f.combo_MODE->currentIndex(), -1) << "an index outside the list selects nothing";
    EXPECT_EQ(f.combo_MODE->currentText(), "");
    // The quotes around the Qth value are removed and the code page 932 bytes are shown as
    // Unicode.
    EXPECT_EQ(f.combo_QTH->currentText(), Utf8("東京都"));
    EXPECT_EQ(f.edt_Password->text(), "secret");
    // RmksSel=5 is outside the choices, so none is selected.
    EXPECT_TRUE(f.radio_RmkNone->isChecked());
    // "$20" is read as hex, giving 32.
    EXPECT_EQ(state_.ListColumns.widths[0], 32);
    EXPECT_EQ(state_.ListColumns.widths[12], 260); // not a number: default
    EXPECT_EQ(state_.ListColumns.widths[14], 400);
    EXPECT_EQ(state_.OldVersionList, "5.30");
    EXPECT_EQ(state_.AllowNewWindow, 1);
    // After loading, every spot field starts in the unconfirmed colour.
    for (QWidget* w : SpotFields(f))
        EXPECT_EQ(FieldColour(w), kUnconfirmedColour) << w->objectName().toStdString();
}

TEST_F(MainWindowTest, RmksChoiceFromTheFile) {
    // 0 and 1 pick the first two choices; -1 and 2 pick none; the non-number "x" falls back to the
    // first choice, which is also the first-start default.
    const std::pair<const char*, QRadioButton * TForm1::*> cases[] = {
        {"0", &TForm1::radio_Rmk1},
        {"1", &TForm1::radio_Rmk2},
        {"-1", &TForm1::radio_RmkNone},
        {"2", &TForm1::radio_RmkNone},
        {"x", &TForm1::radio_Rmk1}};
    for (const auto& [stored, radio] : cases) {
        WriteIni(std::string("[Main]\r\nRmksSel=") + stored + "\r\n");
        TForm1& f = Open();
        EXPECT_TRUE((f.*radio)->isChecked()) << stored;
        form_.reset();
    }
}

TEST_F(MainWindowTest, FirstStartUsesDefaultsAndShiftCtrlKeepsDesignPlacement) {
    // With Shift and Ctrl held, the stored window keys are ignored and the design placement (174,
    // 66), 833 by 939, is used.
    WriteIni("[Window]\r\nTop=400\r\nLeft=500\r\nHeight=300\r\nWidth=300\r\n");
    shiftAndCtrl_ = true;
    TForm1& held = Open();
    EXPECT_EQ(held.pos(), QPoint(174, 66));
    EXPECT_EQ(held.size(), QSize(833, 939));
    form_.reset();

    // With no file at all, the window opens at (25, 25) and every other value takes its default.
    std::filesystem::remove(IniPath());
    shiftAndCtrl_ = false;
    TForm1& f = Open();
    EXPECT_EQ(f.pos(), QPoint(25, 25));
    EXPECT_EQ(f.size(), QSize(833, 939));
    EXPECT_EQ(f.combo_OperationMode->currentIndex(), 0);
    EXPECT_EQ(f.combo_MODE->currentIndex(), 0);
    EXPECT_TRUE(f.radio_Rmk1->isChecked());
    EXPECT_EQ(state_.ListColumns.widths, hamlog::ListColumnTable().widths);
    EXPECT_EQ(state_.OldVersionList, "5.21,5.22,5.23,5.24,5.25,5.26,5.27,5.28,5.29");
    EXPECT_EQ(state_.AllowNewWindow, 0);
}

TEST_F(MainWindowTest, SaveWritesTheKeysInOrderAndKeepsForeignLines) {
    // The comment line, the [Other] section and the unknown key Extra must stay where they are;
    // keys the program writes follow the existing ones in a fixed order, and missing sections go
    // at the end.
    WriteIni("; mine\r\n[Other]\r\nKeep=1\r\n\r\n[Main]\r\nCall=OLD\r\nExtra=x\r\n");
    TForm1& f = Open();
    f.move(30, 20);
    f.resize(800, 600);
    f.combo_CALL->setEditText("JA1ABC");
    f.combo_MODE->setCurrentIndex(-1);
    // History entries are saved trimmed, so " CQ " becomes CQ, while the password keeps its blanks
    // as " pw ".
    f.combo_Comments->addItem(" CQ ");
    f.combo_Comments->addItem(Utf8("テスト"));
    f.combo_Comments->setEditText(QString());
    f.edt_Password->setText(" pw ");
    // The second choice saves as RmksSel=1.
    f.radio_Rmk2->setChecked(true);
    // widths[1] is the Call column, so it saves as Call=99 under [ListWidth].
    state_.ListColumns.widths[1] = 99;
    state_.AllowNewWindow = 7;
    ASSERT_TRUE(f.SaveSettings());

    const std::string link = Utf8ToCp932("リンク");
    EXPECT_EQ(ReadIni(),
              "; mine\r\n[Other]\r\nKeep=1\r\n\r\n[Main]\r\nCall=JA1ABC\r\nExtra=x\r\n"
              "Freq=\r\nStyle=0\r\nMode=-1\r\nQth=\r\nComments=\r\nPass= pw \r\nRmksSel=1\r\n"
              "[Window]\r\nTop=20\r\nLeft=30\r\nHeight=600\r\nWidth=800\r\n"
              "[Log]\r\nCall=\r\nFreq=\r\nQth=\r\nComments=CQ\\r\\n" +
                  Utf8ToCp932("テスト") +
                  "\\r\\n\r\n"
                  "[ListWidth]\r\nNo=56\r\nCall=99\r\nDate=63\r\nTime=49\r\nHis=34\r\nMy=34\r\n"
                  "Freq=64\r\nMode=40\r\nCode=52\r\nGL=49\r\nQSL=31\r\nName=100\r\nQTH=260\r\n"
                  "Remarks1=340\r\nRemarks2=340\r\n"
                  "[Hamlog]\r\nOld_Version=5.21,5.22,5.23,5.24,5.25,5.26,5.27,5.28,5.29\r\n"
                  "[" +
                  link + "]\r\n" + Utf8ToCp932("新ウィンドウ許可") + "=7\r\n");
}

TEST_F(MainWindowTest, LongHistorySurvivesARestart) {
    TForm1& f = Open();
    // 100 comments of 120 bytes: far past what a fixed read buffer would hold.
    for (int i = 0; i < 100; ++i) {
        // The zero-padded number makes each text unique, so all 100 are kept as separate entries.
        f.combo_Comments->setEditText(QString("C%1 ").arg(i, 3, 10, QChar('0')) +
                                      QString(116, QChar('X')));
        char enter = 13;
        f.combo_CommentsKeyPress(f.combo_Comments, enter);
    }
    const List before = Items(f.combo_Comments);
    ASSERT_EQ(before.size(), 100u);
    ASSERT_TRUE(f.SaveSettings());
    form_.reset();

    TForm1& again = Open();
    List sorted = before;
    std::sort(sorted.begin(), sorted.end());
    // After a restart the list comes back in sorted order.
    EXPECT_EQ(Items(again.combo_Comments), sorted);
}

// The owner made the file read-only: root could still open it, so only its
// mode bits tell. Closing then fails like any file that cannot be written.
TEST_F(MainWindowTest, ReadOnlyFileIsKeptAndTheNextCloseRetries) {
    WriteIni("[Main]\r\nCall=KEEP\r\n");
    // The file is set to mode 0444.
    std::filesystem::permissions(IniPath(), std::filesystem::perms(0444));
    TForm1& f = Open();
    f.combo_CALL->setEditText("JA1ABC");

    QString message;
    // A zero-delay timer fires once the message box's modal loop is running; it records the text
    // and accepts the box so SaveSettings can return.
    QTimer::singleShot(0, [&message] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        }
    });
    EXPECT_FALSE(f.SaveSettings());
    // When saving fails, close is refused, the window stays open and the file keeps its old bytes.
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(message, QString::fromStdString(IniPath()) + Utf8(" に書き込めません"));
    EXPECT_EQ(ReadIni(), "[Main]\r\nCall=KEEP\r\n");

    std::filesystem::permissions(IniPath(), std::filesystem::perms(0600));
    // Once the file is writable again, the next close saves and succeeds.
    EXPECT_TRUE(f.close());
    EXPECT_NE(ReadIni().find("Call=JA1ABC\r\n"), std::string::npos);
}

// Values the user did not edit go back as the bytes they were read from,
// whatever the code page conversion or the fields would make of them.
TEST_F(MainWindowTest, UntouchedValuesSurviveARunByteForByte) {
    Open();
    // Writes every key the program writes, so the writes below replace existing values and keep
    // the file's layout.
    ASSERT_TRUE(form_->SaveSettings()); // every key the program writes
    form_.reset();

    struct Case {
        const char* name;
        const char* section;
        const char* key;
        std::string stored;
    } const cases[] = {
        {"bytes outside code page 932", "Main", "Comments", "CQ \xFF\xA0\x85\x40 \x81"},
        {"NEC-selected IBM characters", "Main", "Qth", "\xED\x40\xEE\xEF"},
        {"longer than a line edit holds", "Main", "Call", std::string(40000, 'A') + "END"},
        {"password with a stray byte", "Main", "Pass", "pw\xFF"},
        {"blanks and quotes", "Main", "Freq", " \"7020\" "},
        {"history out of order with odd bytes", "Log", "Comments",
         "B\\r\\n\xED\x40\\r\\nA\xFF\\r\\n"},
        {"history entry past a line edit", "Log", "Qth", std::string(40000, 'Q') + "\\r\\nA\\r\\n"},
        {"quoted version list", "Hamlog", "Old_Version", "\"5.30\""},
    };
    // Overwrites the chosen keys with raw bytes that code page conversion or the fields could
    // alter.
    settings::IniDocument doc = settings::IniDocument::Parse(ReadIni());
    for (const Case& c : cases)
        doc.WriteString(c.section, c.key, c.stored);
    const std::string stored = doc.Serialize();
    WriteIni(stored);
    // The fixture shows the fault: none of these converts back to itself.
    for (const char* odd : {"\xFF\xA0\x85\x40 \x81", "\xED\x40\xEE\xEF", "pw\xFF"})
        ASSERT_NE(ToCp932(FromCp932(odd)), odd);

    TForm1& f = Open();
    ASSERT_TRUE(f.SaveSettings());
    // Saving with no edits must give back the file exactly as it was written.
    EXPECT_TRUE(ReadIni() == stored) << "an untouched file came back changed";

    // Edited and new values are converted; the rest stays as it was, the
    // entries of a list that grew included.
    f.combo_QTH->setEditText(Utf8("大阪"));
    f.combo_Comments->setEditText("NEW");
    ASSERT_TRUE(AddToHistory(f.combo_Comments));
    ASSERT_TRUE(f.SaveSettings());
    const settings::IniDocument back = settings::IniDocument::Parse(ReadIni());
    for (const Case& c : cases) {
        if (std::string(c.key) == "Qth" && std::string(c.section) == "Main")
            EXPECT_EQ(back.ReadString("Main", "Qth", ""), Utf8ToCp932("大阪"));
        else if (std::string(c.key) == "Comments")
            EXPECT_EQ(back.ReadString(c.section, c.key, ""),
                      std::string(c.section) == "Main"
                          ? "NEW"
                          : "NEW\\r\\nA\xFF\\r\\nB\\r\\n\xED\x40\\r\\n");
        else
            EXPECT_EQ(back.ReadString(c.section, c.key, ""), std::string(c.key) == "Freq" ? "7020"
                                                             : std::string(c.key) == "Old_Version"
                                                                 ? "5.30"
                                                                 : c.stored)
                << c.name;
    }
}

TEST_F(MainWindowTest, Utf8FileWithCarriageReturnsIsReadAndWrittenAsCodePage932) {
    // The file starts with a UTF-8 byte order mark, uses bare CR line ends and holds UTF-8 text;
    // it must load correctly.
    WriteIni("\xEF\xBB\xBF[Main]\rQth=東京都\rPass=secret\r[Log]\rQth=大阪\\r\\n\r");
    TForm1& f = Open();
    EXPECT_EQ(f.combo_QTH->currentText(), Utf8("東京都"));
    EXPECT_EQ(f.edt_Password->text(), "secret");
    EXPECT_EQ(Items(f.combo_QTH), List{Utf8ToCp932("大阪")});
    ASSERT_TRUE(f.SaveSettings());
    const std::string saved = ReadIni();
    // The save is in code page 932 with CRLF lines, has no byte order mark, and has a single
    // [Main] section at the start.
    EXPECT_TRUE(
        saved.starts_with("[Main]\r\nQth=" + Utf8ToCp932("東京都") + "\r\nPass=secret\r\n"));
    EXPECT_EQ(saved.find("\xEF\xBB\xBF"), std::string::npos);
    EXPECT_EQ(saved.find("[Main]", 1), std::string::npos) << "one [Main] only";
}

} // namespace
} // namespace pelorin::ui::testing
