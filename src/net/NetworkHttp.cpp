// The program's HTTP client over QNetworkAccessManager, built as a module that
// the program loads on its first request (see platform/QtPlatform.cpp).
#include "platform/Http.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace qv {
namespace {

class NetworkHttp : public Http {
public:
    void get(const QString& url, int timeoutMs, QObject* context,
             const std::function<void(const HttpReply&)>& done) override
    {
        QNetworkRequest request{QUrl(url)};
        request.setTransferTimeout(timeoutMs);
        QNetworkReply* reply = manager()->get(request);
        // A site that trickles bytes is cut off too: the whole request has its time.
        QTimer::singleShot(timeoutMs + 1000, reply, [reply] {
            if (!reply->isFinished()) reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::finished, context ? context : reply, [reply, done] {
            reply->deleteLater();
            HttpReply result;
            result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            result.body = reply->readAll();
            result.ok = reply->error() == QNetworkReply::NoError && result.status >= 200 && result.status < 300;
            if (!result.ok) result.error = reply->errorString();
            done(result);
        });
    }

private:
    // Lives and dies with the application, so nothing is left to tear down after it.
    QNetworkAccessManager* manager()
    {
        if (!manager_) manager_ = new QNetworkAccessManager(QCoreApplication::instance());
        return manager_;
    }
    QPointer<QNetworkAccessManager> manager_;
};

} // namespace
} // namespace qv

// The one entry point: a new client, owned by the caller.
extern "C" __attribute__((visibility("default"))) qv::Http* qvMakeHttp()
{
    return new qv::NetworkHttp;
}
