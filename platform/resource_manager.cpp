/*
 * Turns the names of shipped files into full paths and hands out textures, each made once through
 * the cache.
 */
#include "platform/resource_manager.h"

#include "lib/debug_utils.h"
#include "system/file_path.h"

#include <memory>

ResourceManager* g_resourceManager = nullptr;

ResourceManager::ResourceManager(const char* dataPath)
{
    ReleaseAssert(dataPath != nullptr, "ResourceMananger: dataPath was NULL");
    if (dataPath == nullptr) {
        return;
    }
    const FilePath path(dataPath);
    ReleaseAssert(path.Exists(), "ResourceManager: data path '%s' does not exist", dataPath);
    m_dataPath = path.m_directory;
}

Texture* ResourceManager::GetTexture(const char* name)
{
    // Should a load fail and the run go on, the empty texture stays cached and is not retried.
    return m_textures.Get(name, [this, name] {
        auto texture = std::make_unique<Texture>();
        texture->Initialise(GetResourcePath(name).c_str());
        return texture;
    });
}
