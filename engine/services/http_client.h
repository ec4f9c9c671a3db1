// HTTP GET on a worker thread (libcurl). Each request completes exactly once, on the main thread through
// Director::post, with a success flag and the body bytes. Only http and https addresses are fetched; a
// refused or timed-out connection, a non-2xx answer or a body over the request's limit is a failure.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

struct HttpRequest {
    std::string url;
    std::string tag;                // handed back with the response, to tell requests apart
    long connectTimeoutMs = 20000;  // for the connection to be made
    long timeoutMs = 0;             // for the whole transfer; 0 waits as long as data keeps coming
    size_t maxBodyBytes = 1 << 20;  // a longer body fails the request
    // A transfer slower than lowSpeedBytes a second for lowSpeedSeconds is given up (a silent or trickling
    // server); 0 bytes turns this off.
    long lowSpeedBytes = 0;
    long lowSpeedSeconds = 5;
};

struct HttpResponse {
    std::string tag;
    bool succeeded = false;
    long status = 0;    // the HTTP status code, 0 when no answer came
    std::string body;   // the body bytes (empty on failure)
    std::string error;  // why it failed, for the log
};

class HttpClient {
  public:
    using Completion = std::function<void(const HttpResponse&)>;

    // The client the game uses; created on first use and never destroyed.
    static HttpClient* getInstance();

    HttpClient();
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

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

}  // namespace engine
