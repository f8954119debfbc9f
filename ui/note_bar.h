#pragma once

#include <QWidget>

class QLabel;
class QTimer;
class QToolButton;

namespace pelorin::ui {

// A one-line, non-modal note of the program's own between the panel and the
// browser: what failed and where, or a warning the user should see before
// acting. It never takes the focus and hides itself when its time is up.
class NoteBar : public QWidget {
    Q_OBJECT

public:
    enum class Level { kInfo, kWarning, kError };

    explicit NoteBar(QWidget* parent = nullptr);

    // Replaces whatever note shows. `seconds` <= 0 keeps it until Clear().
    void Show(Level level, const QString& text, int seconds = 8);
    void Clear();

    QString Text() const;
    Level CurrentLevel() const { return level_; }
    bool Showing() const { return !isHidden(); }

signals:
    void Cleared();

private:
    QLabel* label_ = nullptr;
    QToolButton* close_ = nullptr;
    QTimer* timer_ = nullptr;
    Level level_ = Level::kInfo;
};

} // namespace pelorin::ui
