// The work of the launch that needs no window, started before the window and the renderer so that it runs
// beside them: the data tables and the player record are read on a worker thread, and the first screen's
// images are decoded on the texture cache's workers. The main thread waits for the worker before it builds
// the first screen (the tables and the record are single-threaded from then on); the screen's synchronous
// image loads then wait for the decoders instead of decoding themselves.
#pragma once

#include <thread>

class LaunchPreload {
  public:
    LaunchPreload() = default;
    ~LaunchPreload();
    LaunchPreload(const LaunchPreload&) = delete;
    LaunchPreload& operator=(const LaunchPreload&) = delete;

    // Sets the texture format, requests the first screen's images and starts the worker. Once.
    void start();
    // Reads the tables and the record in start() itself instead of on the worker: for a host where a worker's
    // file calls are each carried out by the main thread (the browser), so that the worker would only wait.
    static void setReadOnCallingThread(bool onCallingThread);
    // Waits until the tables and the record are read. Main thread; before anything else touches them.
    void finish();

  private:
    std::thread worker_;
};
