// The one reader of the content tables and of the language file, from their bytes, shared by the game
// (BaseDataManager reads through it) and the asset baker (which checks and bakes from the same reading). It
// logs nothing and touches no file: what it found wrong comes back to the caller, who logs or reports it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/data/data_table.h"

// A table read from XML bytes, with what the reading left out.
struct TableReading {
    DataTable table;
    // Why the bytes are not a well-formed document ("<error name> (line <n>)"); empty when they are. A table
    // that does not parse is empty.
    std::string error;
    // The records skipped for want of a key, each "record <n> (line <l>) has no key text".
    std::vector<std::string> skipped;
};

// Builds the table `name` from exactly these bytes: each element under the root is a record, keyed by the
// text of its first field; a field is kept when it has text and at least one attribute; a later record or
// field of the same name replaces the earlier one.
TableReading readTable(const std::string& name, std::string_view bytes);

using LanguageMap = std::unordered_map<std::string, std::string>;

// Adds the entries of language-file text to map ("key=value" lines; reading stops at the first line that is
// not one; a later key replaces). A leading UTF-8 byte-order mark is not part of the first key.
void readLanguage(std::string_view text, LanguageMap& map);
