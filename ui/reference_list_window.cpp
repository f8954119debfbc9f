/*
 * Builds the Hamlog reference list window and keeps its table in step with rows_, the data copy of
 * the rows grouped by source. ReplaceRows swaps one source's block in both the table and rows_ and
 * carries the selection over. ClearRows and AddRow fill Hamlog's block, which stays ahead of the
 * others. Column widths come from the shared ListColumnTable at creation and on each
 * non-spontaneous show, and go back into it on each non-spontaneous hide. An event filter on the
 * table and its viewport turns Enter, Escape and double clicks into a pick or a hide.
 */
#include "ui/reference_list_window.h"

#include "ui/cp932_text.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QShowEvent>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace pelorin::ui {
namespace {

// One column per entry of kListColumns; FormCreate, FormShow and FormHide all index widths by
// these positions.
constexpr int kColumnCount = static_cast<int>(hamlog::kListColumns.size());
const char16_t kShownCaption[] = u"Pelorin v1.24  - Hamlog参照リスト";
const char16_t kHint[] = u"Enterキーまたはダブルクリックで確定 （ ESCキーで戻る、 "
                         u"CALLが空白は参照リストに表示されない ）";

// The list's fonts, with Japanese fonts of this system behind them.
QFont JapaneseFont(const QString& first, const QString& fallback) {
    // Families are tried in the order given, with the shared CJK family last.
    QFont font;
    font.setFamilies({first, fallback, QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(12);
    return font;
}

// The character a key press stands for, as the list's key handler sees it;
// 0 for keys without one.
char KeyCharacter(const QKeyEvent& event) {
    // Enter and Escape map to 13 and 27 whatever text the key carries. Any other key yields its
    // text only when that text is one ASCII character, so 'a' gives 97, while a non-ASCII
    // character or a key with no text gives 0.
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const QString text = event.text();
    if (text.size() == 1 && text[0].unicode() < 0x80)
        return static_cast<char>(text[0].unicode());
    return 0;
}

} // namespace

TForm2::TForm2(hamlog::ListColumnTable& columns, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::WindowStaysOnTopHint), columns_(columns),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Pelorin - Hamlog参照リスト"));
    setFont(JapaneseFont(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("Noto Sans CJK JP")));
    // Closing it hides it; it never ends the program on its own.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Client area of the 798 × 304 design frame.
    move(270, 413);
    resize(790, 270);

    ListView1 = new QTableWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setFont(
        JapaneseFont(QStringLiteral("ＭＳ 明朝"), QStringLiteral("Noto Serif CJK JP")));
    ListView1->setToolTip(QString::fromUtf16(kHint));
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->verticalHeader()->hide();
    ListView1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ListView1->horizontalHeader()->setHighlightSections(false);
    // Stored widths are taken as they are, narrow ones too.
    ListView1->horizontalHeader()->setMinimumSectionSize(0);
    ListView1->setWordWrap(false);
    // The selection stays visible while the list has no focus.
    QPalette palette = ListView1->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    ListView1->setPalette(palette);
    // The table gets key presses, but double clicks land on its viewport, so both objects are
    // watched.
    ListView1->installEventFilter(this);
    ListView1->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListView1);

    // FormCreate needs ListView1 to exist, so it runs last.
    FormCreate();
}

void TForm2::FormCreate() {
    ListView1->setColumnCount(kColumnCount);
    QStringList captions;
    for (const auto& column : hamlog::kListColumns)
        captions << QString::fromLatin1(column.caption.data(),
                                        static_cast<qsizetype>(column.caption.size()));
    ListView1->setHorizontalHeaderLabels(captions);
    // Widths are copied from columns_ here and again in FormShow, so a width changed in the
    // settings while the window is hidden takes effect on the next show.
    for (int i = 0; i < kColumnCount; ++i)
        ListView1->setColumnWidth(i, columns_.widths[static_cast<std::size_t>(i)]);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setShowGrid(true);
}

void TForm2::FormShow() {
    setWindowTitle(QString::fromUtf16(kShownCaption));
    for (int i = 0; i < kColumnCount; ++i)
        ListView1->setColumnWidth(i, columns_.widths[static_cast<std::size_t>(i)]);
}

void TForm2::FormHide() {
    // Each hide writes the widths the user dragged back into columns_, from which they are read on
    // the next show.
    for (int i = 0; i < kColumnCount; ++i)
        columns_.widths[static_cast<std::size_t>(i)] = ListView1->columnWidth(i);
}

void TForm2::ListView1DblClick() {
    ApplyPickedRecord();
}

void TForm2::ListView1KeyPress(char& key) {
    // 27 hides the window and 13 picks; other characters do nothing here.
    if (key == 27)
        hide();
    else if (key == 13)
        ApplyPickedRecord();
}

void TForm2::ApplyPickedRecord() {
    // With no handler set, a pick does nothing.
    if (pickHandler_)
        pickHandler_();
}

void TForm2::InsertTableRow(int index, const hamlog::ReferenceRow& row) {
    // Column 0 holds the caption and field k goes to column k + 1; every text is decoded from code
    // page 932.
    ListView1->insertRow(index);
    ListView1->setItem(index, 0, new QTableWidgetItem(FromCp932(row.caption)));
    for (std::size_t k = 0; k < row.fields.size(); ++k)
        ListView1->setItem(index, static_cast<int>(k) + 1,
                           new QTableWidgetItem(FromCp932(row.fields[k])));
}

