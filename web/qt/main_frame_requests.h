#pragma once

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>
#include <functional>

namespace pelorin::browser {

// Reports each request for a page's main frame, redirect hops included,
// with whether it carries the type of a load the program itself started
// (a server redirect keeps the type of the request it answers). Changes
// nothing about the request.
class MainFrameRequests : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    explicit MainFrameRequests(std::function<void(const QUrl&, bool programType)> onRequest,
                               QObject* parent = nullptr);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    std::function<void(const QUrl&, bool)> onRequest_;
};

} // namespace pelorin::browser
