#include "platform/core/resources.hpp"

#include "platform/core/log.hpp"

namespace rb {

ResourceStore::ResourceStore() = default;

ResourceStore::~ResourceStore() = default;

void ResourceStore::AddTemplate(const std::string& path, std::function<void(GameObject&)> build) {
    builders[path] = std::move(build);
}

const GameObject* ResourceStore::Template(const std::string& path) {
    if (const auto it = built.find(path); it != built.end()) return it->second;
    const auto builder = builders.find(path);
    if (builder == builders.end()) {
        Log::Error("no template at the resource path \"" + path + "\"");
        return nullptr;
    }
    GameObject& original = holder.CreateObject(path);
    builder->second(original);
    built[path] = &original;
    return &original;
}

void ResourceStore::AddPicture(Picture picture) {
    std::string path = picture.path;
    pictureBuilders.erase(path);
    pictures[path] = std::make_unique<Picture>(std::move(picture));
}

void ResourceStore::AddPicture(const std::string& path, std::function<Picture()> build) {
    pictures.erase(path);
    pictureBuilders[path] = std::move(build);
}

const Picture* ResourceStore::LoadPicture(const std::string& path) const {
    if (const auto it = pictures.find(path); it != pictures.end()) return it->second.get();
    if (const auto it = pictureBuilders.find(path); it != pictureBuilders.end()) {
        Picture picture = it->second();
        picture.path = path;
        pictureBuilders.erase(it);
        return pictures.emplace(path, std::make_unique<Picture>(std::move(picture))).first->second.get();
    }
    Log::Error("no picture at the resource path \"" + path + "\"");
    return nullptr;
}

}  // namespace rb
