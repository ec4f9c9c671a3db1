// The ways the autoplay bot can play: the expert, who walks straight to a soldier, strikes only what is in
// reach and releases the skill the moment it is ready, and the novice, who plays as a new player does (its
// model is described in content/README.md).
#pragma once

#include <optional>
#include <string_view>

enum class BotModel { expert, novice };

// The model a command-line name stands for ("expert", "novice"); nothing for another name.
std::optional<BotModel> botModelByName(std::string_view name);
// The command-line name of a model.
const char* botModelName(BotModel model);
