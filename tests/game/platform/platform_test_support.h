// Test doubles shared by the platform tests: a host bridge with a table of methods that records its calls,
// recording screen hooks for PlatformUi, and a log capture.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/platform/host_bridge.h"
#include "game/platform/platform_ui.h"

namespace platform_test {

// A host whose methods are those put in its table; a method call answers the table's value.
class RecordingHostBridge : public HostBridge {
  public:
    struct Answer {
        std::string text;
        int number = 0;
    };
    std::map<std::string, Answer> methods;  // by "classPath.name signature"
    std::vector<std::string> calls;

    static std::string key(const HostMethod& m) { return m.classPath + "." + m.name + " " + m.signature; }
    void add(const HostMethod& m, Answer a) { methods[key(m)] = std::move(a); }
    void add(const HostMethod& m) { methods[key(m)] = Answer{}; }

    bool findStaticMethod(const HostMethod& m) override { return methods.count(key(m)) != 0; }
    std::string callStringMethod(const HostMethod& m) override { return record(m).text; }
    int callIntMethod(const HostMethod& m) override { return record(m).number; }
    void callVoidMethod(const HostMethod& m) override { record(m); }

  private:
    Answer record(const HostMethod& m) {
        calls.push_back(m.name);
        auto it = methods.find(key(m));
        return it == methods.end() ? Answer{} : it->second;
    }
};

// Wires PlatformUi's question hook to a list of the questions asked; while busy, another box stands for being
// up and nothing is asked.
struct UiRecorder {
    struct Question {
        std::string content, confirmTitle, cancelTitle;
        PlatformUi::Action onConfirm;
    };
    std::vector<Question> questions;
    bool busy = false;

    UiRecorder() {
        PlatformUi::getInstance()->setQuestionHook([this](const std::string& c, const std::string& ok,
                                                          const std::string& cancel, PlatformUi::Action a) {
            if (busy) return false;
            questions.push_back({c, ok, cancel, std::move(a)});
            return true;
        });
    }
    ~UiRecorder() { PlatformUi::getInstance()->setQuestionHook(nullptr); }
};

// Collects the engine log while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        engine::Log::setSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { engine::Log::setSink(nullptr); }
    size_t count(const std::string& line) const {
        size_t n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
};

}  // namespace platform_test
