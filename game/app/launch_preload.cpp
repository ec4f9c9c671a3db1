// Reading ahead at launch.
#include "game/app/launch_preload.h"

#include "engine/core/texture.h"
#include "engine/resources/texture_cache.h"
#include "game/app/app_delegate.h"
#include "game/data/asset_manifest.h"
#include "game/data/base_data_manager.h"
#include "game/data/data_table.h"
#include "game/record/user_data.h"
#include "game/screens/create_character.h"

namespace {
// The host's choice of where the tables and the record are read (setReadOnCallingThread).
bool gReadOnCallingThread = false;

void readTablesAndRecord() {
    BaseDataManager* data = BaseDataManager::getInstance();
    for (const char* table : assets::kTables) data->getXml(table);
    data->getLan("");
    UserData::getInstance();
}
}  // namespace

void LaunchPreload::setReadOnCallingThread(bool onCallingThread) {
    gReadOnCallingThread = onCallingThread;
}

LaunchPreload::~LaunchPreload() {
    finish();
}

void LaunchPreload::start() {
    if (worker_.joinable()) return;
    // The decoders convert to the format the textures are kept in, so it is set before they start.
    engine::Texture::setDefaultPixelFormat(AppDelegate::kTextureFormat);
    if (gReadOnCallingThread) {
        // The first screen then decodes its images itself, as it builds.
        readTablesAndRecord();
        return;
    }
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const std::string& image : CreateCharacter::getImages()) cache->addImageAsync(image, nullptr);
    worker_ = std::thread(readTablesAndRecord);
}

void LaunchPreload::finish() {
    if (worker_.joinable()) worker_.join();
}
