#include "settings/history_list.h"
#include "settings/ini_document.h"
#include "settings/settings_file.h"
#include "text/cp932_codec.h"
#include "ui/cp932_text.h"
#include "ui/history_combo.h"
#include "ui/main_window.h"
#include "ui/window_placement.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace pelorin::ui {
namespace {

using settings::IniDocument;

const std::string& LinkSection() {
    static const std::string name = text::Utf8ToCp932("リンク");
    return name;
}

const std::string& NewWindowKey() {
    static const std::string name = text::Utf8ToCp932("新ウィンドウ許可");
    return name;
}

// Log keys and their lists, in the order they are read and written.
struct HistoryKey {
    const char* key;
    QComboBox* TForm1::*combo;
};
constexpr HistoryKey kHistoryKeys[] = {
    {"Call", &TForm1::combo_CALL},
    {"Freq", &TForm1::combo_Freq},
    {"Qth", &TForm1::combo_QTH},
    {"Comments", &TForm1::combo_Comments},
};

void SelectIndex(QComboBox* list, int index) {
    // Outside the list: no item selected, an empty text.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

void LoadText(const IniDocument& ini, const char* key, QLineEdit* field, SettingsMemory& memory) {
    const SettingsMemory::Key at{"Main", key};
    memory.bytes[at] = ini.ReadString(at.first, at.second, "");
    field->setText(FromCp932(memory.bytes[at]));
    memory.shown[at] = field->text(); // as the field holds it, cut to its length limit
}

// Writes a value that differs from what the file holds, or that the file
// lacks; a line nobody changed stays exactly as it was.
void WriteBytes(IniDocument& ini, SettingsMemory& memory, const SettingsMemory::Key& at,
                std::string bytes) {
    const auto old = memory.bytes.find(at);
    if (old == memory.bytes.end() || old->second != bytes || !ini.HasKey(at.first, at.second))
        ini.WriteString(at.first, at.second, bytes);
    memory.bytes[at] = std::move(bytes);
}

// A field's text goes back as the bytes it was read from until it is edited;
// only an edited text is converted.
void WriteText(IniDocument& ini, const char* key, const QLineEdit* field, SettingsMemory& memory) {
    const SettingsMemory::Key at{"Main", key};
    const QString now = field->text();
    const auto shown = memory.shown.find(at);
    const auto old = memory.bytes.find(at);
    const bool untouched =
        shown != memory.shown.end() && old != memory.bytes.end() && shown->second == now;
    WriteBytes(ini, memory, at, untouched ? old->second : ToCp932(now));
    memory.shown[at] = now;
}

} // namespace

void TForm1::LoadSettings() {
    const std::string path = settingsPath_.toStdString();
    // An unreadable file reads like a missing one: every key its default.
    const IniDocument ini = IniDocument::Parse(settings::ReadSettingsFile(path).value_or(""));

    RestoreWindowPlacement(*this, ini, state_.ShiftAndCtrlHeld());

    stored_ = {};
    for (const HistoryKey& h : kHistoryKeys) {
        QComboBox* combo = this->*h.combo;
        combo->clear();
        AddSortedItems(combo, settings::DecodeHistory(ini.ReadString("Log", h.key, "")));
        // The list as it would be written: unchanged at closing, the line stays.
        stored_.bytes[{"Log", h.key}] = settings::EncodeHistory(HistoryBytes(combo));
    }

    LoadText(ini, "Call", combo_CALL->lineEdit(), stored_);
    LoadText(ini, "Freq", combo_Freq->lineEdit(), stored_);
    SelectIndex(combo_OperationMode,
                ini.ReadInteger("Main", "Style", combo_OperationMode->currentIndex()));
    SelectIndex(combo_MODE, ini.ReadInteger("Main", "Mode", combo_MODE->currentIndex()));
    LoadText(ini, "Qth", combo_QTH->lineEdit(), stored_);
    LoadText(ini, "Comments", combo_Comments->lineEdit(), stored_);
    LoadText(ini, "Pass", edt_Password, stored_);

    switch (ini.ReadInteger("Main", "RmksSel", 0)) {
    case 0:
        radio_Rmk1->setChecked(true);
        break;
    case 1:
        radio_Rmk2->setChecked(true);
        break;
    default:
        radio_RmkNone->setChecked(true);
        break;
    }

    auto& widths = state_.ListColumns.widths;
    for (std::size_t i = 0; i < hamlog::kListColumns.size(); ++i)
        widths[i] =
            ini.ReadInteger("ListWidth", std::string(hamlog::kListColumns[i].caption), widths[i]);

    state_.OldVersionList = ini.ReadString("Hamlog", "Old_Version", state_.OldVersionList);
    stored_.bytes[{"Hamlog", "Old_Version"}] = state_.OldVersionList;
    state_.AllowNewWindow = ini.ReadInteger(LinkSection(), NewWindowKey(), state_.AllowNewWindow);

    settings_ = loadedSettings_ = settings::ReadProgramSettings(ini);
}

bool TForm1::SaveSettings() {
    const std::string path = settingsPath_.toStdString();
    // Keep what other programs or hands put into the file; one that exists
    // but cannot be read is not overwritten blindly.
    const std::optional<std::string> old = settings::ReadSettingsFile(path);
    if (!old)
        return false;
    IniDocument ini = IniDocument::Parse(*old);

    SaveWindowPlacement(*this, ini);

    // Becomes what the file holds once it is written.
    SettingsMemory next = stored_;
    for (const HistoryKey& h : kHistoryKeys)
        WriteBytes(ini, next, {"Log", h.key},
                   settings::EncodeHistory(HistoryBytes(this->*h.combo)));

    WriteText(ini, "Call", combo_CALL->lineEdit(), next);
    WriteText(ini, "Freq", combo_Freq->lineEdit(), next);
    ini.WriteInteger("Main", "Style", combo_OperationMode->currentIndex());
    ini.WriteInteger("Main", "Mode", combo_MODE->currentIndex());
    WriteText(ini, "Qth", combo_QTH->lineEdit(), next);
    WriteText(ini, "Comments", combo_Comments->lineEdit(), next);
    WriteText(ini, "Pass", edt_Password, next);
    ini.WriteInteger("Main", "RmksSel",
                     radio_Rmk1->isChecked()   ? 0
                     : radio_Rmk2->isChecked() ? 1
                                               : 2);

    const auto& widths = state_.ListColumns.widths;
    for (std::size_t i = 0; i < hamlog::kListColumns.size(); ++i)
        ini.WriteInteger("ListWidth", std::string(hamlog::kListColumns[i].caption), widths[i]);

    WriteBytes(ini, next, {"Hamlog", "Old_Version"}, state_.OldVersionList);
    ini.WriteInteger(LinkSection(), NewWindowKey(), state_.AllowNewWindow);
    settings::WriteProgramSettings(settings_, loadedSettings_, ini);

    if (!settings::WriteSettingsFileAtomically(path, ini.Serialize()))
        return false;
    loadedSettings_ = settings_;
    stored_ = std::move(next);
    return true;
}

} // namespace pelorin::ui
