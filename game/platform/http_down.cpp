// HttpDown: the pending download, its completion on the main thread and the saved file.
#include "game/platform/http_down.h"

#include "engine/core/log.h"
#include "engine/resources/file_system.h"
#include "engine/services/http_client.h"

bool HttpDown::downloadFile(const std::string& fileName, const std::string& url, Handler handler,
                            FailureHandler onFailure) {
    if (pending_) {
        ENGINE_LOG("HttpDown: %s not started, another download is pending", fileName.c_str());
        return false;
    }
    pending_ = true;
    handler_ = std::move(handler);
    onFailure_ = std::move(onFailure);
    engine::HttpRequest request;
    request.url = url;
    request.tag = fileName;
    request.connectTimeoutMs = kConnectTimeoutMs;
    request.timeoutMs = kTransferTimeoutMs;
    request.maxBodyBytes = kMaxBodyBytes;
    request.lowSpeedBytes = kLowSpeedBytes;
    request.lowSpeedSeconds = kLowSpeedSeconds;
    engine::HttpClient::getInstance()->send(std::move(request), [this](const engine::HttpResponse& r) {
        finish(r.tag, r.succeeded, r.body, r.error);
    });
    return true;
}

void HttpDown::finish(const std::string& fileName, bool succeeded, const std::string& body,
                      const std::string& error) {
    Handler handler = std::move(handler_);
    FailureHandler onFailure = std::move(onFailure_);
    handler_ = nullptr;
    onFailure_ = nullptr;
    pending_ = false;
    if (succeeded) {
        std::string path = engine::FileSystem::getInstance()->getWritablePath() + fileName;
        ENGINE_LOG("Save file: %s", path.c_str());
        if (engine::FileSystem::writeFileAtomically(path, body)) {
            if (handler) handler("success");
            return;
        }
        ENGINE_LOG("HttpDown: cannot write %s", path.c_str());
    } else {
        ENGINE_LOG("HttpDown: %s failed: %s", fileName.c_str(), error.c_str());
    }
    if (onFailure) onFailure();
}
