#pragma once

#include "platform/texture.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

// Resources by name, each made on its first request and kept from then on. Names compare
// ignoring case, so "Icons/Save.bmp" and "icons/save.bmp" are one resource.
template <class T>
class ResourceCache
{
public:
    // The resource of this name; `make` (returning a std::unique_ptr<T>) is called only when
    // there is none yet, and what it returns is kept, null included.
    template <class Make>
    T* Get(const std::string& name, Make&& make)
    {
        auto found = m_items.find(name);
        if (found == m_items.end()) {
            found = m_items.emplace(name, std::forward<Make>(make)()).first;
        }
        return found->second.get();
    }

    int Size() const { return static_cast<int>(m_items.size()); }

private:
    // ASCII case only, as the editor's other name comparisons.
    struct NoCaseLess {
        static unsigned char Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c | 0x20 : c; }
        bool operator()(const std::string& a, const std::string& b) const
        {
            return std::lexicographical_compare(
                a.begin(), a.end(), b.begin(), b.end(),
                [](unsigned char x, unsigned char y) { return Lower(x) < Lower(y); });
        }
    };
    std::map<std::string, std::unique_ptr<T>, NoCaseLess> m_items;
};

// Resolves the names of the program's shipped files ("data/icons/bookmark.bmp") against the
// folder that holds the data folder.
class ResourceManager
{
public:
    // `dataPath` is the data folder itself; a fatal assertion when it is null or missing.
    explicit ResourceManager(const char* dataPath);

    std::string GetResourcePath(const char* name) const { return m_dataPath + name; }

    // The texture of the bitmap file `name` ("data/icons/bookmark.bmp"), built on its first
    // request and kept for the rest of the run.
    Texture* GetTexture(const char* name);

private:
    std::string m_dataPath;  // the folder that holds the data folder, with a trailing "/"
    ResourceCache<Texture> m_textures;
};

extern ResourceManager* g_resourceManager;
