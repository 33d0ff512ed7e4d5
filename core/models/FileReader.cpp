/*
 * Cleans resource names, picks the resource set and prints load failures for the templates in the
 * header.
 */
#include "core/models/FileReader.h"

namespace Core::Models {

namespace {

constexpr Engine::Color ErrorColour{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

std::string FileReader::WithoutJsonExtension(std::string_view fileName) {
    constexpr std::string_view extension = ".json";
    std::string name(fileName);
    // The search resumes where the text was cut, so a.json.json loses both endings and becomes a.
    for (std::size_t at = name.find(extension); at != std::string::npos; at = name.find(extension, at)) {
        name.erase(at, extension.size());
    }
    return name;
}

Engine::Resources& FileReader::CurrentResources() {
    // A runtime can exist without resources, so both pointers are tested before the fallback is
    // used.
    if (Engine::Runtime* runtime = Engine::Runtime::Current()) {
        if (Engine::Resources* resources = runtime->GetResources()) return *resources;
    }
    return Engine::Resources::Instance();
}

void FileReader::PrintJsonError(const std::string& message) {
    Engine::Printer::Print("<color=red>JSON ERROR</color> occured - " + message, ErrorColour);
}

void FileReader::PrintError(const std::string& message) {
    Engine::Printer::Print("<color=red>ERROR</color> occured - " + message, ErrorColour);
}

}  // namespace Core::Models
