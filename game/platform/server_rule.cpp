// ServerRule: reads the saved server file through the engine's file access and picks string members.
#include "game/platform/server_rule.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/file_system.h"

std::string ServerRule::getServerAttribute(const std::string& name) {
    engine::FileSystem* files = engine::FileSystem::getInstance();
    std::string path = files->getWritablePath() + kFileName;
    std::string why;
    auto text = files->readText(path, &why);
    if (!text) {
        ENGINE_LOG("ServerRule: no server file %s (%s)", path.c_str(), why.c_str());
        return {};
    }
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        ENGINE_LOG("ServerRule: %s is not a JSON object", path.c_str());
        return {};
    }
    auto it = doc.find(name);
    if (it == doc.end() || !it->is_string()) {
        ENGINE_LOG("ServerRule: %s has no text \"%s\"", path.c_str(), name.c_str());
        return {};
    }
    return it->get<std::string>();
}

std::string ServerRule::getVersion() {
    return getServerAttribute("version");
}
std::string ServerRule::getNewVersionUrl() {
    return getServerAttribute("clientUpdateVersionUrl");
}
