#pragma once

#include "spot/post_record.h"

#include <QWidget>
#include <functional>
#include <vector>

class QTableWidget;

namespace pelorin::ui {

class TForm1;

// A read-only list of the latest posts, newest first. Enter or a double
// click picks a row; Escape closes the list.
class PostedListWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr std::size_t kRows = 100;

    explicit PostedListWindow(QWidget* mainWindow);

    // Shows the latest of `posts` (in the order they were posted).
    void ShowPosts(const std::vector<spot::PostedSpot>& posts);
    void SetPickHandler(std::function<void(const spot::PostedSpot&)> handler) {
        pick_ = std::move(handler);
    }
    QTableWidget* List() const { return list_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PickCurrent();

    QTableWidget* list_ = nullptr;
    std::vector<spot::PostedSpot> shown_; // one per row
    std::function<void(const spot::PostedSpot&)> pick_;
};

// Takes a posted spot into the spot fields as a Hamlog pick does: fills
// them, runs the Enter actions and, with a password present, goes on to the
// posting page.
void ApplyPostedSpot(TForm1& form1, const spot::PostedSpot& spot);

} // namespace pelorin::ui
