#pragma once

#include <QWebEngineUrlRequestInterceptor>
#include <functional>
#include <vector>

class QWebEnginePage;

namespace pelorin::browser {

// The one request watcher of a page: a page takes a single interceptor, and
// several parts of the adapter watch its requests (the redirect trust, the
// record of posts). Each adds a listener; none changes a request.
class PageRequests : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using Listener = std::function<void(QWebEngineUrlRequestInfo&)>;

    // The page's watcher, made and installed on first use; it lives as long
    // as the page.
    static PageRequests* Of(QWebEnginePage* page);

    // Calls `listener` for every request until `owner` is destroyed.
    void AddListener(QObject* owner, Listener listener);

    // Runs on the window's thread for a page's interceptor.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    explicit PageRequests(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}

    struct Entry {
        const QObject* owner;
        Listener listener;
    };
    std::vector<Entry> listeners_;
};

// Whether a main frame request carries the type of a load the program
// itself started (a server redirect keeps the type of the request it
// answers); the page cannot type an address.
bool IsProgramNavigation(const QWebEngineUrlRequestInfo& info);

} // namespace pelorin::browser
