#pragma once

#include <string>
#include <vector>

class QComboBox;

namespace pelorin::ui {

// The item list of a history drop-down as code page 932 texts, in order.
std::vector<std::string> HistoryItems(const QComboBox* combo);

// The same list as the settings file gets it: an entry restored from the
// file keeps the bytes it was read from (they need not convert back to the
// same bytes); an entry added since is converted.
std::vector<std::string> HistoryBytes(const QComboBox* combo);

// Adds the field's trimmed text at the top of its own list (see
// spot::AddToHistory). The text in the field stays as typed.
bool AddToHistory(QComboBox* combo);

// Adds restored entries (their bytes as the file held them) and sorts the
// whole list. The order is the byte order of the code page 932 texts; equal
// entries keep the order they came in.
void AddSortedItems(QComboBox* combo, std::vector<std::string> entries);

// Completion that keeps what the user typed. It offers only entries that
// start with exactly the typed text (letter case included), shown as a
// selected tail; Enter or moving the cursor takes it. Leaving the field
// drops a tail that was not taken, and never swaps the text for an entry
// spelt in another case.
void KeepTypedText(QComboBox* combo);

} // namespace pelorin::ui
