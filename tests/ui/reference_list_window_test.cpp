/*
 * Tests TForm2, the reference list window, through a fixture that gives each case its own
 * ListColumnTable and a window built on it. Each case drives the window with Qt test events or its
 * row methods, then checks ListView1 against the column table and the stored rows. Column widths
 * travel in two steps: show copies columns.widths into the table, and hiding (close button or Esc)
 * copies them back. Rows carry a RowOrigin: AddRow and ClearRows act on kHamlog rows, ReplaceRows
 * swaps one origin's rows, and the selection follows its record across both.
 */
#include "text/cp932_codec.h"
#include "ui/reference_list_window.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace pelorin::ui {
namespace {

using hamlog::kListColumns;
using hamlog::ListColumnTable;

// Table column used by the width tests; it is one of the 15 columns whose default widths the first
// test checks.
constexpr int kRemarks1 = 13;

class ReferenceListWindowTest : public ::testing::Test {
protected:
    // Declared before form because members are built in declaration order and form is constructed
    // from it; tests read widths back from this same table after a hide.
    ListColumnTable columns;
    TForm2 form{columns};
    // Counts pick handler calls, so tests can compare it with the number of Enter presses and
    // double-clicks.
    int picks = 0;

    void SetUp() override {
        form.SetPickHandler([this] { ++picks; });
    }
};

// Field 0 holds the call and field 11 a code page 932 text. Calls reads field 0 from table column
// 1 and a later test reads field 11 from column 12, so field i shows in column i+1, with column 0
// holding the caption.
hamlog::RecordFields Items(std::string_view call) {
    hamlog::RecordFields items;
    items[0] = std::string(call);
    items[11] = text::Utf8ToCp932("埼玉県");
    return items;
}

TEST_F(ReferenceListWindowTest, StartsHiddenWithCaptionsAndDefaultWidths) {
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(form.ListView1->columnCount(), 15);
    for (int i = 0; i < 15; ++i) {
        const auto& column = kListColumns[static_cast<std::size_t>(i)];
        EXPECT_EQ(form.ListView1->horizontalHeaderItem(i)->text().toStdString(), column.caption);
        EXPECT_EQ(form.ListView1->columnWidth(i), column.defaultWidth);
    }
    EXPECT_EQ(form.ListView1->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(form.ListView1->toolTip(),
              QString::fromUtf8("Enterキーまたはダブルクリックで確定 （ ESCキーで戻る、 "
                                "CALLが空白は参照リストに表示されない ）"));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
}

// Two rounds show that every show, not just the first, sets the title and the widths; setting the
// title to "other" first proves show writes it.
TEST_F(ReferenceListWindowTest, EveryShowSetsTheCaptionAndTheStoredWidths) {
    for (int round = 0; round < 2; ++round) {
        form.setWindowTitle("other");
        columns.widths[kRemarks1] = 400 + round;
        form.show();
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Pelorin v1.24  - Hamlog参照リスト"));
        EXPECT_EQ(form.ListView1->columnWidth(kRemarks1), 400 + round);
        form.hide();
    }
}

// A width set while the window is shown stays in the table only; columns keeps the default until
// the hide copies 512 back.
TEST_F(ReferenceListWindowTest, WidthsReachTheTableOnlyWhenHidden) {
    form.show();
    form.ListView1->setColumnWidth(kRemarks1, 512);
    EXPECT_EQ(columns.widths[kRemarks1], kListColumns[kRemarks1].defaultWidth);
    form.close(); // the close button hides
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(columns.widths[kRemarks1], 512);
    form.show();
    EXPECT_EQ(form.ListView1->columnWidth(kRemarks1), 512);
}

TEST_F(ReferenceListWindowTest, EscHidesAndStoresTheWidths) {
    form.show();
    form.ListView1->setColumnWidth(0, 77);
    QTest::keyClick(form.ListView1, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(columns.widths[0], 77);
    EXPECT_EQ(picks, 0);
}

// No row is selected (-1), yet Return, keypad Enter and a double-click each count one pick, while
// an ordinary key adds none.
TEST_F(ReferenceListWindowTest, EnterAndDoubleClickPickEvenWithoutASelectedRow) {
    form.show();
    ASSERT_EQ(form.SelectedRow(), -1);
    QTest::keyClick(form.ListView1, Qt::Key_Return);
    QTest::keyClick(form.ListView1, Qt::Key_Enter);
    QTest::mouseDClick(form.ListView1->viewport(), Qt::LeftButton);
    EXPECT_EQ(picks, 3);
    QTest::keyClick(form.ListView1, Qt::Key_A);
    EXPECT_EQ(picks, 3);
}

TEST_F(ReferenceListWindowTest, RowsKeepCodePage932TextsAndTheSelection) {
    const std::string caption = text::Utf8ToCp932("1-入力");
    form.AddRow(caption, Items("JA1ABC"));
    form.AddRow("1-1234", Items("JA1XYZ"));
    ASSERT_EQ(form.RowCount(), 2);
    EXPECT_EQ(form.ListView1->item(0, 0)->text(), QString::fromUtf8("1-入力"));
    // RowCaption returns the stored code page 932 bytes, while the cell shows them decoded.
    EXPECT_EQ(form.RowCaption(0), caption);
    EXPECT_EQ(form.RowItems(1), Items("JA1XYZ"));
    EXPECT_EQ(form.ListView1->item(1, 12)->text(), QString::fromUtf8("埼玉県"));

    form.SelectRow(1);
    EXPECT_EQ(form.SelectedRow(), 1);
    form.ClearRows();
    EXPECT_EQ(form.RowCount(), 0);
    EXPECT_EQ(form.SelectedRow(), -1);
}

// Captions are numbered from 1 in list order (X-1, X-2, ...), so a record's caption changes when
// records are put in front of it.
std::vector<hamlog::ReferenceRow> WsjtxRows(std::initializer_list<const char*> calls) {
    std::vector<hamlog::ReferenceRow> rows;
    int n = 0;
    for (const char* call : calls)
        rows.push_back({"X-" + std::to_string(++n), Items(call)});
    return rows;
}

std::vector<std::string> Calls(const TForm2& form) {
    std::vector<std::string> calls;
    for (int i = 0; i < form.RowCount(); ++i) {
        calls.push_back(form.RowItems(i)[0]);
        // What shows is what is kept.
        EXPECT_EQ(form.ListView1->item(i, 1)->text().toStdString(), calls.back());
    }
    return calls;
}

// Rows of origin kHamlog come first even when added after the kWsjtx rows; ClearRows drops only
// them, and an empty ReplaceRows drops every kWsjtx row. RowCaption(5) past the end returns an
// empty string.
TEST_F(ReferenceListWindowTest, EachSourceReplacesOnlyItsOwnRows) {
    form.ReplaceRows(RowOrigin::kWsjtx, WsjtxRows({"JA1W1", "JA1W2"}));
    form.AddRow("1-1", Items("JA1H1"));
    form.AddRow("1-2", Items("JA1H2"));
    EXPECT_EQ(Calls(form), (std::vector<std::string>{"JA1H1", "JA1H2", "JA1W1", "JA1W2"}));
    EXPECT_EQ(form.RowOriginOf(1), RowOrigin::kHamlog);
    EXPECT_EQ(form.RowOriginOf(2), RowOrigin::kWsjtx);

    form.ClearRows();
    EXPECT_EQ(Calls(form), (std::vector<std::string>{"JA1W1", "JA1W2"}));
    form.AddRow("2-1", Items("JA1H3"));
    form.ReplaceRows(RowOrigin::kWsjtx, WsjtxRows({"JA1W3"}));
    EXPECT_EQ(Calls(form), (std::vector<std::string>{"JA1H3", "JA1W3"}));
    EXPECT_EQ(form.RowCaption(1), "X-1");
    form.ReplaceRows(RowOrigin::kWsjtx, {});
    EXPECT_EQ(Calls(form), std::vector<std::string>{"JA1H3"});
    EXPECT_EQ(form.RowCaption(5), "");
}

TEST_F(ReferenceListWindowTest, SelectionSurvivesTheOtherSourcesReplacing) {
    form.AddRow("1-1", Items("JA1H1"));
    form.ReplaceRows(RowOrigin::kWsjtx, WsjtxRows({"JA1W1", "JA1W2"}));
    // Row 2 is JA1W2 (JA1H1, JA1W1, JA1W2). Clearing one kHamlog row and adding two moves it to
    // index 3. Then row 1 (JA1H2, a kHamlog row) keeps index 1 while the kWsjtx rows are replaced.
    form.SelectRow(2);
    form.ClearRows();
    form.AddRow("1-1", Items("JA1H1"));
    form.AddRow("1-2", Items("JA1H2"));
    ASSERT_EQ(form.SelectedRow(), 3);
    EXPECT_EQ(form.RowItems(form.SelectedRow())[0], "JA1W2");

    form.SelectRow(1);
    form.ReplaceRows(RowOrigin::kWsjtx, WsjtxRows({"JA1W0", "JA1W1", "JA1W2"}));
    EXPECT_EQ(form.SelectedRow(), 1);
}

TEST_F(ReferenceListWindowTest, SelectedRowFollowsItsRecordThroughItsSourcesReplace) {
    form.AddRow("1-1", Items("JA1H1"));
    form.ReplaceRows(RowOrigin::kWsjtx, WsjtxRows({"JA1W1", "JA1W2"}));
    form.SelectRow(1);
    // A newer record in front: the selection stays on the same record.
    form.ReplaceRows(RowOrigin::kWsjtx, WsjtxRows({"JA1W0", "JA1W1", "JA1W2"}));
    EXPECT_EQ(form.SelectedRow(), 2);
    EXPECT_EQ(form.RowItems(form.SelectedRow())[0], "JA1W1");
    // The record changed (a station being worked): the same caption.
    form.ReplaceRows(RowOrigin::kWsjtx, WsjtxRows({"JA1W5", "JA1W6", "JA1W7"}));
    EXPECT_EQ(form.SelectedRow(), 2);
    EXPECT_EQ(form.RowCaption(form.SelectedRow()), "X-2");
    // Gone altogether: nothing is selected, so a pick takes nothing.
    form.ReplaceRows(RowOrigin::kWsjtx, WsjtxRows({"JA1W8"}));
    EXPECT_EQ(form.SelectedRow(), -1);
}

TEST_F(ReferenceListWindowTest, FirstShowCentresOnTheMainWindow) {
    QWidget main;
    main.setGeometry(100, 100, 1000, 800);
    TForm2 child(columns, &main);
    main.show();
    child.show();
    // The distance between the two frame centres is measured; up to 2 pixels are allowed for
    // rounding.
    const QPoint offset = child.frameGeometry().center() - main.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2);
}

} // namespace
} // namespace pelorin::ui
