// Names of the autoplay bot's models.
#include "game/autoplay/bot_model.h"

namespace {
struct Named {
    BotModel model;
    const char* name;
};
// Serves both directions, so reading and printing a name agree. A model added to the enum needs an
// entry here, or botModelName() reports it as "expert".
constexpr Named kNames[] = {{BotModel::expert, "expert"}, {BotModel::novice, "novice"}};
}  // namespace

std::optional<BotModel> botModelByName(std::string_view name) {
    for (const Named& n : kNames) {
        // The match is exact, including case.
        if (name == n.name) return n.model;
    }
    return std::nullopt;
}

const char* botModelName(BotModel model) {
    for (const Named& n : kNames) {
        if (n.model == model) return n.name;
    }
    return "expert";
}
