// HTTP GET on a worker thread. Each request completes exactly once, on the main thread through
// Director::post, with a success flag and the body bytes. The worker hands each request to a backend
// (http_backend.h): libcurl where the engine is built with it, or the one a host sets.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/services/http_backend.h"

namespace engine {

class HttpClient {
  public:
    using Completion = std::function<void(const HttpResponse&)>;
    using BackendFactory = std::function<std::unique_ptr<HttpBackend>()>;

    // The client the game uses; created on first use and never destroyed.
    static HttpClient* getInstance();
    // Makes the backend of every client created from now on without one; a host without libcurl sets it
    // before the first request. An empty factory goes back to the built-in backend.
    static void setBackendFactory(BackendFactory factory);

    // A client over the factory's backend, or the built-in one.
    HttpClient();
    // A client over this backend; without one every request fails.
    explicit HttpClient(std::unique_ptr<HttpBackend> backend);
    // Stops the worker; requests still waiting or running complete with failure.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues a GET; done is called once on the main thread when it has finished or failed.
    void send(HttpRequest request, Completion done);

  private:
    struct Job {
        HttpRequest request;
        Completion done;
    };
    void run();
    HttpResponse perform(const HttpRequest& request);
    static void complete(Job job, HttpResponse response);

    std::unique_ptr<HttpBackend> backend_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

}  // namespace engine
