#include "ui/history_combo.h"

#include "spot/spot_rules.h"
#include "ui/cp932_text.h"

#include <QByteArray>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QLineEdit>
#include <algorithm>
#include <utility>

namespace pelorin::ui {
namespace {

// An item restored from the file carries its bytes here.
constexpr int kStoredBytesRole = Qt::UserRole + 1;

std::string ItemBytes(const QComboBox* combo, int index) {
    const QVariant stored = combo->itemData(index, kStoredBytesRole);
    if (stored.isValid()) {
        const QByteArray bytes = stored.toByteArray();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return ToCp932(combo->itemText(index));
}

// The tail an inline completion put after the typed text, still selected
// and not taken: the line ends with the selection, and the completer's
// prefix and completion match what the field shows.
void DropUntakenCompletion(QComboBox* combo) {
    QLineEdit* edit = combo->lineEdit();
    const QCompleter* completer = edit ? edit->completer() : nullptr;
    if (!completer || !edit->hasSelectedText())
        return;
    const QString text = edit->text();
    const int start = edit->selectionStart();
    if (start + edit->selectedText().size() != text.size() ||
        completer->completionPrefix() != text.left(start) || completer->currentCompletion() != text)
        return;
    edit->setText(text.left(start));
}

class TypedTextKeeper : public QObject {
public:
    explicit TypedTextKeeper(QComboBox* combo) : QObject(combo), combo_(combo) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Before the combo's own handling, which would match the text
        // against the list. Its own drop-down or a menu is no leaving, and
        // the program moves the focus on after Enter, which took the text.
        if (event->type() != QEvent::FocusOut)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::OtherFocusReason)
            DropUntakenCompletion(combo_);
        return false;
    }

private:
    QComboBox* combo_;
};

} // namespace

std::vector<std::string> HistoryItems(const QComboBox* combo) {
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(combo->count()));
    for (int i = 0; i < combo->count(); ++i)
        items.push_back(ToCp932(combo->itemText(i)));
    return items;
}

std::vector<std::string> HistoryBytes(const QComboBox* combo) {
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(combo->count()));
    for (int i = 0; i < combo->count(); ++i)
        items.push_back(ItemBytes(combo, i));
    return items;
}

bool AddToHistory(QComboBox* combo) {
    const QString typed = combo->currentText();
    std::vector<std::string> items = HistoryItems(combo);
    if (!spot::AddToHistory(items, ToCp932(typed)))
        return false;
    combo->insertItem(0, FromCp932(items.front()));
    while (combo->count() > static_cast<int>(items.size()))
        combo->removeItem(combo->count() - 1);
    // Inserting into an empty list selects the new item, which would put the
    // trimmed text into the field.
    if (combo->currentText() != typed)
        combo->setEditText(typed);
    return true;
}

void AddSortedItems(QComboBox* combo, std::vector<std::string> entries) {
    // Each entry with the bytes it keeps, or none for one typed in this run.
    std::vector<std::pair<std::string, QVariant>> all;
    all.reserve(static_cast<std::size_t>(combo->count()) + entries.size());
    for (int i = 0; i < combo->count(); ++i)
        all.emplace_back(ItemBytes(combo, i), combo->itemData(i, kStoredBytesRole));
    for (std::string& entry : entries) {
        QByteArray bytes(entry.data(), static_cast<qsizetype>(entry.size()));
        all.emplace_back(std::move(entry), QVariant(std::move(bytes)));
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const QString typed = combo->currentText();
    combo->clear();
    for (const auto& [bytes, stored] : all) {
        combo->addItem(FromCp932(bytes));
        if (stored.isValid())
            combo->setItemData(combo->count() - 1, stored, kStoredBytesRole);
    }
    combo->setEditText(typed);
}

void KeepTypedText(QComboBox* combo) {
    // Qt's default completer ignores case, and on leaving the field swaps
    // the text for an entry that differs from it in case only.
    if (QCompleter* completer = combo->completer()) {
        completer->setCaseSensitivity(Qt::CaseSensitive);
        completer->setCompletionMode(QCompleter::InlineCompletion);
    }
    combo->installEventFilter(new TypedTextKeeper(combo));
}

} // namespace pelorin::ui
