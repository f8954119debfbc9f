#include "web/qt/main_frame_requests.h"

namespace pelorin::browser {

MainFrameRequests::MainFrameRequests(std::function<void(const QUrl&, bool)> onRequest,
                                     QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), onRequest_(std::move(onRequest)) {}

void MainFrameRequests::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame || !onRequest_)
        return;
    // The program loads addresses as typed ones; the page cannot type.
    onRequest_(info.requestUrl(),
               info.navigationType() == QWebEngineUrlRequestInfo::NavigationTypeTyped);
}

} // namespace pelorin::browser
