/*
 * Keeps one request interceptor per page and passes each intercepted request to listeners
 * registered with an owner object. An owner's listeners are dropped when that owner is destroyed.
 */
#include "web/qt/page_requests.h"

#include <QWebEnginePage>
#include <algorithm>

namespace pelorin::browser {

PageRequests* PageRequests::Of(QWebEnginePage* page) {
    // An existing instance is found as a direct child of the page, so repeated calls share one.
    if (auto* existing = page->findChild<PageRequests*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* requests = new PageRequests(page);
    // Replaces any interceptor set on the page before.
    page->setUrlRequestInterceptor(requests);
    return requests;
}

void PageRequests::AddListener(QObject* owner, Listener listener) {
    listeners_.push_back({owner, std::move(listener)});
    connect(owner, &QObject::destroyed, this, [this](QObject* gone) {
        // Removes every listener registered by that owner at once.
        std::erase_if(listeners_, [gone](const Entry& e) { return e.owner == gone; });
    });
}

void PageRequests::interceptRequest(QWebEngineUrlRequestInfo& info) {
    // A listener may add another; walk a copy.
    const std::vector<Entry> now = listeners_;
    for (const Entry& entry : now)
        entry.listener(info);
}

bool IsProgramNavigation(const QWebEngineUrlRequestInfo& info) {
    // The program's own loads carry the typed navigation type.
    return info.navigationType() == QWebEngineUrlRequestInfo::NavigationTypeTyped;
}

} // namespace pelorin::browser