void TForm2::ReplaceRows(RowOrigin origin, const std::vector<hamlog::ReferenceRow>& rows) {
    // rows_ is grouped in enum order. first is the first row of this origin or of a later one;
    // last is the first row after this origin's block. So [first, last) is the block, empty when
    // the origin has no rows, and first is then where new rows go. Example: with origins H, H, W,
    // kWsjtx gives begin 2 and end 3.
    const auto first =
        std::ranges::find_if(rows_, [origin](const Row& r) { return r.origin >= origin; });
    const auto last =
        std::find_if(first, rows_.end(), [origin](const Row& r) { return r.origin != origin; });
    const int begin = static_cast<int>(first - rows_.begin());
    const int end = static_cast<int>(last - rows_.begin());

    // The selected record is saved only when the selection lies inside the block being replaced.
    const int selected = SelectedRow();
    const bool selectedHere = selected >= begin && selected < end;
    std::optional<hamlog::ReferenceRow> keep;
    if (selectedHere)
        keep = rows_[static_cast<std::size_t>(selected)].row;

    // Rows are removed bottom up, so the indices still to remove stay valid.
    for (int i = end - 1; i >= begin; --i)
        ListView1->removeRow(i);
    rows_.erase(first, last);
    std::vector<Row> added;
    // Each new row goes into the table at begin + k, and into rows_ at the same place after the
    // loop, keeping the two in step.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        InsertTableRow(begin + static_cast<int>(k), rows[k]);
        added.push_back({origin, rows[k]});
    }
    rows_.insert(rows_.begin() + begin, added.begin(), added.end());

    if (!selectedHere)
        return;
    // The same record, wherever it went; else the row in the same place.
    auto again = std::ranges::find_if(
        rows, [&](const hamlog::ReferenceRow& r) { return r.fields == keep->fields; });
    // A row whose fields all match wins. The caption is tried only when no fields match.
    if (again == rows.end())
        again = std::ranges::find_if(
            rows, [&](const hamlog::ReferenceRow& r) { return r.caption == keep->caption; });
    if (again == rows.end()) {
        // When neither is found, no row stays selected rather than an unrelated one.
        ListView1->clearSelection();
        return;
    }
    // again indexes the new rows; adding begin gives its table row.
    SelectRow(begin + static_cast<int>(again - rows.begin()));
}

void TForm2::ClearRows() {
    // Replacing kHamlog with nothing empties only Hamlog's block; the WSJT-X rows stay.
    ReplaceRows(RowOrigin::kHamlog, {});
}

void TForm2::AddRow(std::string_view caption, const hamlog::RecordFields& items) {
    // After Hamlog's rows, before those of the later sources.
    const auto end =
        std::ranges::find_if(rows_, [](const Row& r) { return r.origin != RowOrigin::kHamlog; });
    hamlog::ReferenceRow row{std::string(caption), items};
    // end is the first non-Hamlog row, or the end of rows_. Inserting there appends to Hamlog's
    // block, so with rows H, W a new Hamlog row goes to index 1.
    InsertTableRow(static_cast<int>(end - rows_.begin()), row);
    rows_.insert(end, Row{RowOrigin::kHamlog, std::move(row)});
}

int TForm2::RowCount() const {
    return static_cast<int>(rows_.size());
}

RowOrigin TForm2::RowOriginOf(int index) const {
    // at throws std::out_of_range for an index outside rows_, unlike RowCaption and RowItems,
    // which return empty values.
    return rows_.at(static_cast<std::size_t>(index)).origin;
}

void TForm2::SelectRow(int index) {
    // Out-of-range indices, -1 among them, are ignored.
    if (index < 0 || index >= RowCount())
        return;
    ListView1->selectRow(index);
    // Setting the current cell as well makes the arrow keys move from this row.
    ListView1->setCurrentCell(index, 0);
}

int TForm2::SelectedRow() const {
    // Single selection leaves at most one selected row.
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

std::string TForm2::RowCaption(int index) const {
    if (index < 0 || index >= RowCount())
        return {};
    return rows_[static_cast<std::size_t>(index)].row.caption;
}

hamlog::RecordFields TForm2::RowItems(int index) const {
    if (index < 0 || index >= RowCount())
        return {};
    return rows_[static_cast<std::size_t>(index)].row.fields;
}

void TForm2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window restored from the task bar is not shown anew.
    if (event->spontaneous())
        return;
    // The window is centred only the first time; later shows keep wherever the user moved it.
    if (!shownBefore_) {
        shownBefore_ = true;
        CentreOnMainWindow();
    }
    FormShow();
}

void TForm2::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Spontaneous hides, which come from the window system, do not save the widths.
    if (!event->spontaneous())
        FormHide();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListView1 && event->type() == QEvent::KeyPress) {
        // The filter returns false for key presses, so the table still handles every key, Enter
        // and Escape included, after ListView1KeyPress.
        char key = KeyCharacter(*static_cast<QKeyEvent*>(event));
        if (key != 0)
            ListView1KeyPress(key);
    } else if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Double clicks on the viewport are consumed, so the table does not act on them itself.
        ListView1DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm2::CentreOnMainWindow() {
    if (!mainWindow_)
        return;
    // Both rectangles include the window frames, so the centre of this frame is placed on the
    // centre of the main window's frame.
    const QRect main = mainWindow_->frameGeometry();
    const QRect own = frameGeometry();
    move(main.center() - QPoint(own.width() / 2, own.height() / 2));
}

} // namespace pelorin::ui
