// The checks over the content tables, shared by the game (ContentCheck, at start) and the asset baker's
// check: the values the game cannot play with, and the fields, references and language keys the tables
// need. Each finding names its table, record and field; the checks log and read nothing themselves.
#pragma once

#include <string>
#include <vector>

#include "game/data/data_table.h"
#include "game/data/table_reader.h"

struct TableProblem {
    std::string table;  // the file name, "Role.xml"
    std::string key;    // the record's key
    std::string field;
    std::string what;
    // "<table> record <key> field <field>: <what>".
    std::string text() const;
};

// Values the game cannot play with: a strike that takes no time, a bowl that cannot be filled, a task without
// time, a battlefield without tasks, probabilities outside 0 ... 1 or, where they are the weights of one
// draw, not adding up to one. A field a record lacks is not reported here (the rules log it when read).
std::vector<TableProblem> checkTableValues(const DataTableSet& tables);

// What the tables need beyond their values: the fields the game reads without a fallback, every record one
// table names in another, a probability for each soldier of a battlefield, and a language key for every name
// (only when language is given; null when the language file could not be read).
std::vector<TableProblem> checkTableReferences(const DataTableSet& tables, const LanguageMap* language);
