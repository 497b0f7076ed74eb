#include "check/asset_checks.h"

#include "assets/dir.h"
#include "assets/jpegreader.h"
#include "assets/modelreader.h"
#include "assets/modeltable.h"
#include "base/regularfile.h"
#include "base/report.h"
#include "base/showpaths.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// The reader's messages about the file, which it would print; the checker
// names the file itself.
std::string joined(const std::vector<Message>& messages)
{
    std::string text;
    for (const Message& message : messages)
        text += (text.empty() ? "" : "; ") + message.what;
    return text;
}

void checkPicture(const std::string& name, Report& report)
{
    const std::string path = dataPath(name);
    std::string why;
    const File file = openRegularFile(path.c_str(), why);
    if (!file) {
        report.assetError(name, "cannot be opened: " + why + "; the player leaves the picture out");
        return;
    }
    // No window, so no driver to ask: the format's own limit stands for its
    // texture size, and the memory bound is the player's.
    const JpegReading reading = readJpeg(file.get(), path.c_str(), kMaxTextureSide);
    const std::string messages = joined(reading.messages);
    if (reading.undecodable)
        report.assetError(name, "cannot be decoded: " + messages + "; the player stops at start-up");
    else if (!reading.picture)
        report.assetError(name, messages + "; the player leaves the picture out");
    else if (!messages.empty())
        report.assetWarning(name, messages + "; the player shows what it can decode");
}

bool drawsAnyFace(const SObjects& model)
{
    return std::any_of(model.meshes.begin(), model.meshes.end(),
                       [](const MeshObject& mesh) { return mesh.polygonCount > 0 && mesh.vertexCount > 0; });
}

// At most this many materials, and objects of each, are named in one line.
constexpr std::size_t kMostNamed = 8;

// The map file of each material by name; the last block of a name counts,
// as it does for the texture.
std::unordered_map<std::string, std::string> mapFilesByMaterial(const SObjects& model)
{
    std::unordered_map<std::string, std::string> mapFiles;
    for (const ModelMaterial& m : model.materials)
        mapFiles[m.name] = m.mapFile;
    return mapFiles;
}

std::string describedMap(const std::string& mapFile)
{
    return mapFile.empty() ? "no texture map" : mapFile;
}

// The texture the player gives the model: the map file read last, and the
// material that names it.
std::string usedTexture(const SObjects& model)
{
    const std::string used(model.textureName, strnlen(model.textureName, kModelNameSize));
    if (used.empty())
        return "none (the map read last names no file)";
    std::string holder;
    for (const ModelMaterial& m : model.materials)
        if (m.mapFile == used)
            holder = m.name;
    return used + (holder.empty() ? "" : " of material " + quoted(holder)) + " (the map read last)";
}

struct NamedMaterial {
    std::string name;
    std::vector<std::size_t> objects;  // the first kMostNamed that name it, positions in the meshes
    std::size_t objectCount = 0;
};

// The materials the objects' faces name, in the order first named, each
// with the objects that name it.
std::vector<NamedMaterial> materialsNamed(const SObjects& model)
{
    std::vector<NamedMaterial> named(model.faceMaterials.size());
    for (std::size_t i = 0; i < named.size(); ++i)
        named[i].name = model.faceMaterials[i];
    for (std::size_t mesh = 0; mesh < model.meshes.size(); ++mesh) {
        for (const uint16_t material : model.meshes[mesh].materials) {
            NamedMaterial& m = named[material];
            if (m.objects.size() < kMostNamed)
                m.objects.push_back(mesh);
            ++m.objectCount;
        }
    }
    return named;
}

// The objects that name the material, as quotedList counts those past the
// first kMostNamed.
std::vector<std::string> objectNames(const SObjects& model, const NamedMaterial& material)
{
    std::vector<std::string> names;
    for (const std::size_t mesh : material.objects)
        names.push_back(model.meshes[mesh].name);
    names.resize(material.objectCount);
    return names;
}

// The player gives a whole model the one texture its file names last, so
// objects made with materials of different maps lose theirs.
void checkMaterials(const std::string& name, const SObjects& model, Report& report)
{
    const std::vector<NamedMaterial> named = materialsNamed(model);
    const std::unordered_map<std::string, std::string> mapFiles = mapFilesByMaterial(model);
    std::vector<std::string> maps;
    for (const NamedMaterial& m : named) {
        const auto found = mapFiles.find(m.name);
        maps.push_back(found == mapFiles.end() ? std::string() : found->second);
    }
    if (std::adjacent_find(maps.begin(), maps.end(), std::not_equal_to<>()) == maps.end())
        return;
    std::string list;
    const std::size_t shown = std::min(named.size(), kMostNamed);
    for (std::size_t i = 0; i < shown; ++i)
        list += (i == 0 ? "" : "; ") + quoted(named[i].name) + " (" + describedMap(maps[i]) + ") in " +
                quotedList(objectNames(model, named[i]), kMostNamed);
    if (shown < named.size())
        list += "; and " + std::to_string(named.size() - shown) + " more materials";
    report.assetWarning(name, "its objects name materials of different texture maps: " + list +
                                  "; the player draws the whole model with one texture, " + usedTexture(model) +
                                  "; give the objects one material, or make each its own model");
}

void checkModel(const std::string& name, Report& report)
{
    std::string why;
    const File file = openRegularFile(dataPath(name).c_str(), why);
    if (!file) {
        report.assetError(name, "cannot be opened: " + why + "; the player leaves the model out");
        return;
    }
    const std::optional<std::vector<unsigned char>> read = readModelBytes(file.get());
    if (!read) {
        report.assetError(name, tooManyModelBytes() + "; the player leaves the model out");
        return;
    }
    const std::vector<unsigned char>& bytes = *read;
    const std::optional<uint32_t> declared = mainChunkLength(bytes.data(), bytes.size());
    if (!declared) {
        report.assetError(name, "is not a 3DS file (it does not begin with a 3DS main chunk); the player draws "
                                "nothing for it");
        return;
    }
    SObjects model;
    if (const std::optional<std::string> refusal = read3DS(bytes.data(), bytes.size(), model)) {
        report.assetError(name, *refusal + "; the player leaves the model out");
        return;
    }
    std::string cut;
    if (*declared > bytes.size())
        cut = "is cut short (its main chunk declares " + std::to_string(*declared) + " bytes, the file holds " +
              std::to_string(bytes.size()) + ")";
    if (!drawsAnyFace(model))
        report.assetError(name, (cut.empty() ? "" : cut + " and ") +
                                    "holds no mesh with faces; the player draws nothing for it");
    else if (!cut.empty())
        report.assetWarning(name, cut + "; the player draws the part that was read");
    checkMaterials(name, model, report);
}

}  // namespace

void checkPicturesAndModels(const DataFolder& data, const std::vector<std::string>& names, Report& report)
{
    for (const std::string& name : names) {
        if (data.loads(name, AssetKind::Texture))
            checkPicture(name, report);
        else if (data.loads(name, AssetKind::Model))
            checkModel(name, report);
    }
}
