// Fuzzes the player record store opened on arbitrary bytes: the input is the record file, the store opens it
// (recovering, setting it aside or falling back to memory), every column is read, a few are written and read
// back, and the player data is reloaded from it.
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "game/record/sql_manager.h"
#include "game/record/user_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = fuzz::setUp();
    SQLManager* sql = SQLManager::getInstance();
    sql->close();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry, ec);
    if (!fuzz::writeFile(dir + SQLManager::kFileName, data, size)) return 0;
    sql->createDB();
    if (!sql->isOpen()) __builtin_trap();  // memory at worst, never no record at all
    for (const auto& column : sql->columns()) sql->getValue(column.name);
    sql->save("gold", 1234);
    if (sql->getValueInt("gold") != 1234) __builtin_trap();
    sql->save("roles", std::string("1_2"));
    if (sql->getValue("roles") != "1_2") __builtin_trap();
    UserData* user = UserData::getInstance();
    user->reloadData();
    if (user->getCurrentMoney() < 0) __builtin_trap();
    sql->close();
    return 0;
}
